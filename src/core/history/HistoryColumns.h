// SPDX-License-Identifier: GPL-3.0-or-later
// A loaded range cut into equal columns for a plot, one a pixel, so that
// drawing costs the same at every range.
#pragma once

#include "core/history/HistoryData.h"

#include <algorithm>
#include <vector>

namespace HistoryColumns {

// What held for most of a column's time.
enum class Coverage : quint8 { NoData, PingingOff, Pinging };

struct Column {
    quint32 echoes = 0;  // sent
    quint32 lost = 0;
    // Of the answered echoes, when there are any (echoes > lost), in µs; the
    // median of an even count is the mean of the middle two, rounded down.
    quint32 minUs = 0;
    quint32 maxUs = 0;
    quint32 medianUs = 0;
    Coverage coverage = Coverage::NoData;
};

// `count` columns over [from, to) (seconds), each (to - from) / count long,
// for all hosts or one (as HistoryStats: an index into data.hosts, or -1).
// None when count < 1 or the range is empty.
std::vector<Column> columns(const HistoryData& data, qint64 from, qint64 to, int count, int host);

// Sets the coverage of columns made over [from, to) from data's spans.
void cover(std::vector<Column>& columns, const HistoryData& data, qint64 from, qint64 to);

// Counts an echo into a column, or a summary's bucket, which has the same
// count, losses and least and greatest round trip; true when it was answered.
template <class Cell>
bool countEcho(Cell& cell, const HistoryData::Echo& echo)
{
    ++cell.echoes;
    if (!echo.replied()) {
        ++cell.lost;
        return false;
    }
    cell.minUs = cell.echoes - cell.lost == 1 ? echo.roundTripUs : std::min(cell.minUs, echo.roundTripUs);
    cell.maxUs = std::max(cell.maxUs, echo.roundTripUs);
    return true;
}

}
