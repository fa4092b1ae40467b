// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/TrayPresence.h"

#include "gui/PresenceIcon.h"
#include "gui/PresenceWindow.h"

TrayPresence::TrayPresence(PresenceWindow& window, PresenceIcon& icon, std::chrono::milliseconds grace)
    : m_window(window), m_icon(icon)
{
    m_graceTimer.setSingleShot(true);
    m_graceTimer.setInterval(grace);
    QObject::connect(&m_graceTimer, &QTimer::timeout, &m_graceTimer, [this] { graceOver(); });
}

void TrayPresence::startMinimized()
{
    if (m_trayAvailable) {
        goToTray();
        return;
    }
    // A tray that is there at start takes a moment to be found (an XEmbed
    // one needs a grace): until then nothing shows, so a window bound for
    // the tray is never made and shown minimized first.
    m_place = Place::WaitingForTray;
    m_graceTimer.start();
}

void TrayPresence::graceOver()
{
    // A tray came, or a second start showed the window, in the meantime.
    if (m_place != Place::WaitingForTray)
        return;
    // With nowhere to hide, the window stays reachable as a minimized one
    // (or a shown one, where the desktop cannot minimize) until a tray comes.
    // The window reports the minimize on the way; where the desktop then
    // un-minimizes it at once, it is still bound for the tray.
    m_window.showMinimizedWithoutTray();
    m_place = Place::Minimized;
    tellNoTray();
}

void TrayPresence::trayAppeared(DesktopMinimizing minimizing)
{
    m_desktopMinimizing = minimizing;
    m_trayAvailable = true;
    if (minimizing == DesktopMinimizing::Unreported)
        m_icon.showIcon();
    const bool minimizedOnScreen =
        m_window.isWindowVisible() && (m_window.isWindowMinimized() || m_place == Place::Minimized);
    if (m_place == Place::WaitingForTray || (m_place != Place::InTray && minimizedOnScreen))
        goToTray();
}

void TrayPresence::windowStateChanged()
{
    if (m_window.isWindowMinimized()) {
        if (m_place == Place::InTray)
            return;
        if (m_trayAvailable) {
            goToTray();
            return;
        }
        m_place = Place::Minimized;
        tellNoTray();
        return;
    }
    // Brought back by the user, where the desktop says so. A desktop that
    // never reports a minimize un-minimizes a window at its first configure,
    // so there the window stays bound for the tray.
    if (m_place == Place::Minimized && m_desktopMinimizing == DesktopMinimizing::Reported)
        m_place = Place::Shown;
    // Un-minimized by the desktop while it was meant to be in the tray (no
    // tray host took it).
    if (m_place == Place::InTray && m_window.isWindowVisible()) {
        m_place = Place::Shown;
        leftTray();
    }
}

void TrayPresence::iconClicked()
{
    if (m_place == Place::InTray)
        restoreFromTray();
    else
        goToTray();
}

void TrayPresence::restoreFromTray(PresenceWindow::Focus focus)
{
    // Asked for during the start's wait for a tray (a failure, About), the
    // window comes up as from the tray, and the wait is over.
    if (m_place != Place::InTray && m_place != Place::WaitingForTray)
        return;
    const bool inTray = m_place == Place::InTray;
    m_place = Place::Shown;
    m_window.showFromTray(focus);
    if (inTray)
        leftTray();
}

void TrayPresence::bringToFront()
{
    if (m_place == Place::InTray)
        restoreFromTray();
    else
        m_window.bringToFront();
}

void TrayPresence::showRequested()
{
    if (m_place == Place::WaitingForTray)
        m_place = Place::Shown;
    bringToFront();
}

void TrayPresence::windowClosed() { leftTray(); }

bool TrayPresence::closeIntoTray()
{
    if (!m_trayAvailable)
        return false;
    goToTray();
    return true;
}

void TrayPresence::goToTray()
{
    m_place = Place::InTray;
    m_window.hideIntoTray();
    m_icon.showIcon();
}

void TrayPresence::leftTray()
{
    // The icon stood for the window in the tray; where it is the only way
    // to find the window, it stays.
    if (m_desktopMinimizing == DesktopMinimizing::Reported)
        m_icon.hideIcon();
}

void TrayPresence::tellNoTray()
{
    if (m_noTrayTold)
        return;
    m_noTrayTold = true;
    m_icon.tellNoTray();
}
