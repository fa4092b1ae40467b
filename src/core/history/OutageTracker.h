// SPDX-License-Identifier: GPL-3.0-or-later
// Finds the outages in echoes given in the order recorded: for all hosts
// together and for each host (see HistoryData). Times in seconds.
#pragma once

#include "core/history/HistoryData.h"

#include <vector>

class OutageTracker {
public:
    void echo(qint64 time, quint16 host, bool replied);
    // The span the echoes came in ended: an outage still open ends there.
    void cut(qint64 time);

    // The outages ended so far, in order of their start; they are the
    // caller's after.
    std::vector<HistoryData::Outage> takeOutages() { return byStart(std::move(m_outages)); }
    std::vector<HistoryData::Outage> takeHostOutages() { return byStart(std::move(m_hostOutages)); }

private:
    static std::vector<HistoryData::Outage> byStart(std::vector<HistoryData::Outage> outages);

    struct Open {
        bool open = false;
        qint64 start = 0;
    };

    Open m_all;
    std::vector<quint16> m_allHosts;  // of the open outage for all hosts
    std::vector<Open> m_hosts;        // by host index
    std::vector<HistoryData::Outage> m_outages;
    std::vector<HistoryData::Outage> m_hostOutages;
};
