// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeepwireApp.h"

#include "app/LazyVersionCheck.h"
#include "core/cues/CuePath.h"
#include "core/cues/CueRules.h"
#include "core/desktop/AutostartEntry.h"
#include "core/history/HistoryDir.h"
#include "core/settings/AtomicFile.h"
#include "core/settings/ConfFile.h"
#include "core/settings/HistorySetting.h"
#include "core/settings/SettingsDir.h"
#include "gui/MessageBoxes.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <cstdlib>

namespace {

EchoOutcome historyOutcome(EchoResult result)
{
    switch (result) {
    case EchoResult::Replied:
        return EchoOutcome::Replied;
    case EchoResult::NoReply:
        return EchoOutcome::NoReply;
    case EchoResult::Unresolved:
        return EchoOutcome::Unresolved;
    case EchoResult::Error:
        break;
    }
    return EchoOutcome::Error;
}

// The echo component cannot work: the program ends after saying why.
void endOnIcmpError(const QString& message)
{
    // Also where a terminal shows it: the remedy is a command to copy.
    std::fprintf(stderr, "keepwire: ICMP ERROR: %s\n", qUtf8Printable(message));
    MessageBoxes::showIcmpError(message);
    std::exit(0);
}

}

KeepwireApp::KeepwireApp(IcmpPlatform& platform, std::chrono::milliseconds trayGrace)
    : m_cues(m_cuePlayer, MessageBoxes::showBackgroundReport), m_controller(platform, endOnIcmpError, m_cues),
      m_instance(settingsDir()), m_store(settingsDir()), m_mainWindow(m_controller, m_store),
      m_trayPresence(m_mainWindow.presenceWindow(), *this, trayGrace),
      m_history(historyDir(), m_historyClock, MessageBoxes::showBackgroundReport),
      m_historyWindow(historyDir(), m_store.dir())
{
    m_mainWindow.setVersionCheck(std::make_unique<LazyVersionCheck>(m_mainWindow.versionView(), m_store.dir()));
    m_mainWindow.setCloseIntoTray([this] { return m_trayPresence.closeIntoTray(); });
    // The echo socket first: without it the program ends before it has
    // touched its settings. Then one instance per settings directory, and
    // only that one reads the settings or clears what a crashed save left.
    if (!m_instance.claim()) {
        m_handedOver = true;
        return;
    }
    AtomicFile::removeLeftovers(m_store.path());
    ConfFile::removeLeftovers(m_store.dir());
    AtomicFile::removeLeftovers(AutostartEntry::path());
    connect(&m_controller, &PingController::cueSettingsChanged, this, [this] { m_cues.cueSettingsChanged(); });
    connect(&m_instance, &SingleInstance::showRequested, this, [this] { m_trayPresence.showRequested(); });
    connect(&m_instance, &SingleInstance::historyRequested, this, [this] { reportErrors([this] { openHistory(); }); });
    connect(&m_mainWindow, &MainWindow::historyRequested, this, [this] { reportErrors([this] { openHistory(); }); });
    m_controller.setView(m_mainWindow, *this);
    connectLinkStatus();
    connectLinkNotices();
    connectHistory();
    connectRemote();
    reportErrors([this] { loadSettings(); });
    m_trayPresence.setDesktopMinimizing(detectDesktopMinimizing());
    connectTray();
    connect(&m_trayHostWatcher, &TrayHostWatcher::trayAppeared, this, [this] { useTray(); });
    m_trayHostWatcher.start();
    QCoreApplication::instance()->installEventFilter(this);
}

void KeepwireApp::loadSettings()
{
    // Read once: the file as it stands, or the defaults written in its place.
    const SettingsStore::Loaded loaded = m_store.loadAtStart(MessageBoxes::showErrorReport);
    m_mainWindow.showSettings(loaded.settings);
    // Read once, for the window and all it hands on.
    const ConfFile::Loaded loadedConf = ConfFile::load(m_store.dir());
    if (!loadedConf.error.isEmpty())
        MessageBoxes::showErrorReport(loadedConf.error);
    const ConfFile::Values& conf = loadedConf.values;
    m_mainWindow.showConf(conf);
    showPinging();
    m_mainWindow.setSettingsChanged(false);
    if (loaded.damaged) {
        MessageBoxes::showErrorReport(m_store.replaceDamaged(loaded.damage));
        m_mainWindow.endBeforeStart();
        return;
    }
    m_mainWindow.resetStatusWindow();
    startHistory(HistorySetting::fromConf(conf));
    m_controller.start();
}

