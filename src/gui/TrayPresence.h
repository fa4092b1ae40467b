// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window is: on screen, minimized with no tray to hide into,
// waiting at start for a tray, or in the tray; and so whether the tray icon
// shows. The window reports its minimizes and restores, the program reports
// trays, clicks and menu choices, and only this decides what each means.
//
// Where the desktop never reports a minimize (Wayland, some window
// managers), the icon is the only way to hide and find the window: once a
// tray exists it shows for the whole run, and its click hides and shows.
#pragma once

#include "gui/DesktopMinimizing.h"
#include "gui/PresenceWindow.h"

#include <QTimer>

#include <chrono>

class PresenceIcon;

class TrayPresence {
public:
    enum class Place {
        Shown,           // on screen, or not shown yet
        Minimized,       // minimized while there was no tray: goes there when one comes
        WaitingForTray,  // started minimized before a tray was found
        InTray,
    };

    // grace: how long a start minimized waits for a tray before it shows a
    // minimized window instead.
    TrayPresence(PresenceWindow& window, PresenceIcon& icon, std::chrono::milliseconds grace);

    Place place() const { return m_place; }
    // Whether the desktop says when the window is minimized and restored.
    void setDesktopMinimizing(DesktopMinimizing minimizing) { m_desktopMinimizing = minimizing; }

    // The setting: into the tray, or a wait for one.
    void startMinimized();
    // A tray exists from now on: minimizing hides into it, and a window
    // minimized while there was none, or waiting for one, goes there now.
    void trayAppeared(DesktopMinimizing minimizing);
    // The window was minimized or restored, by the desktop or the program.
    void windowStateChanged();
    void iconClicked();
    // Back from the tray, when the window went there or waits at start for one.
    void restoreFromTray(PresenceWindow::Focus focus = PresenceWindow::Focus::Take);
    // Back from the tray, or to the front from wherever the window is.
    void bringToFront();
    // A second start asked for the window: it shows, whatever the start meant.
    void showRequested();
    // The window closed: the program ends.
    void windowClosed();
    // The close box, where it keeps the program in the tray: hides the
    // window there as a minimize does. False where there is no tray.
    bool closeIntoTray();

private:
    void goToTray();
    void leftTray();
    void graceOver();
    void tellNoTray();

    PresenceWindow& m_window;
    PresenceIcon& m_icon;
    QTimer m_graceTimer;
    Place m_place = Place::Shown;
    DesktopMinimizing m_desktopMinimizing = DesktopMinimizing::Reported;
    bool m_trayAvailable = false;
    bool m_noTrayTold = false;
};
