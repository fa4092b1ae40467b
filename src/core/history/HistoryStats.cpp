// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryStats.h"

#include "core/history/LogHistogram.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr qint64 ExactUpTo = 86'400;  // a day, in seconds

double percentileOfSorted(const std::vector<quint32>& sorted, double p)
{
    const double rank = p * double(sorted.size() - 1);
    const size_t below = size_t(rank);
    const double part = rank - double(below);
    if (below + 1 >= sorted.size())
        return sorted[below];
    return double(sorted[below]) + part * (double(sorted[below + 1]) - double(sorted[below]));
}

struct Interval {
    qint64 start;
    qint64 end;
};

// The time in Pinging spans, as intervals in order that do not overlap (spans
// recorded after a clock step back may).
std::vector<Interval> pingingTime(const std::vector<HistoryData::Span>& spans)
{
    std::vector<Interval> intervals;
    for (const HistoryData::Span& span : spans) {
        if (span.kind == HistoryData::SpanKind::Pinging)
            intervals.push_back({span.start, span.end});
    }
    std::sort(intervals.begin(), intervals.end(),
              [](const Interval& a, const Interval& b) { return a.start < b.start; });
    std::vector<Interval> joined;
    for (const Interval& interval : intervals) {
        if (!joined.empty() && interval.start <= joined.back().end)
            joined.back().end = std::max(joined.back().end, interval.end);
        else
            joined.push_back(interval);
    }
    return joined;
}

struct Jitter {
    bool haveLast = false;
    quint32 last = 0;
    qint64 pairs = 0;
    double differences = 0;
    double interarrival = 0;

    void add(quint32 us)
    {
        if (haveLast) {
            const double difference = std::abs(double(us) - double(last));
            ++pairs;
            differences += difference;
            interarrival += (difference - interarrival) / 16;
        }
        haveLast = true;
        last = us;
    }
};

}

HistoryStats HistoryStats::of(const HistoryData& data, int host)
{
    HistoryStats stats;
    const auto counted = [host](const HistoryData::Echo& echo) { return host == AllHosts || echo.host == host; };

    stats.percentilesExact = data.to - data.from <= ExactUpTo;
    std::vector<quint32> sorted;
    LogHistogram histogram;
    std::vector<Jitter> jitter(size_t(data.hosts.size()));
    qint64 sum = 0;
    quint32 least = std::numeric_limits<quint32>::max();
    quint32 greatest = 0;
    for (const HistoryData::Echo& echo : data.echoes) {
        if (!counted(echo))
            continue;
        ++stats.sent;
        if (!echo.replied())
            continue;
        ++stats.answered;
        sum += echo.roundTripUs;
        least = std::min(least, echo.roundTripUs);
        greatest = std::max(greatest, echo.roundTripUs);
        jitter[echo.host].add(echo.roundTripUs);
        if (stats.percentilesExact)
            sorted.push_back(echo.roundTripUs);
        else
            histogram.add(echo.roundTripUs);
    }
    stats.lost = stats.sent - stats.answered;
    if (stats.sent > 0)
        stats.lossPercent = 100.0 * double(stats.lost) / double(stats.sent);

    if (stats.answered > 0) {
        stats.minUs = least;
        stats.maxUs = greatest;
        stats.meanUs = double(sum) / double(stats.answered);
        double squares = 0;
        for (const HistoryData::Echo& echo : data.echoes) {
            if (counted(echo) && echo.replied())
                squares += (echo.roundTripUs - stats.meanUs) * (echo.roundTripUs - stats.meanUs);
        }
        stats.stdDevUs = std::sqrt(squares / double(stats.answered));
        const auto percentile = [&](double p) {
            return stats.percentilesExact ? percentileOfSorted(sorted, p) : histogram.percentile(p);
        };
        std::sort(sorted.begin(), sorted.end());
        stats.medianUs = percentile(0.5);
        stats.p95Us = percentile(0.95);
        stats.p99Us = percentile(0.99);
    }

    qint64 pairs = 0;
    double differences = 0;
    double interarrival = 0;
    for (const Jitter& j : jitter) {
        pairs += j.pairs;
        differences += j.differences;
        interarrival += j.interarrival * double(j.pairs);
    }
    if (pairs > 0) {
        stats.meanDifferenceUs = differences / double(pairs);
        stats.interarrivalJitterUs = interarrival / double(pairs);
    }

    const std::vector<Interval> pinging = pingingTime(data.spans);
    qint64 pingingTotal = 0;
    for (const Interval& interval : pinging)
        pingingTotal += interval.end - interval.start;
    qint64 down = 0;
    for (const HistoryData::Outage& outage : host == AllHosts ? data.outages : data.hostOutages) {
        if (host != AllHosts && outage.hosts.front() != host)
            continue;
        ++stats.outages;
        stats.longestOutage = std::max(stats.longestOutage, outage.duration());
        auto at = std::upper_bound(pinging.begin(), pinging.end(), outage.start,
                                   [](qint64 time, const Interval& interval) { return time < interval.end; });
        for (; at != pinging.end() && at->start < outage.end; ++at)
            down += std::min(at->end, outage.end) - std::max(at->start, outage.start);
    }
    if (pingingTotal > 0)
        stats.availabilityPercent = std::clamp(100.0 * double(pingingTotal - down) / double(pingingTotal), 0.0, 100.0);
    return stats;
}
