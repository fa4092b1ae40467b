// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/LoadedHistory.h"

#include "core/history/HistoryReader.h"
#include "core/history/HistorySlice.h"

#include <algorithm>

namespace {

// Ranges up to a day keep their echoes, and so do longer ones of few
// echoes; others keep summaries, in buckets of the longest of these that
// still gives every column of a plot up to WidestPlot pixels one bucket or
// more.
constexpr qint64 EchoesUpTo = 86'400;
constexpr size_t EchoesKept = 32'768;
constexpr qint64 BucketSeconds[] = {7200, 3600, 600, 60};
constexpr qint64 WidestPlot = 4096;

qint64 bucketFor(qint64 span)
{
    for (const qint64 seconds : BucketSeconds)
        if (seconds <= span / WidestPlot)
            return seconds;
    return BucketSeconds[std::size(BucketSeconds) - 1];
}

// The index of host in hosts; one past them for a host they do not name.
int indexIn(const QStringList& hosts, const std::optional<QString>& host)
{
    if (!host)
        return -1;
    const qsizetype index = hosts.indexOf(*host);
    return int(index >= 0 ? index : hosts.size());
}

}

LoadedHistory::Read LoadedHistory::show(qint64 from, qint64 to, qint64 now, const std::optional<QString>& host)
{
    const qint64 span = to - from;
    const qint64 bucket = span > EchoesUpTo ? bucketFor(span) : 0;
    // Echoes kept serve every range; a summary only its own.
    const bool summedAsShown = !m_summary.summed() || (m_summary.bucketSeconds() == bucket && m_host == host);
    if (m_data.to > m_data.from && summedAsShown && from >= m_data.from && to <= std::min(m_data.to, m_readAt + 1))
        return {};

    Read result;
    result.read = true;
    const QStringList before = m_data.faults;
    m_readAt = now;
    qint64 loadFrom = std::max<qint64>(0, from - span / 2);
    qint64 loadTo = std::min(now + 1, to + span / 2);
    // On the buckets' bounds, so that a later read goes on where this one
    // ended.
    if (bucket > 0) {
        loadFrom = loadFrom / bucket * bucket;
        loadTo = std::min(now + 1, (loadTo + bucket - 1) / bucket * bucket);
    }
    if (!(m_summary.summed() && summedAsShown && extend(loadFrom, loadTo))) {
        m_data = HistoryData();
        m_summary = HistorySummary();
        m_data = read(loadFrom, loadTo);
        m_host = host;
        if (bucket > 0 && m_data.echoes.size() > EchoesKept) {
            m_summary = HistorySummary(m_data, bucket, indexIn(m_data.hosts, host));
            std::vector<HistoryData::Echo>().swap(m_data.echoes);
            std::vector<HistoryData::Outage>().swap(m_data.outages);
            std::vector<HistoryData::Outage>().swap(m_data.hostOutages);
        }
    }
    for (const QString& fault : m_data.faults)
        if (!before.contains(fault))
            result.newFaults.append(fault);
    return result;
}

// The part of [from, to) not at hand read and summed up, and joined to the
// part that is; what lies outside [from, to) let go. The two meet on a
// bucket's bound: a bucket cut in two by the last read, as at its "now", is
// read again whole.
bool LoadedHistory::extend(qint64 from, qint64 to)
{
    const qint64 bucket = m_summary.bucketSeconds();
    const bool earlier = from < m_data.from;
    const bool later = to > m_data.to;
    const qint64 keptFrom = earlier ? (m_data.from + bucket - 1) / bucket * bucket : from;
    const qint64 keptTo = later ? m_data.to / bucket * bucket : to;
    if (earlier == later || keptFrom >= keptTo)
        return false;

    const HistoryData fresh = read(earlier ? from : keptTo, earlier ? keptFrom : to);
    HistoryData kept = HistorySlice::of(m_data, keptFrom, keptTo);
    HistorySummary keptSummary = m_summary.within(keptFrom, keptTo);
    HistorySummary freshSummary(fresh, bucket, indexIn(fresh.hosts, m_host));
    if (earlier) {
        freshSummary.append(keptSummary);
        m_summary = std::move(freshSummary);
        kept.spans.insert(kept.spans.begin(), fresh.spans.begin(), fresh.spans.end());
    } else {
        keptSummary.append(freshSummary);
        m_summary = std::move(keptSummary);
        kept.spans.insert(kept.spans.end(), fresh.spans.begin(), fresh.spans.end());
    }
    for (const QString& name : fresh.hosts)
        if (!kept.hosts.contains(name))
            kept.hosts.append(name);
    for (const QString& fault : fresh.faults)
        if (!kept.faults.contains(fault))
            kept.faults.append(fault);
    kept.from = from;
    kept.to = to;
    m_data = std::move(kept);
    return true;
}

HistoryData LoadedHistory::part(qint64 from, qint64 to) const
{
    if (!m_summary.summed())
        return HistorySlice::of(m_data, from, to);
    // Its faults were told at the read.
    HistoryData part = read(std::max(from, m_data.from), std::min(to, m_data.to));
    part.faults = m_data.faults;
    return part;
}

void LoadedHistory::clear()
{
    m_data = HistoryData();
    m_summary = HistorySummary();
}

HistoryData LoadedHistory::read(qint64 from, qint64 to) const { return HistoryReader(m_folder).load(from, to); }
