// SPDX-License-Identifier: GPL-3.0-or-later
// The month files of the history: one per calendar month in UTC, named
// "YYYY-MM.history". A month is held as one number, year * 12 + month - 1,
// so that months compare and count as integers. Instants run from 1970 to
// the end of the year 9999.
#pragma once

#include <QString>

#include <vector>

namespace HistoryMonth {

// The month that holds this instant (milliseconds since 1970 UTC).
int ofMs(qint64 ms);
// Its first instant, in milliseconds since 1970 UTC.
qint64 startMs(int month);
// "2027-01.history".
QString fileName(int month);
// The month a file name stands for; -1 when it is not a month file's name.
int fromFileName(const QString& name);
// The months whose files the folder holds, oldest first.
std::vector<int> monthsIn(const QString& folder);

}
