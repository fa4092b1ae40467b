// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the history is recorded, and how many months it keeps: kept in
// keepwire.conf beside the settings file, never in it.
#pragma once

#include "core/settings/ConfFile.h"

struct HistorySetting {
    bool record = true;
    int retentionMonths = 13;

    // The defaults for a key that is missing or holds no fitting value.
    static HistorySetting fromConf(const ConfFile::Values& conf);
    void intoConf(ConfFile::Values& conf) const;

    bool operator==(const HistorySetting& other) const
    {
        return record == other.record && retentionMonths == other.retentionMonths;
    }
};
