// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as TrayPresence sees it: whether it is on screen and
// minimized, and the few ways it is moved. MainWindow implements it.
#pragma once

class PresenceWindow {
public:
    virtual ~PresenceWindow() = default;

    virtual bool isWindowMinimized() const = 0;
    virtual bool isWindowVisible() const = 0;
    // Hidden, so it has no task-bar entry while the icon stands for it, and
    // on its Main page when it comes back.
    virtual void hideIntoTray() = 0;
    // Shown minimized: with no tray to hide into, it stays reachable.
    virtual void showMinimizedWithoutTray() = 0;
    // Back from the tray: shown normally, raised and activated.
    virtual void showFromTray() = 0;
    // Shown, raised and activated from wherever it is on screen.
    virtual void bringToFront() = 0;
};
