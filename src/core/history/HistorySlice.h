// SPDX-License-Identifier: GPL-3.0-or-later
// Part of a loaded range as if that part alone had been loaded: its echoes,
// and the spans and outages cut to it. The window loads a margin around what
// it shows, so that scrolling reads no file, and takes the statistics and the
// exports of the part shown from it.
#pragma once

#include "core/history/HistoryData.h"

#include <algorithm>
#include <vector>

namespace HistorySlice {

HistoryData of(const HistoryData& data, qint64 from, qint64 to);

// The spans of all (each with a start and an end) that reach into
// [from, to), cut to it, added to into.
template <typename T>
void cut(const std::vector<T>& all, std::vector<T>& into, qint64 from, qint64 to)
{
    for (const T& item : all) {
        if (item.end <= from || item.start >= to)
            continue;
        T part = item;
        part.start = std::max(part.start, from);
        part.end = std::min(part.end, to);
        into.push_back(std::move(part));
    }
}

}
