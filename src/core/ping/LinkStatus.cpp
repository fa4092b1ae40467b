// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ping/LinkStatus.h"

#include <algorithm>
#include <vector>

void LinkStatus::setThresholds(int64_t downAfter, int64_t upAfter)
{
    m_downAfter = std::max<int64_t>(downAfter, 1);
    m_upAfter = std::max<int64_t>(upAfter, 1);
}

LinkStatus::Change LinkStatus::echoFinished(EchoResult result, std::time_t when, int64_t roundTripUs)
{
    const bool replied = result == EchoResult::Replied;
    m_lastResult = result;
    m_lastRoundTripUs = replied ? roundTripUs : 0;
    if (m_lastHour.size() == MaxEchoes)
        m_lastHour.pop_front();
    m_lastHour.push_back({when, replied, m_lastRoundTripUs});

    if (replied) {
        ++m_answeredInARow;
        m_failedInARow = 0;
    } else {
        ++m_failedInARow;
        m_answeredInARow = 0;
    }
    if (replied && m_up != true && m_answeredInARow >= m_upAfter) {
        // Up from the start is no change anyone waits to hear of.
        const bool wasKnown = m_up.has_value();
        m_up = true;
        m_changedAt = when;
        return wasKnown ? Change::CameUp : Change::None;
    }
    if (!replied && m_up != false && m_failedInARow >= m_downAfter) {
        m_up = false;
        m_changedAt = when;
        return Change::WentDown;
    }
    return Change::None;
}

void LinkStatus::dropOlderThan(std::time_t start) const
{
    while (!m_lastHour.empty() && m_lastHour.front().when < start)
        m_lastHour.pop_front();
}

std::optional<double> LinkStatus::lossLastHour(std::time_t now) const
{
    dropOlderThan(now - Window);
    if (m_lastHour.empty())
        return std::nullopt;
    const auto failed = std::count_if(m_lastHour.begin(), m_lastHour.end(), [](const Echo& e) { return !e.replied; });
    return double(failed) / double(m_lastHour.size());
}

std::optional<int64_t> LinkStatus::medianRoundTripUsLastHour(std::time_t now) const
{
    dropOlderThan(now - Window);
    std::vector<int64_t> times;
    for (const Echo& e : m_lastHour)
        if (e.replied)
            times.push_back(e.roundTripUs);
    if (times.empty())
        return std::nullopt;
    const size_t middle = times.size() / 2;
    std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(middle), times.end());
    if (times.size() % 2 == 1)
        return times[middle];
    const int64_t upper = times[middle];
    const int64_t lower = *std::max_element(times.begin(), times.begin() + std::ptrdiff_t(middle));
    return (lower + upper) / 2;
}
