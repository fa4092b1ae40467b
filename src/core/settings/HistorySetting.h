// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the history is recorded, and how many months it keeps: kept in
// keepwire.conf beside the settings file, never in it.
#pragma once

#include <QString>

#include <functional>

struct HistorySetting {
    bool record = true;
    int retentionMonths = 13;

    // The defaults when the file or a key is missing or holds no fitting
    // value; a file that cannot be read goes to report.
    static HistorySetting load(const QString& dir, const std::function<void(const QString& error)>& report);
    // Keeps what else the file holds. Throws UserError when it cannot be
    // written.
    void save(const QString& dir) const;

    bool operator==(const HistorySetting& other) const
    {
        return record == other.record && retentionMonths == other.retentionMonths;
    }
};
