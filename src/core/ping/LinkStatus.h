// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the link is up, since when, and the last hour's echoes: the one
// owner of the down and up rule, which the notices, the commands, the tray,
// the status on the command line and the D-Bus interface all follow.
//
// The link goes down after a number of failed echoes in a row and comes up
// after a number of answered ones; until either count is reached it stays
// as it was. Before the first echo it is neither. A step that sent no echo
// says nothing of the link and counts for neither.
#pragma once

#include "core/ping/EchoResult.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <optional>

class LinkStatus {
public:
    enum class Change { None, WentDown, CameUp };
    static constexpr std::time_t Window = 3600;

    // The outage under way, or the last one once the link is up again.
    struct Outage {
        // The first failed echo of the run that took the link down.
        std::time_t since = 0;
        // Failed echoes from that one on, until the link came up.
        int64_t failures = 0;
    };

    void setThresholds(int64_t downAfter, int64_t upAfter);
    // Each echo as it comes back; tells whether the link changed with it.
    Change echoFinished(EchoResult result, std::time_t when, int64_t roundTripUs);

    std::optional<EchoResult> lastResult() const { return m_lastResult; }
    int64_t lastRoundTripUs() const { return m_lastRoundTripUs; }
    std::optional<std::time_t> lastReplyAt() const { return m_lastReplyAt; }
    int64_t failedInARow() const { return m_failedInARow; }
    bool linkUp() const { return m_up.value_or(false); }
    bool linkDown() const { return m_up == false; }
    // When the link last went down or came up; 0 before it did.
    std::time_t linkChangedAt() const { return m_changedAt; }
    // Since when no echo has been answered, while the link is down.
    std::optional<std::time_t> downSince() const
    {
        return linkDown() ? std::optional<std::time_t>(m_outage.since) : std::nullopt;
    }
    const Outage& outage() const { return m_outage; }

    // Echoes of each result since the start.
    int64_t echoes(EchoResult result) const { return m_totals[static_cast<size_t>(result)]; }
    // The round-trip times of every answered echo since the start.
    int64_t roundTripUsSum() const { return m_roundTripUsSum; }

    // Of the echoes of the hour before now: the share that failed and the
    // median round-trip time of the answered ones; none without echoes.
    std::optional<double> lossLastHour(std::time_t now) const;
    std::optional<int64_t> medianRoundTripUsLastHour(std::time_t now) const;
    // The q-quantile (0 to 1) of those round-trip times, between the two
    // nearest ranks: 0.5 is the median.
    std::optional<double> roundTripUsQuantileLastHour(std::time_t now, double q) const;

private:
    struct Echo {
        std::time_t when;
        bool replied;
        int64_t roundTripUs;
    };
    // An echo a second for an hour, at most: older ones go first.
    static constexpr size_t MaxEchoes = 3600;

    void dropOlderThan(std::time_t start) const;
    Change countReply(std::time_t when);
    Change countFailure(std::time_t when);

    int64_t m_downAfter = 1;
    int64_t m_upAfter = 1;
    int64_t m_failedInARow = 0;
    int64_t m_answeredInARow = 0;
    // The first failed echo of the failures in a row.
    std::time_t m_failingSince = 0;
    std::optional<bool> m_up;
    std::time_t m_changedAt = 0;
    Outage m_outage;
    std::optional<EchoResult> m_lastResult;
    std::optional<std::time_t> m_lastReplyAt;
    int64_t m_lastRoundTripUs = 0;
    std::array<int64_t, 4> m_totals{};
    int64_t m_roundTripUsSum = 0;
    mutable std::deque<Echo> m_lastHour;
};
