// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the history of a time range from the month files of a folder (see
// HistoryParser for what it makes of damaged files). It reads the months of
// the range and the last month file before them, so a run or an outage that
// was going as the range began is known. It never waits on a file: a named
// pipe or a folder in a month file's place is left out with a fault.
#pragma once

#include "core/history/HistoryData.h"

#include <QString>

class HistoryReader {
public:
    explicit HistoryReader(QString folder) : m_folder(std::move(folder)) {}

    // [from, to) in seconds since 1970 UTC. What could not be read is in the
    // result's faults; a folder that does not exist yet holds no history.
    HistoryData load(qint64 from, qint64 to) const;

private:
    QString m_folder;
};
