// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ping/LinkStatus.h"

#include <algorithm>
#include <cmath>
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
    ++m_totals[static_cast<size_t>(result)];
    if (m_lastHour.size() == MaxEchoes)
        m_lastHour.pop_front();
    m_lastHour.push_back({when, replied, m_lastRoundTripUs});

    if (replied) {
        m_roundTripUsSum += roundTripUs;
        return countReply(when);
    }
    if (result == EchoResult::Error)
        return Change::None;
    return countFailure(when);
}

LinkStatus::Change LinkStatus::countReply(std::time_t when)
{
    m_lastReplyAt = when;
    ++m_answeredInARow;
    m_failedInARow = 0;
    if (m_up == true || m_answeredInARow < m_upAfter)
        return Change::None;
    // Up from the start is no change anyone waits to hear of.
    const bool wasKnown = m_up.has_value();
    m_up = true;
    m_changedAt = when;
    return wasKnown ? Change::CameUp : Change::None;
}

LinkStatus::Change LinkStatus::countFailure(std::time_t when)
{
    if (m_failedInARow == 0)
        m_failingSince = when;
    ++m_failedInARow;
    m_answeredInARow = 0;
    if (m_up == false) {
        ++m_outage.failures;
        return Change::None;
    }
    if (m_failedInARow < m_downAfter)
        return Change::None;
    m_up = false;
    m_changedAt = when;
    m_outage = {m_failingSince, m_failedInARow};
    return Change::WentDown;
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
    const std::optional<double> median = roundTripUsQuantileLastHour(now, 0.5);
    return median ? std::optional<int64_t>(static_cast<int64_t>(*median)) : std::nullopt;
}

std::optional<double> LinkStatus::roundTripUsQuantileLastHour(std::time_t now, double q) const
{
    dropOlderThan(now - Window);
    std::vector<int64_t> times;
    for (const Echo& e : m_lastHour)
        if (e.replied)
            times.push_back(e.roundTripUs);
    if (times.empty())
        return std::nullopt;
    const double rank = std::clamp(q, 0.0, 1.0) * double(times.size() - 1);
    const auto lower = static_cast<size_t>(std::floor(rank));
    std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(lower), times.end());
    const double below = double(times[lower]);
    if (lower + 1 == times.size())
        return below;
    const double above = double(*std::min_element(times.begin() + std::ptrdiff_t(lower) + 1, times.end()));
    return below + (above - below) * (rank - double(lower));
}
