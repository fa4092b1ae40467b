// SPDX-License-Identifier: GPL-3.0-or-later
// What the Notices page holds: the link notices' switch, when the link
// counts as down and as up again, the commands run then, and the folder of
// the Prometheus text file. Kept in keepwire.conf beside the settings file,
// never in it.
#pragma once

#include "core/settings/ConfFile.h"

#include <cstdint>

struct NoticesSetting {
    static constexpr int MaxEchoesInARow = 100;

    bool linkNotices = false;
    // Down after this many failed echoes in a row, up after this many answered.
    int downAfter = 1;
    int upAfter = 1;
    // A program and its arguments, as LinkCommand splits them; empty for none.
    QString downCommand;
    QString upCommand;
    // Where keepwire.prom is kept; empty for no file.
    QString prometheusFolder;

    // The defaults for a key that is missing or holds no fitting value.
    static NoticesSetting fromConf(const ConfFile::Values& conf);
    void intoConf(ConfFile::Values& conf) const;

    bool operator==(const NoticesSetting& o) const
    {
        return linkNotices == o.linkNotices && downAfter == o.downAfter && upAfter == o.upAfter
            && downCommand == o.downCommand && upCommand == o.upCommand && prometheusFolder == o.prometheusFolder;
    }
};
