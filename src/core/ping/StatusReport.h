// SPDX-License-Identifier: GPL-3.0-or-later
// The running program's state for the outside: the D-Bus properties, the
// line `keepwire --status` prints and the object of `--status --json`.
#pragma once

#include "core/ping/EchoResult.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <ctime>
#include <optional>

class LinkStatus;
class PingController;

struct StatusReport {
    bool active = false;
    std::time_t pausedUntil = 0;
    QString host;
    std::optional<EchoResult> lastResult;
    int64_t lastRoundTripUs = 0;
    bool linkUp = false;
    std::time_t linkChangedAt = 0;
    int64_t sentCount = 0;
    int64_t failuresInARow = 0;
    std::optional<double> lossLastHour;
    std::optional<int64_t> medianRoundTripUsLastHour;
    std::time_t now = 0;

    static StatusReport of(const PingController& controller, const LinkStatus& link, std::time_t now);

    // "up, 12.3 ms to 127.0.0.1, 0 failures in a row, up since 14:02"
    QString text() const;
    QJsonObject json() const;
    // "Paused until 15:30", with the date when it is not today.
    static QString pausedUntilText(std::time_t until, std::time_t now);
};
