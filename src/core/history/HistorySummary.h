// SPDX-License-Identifier: GPL-3.0-or-later
// The echoes of a loaded range summed up in buckets of a fixed length, for
// all hosts or one, so that the plot of a long range merges a few buckets a
// column instead of walking every echo. A bucket has its count, losses,
// least and greatest round trip, and its round trips in LogHistogram's
// buckets for the median. The outages of the host are kept as bare spans of
// time. A year of one echo a minute in hours is some 400 KB, where its
// echoes are 6 MB and its outages with their hosts 400 KB more.
#pragma once

#include "core/history/HistoryColumns.h"
#include "core/history/HistoryData.h"

#include <vector>

class HistorySummary {
public:
    // None: the plot takes its columns from the echoes.
    HistorySummary() = default;
    // Buckets of bucketSeconds from a multiple of it since 1970, from the
    // first echo of the range to the last; host as HistoryStats has it.
    HistorySummary(const HistoryData& data, qint64 bucketSeconds, int host);

    // Whether there is a summary, of echoes or of none.
    bool summed() const { return m_length > 0; }
    qint64 bucketSeconds() const { return m_length; }

    // As HistoryColumns::columns of the echoes summed up, with each bucket
    // in the column its start is in; the median is LogHistogram's, within
    // 3.6 % and never beyond the column's least or greatest. data gives the
    // spans.
    std::vector<HistoryColumns::Column> columns(const HistoryData& data, qint64 from, qint64 to, int count) const;

    struct Outage {
        qint64 start = 0;
        qint64 end = 0;
    };
    // In order of their start.
    const std::vector<Outage>& outages() const { return m_outages; }

    // The buckets that begin in [from, to) and the outages cut to it; from
    // a multiple of the bucket length.
    HistorySummary within(qint64 from, qint64 to) const;
    // Followed by later, a summary in buckets of the same length and for the
    // same host that begins where this one's range ends or after. An outage
    // cut where the two meet goes on into later's.
    void append(const HistorySummary& later);

private:
    struct Bucket {
        quint32 echoes = 0;
        quint32 lost = 0;
        quint32 minUs = 0;
        quint32 maxUs = 0;
        quint32 firstBin = 0;  // into m_bins; up to the next bucket's
    };
    // Answers in one LogHistogram bucket; a bucket of more than a count
    // holds is in several.
    struct Bin {
        quint16 bucket = 0;
        quint16 count = 0;
    };

    qint64 m_start = 0;
    qint64 m_length = 0;
    std::vector<Bucket> m_buckets;
    std::vector<Bin> m_bins;
    std::vector<Outage> m_outages;
};
