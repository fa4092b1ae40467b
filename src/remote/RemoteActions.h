// SPDX-License-Identifier: GPL-3.0-or-later
// What the D-Bus interface asks of the program beyond the ping cycle: the
// window and the A&ctive box, as the tray menu has them.
#pragma once

class RemoteActions {
public:
    virtual ~RemoteActions() = default;
    // As the tray's "&Restore".
    virtual void showWindow() = 0;
    // As the A&ctive box; on ends a pause.
    virtual void setActive(bool active) = 0;
    // As the tray's "&Ping".
    virtual void pingNow() = 0;
};
