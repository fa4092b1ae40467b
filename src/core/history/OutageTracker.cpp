// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/OutageTracker.h"

#include <algorithm>

void OutageTracker::echo(qint64 time, quint16 host, bool replied)
{
    if (host >= m_hosts.size())
        m_hosts.resize(size_t(host) + 1);
    Open& own = m_hosts[host];
    if (replied) {
        if (own.open)
            m_hostOutages.push_back({own.start, time, {host}});
        own.open = false;
        if (m_all.open)
            m_outages.push_back({m_all.start, time, std::move(m_allHosts)});
        m_all.open = false;
        m_allHosts.clear();
        return;
    }
    if (!own.open)
        own = {true, time};
    if (!m_all.open)
        m_all = {true, time};
    const auto at = std::lower_bound(m_allHosts.begin(), m_allHosts.end(), host);
    if (at == m_allHosts.end() || *at != host)
        m_allHosts.insert(at, host);
}

void OutageTracker::cut(qint64 time)
{
    for (size_t host = 0; host < m_hosts.size(); ++host) {
        if (m_hosts[host].open)
            m_hostOutages.push_back({m_hosts[host].start, time, {quint16(host)}});
        m_hosts[host].open = false;
    }
    if (m_all.open)
        m_outages.push_back({m_all.start, time, std::move(m_allHosts)});
    m_all.open = false;
    m_allHosts.clear();
}

std::vector<HistoryData::Outage> OutageTracker::byStart(std::vector<HistoryData::Outage> outages)
{
    // Each host's outages are listed as they end, and any after a clock step
    // back as it came.
    std::stable_sort(outages.begin(), outages.end(),
                     [](const HistoryData::Outage& a, const HistoryData::Outage& b) { return a.start < b.start; });
    return outages;
}
