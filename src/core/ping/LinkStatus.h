// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the link is up, since when, and the last hour's echoes: what the
// status on the command line and the D-Bus interface tell.
//
// The link goes down after a number of failed echoes in a row and comes up
// after a number of answered ones; until either count is reached it stays
// as it was. Before the first echo it is neither.
#pragma once

#include "core/ping/EchoResult.h"

#include <cstdint>
#include <ctime>
#include <deque>
#include <optional>

class LinkStatus {
public:
    enum class Change { None, WentDown, CameUp };
    static constexpr std::time_t Window = 3600;

    void setThresholds(int64_t downAfter, int64_t upAfter);
    // Each echo as it comes back; tells whether the link changed with it.
    Change echoFinished(EchoResult result, std::time_t when, int64_t roundTripUs);

    std::optional<EchoResult> lastResult() const { return m_lastResult; }
    int64_t lastRoundTripUs() const { return m_lastRoundTripUs; }
    bool linkUp() const { return m_up.value_or(false); }
    // When the link last went down or came up; 0 before it did.
    std::time_t linkChangedAt() const { return m_changedAt; }
    // When the link went down, while it is down.
    std::optional<std::time_t> downSince() const
    {
        return m_up == false ? std::optional<std::time_t>(m_changedAt) : std::nullopt;
    }
    // Of the echoes of the hour before now: the share that failed and the
    // median round-trip time of the answered ones; none without echoes.
    std::optional<double> lossLastHour(std::time_t now) const;
    std::optional<int64_t> medianRoundTripUsLastHour(std::time_t now) const;

private:
    struct Echo {
        std::time_t when;
        bool replied;
        int64_t roundTripUs;
    };
    // An echo a second for an hour, at most: older ones go first.
    static constexpr size_t MaxEchoes = 3600;

    void dropOlderThan(std::time_t start) const;

    int64_t m_downAfter = 1;
    int64_t m_upAfter = 1;
    int64_t m_failedInARow = 0;
    int64_t m_answeredInARow = 0;
    std::optional<bool> m_up;
    std::time_t m_changedAt = 0;
    std::optional<EchoResult> m_lastResult;
    int64_t m_lastRoundTripUs = 0;
    mutable std::deque<Echo> m_lastHour;
};
