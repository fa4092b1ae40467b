// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistorySummary.h"

#include "core/history/HistorySlice.h"
#include "core/history/LogHistogram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

HistorySummary::HistorySummary(const HistoryData& data, qint64 bucketSeconds, int host) : m_length(bucketSeconds)
{
    for (const HistoryData::Outage& o : host < 0 ? data.outages : data.hostOutages)
        if (host < 0 || (!o.hosts.empty() && o.hosts.front() == host))
            m_outages.push_back({o.start, o.end});
    m_outages.shrink_to_fit();
    const auto counted = [&](const HistoryData::Echo& e) {
        return (host < 0 || e.host == host) && e.time >= data.from && e.time < data.to;
    };
    // From the first echo to the last: the range may reach far beyond them.
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = -1;
    for (const HistoryData::Echo& e : data.echoes) {
        if (counted(e)) {
            first = std::min<qint64>(first, e.time);
            last = std::max<qint64>(last, e.time);
        }
    }
    if (last < first)
        return;
    m_start = first / m_length * m_length;
    m_buckets.resize(size_t((last - m_start) / m_length + 1));
    const auto bucketOf = [&](const HistoryData::Echo& e) { return size_t((e.time - m_start) / m_length); };

    // Counted first, so that each bucket's answers go together into one
    // buffer, where they are put in order and run together.
    std::vector<quint32> answered(m_buckets.size() + 1, 0);
    for (const HistoryData::Echo& e : data.echoes) {
        if (!counted(e))
            continue;
        if (HistoryColumns::countEcho(m_buckets[bucketOf(e)], e))
            ++answered[bucketOf(e) + 1];
    }
    std::partial_sum(answered.begin(), answered.end(), answered.begin());
    std::vector<quint16> histogram(answered.back());
    std::vector<quint32> next(answered.begin(), answered.end() - 1);
    for (const HistoryData::Echo& e : data.echoes)
        if (counted(e) && e.replied())
            histogram[next[bucketOf(e)]++] = quint16(LogHistogram::bucketOf(e.roundTripUs));
    // Each bucket's answers counted by LogHistogram bucket, those it has in
    // order: a bucket has some tens of them, and a sort of its answers
    // would cost more.
    std::array<quint32, LogHistogram::Buckets> counts{};
    std::vector<quint16> present;
    for (size_t i = 0; i < m_buckets.size(); ++i) {
        m_buckets[i].firstBin = quint32(m_bins.size());
        for (size_t at = answered[i]; at < answered[i + 1]; ++at)
            if (counts[histogram[at]]++ == 0)
                present.push_back(histogram[at]);
        std::sort(present.begin(), present.end());
        for (const quint16 bin : present) {
            for (quint32 left = counts[bin]; left > 0;) {
                const auto count = quint16(std::min<quint32>(left, std::numeric_limits<quint16>::max()));
                m_bins.push_back({bin, count});
                left -= count;
            }
            counts[bin] = 0;
        }
        present.clear();
    }
    m_bins.shrink_to_fit();
}

std::vector<HistoryColumns::Column> HistorySummary::columns(const HistoryData& data, qint64 from, qint64 to,
                                                            int count) const
{
    if (count < 1 || to <= from)
        return {};
    std::vector<HistoryColumns::Column> result(static_cast<size_t>(count));
    const qint64 length = to - from;
    std::vector<Bin> bins;
    const auto median = [&bins](HistoryColumns::Column& c) {
        std::sort(bins.begin(), bins.end(), [](const Bin& a, const Bin& b) { return a.bucket < b.bucket; });
        // As LogHistogram::percentile(0.5).
        const qint64 rank = qint64(0.5 * double(c.echoes - c.lost - 1));
        qint64 below = 0;
        auto bin = bins.begin();
        while (below + bin->count <= rank)
            below += (bin++)->count;
        const double middle = std::clamp(LogHistogram::middleOf(bin->bucket), double(c.minUs), double(c.maxUs));
        c.medianUs = quint32(std::lround(middle));
        bins.clear();
    };

    qint64 first = std::max<qint64>(0, (from - m_start + m_length - 1) / m_length);
    size_t column = 0;
    for (size_t i = size_t(first); i < m_buckets.size(); ++i) {
        const qint64 start = m_start + qint64(i) * m_length;
        if (start >= to)
            break;
        const Bucket& b = m_buckets[i];
        if (b.echoes == 0)
            continue;
        const size_t into = size_t((start - from) * count / length);
        if (into != column && !bins.empty())
            median(result[column]);
        column = into;
        HistoryColumns::Column& c = result[column];
        if (b.echoes > b.lost) {
            c.minUs = c.echoes > c.lost ? std::min(c.minUs, b.minUs) : b.minUs;
            c.maxUs = std::max(c.maxUs, b.maxUs);
        }
        c.echoes += b.echoes;
        c.lost += b.lost;
        const quint32 end = i + 1 < m_buckets.size() ? m_buckets[i + 1].firstBin : quint32(m_bins.size());
        bins.insert(bins.end(), m_bins.begin() + qsizetype(b.firstBin), m_bins.begin() + qsizetype(end));
    }
    if (!bins.empty())
        median(result[column]);
    HistoryColumns::cover(result, data, from, to);
    return result;
}

HistorySummary HistorySummary::within(qint64 from, qint64 to) const
{
    HistorySummary part;
    part.m_length = m_length;
    HistorySlice::cut(m_outages, part.m_outages, from, to);
    const qint64 first = std::clamp<qint64>((from - m_start + m_length - 1) / m_length, 0, qint64(m_buckets.size()));
    const qint64 last = std::clamp<qint64>((to - m_start + m_length - 1) / m_length, first, qint64(m_buckets.size()));
    if (first == last)
        return part;
    part.m_start = m_start + first * m_length;
    const quint32 firstBin = m_buckets[size_t(first)].firstBin;
    const quint32 endBin = size_t(last) < m_buckets.size() ? m_buckets[size_t(last)].firstBin : quint32(m_bins.size());
    part.m_buckets.assign(m_buckets.begin() + first, m_buckets.begin() + last);
    for (Bucket& b : part.m_buckets)
        b.firstBin -= firstBin;
    part.m_bins.assign(m_bins.begin() + firstBin, m_bins.begin() + endBin);
    return part;
}

void HistorySummary::append(const HistorySummary& later)
{
    auto outage = later.m_outages.begin();
    if (!m_outages.empty() && outage != later.m_outages.end() && m_outages.back().end == outage->start)
        m_outages.back().end = (outage++)->end;
    m_outages.insert(m_outages.end(), outage, later.m_outages.end());
    if (later.m_buckets.empty())
        return;
    if (m_buckets.empty())
        m_start = later.m_start;
    // Empty buckets between the two.
    const size_t at = size_t((later.m_start - m_start) / m_length);
    m_buckets.resize(std::max(at, m_buckets.size()), Bucket{0, 0, 0, 0, quint32(m_bins.size())});
    const quint32 offset = quint32(m_bins.size());
    for (Bucket b : later.m_buckets) {
        b.firstBin += offset;
        m_buckets.push_back(b);
    }
    m_bins.insert(m_bins.end(), later.m_bins.begin(), later.m_bins.end());
}
