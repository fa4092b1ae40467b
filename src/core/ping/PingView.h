// SPDX-License-Identifier: GPL-3.0-or-later
// What the ping cycle shows in the window and asks of it.
#pragma once

#include <QString>

#include <cstdint>

class PingView {
public:
    enum class LineKind { Normal, Failure };  // a failure's line stands out in red

    virtual ~PingView() = default;

    virtual void showStatusLine(const QString& line, LineKind kind) = 0;
    virtual void showCounters(int64_t sentCount, int64_t failuresInARow) = 0;
    // The settings the cycle changes itself, shown where the user edits them.
    virtual void showHost(const QString& host) = 0;
    virtual void showIntervalEntry(const QString& minutes) = 0;
    virtual void showRandomMaxEntry(const QString& minutes) = 0;
    virtual void showActive(bool active) = 0;

    // Ends the program the way closing the window does.
    virtual void quit() = 0;
};
