// SPDX-License-Identifier: GPL-3.0-or-later
// What the ping cycle tells outside the window: the tray's flash, the error
// reports, and a window to bring back from wherever it is.
#pragma once

#include <QString>

class PingFeedback {
public:
    enum class Flash { Green, Red };

    virtual ~PingFeedback() = default;

    // The tray's picture after a ping, and the normal one back about a
    // second after the step (a flash already on its way is not restarted).
    virtual void flashTray(Flash flash) = 0;
    virtual void endFlashSoon() = 0;

    // The standard error report, for a step the timer ran.
    virtual void reportError(const QString& text) = 0;
    // The same for the echo of a ping the user asked for (Ping, Apply): it
    // tells why that action came to nothing, so it is always shown.
    virtual void reportActionError(const QString& text) = 0;

    // Restore on error: the window back from the tray.
    virtual void restoreWindow() = 0;
};
