// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeepwireApp.h"

#include "core/cues/CuePath.h"
#include "core/cues/CueRules.h"
#include "core/ping/LinkNoticeSetting.h"
#include "core/settings/AtomicFile.h"
#include "core/settings/SettingsDir.h"
#include "gui/MessageBoxes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// The echo component cannot work: the program ends after saying why.
void endOnIcmpError(const QString& message)
{
    // Also where a terminal shows it: the remedy is a command to copy.
    std::fprintf(stderr, "keepwire: ICMP ERROR: %s\n", qUtf8Printable(message));
    MessageBoxes::showIcmpError(message);
    std::exit(0);
}

}

KeepwireApp::KeepwireApp(IcmpPlatform& platform)
    : m_cues(m_cuePlayer, MessageBoxes::showBackgroundReport), m_controller(platform, endOnIcmpError, m_cues),
      m_instance(settingsDir()), m_store(settingsDir()), m_mainWindow(m_controller, m_store)
{
    // The echo socket first: without it the program ends before it has
    // touched its settings. Then one instance per settings directory, and
    // only that one reads the settings or clears what a crashed save left.
    if (!m_instance.claim()) {
        m_handedOver = true;
        return;
    }
    AtomicFile::removeLeftovers(m_store.path());
    connect(&m_controller, &PingController::cueSettingsChanged, this, [this] { m_cues.cueSettingsChanged(); });
    connect(&m_instance, &SingleInstance::showRequested, this, [this] {
        // Asked for by a second start: the window shows, whatever the start meant.
        m_startMinimizedPending = false;
        m_mainWindow.bringToFront();
    });
    m_controller.setView(*this);
    connectLinkNotices();
    reportErrors([this] { loadSettings(); });
    m_mainWindow.setDesktopMinimizing(detectDesktopMinimizing());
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
    m_mainWindow.showLinkNotices(LinkNoticeSetting::load(m_store.dir()));
    m_trayIcon.showActive(m_controller.active());
    m_mainWindow.setSettingsChanged(false);
    if (loaded.damaged) {
        MessageBoxes::showErrorReport(m_store.replaceDamaged());
        m_mainWindow.endBeforeStart();
        return;
    }
    m_mainWindow.resetStatusWindow();
    m_controller.start();
}

void KeepwireApp::connectLinkNotices()
{
    connect(&m_mainWindow, &MainWindow::linkNoticesChanged, this, [this](bool on) { m_linkNotices.setEnabled(on); });
    connect(&m_controller, &PingController::pingReported, this, [this](bool replied, const QString& host, qint64 when) {
        if (replied)
            m_linkNotices.pingReplied(host, static_cast<std::time_t>(when));
        else
            m_linkNotices.pingFailed(host, static_cast<std::time_t>(when));
    });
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
    connect(&m_mainWindow, &MainWindow::wentToTray, this, [this] {
        m_trayIcon.show();
        m_trayIcon.showActive(m_controller.active());
    });
    connect(&m_mainWindow, &MainWindow::leftTray, this, [this] {
        if (m_mainWindow.desktopMinimizing() == DesktopMinimizing::Reported)
            m_trayIcon.hide();
    });
    // The tray's picture, tool tip and menu follow pinging on every change.
    connect(&m_mainWindow, &MainWindow::activeChanged, &m_trayIcon, &TrayIcon::showActive);

    on(&TrayIcon::clicked, [this] {
        if (m_mainWindow.isInTray())
            m_mainWindow.restoreFromTray();
        else
            m_mainWindow.goToTray();
    });
    // Where the desktop never said the window was minimized (Wayland), the
    // window is not in the tray, yet Restore still brings it to the front.
    on(&TrayIcon::restoreChosen, [this] { m_mainWindow.bringToFront(); });
    on(&TrayIcon::aboutChosen, [this] {
        m_mainWindow.showPage(MainWindow::Page::About);
        m_mainWindow.restoreFromTray();
    });
    on(&TrayIcon::checkChosen, [this] {
        m_mainWindow.showPage(MainWindow::Page::Options);
        m_mainWindow.restoreFromTray();
        m_mainWindow.checkForLatestVersion();
    });
    on(&TrayIcon::activeChosen, [this] { toggleActiveFromTray(); });
    on(&TrayIcon::pingChosen, [this] { m_controller.pingNow(); });
    on(&TrayIcon::exitChosen, [this] { exitFromTray(); });
}

void KeepwireApp::toggleActiveFromTray()
{
    const bool active = !m_controller.active();
    m_mainWindow.setActive(active);
}

void KeepwireApp::exitFromTray()
{
    m_mainWindow.closeWindow();
    m_trayIcon.hide();
    m_mainWindow.endApplication(1);
}

void KeepwireApp::restoreWindow() { m_mainWindow.restoreFromTray(); }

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

void KeepwireApp::startMinimizedNow()
{
    if (!m_startMinimizedPending)
        return;
    m_startMinimizedPending = false;
    m_mainWindow.startMinimized();
}

void KeepwireApp::useTray(DesktopMinimizing minimizing)
{
    m_mainWindow.setDesktopMinimizing(minimizing);
    m_trayIcon.attach();
    if (minimizing == DesktopMinimizing::Unreported) {
        m_trayIcon.showActive(m_controller.active());
        m_trayIcon.show();
    }
    m_mainWindow.setTrayAvailable();
    startMinimizedNow();
}

bool KeepwireApp::start()
{
    if (m_handedOver) {
        if (m_instance.askRunningToShow())
            return false;
        std::fprintf(stderr, "keepwire: another Keepwire runs with %s but does not answer\n",
                     qPrintable(m_store.path()));
        const qint64 holder = m_instance.lockHolder();
        const QString which = holder > 0 ? QStringLiteral(" (process %1)").arg(holder) : QString();
        MessageBoxes::showErrorReport(
            QStringLiteral("Another Keepwire%1 holds the lock file %2 but does not answer: it may be hung or "
                           "stopped. Wait for it or end it, then start Keepwire again.")
                .arg(which, m_instance.lockFileName()));
        m_endCode = EXIT_FAILURE;
        return false;
    }
    if (m_mainWindow.endedBeforeStart())
        return false;
    if (m_mainWindow.settings().startMinimized) {
        // A tray that is there at start takes a moment to be found (an
        // XEmbed one needs a grace): until then nothing shows, so a window
        // bound for the tray is never made and shown minimized first.
        if (m_trayIcon.attached()) {
            m_mainWindow.startMinimized();
        } else {
            m_startMinimizedPending = true;
            QTimer::singleShot(StartMinimizedGraceMs, this, [this] { startMinimizedNow(); });
        }
    } else {
        m_mainWindow.show();
    }
    // After the window: a box shown before it would open beneath it.
    reportErrors([this] { checkCues(); });
    return true;
}
