// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as TrayPresence sees it: whether it is on screen and
// minimized, and the few ways it is moved. MainWindow implements it.
#pragma once

class PresenceWindow {
public:
    // Whether a window brought back takes the keyboard: not when the program
    // brings it back by itself, over the user's work.
    enum class Focus { Take, Leave };

    virtual ~PresenceWindow() = default;

    virtual bool isWindowMinimized() const = 0;
    virtual bool isWindowVisible() const = 0;
    // Hidden, so it has no task-bar entry while the icon stands for it, and
    // on its Main page when it comes back.
    virtual void hideIntoTray() = 0;
    // Shown minimized: with no tray to hide into, it stays reachable.
    virtual void showMinimizedWithoutTray() = 0;
    // Back from the tray: shown normally and raised, activated with Take.
    virtual void showFromTray(Focus focus) = 0;
    // Shown, raised and activated from wherever it is on screen.
    virtual void bringToFront() = 0;
};
