// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/LogHistogram.h"

#include <algorithm>
#include <cmath>

namespace {

// 2^(32 + k/10) for k = 1..9: where each tenth of an octave begins, for a
// value shifted up to [2^32, 2^33).
constexpr quint64 Tenths[] = {4603231970ULL, 4933621868ULL, 5287724992ULL, 5667243324ULL, 6074001000ULL,
                              6509953083ULL, 6977194957ULL, 7477972398ULL, 8014692369ULL};

}

int LogHistogram::bucketOf(quint32 us)
{
    if (us == 0)
        return 0;
    const int octave = 31 - __builtin_clz(us);
    const quint64 scaled = quint64(us) << (32 - octave);
    const int tenth = int(std::upper_bound(std::begin(Tenths), std::end(Tenths), scaled) - std::begin(Tenths));
    return 1 + octave * 10 + tenth;
}

void LogHistogram::add(quint32 us)
{
    ++m_counts[size_t(bucketOf(us))];
    m_least = m_count == 0 ? us : std::min(m_least, us);
    m_greatest = m_count == 0 ? us : std::max(m_greatest, us);
    ++m_count;
}

double LogHistogram::percentile(double p) const
{
    const qint64 rank = qint64(p * double(m_count - 1));
    qint64 below = 0;
    int bucket = 0;
    while (below + m_counts[size_t(bucket)] <= rank)
        below += m_counts[size_t(bucket++)];
    return std::clamp(middleOf(bucket), double(m_least), double(m_greatest));
}

double LogHistogram::middleOf(int bucket) { return bucket == 0 ? 0 : std::exp2((double(bucket - 1) + 0.5) / 10); }
