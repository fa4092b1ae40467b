// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics of a loaded range, for all hosts or for one.
//
// Round-trip figures are over the answered echoes, in µs; a figure with
// nothing to measure is NaN. Percentiles (the median among them) interpolate
// between the two nearest ranks, rank p * (n - 1) of the sorted values; they
// are exact for a range of a day or less, and beyond it from a LogHistogram.
// The standard deviation is the population's, as ping's mdev.
//
// Jitter pairs each answered echo with the one answered before it from the
// same host (lost echoes between them do not count): the mean of their
// differences' sizes, and RFC 3550's interarrival jitter, J += (|D| - J) / 16
// with the round-trip time as the transit time, as it stands at the range's
// end; for all hosts, each host's J weighted by its number of pairs.
//
// Availability is the share of the time pinging (the Pinging spans) that was
// no outage. The outages are those of HistoryData for the same hosts.
#pragma once

#include "core/history/HistoryData.h"

#include <limits>

struct HistoryStats {
    static constexpr int AllHosts = -1;

    qint64 sent = 0;  // every echo tried
    qint64 answered = 0;
    qint64 lost = 0;  // not answered: no reply, unresolved or error
    double lossPercent = Nan;

    double minUs = Nan;
    double medianUs = Nan;
    double meanUs = Nan;
    double p95Us = Nan;
    double p99Us = Nan;
    double maxUs = Nan;
    double stdDevUs = Nan;
    bool percentilesExact = true;

    double meanDifferenceUs = Nan;
    double interarrivalJitterUs = Nan;

    double availabilityPercent = Nan;
    qint64 outages = 0;
    qint64 longestOutage = 0;  // seconds

    // host: an index into data.hosts, or AllHosts.
    static HistoryStats of(const HistoryData& data, int host = AllHosts);

private:
    static constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
};
