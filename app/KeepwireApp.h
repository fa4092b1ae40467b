// SPDX-License-Identifier: GPL-3.0-or-later
// The program: creates the pieces in order and wires them together. Nothing
// else knows all of them.
#pragma once

#include "audio/CuePlayer.h"
#include "core/cues/ReportingCueOutput.h"
#include "core/instance/SingleInstance.h"
#include "core/ping/LinkNotices.h"
#include "core/ping/PingController.h"
#include "core/ping/PingView.h"
#include "core/settings/SettingsStore.h"
#include "gui/DesktopNotifier.h"
#include "gui/MainWindow.h"
#include "gui/MessageBoxes.h"
#include "gui/TrayHostWatcher.h"
#include "gui/TrayIcon.h"

#include <QObject>

#include <cstdlib>

class IcmpPlatform;

class KeepwireApp : public QObject, private PingView {
public:
    explicit KeepwireApp(IcmpPlatform& platform);

    // Shows the main window, or sends the program to the tray when it starts
    // minimized. False when start-up has already told the program to end,
    // or another instance runs on the settings and was asked to show itself.
    bool start();
    // The program's exit status after start() returned false: a failure when
    // the other instance did not answer.
    int endCode() const { return m_endCode; }

    PingController& controller() { return m_controller; }
    MainWindow& mainWindow() { return m_mainWindow; }
    TrayIcon& trayIcon() { return m_trayIcon; }
    LinkNotices& linkNotices() { return m_linkNotices; }
    // A tray exists: the icon is made, and minimizing hides into it. Where
    // the desktop does not report a minimize, the icon stays for the whole
    // run and its click hides and shows the window.
    void useTray();
    void useTray(DesktopMinimizing minimizing);

protected:
    // The session manager ends a log-off or shut-down by telling the
    // application to quit, which would close every window and so run the
    // close handling; the program ends at once instead.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadSettings();
    void checkCues();
    void connectLinkNotices();
    void connectTray();
    void startMinimizedNow();
    void toggleActiveFromTray();
    void exitFromTray();

    // PingView: the window shows most, the tray flashes.
    void showStatusLine(const QString& line, LineKind kind) override { m_mainWindow.showStatusLine(line, kind); }
    void showCounters(int64_t sent, int64_t failures) override { m_mainWindow.showCounters(sent, failures); }
    void showHost(const QString& host) override { m_mainWindow.showHost(host); }
    void showIntervalEntry(const QString& minutes) override { m_mainWindow.showIntervalEntry(minutes); }
    void showRandomMaxEntry(const QString& minutes) override { m_mainWindow.showRandomMaxEntry(minutes); }
    void showActive(bool active) override { m_mainWindow.setActive(active); }
    void flashTray(Flash flash) override { m_trayIcon.flash(flash); }
    void endFlashSoon() override { m_trayIcon.endFlashSoon(); }
    void restoreWindow() override;
    void quit() override { m_mainWindow.closeWindow(); }
    void reportError(const QString& text) override;
    void reportActionError(const QString& text) override { MessageBoxes::showErrorReport(text); }

    CuePlayer m_cuePlayer;
    ReportingCueOutput m_cues;
    PingController m_controller;
    SingleInstance m_instance;
    SettingsStore m_store;
    MainWindow m_mainWindow;
    TrayIcon m_trayIcon;
    TrayHostWatcher m_trayHostWatcher;
    DesktopNotifier m_notifier;
    LinkNotices m_linkNotices{m_notifier};
    bool m_handedOver = false;
    int m_endCode = EXIT_SUCCESS;
    // Started minimized before a tray was found: waiting a moment for one.
    bool m_startMinimizedPending = false;
    static constexpr int StartMinimizedGraceMs = 2000;
};
