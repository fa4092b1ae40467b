// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryColumns.h"

#include <algorithm>
#include <numeric>

namespace {

struct Covered {
    qint64 pinging = 0;
    qint64 pingingOff = 0;
};

}

std::vector<HistoryColumns::Column> HistoryColumns::columns(const HistoryData& data, qint64 from, qint64 to, int count,
                                                            int host)
{
    if (count < 1 || to <= from)
        return {};
    const qint64 length = to - from;
    const auto columnOf = [&](qint64 time) { return size_t((time - from) * count / length); };
    std::vector<Column> result(static_cast<size_t>(count));

    // Counted first, so that each column's answers go together into one
    // buffer for its median.
    std::vector<size_t> answered(size_t(count) + 1, 0);
    const auto shown = [&](const HistoryData::Echo& echo) {
        return (host < 0 || echo.host == host) && echo.time >= from && echo.time < to;
    };
    for (const HistoryData::Echo& echo : data.echoes) {
        if (!shown(echo))
            continue;
        if (countEcho(result[columnOf(echo.time)], echo))
            ++answered[columnOf(echo.time) + 1];
    }
    std::partial_sum(answered.begin(), answered.end(), answered.begin());
    std::vector<quint32> values(answered.back());
    std::vector<size_t> next(answered.begin(), answered.end() - 1);
    for (const HistoryData::Echo& echo : data.echoes) {
        if (shown(echo) && echo.replied())
            values[next[columnOf(echo.time)]++] = echo.roundTripUs;
    }
    for (size_t i = 0; i < result.size(); ++i) {
        const auto first = values.begin() + qsizetype(answered[i]);
        const auto last = values.begin() + qsizetype(answered[i + 1]);
        if (first == last)
            continue;
        const auto lowerMiddle = first + (last - first - 1) / 2;
        std::nth_element(first, lowerMiddle, last);
        quint32 upperMiddle = *lowerMiddle;
        if ((last - first) % 2 == 0)
            upperMiddle = *std::min_element(lowerMiddle + 1, last);
        result[i].medianUs = quint32((quint64(*lowerMiddle) + upperMiddle) / 2);
    }
    cover(result, data, from, to);
    return result;
}

void HistoryColumns::cover(std::vector<Column>& columns, const HistoryData& data, qint64 from, qint64 to)
{
    const qint64 count = qint64(columns.size());
    const qint64 length = to - from;
    if (count < 1 || length <= 0)
        return;
    // Time in units of 1/count s, so each column is exactly `length` of them.
    std::vector<Covered> covered(static_cast<size_t>(count));
    for (const HistoryData::Span& span : data.spans) {
        const qint64 start = (std::max(span.start, from) - from) * count;
        const qint64 end = (std::min(span.end, to) - from) * count;
        for (qint64 column = start / length; end > start && column < count && column * length < end; ++column) {
            const qint64 inside = std::min(end, (column + 1) * length) - std::max(start, column * length);
            Covered& c = covered[size_t(column)];
            (span.kind == HistoryData::SpanKind::Pinging ? c.pinging : c.pingingOff) += inside;
        }
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        const qint64 noData = length - covered[i].pinging - covered[i].pingingOff;
        if (covered[i].pinging >= covered[i].pingingOff && covered[i].pinging >= noData)
            columns[i].coverage = Coverage::Pinging;
        else if (covered[i].pingingOff >= noData)
            columns[i].coverage = Coverage::PingingOff;
    }
}
