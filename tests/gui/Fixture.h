// SPDX-License-Identifier: GPL-3.0-or-later
// A running Keepwire under the offscreen platform: a settings directory of its
// own, message boxes recorded instead of shown, a fixed clock, and the real
// echo component on loopback.
#pragma once

#include "Controls.h"
#include "LoopbackSettings.h"
#include "NetSandbox.h"
#include "RecordingIcmpPlatform.h"
#include "TestFiles.h"
#include "app/KeepwireApp.h"
#include "core/ping/StatusLine.h"
#include "core/settings/SettingsFile.h"
#include "gui/MessageBoxes.h"
#include "gui/StatusWindow.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtWidgets>

#include <memory>

class Fixture {
public:
    Fixture()
    {
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        // The start places the default sounds here, not in the real home.
        qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toUtf8());
        // And the history here too.
        qputenv("XDG_STATE_HOME", (dir.path() + QStringLiteral("/state")).toUtf8());
        NetSandbox::useHostsFile("127.0.0.1 localhost\n127.0.0.5 canonical.test alias.test\n");
        MessageBoxes::setHook([this](const MessageBoxes::Shown& box) { shown << box; });
        // 21 December 1997, 14:03:07 UTC.
        StatusLine::setClock([] { return std::time_t(882712987); });
    }
    ~Fixture()
    {
        MessageBoxes::setHook(nullptr);
        StatusLine::setClock(nullptr);
    }

    QString settingsDir() const { return dir.path() + QStringLiteral("/keepwire"); }
    QString settingsPath() const { return settingsDir() + QStringLiteral("/KEEPWIRE.INI"); }
    QString logPath() const { return settingsDir() + QStringLiteral("/Keepwire.log"); }

    // Settings that ping loopback only, with no sounds.
    Settings loopback() const { return loopbackSettings(Settings::defaults(settingsDir())); }

    void writeSettings(const QByteArray& bytes)
    {
        QDir().mkpath(settingsDir());
        QFile f(settingsPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Each page selected once, as a user looking through the window does,
    // and the Main page again: every control exists after.
    static void openEveryPage(MainWindow& window)
    {
        auto* pages = control<QTabWidget>(window, "pages");
        for (int page = pages->count() - 1; page >= 0; --page)
            pages->setCurrentIndex(page);
    }

    MainWindow& start(const Settings& s) { return start(SettingsFile::saveBytes(s)); }
    MainWindow& start(const QByteArray& settingsFile)
    {
        writeSettings(settingsFile);
        return start();
    }
    MainWindow& start()
    {
        app = std::make_unique<KeepwireApp>(platform, trayGrace);
        app->mainWindow().setEndApplication([this](int code) { exitCodes << code; });
        // No session bus or tray under the offscreen platform: as if a panel
        // offered one from the start.
        if (withTray)
            app->useTray();
        return app->mainWindow();
    }

    PingController& controller() { return app->controller(); }
    TrayIcon& tray() { return app->trayIcon(); }
    // One tick now, and its echo's outcome shown: the echo runs on a thread
    // of its own and comes back through the event loop.
    // A ping the timer started first is waited for, so this one is not
    // skipped as a second ping in flight.
    void pingNow()
    {
        waitForPing();
        controller().pingNow();
        waitForPing();
    }
    // Until the echo in flight, if any, has been reported.
    void waitForPing()
    {
        if (!controller().pingInFlight())
            return;
        QSignalSpy reported(&controller(), &PingController::pingReported);
        QVERIFY(reported.wait(10000));
    }
    // One tick as the timer runs it, its errors shown by the standard report.
    void tick()
    {
        waitForPing();
        reportErrors([this] { controller().pingNow(); });
        waitForPing();
    }

    // One tick of the ping timer itself, as if its interval had passed.
    void timerTick()
    {
        controller().tickByTimer();
        waitForPing();
    }

    QStringList reports(MessageBoxes::Kind kind = MessageBoxes::Kind::ErrorReport) const
    {
        QStringList texts;
        for (const MessageBoxes::Shown& box : shown)
            if (box.kind == kind)
                texts << box.text;
        return texts;
    }

    bool withTray = true;
    std::chrono::milliseconds trayGrace = KeepwireApp::StartMinimizedGrace;
    QTemporaryDir dir;
    QList<MessageBoxes::Shown> shown;
    QList<int> exitCodes;  // each time the program told its event loop to end
    RecordingIcmpPlatform platform;
    std::unique_ptr<KeepwireApp> app;
};
