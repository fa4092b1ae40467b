// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistorySlice.h"

#include <iterator>

HistoryData HistorySlice::of(const HistoryData& data, qint64 from, qint64 to)
{
    HistoryData slice;
    slice.from = std::max(from, data.from);
    slice.to = std::min(to, data.to);
    slice.hosts = data.hosts;
    slice.faults = data.faults;
    const auto inside = [&](const HistoryData::Echo& e) { return e.time >= slice.from && e.time < slice.to; };
    slice.echoes.reserve(size_t(std::count_if(data.echoes.begin(), data.echoes.end(), inside)));
    std::copy_if(data.echoes.begin(), data.echoes.end(), std::back_inserter(slice.echoes), inside);
    cut(data.spans, slice.spans, slice.from, slice.to);
    cut(data.outages, slice.outages, slice.from, slice.to);
    cut(data.hostOutages, slice.hostOutages, slice.from, slice.to);
    return slice;
}
