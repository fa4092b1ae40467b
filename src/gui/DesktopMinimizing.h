// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the desktop minimizes windows and tells the program it did. Where
// it does, the tray icon stands for the minimized window; where it does not,
// the icon is the only way to hide and find the window, so it stays.
#pragma once

enum class DesktopMinimizing { Reported, Unreported };

// Wayland never tells a client it was minimized, whether it draws there or
// through XWayland; an X11 window manager tells when it lists
// _NET_WM_STATE_HIDDEN as supported. When unsure, the answer is Unreported:
// an icon too many never hurts, a window out of reach does.
DesktopMinimizing detectDesktopMinimizing();
