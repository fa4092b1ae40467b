// SPDX-License-Identifier: GPL-3.0-or-later
// What the ping cycle shows of itself and asks of the window around it.
#pragma once

#include <QString>

#include <cstdint>

class PingView {
public:
    enum class LineKind { Normal, Failure };  // a failure's line stands out in red
    enum class Flash { Green, Red };

    virtual ~PingView() = default;

    virtual void showStatusLine(const QString& line, LineKind kind) = 0;
    virtual void showCounters(int64_t sentCount, int64_t failuresInARow) = 0;
    // The settings the cycle changes itself, shown where the user edits them.
    virtual void showHost(const QString& host) = 0;
    virtual void showIntervalEntry(const QString& minutes) = 0;
    virtual void showRandomMaxEntry(const QString& minutes) = 0;
    virtual void showActive(bool active) = 0;

    // The tray's picture after a ping, and the normal one back about a
    // second after the step (a flash already on its way is not restarted).
    virtual void flashTray(Flash flash) = 0;
    virtual void endFlashSoon() = 0;

    virtual void restoreWindow() = 0;
    // Ends the program the way closing the window does.
    virtual void quit() = 0;
    // The standard error report, for a step the timer ran.
    virtual void reportError(const QString& text) = 0;
    // The same for the echo of a ping the user asked for (Ping, Apply): it
    // tells why that action came to nothing, so it is always shown.
    virtual void reportActionError(const QString& text) = 0;
};
