// SPDX-License-Identifier: GPL-3.0-or-later
// Round-trip times counted in buckets ten to an octave, for percentiles of
// more echoes than are worth sorting: a percentile from it is the geometric
// middle of its bucket, within 3.6 % of the true value (and never beyond the
// least or greatest value counted). 2.6 KB, whatever the count.
#pragma once

#include <QtGlobal>

#include <array>

class LogHistogram {
public:
    void add(quint32 us);
    // The value at rank p * (count - 1) of the values in order; p in [0, 1].
    // Only when something was counted.
    double percentile(double p) const;

    // 0 for the value 0, then 10 for each of the 32 octaves of a quint32.
    static constexpr int Buckets = 1 + 32 * 10;
    static int bucketOf(quint32 us);
    // The geometric middle of a bucket's values, which a percentile in it is.
    static double middleOf(int bucket);

private:
    std::array<qint64, Buckets> m_counts{};
    qint64 m_count = 0;
    quint32 m_least = 0;
    quint32 m_greatest = 0;
};