void KeepwireApp::startHistory(const HistorySetting& setting)
{
    applyHistorySetting(setting);
    m_history.beginRun(m_controller.pinging());
}

void KeepwireApp::applyHistorySetting(const HistorySetting& setting)
{
    m_history.setRetentionMonths(setting.retentionMonths);
    m_history.setRecording(setting.record);
}

void KeepwireApp::connectHistory()
{
    connect(&m_controller, &PingController::pingReported, this,
            [this](EchoResult result, const QString& host, qint64, qint64 roundTripUs) {
                m_history.recordEcho(host, historyOutcome(result), std::chrono::microseconds(roundTripUs));
            });
    // A pause is pinging off too.
    connect(&m_controller, &PingController::pingingChanged, this,
            [this] { m_history.setPinging(m_controller.pinging()); });
    connect(&m_mainWindow, &MainWindow::historySettingApplied, this,
            [this](const HistorySetting& setting) { applyHistorySetting(setting); });
    // Also at a session's end; a run that was never ended shows as ended at
    // its last record, as after a crash.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_history.endRun(); });
}

void KeepwireApp::connectLinkStatus()
{
    // The link's status first: all that follows reads its rule.
    connect(&m_controller, &PingController::pingReported, this,
            [this](EchoResult result, const QString& host, qint64 when, qint64 roundTripUs) {
                const auto at = static_cast<std::time_t>(when);
                const LinkStatus::Change change = m_linkStatus.echoFinished(result, at, roundTripUs);
                // The tray's picture at rest and its tool tip follow the same rule,
                // and the tool tip the last hour as the status tells it.
                m_trayIcon.showLink(m_linkStatus, at);
                m_linkNotices.echoFinished(host, m_linkStatus, change, at);
                m_downCommand.echoFinished(host, m_linkStatus, change, at);
                m_upCommand.echoFinished(host, m_linkStatus, change, at);
                m_prometheusFile.echoFinished(host, m_linkStatus, at);
                m_remote.echoFinished(host, result, roundTripUs);
            });
    connect(&m_mainWindow, &MainWindow::noticesSettingApplied, this, [this](const NoticesSetting& setting) {
        m_linkStatus.setThresholds(setting.downAfter, setting.upAfter);
        m_downCommand.setCommand(setting.downCommand);
        m_upCommand.setCommand(setting.upCommand);
        m_prometheusFile.setFolder(setting.prometheusFolder);
    });
}

void KeepwireApp::connectLinkNotices()
{
    connect(&m_mainWindow, &MainWindow::linkNoticesChanged, this, [this](bool on) { m_linkNotices.setEnabled(on); });
    // A click on a notice is a Restore.
    connect(&m_notifier, &DesktopNotifier::windowRequested, this,
            [this] { reportErrors([this] { m_trayPresence.bringToFront(); }); });
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &m_notifier, &DesktopNotifier::closeShown);
    connect(&m_controller, &PingController::pingingSwitchedOff, this, [this](const QString& host, qint64 when) {
        m_linkNotices.pingingSwitchedOff(host, m_linkStatus, static_cast<std::time_t>(when));
    });
}

void KeepwireApp::connectRemote()
{
    connect(&m_controller, &PingController::pingingChanged, this, [this] {
        showPinging();
        m_remote.refresh();
    });
}

void KeepwireApp::showPinging()
{
    m_trayIcon.showActive(m_controller.pinging());
    m_trayIcon.showPausedUntil(m_controller.pausedUntil());
    m_mainWindow.showPausedUntil(m_controller.pausedUntil());
}

// The box may already show what is asked while a pause holds pinging off.
void KeepwireApp::setActive(bool active)
{
    if (m_controller.pausedUntil() != 0) {
        if (active) {
            m_controller.resume();
            return;
        }
        m_controller.setActive(false);
    }
    m_mainWindow.setActive(active);
}

void KeepwireApp::pingNow()
{
    reportErrors([this] { m_controller.pingNow(); });
}

void KeepwireApp::checkCues()
{
    // However the program was started, the default cue names find their
    // sounds in the user's data folder.
    CuePath::placeDefaultSounds();
    const Settings s = m_mainWindow.settings();
    CueRules::checkAtStartup({s.startupCue, s.successCue, s.errorCue}, MessageBoxes::showErrorDialog, m_cues);
}

