// SPDX-License-Identifier: GPL-3.0-or-later
// The tray icon as TrayPresence sees it: on show or not, and the note that
// there is no tray for it yet. The program implements it.
#pragma once

class PresenceIcon {
public:
    virtual ~PresenceIcon() = default;

    virtual void showIcon() = 0;
    virtual void hideIcon() = 0;
    // Where a terminal sees it; TrayPresence tells it once a run.
    virtual void tellNoTray() = 0;
};
