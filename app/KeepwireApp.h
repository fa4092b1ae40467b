// SPDX-License-Identifier: GPL-3.0-or-later
// The program: creates the pieces in order and wires them together. Nothing
// else knows all of them.
#pragma once

#include "app/LazyHistoryWindow.h"
#include "app/Privileges.h"
#include "audio/CuePlayer.h"
#include "core/cues/ReportingCueOutput.h"
#include "core/events/LinkCommand.h"
#include "core/events/PrometheusFile.h"
#include "core/history/HistoryRecorder.h"
#include "core/history/SystemHistoryClock.h"
#include "core/instance/SingleInstance.h"
#include "core/ping/LinkNotices.h"
#include "core/ping/LinkStatus.h"
#include "core/ping/PingController.h"
#include "core/ping/PingFeedback.h"
#include "core/settings/SettingsStore.h"
#include "gui/DesktopNotifier.h"
#include "gui/MainWindow.h"
#include "gui/MessageBoxes.h"
#include "gui/PresenceIcon.h"
#include "gui/TrayHostWatcher.h"
#include "gui/TrayIcon.h"
#include "gui/TrayPresence.h"
#include "remote/RemoteActions.h"
#include "remote/RemoteService.h"

#include <QObject>

#include <chrono>
#include <cstdlib>

class IcmpPlatform;

class KeepwireApp : public QObject, private PingFeedback, private PresenceIcon, private RemoteActions {
public:
    // Started minimized before a tray is found, the program waits this long
    // for one before it shows a minimized window.
    static constexpr std::chrono::milliseconds StartMinimizedGrace{2000};

    explicit KeepwireApp(IcmpPlatform& platform, std::chrono::milliseconds trayGrace = StartMinimizedGrace);

    // Shows the main window, or sends the program to the tray when it starts
    // minimized. False when start-up has already told the program to end,
    // or another instance runs on the settings and was asked to show itself.
    // minimized: this start goes to the tray whatever the settings say;
    // history: the History window opens too, or in the other instance.
    bool start(bool minimized = false, bool history = false);
    // The program's exit status after start() returned false: a failure when
    // the other instance did not answer.
    int endCode() const { return m_endCode; }

    PingController& controller() { return m_controller; }
    MainWindow& mainWindow() { return m_mainWindow; }
    TrayIcon& trayIcon() { return m_trayIcon; }
    TrayPresence& trayPresence() { return m_trayPresence; }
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
    void connectLinkStatus();
    void connectLinkNotices();
    void connectHistory();
    void startHistory(const HistorySetting& setting);
    void applyHistorySetting(const HistorySetting& setting);
    void connectTray();
    void connectRemote();
    void showPinging();
    void toggleActiveFromTray();
    void exitFromTray();
    void openHistory();

    // PingFeedback: the window shows the rest itself.
    void flashTray(Flash flash) override { m_trayIcon.flash(flash); }
    void endFlashSoon() override { m_trayIcon.endFlashSoon(); }
    void reportError(const QString& text) override;
    void reportActionError(const QString& text) override { MessageBoxes::showErrorReport(text); }
    void restoreWindow() override;

    // PresenceIcon: the icon shows whether pinging is on as it appears.
    void showIcon() override;
    void hideIcon() override { m_trayIcon.hide(); }
    void tellNoTray() override;

    // RemoteActions
    void showWindow() override
    {
        reportErrors([this] { m_trayPresence.bringToFront(); });
    }
    void setActive(bool active) override;
    void pingNow() override;

    CuePlayer m_cuePlayer;
    ReportingCueOutput m_cues;
    PingController m_controller;
    SingleInstance m_instance;
    SettingsStore m_store;
    MainWindow m_mainWindow;
    TrayIcon m_trayIcon;
    TrayPresence m_trayPresence;
    TrayHostWatcher m_trayHostWatcher;
    DesktopNotifier m_notifier;
    LinkNotices m_linkNotices{m_notifier};
    SystemHistoryClock m_historyClock;
    HistoryRecorder m_history;
    LinkStatus m_linkStatus;
    LinkCommand m_downCommand{LinkCommand::Event::Down, MessageBoxes::showBackgroundReport, Privileges::restoreForChild,
                              LinkCommand::Limits{}};
    PrometheusFile m_prometheusFile{MessageBoxes::showBackgroundReport};
    LinkCommand m_upCommand{LinkCommand::Event::Up, MessageBoxes::showBackgroundReport, Privileges::restoreForChild,
                            LinkCommand::Limits{}};
    RemoteService m_remote{m_controller, m_linkStatus, *this};
    LazyHistoryWindow m_historyWindow;
    bool m_handedOver = false;
    int m_endCode = EXIT_SUCCESS;
};