void KeepwireApp::connectTray()
{
    auto on = [this](auto signal, auto handler) {
        connect(&m_trayIcon, signal, this, [handler] { reportErrors(handler); });
    };
    // A direct call: a minimize the program itself asks for is told before
    // its call returns.
    connect(&m_mainWindow, &MainWindow::windowStateChanged, this, [this] { m_trayPresence.windowStateChanged(); });
    connect(&m_mainWindow, &MainWindow::leftTray, this, [this] { m_trayPresence.windowClosed(); });
    // The tray's picture, tool tip and menu follow pinging on every change,
    // and whether the link answers: the controller tells of each
    // (connectLinkStatus()).

    on(&TrayIcon::clicked, [this] { m_trayPresence.iconClicked(); });
    // Where the desktop never said the window was minimized (Wayland), the
    // window is not in the tray, yet Restore still brings it to the front.
    on(&TrayIcon::restoreChosen, [this] { m_trayPresence.bringToFront(); });
    on(&TrayIcon::historyChosen, [this] { openHistory(); });
    on(&TrayIcon::aboutChosen, [this] {
        m_mainWindow.showPage(MainWindow::Page::About);
        m_trayPresence.restoreFromTray();
    });
    on(&TrayIcon::checkChosen, [this] {
        m_mainWindow.showPage(MainWindow::Page::Options);
        m_trayPresence.restoreFromTray();
        m_mainWindow.checkForLatestVersion();
    });
    on(&TrayIcon::activeChosen, [this] { toggleActiveFromTray(); });
    on(&TrayIcon::pingChosen, [this] { m_controller.pingNow(); });
    connect(&m_trayIcon, &TrayIcon::pauseChosen, this, [this](int minutes) { m_controller.pauseFor(minutes); });
    on(&TrayIcon::exitChosen, [this] { exitFromTray(); });
}

void KeepwireApp::toggleActiveFromTray() { setActive(!m_controller.pinging()); }

void KeepwireApp::exitFromTray()
{
    m_mainWindow.closeWindow();
    m_trayIcon.hide();
    m_mainWindow.endApplication(1);
}

void KeepwireApp::openHistory() { m_historyWindow.show(); }

// Restore on error: over the user's work, the keyboard left where it is.
void KeepwireApp::restoreWindow() { m_trayPresence.restoreFromTray(PresenceWindow::Focus::Leave); }

void KeepwireApp::showIcon()
{
    showPinging();
    m_trayIcon.show();
}

void KeepwireApp::tellNoTray()
{
    std::fprintf(stderr, "keepwire: no system tray yet: the icon appears as soon as a panel offers one\n");
}

void KeepwireApp::reportError(const QString& text) { MessageBoxes::showBackgroundReport(text); }

bool KeepwireApp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit)
        return false;
    m_mainWindow.endSession();
    return true;
}

void KeepwireApp::useTray()
{
    // Asked again: a window manager may have come since the start.
    useTray(detectDesktopMinimizing());
}

void KeepwireApp::useTray(DesktopMinimizing minimizing)
{
    m_trayIcon.attach();
    m_trayPresence.trayAppeared(minimizing);
}

bool KeepwireApp::start(bool minimized, bool history)
{
    if (m_handedOver) {
        if (m_instance.askRunningToShow(history ? SingleInstance::Request::ShowHistory
                                                : SingleInstance::Request::ShowWindow))
            return false;
        std::fprintf(stderr, "keepwire: another Keepwire runs with %s but does not answer\n",
                     qPrintable(m_store.path()));
        const qint64 holder = m_instance.lockHolder();
        const QString which =
            holder > 0 ? QCoreApplication::translate("KeepwireApp", " (process %1)").arg(holder) : QString();
        MessageBoxes::showErrorReport(
            QCoreApplication::translate(
                "KeepwireApp",
                "Another Keepwire%1 holds the lock file %2 but does not answer: it may be hung or "
                "stopped. Wait for it or end it, then start Keepwire again.")
                .arg(which, m_instance.lockFileName()));
        m_endCode = EXIT_FAILURE;
        return false;
    }
    if (m_mainWindow.endedBeforeStart())
        return false;
    if (minimized || m_mainWindow.settings().startMinimized)
        m_trayPresence.startMinimized();
    else
        m_mainWindow.show();
    if (history)
        reportErrors([this] { openHistory(); });
    // After the window: a box shown before it would open beneath it.
    reportErrors([this] { checkCues(); });
    // Only the instance that runs: a start that handed over never gets here.
    m_remote.publish();
    return true;
}
