// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown with real files in a settings directory of the
// test's own: the default file, damaged files, saves that fail.
#include "Fixture.h"
#include "NetSandbox.h"
#include "gui/WholeNumberLineEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // Start at login lives in the autostart entry alone: Apply writes and
    // removes it, the box shows it at start, and the settings file does not
    // change by one byte.
    void startAtLoginIsTheAutostartEntry()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        const QString entry = fx.dir.path() + QStringLiteral("/autostart/keepwire.desktop");
        QVERIFY(!f.startAtLoginCheckBox()->isChecked());
        f.applySettings();
        fx.waitForPing();
        const QByteArray saved = fx.readFile(fx.settingsPath());
        f.startAtLoginCheckBox()->setChecked(true);
        f.applySettings();
        fx.waitForPing();
        QVERIFY(fx.readFile(entry).contains("X-GNOME-Autostart-enabled=true"));
        QCOMPARE(fx.readFile(fx.settingsPath()), saved);
        fx.app.reset();

        MainWindow& again = fx.start();
        QVERIFY(again.startAtLoginCheckBox()->isChecked());
        fx.app.reset();
        QFile hidden(entry);
        QVERIFY(hidden.open(QIODevice::Append));
        hidden.write("Hidden=true\n");
        hidden.close();
        MainWindow& hiddenStart = fx.start();
        QVERIFY(!hiddenStart.startAtLoginCheckBox()->isChecked());
        hiddenStart.applySettings();
        fx.waitForPing();
        QVERIFY(!QFile::exists(entry));
        QCOMPARE(fx.readFile(fx.settingsPath()), saved);
    }

    void missingFileIsReplacedByTheDefaults()
    {
        Fixture fx;
        MainWindow& f = fx.start();
        QVERIFY(!f.endedBeforeStart());
        const QByteArray written = fx.readFile(fx.settingsPath());
        QCOMPARE(written, SettingsFile::defaultBytes(fx.settingsDir()));
        QVERIFY(written.contains("\r\nLogFile=" + fx.settingsDir().toUtf8() + "/Keepwire.log\r\n"));
        QVERIFY(f.hostCycleCheckBox()->isChecked());
        QCOMPARE(f.hostList()->count(), 5);
        QCOMPARE(f.logFileEdit()->text(), fx.logPath());
        QVERIFY(!f.settingsChanged());
        QVERIFY(!f.applyButton()->isEnabled());
        QCOMPARE(fx.controller().pingTimer().interval(), 1000);
        QVERIFY(fx.controller().pingTimer().isActive());
        QCOMPARE(f.windowTitle(), QStringLiteral("Keepwire 2.2"));
        QCOMPARE(f.versionLabel()->text(), QStringLiteral("Version 2.2"));
        QCOMPARE(f.latestVersionEdit()->text(), QStringLiteral("????"));
        QCOMPARE(f.pages()->currentIndex(), 0);
        // The echo time-out reaches the component only through Apply: the
        // file's five seconds are not yet the echo's.
        f.hostEdit()->setText(QStringLiteral("127.0.0.1"));
        fx.pingNow();
        QCOMPARE(fx.platform.lastTimeOutMs(), 3000);
    }

    void damagedFileIsKeptAndReset_data()
    {
        QTest::addColumn<QByteArray>("file");
        QByteArray good = SettingsFile::saveBytes(Fixture().loopback());
        QTest::newRow("other version") << QByteArray(good).replace("Version=2.2", "Version=2.1");
        QTest::newRow("cut short") << good.left(good.indexOf("[Options]"));
        QTest::newRow("letter in a number") << QByteArray(good).replace("PingInterval=10", "PingInterval=1O");
    }
    void damagedFileIsKeptAndReset()
    {
        QFETCH(QByteArray, file);
        Fixture fx;
        MainWindow& f = fx.start(file);
        QVERIFY(f.endedBeforeStart());
        QVERIFY(!fx.app->start());
        QVERIFY(!f.isVisible());
        // One message says so, under the program's title, before it ends.
        QCOMPARE(fx.shown.size(), 1);
        QCOMPARE(fx.shown.constFirst().title, QStringLiteral("Keepwire 2.2"));
        QCOMPARE(fx.shown.constFirst().text,
                 QStringLiteral("The settings file %1 could not be read. It has been kept as %1.bad, and the next "
                                "start runs with the default settings.")
                     .arg(fx.settingsPath()));
        QVERIFY(!fx.controller().pingTimer().isActive());
        QCOMPARE(fx.readFile(fx.settingsPath() + QStringLiteral(".bad")), file);
        QCOMPARE(fx.readFile(fx.settingsPath()), SettingsFile::defaultBytes(fx.settingsDir()));
        // Closing saves nothing over the fresh defaults.
        f.close();
        QCOMPARE(fx.readFile(fx.settingsPath()), SettingsFile::defaultBytes(fx.settingsDir()));
        fx.app.reset();
        // The next start runs on the defaults.
        MainWindow& next = fx.start();
        QVERIFY(!next.endedBeforeStart());
        QCOMPARE(next.hostList()->count(), 5);
    }

    void defaultFileThatCannotBeWrittenRunsOnTheDefaults()
    {
        Fixture fx;
        // A regular file where the settings directory should be.
        QFile blocker(fx.settingsDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MainWindow& f = fx.start();
        QVERIFY(!f.endedBeforeStart());
        QCOMPARE(fx.reports().size(), 1);
        QVERIFY2(fx.reports().constFirst().contains(fx.settingsPath()), qPrintable(fx.reports().constFirst()));
        QVERIFY(f.hostCycleCheckBox()->isChecked());
        QCOMPARE(f.hostList()->count(), 5);
    }

    void saveThatFailsIsReportedAndKeepsTheFile()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        const QByteArray before = fx.readFile(fx.settingsPath());
        // Make the rename fail: a non-empty directory cannot be replaced by a file.
        QVERIFY(QFile::rename(fx.settingsPath(), fx.settingsPath() + QStringLiteral(".moved")));
        QVERIFY(QDir().mkpath(fx.settingsPath() + QStringLiteral("/x")));
        f.randomIntervalCheckBox()->setChecked(true);
        const QString sent = f.sentCountLabel()->text();
        reportErrors([&f] { f.applySettings(); });
        QCOMPARE(fx.reports().size(), 1);
        QVERIFY(fx.reports().constFirst().contains(fx.settingsPath()));
        QVERIFY(f.settingsChanged());                // Apply stays lit
        QCOMPARE(f.sentCountLabel()->text(), sent);  // and stopped there
        // At the close the report is shown and the close goes on.
        QVERIFY(f.close());
        QCOMPARE(fx.reports().size(), 2);
        QCOMPARE(fx.readFile(fx.settingsPath() + QStringLiteral(".moved")), before);
    }

    void logOffEndsWithoutTheCloseHandling()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.logToFile = true;
        MainWindow& f = fx.start(s);
        fx.app->start();
        fx.pingNow();
        const QByteArray settings = fx.readFile(fx.settingsPath());
        const QByteArray log = fx.readFile(fx.logPath());
        f.hostEdit()->setText(QStringLiteral("127.0.0.7"));
        // What the session manager sends when the user logs off.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        QCOMPARE(fx.exitCodes, QList<int>{0});
        QCOMPARE(fx.readFile(fx.settingsPath()), settings);
        QCOMPARE(fx.readFile(fx.logPath()), log);
        QVERIFY(!fx.controller().pingTimer().isActive());
    }

    void settingsSurviveARestart()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        f.randomIntervalCheckBox()->setChecked(true);
        f.randomMaxEdit()->setText(QStringLiteral("7"));
        f.quitRadio()->setChecked(true);
        f.hostList()->addItem(QStringLiteral("127.0.0.8"));
        f.hostEdit()->setText(QStringLiteral("127.0.0.6"));
        QVERIFY(f.close());
        fx.app.reset();
        MainWindow& again = fx.start();
        QVERIFY(again.randomIntervalCheckBox()->isChecked());
        QCOMPARE(again.randomMaxEdit()->text(), QStringLiteral("7"));
        QVERIFY(again.quitRadio()->isChecked());
        QCOMPARE(again.hostList()->count(), 4);
        QCOMPARE(again.hostEdit()->text(), QStringLiteral("127.0.0.6"));
        QVERIFY(!again.settingsChanged());
    }

    void exitButtonSavesAndCloses()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        fx.app->start();
        f.hostEdit()->setText(QStringLiteral("127.0.0.7"));
        QTest::mouseClick(f.exitButton(), Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(fx.exitCodes, QList<int>{0});
        QVERIFY(!fx.controller().pingTimer().isActive());  // no ping after the shutdown line
        QVERIFY(fx.readFile(fx.settingsPath()).contains("\r\nHost=127.0.0.7\r\n"));
    }
};

KW_ISOLATED_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
