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

// Runs the program's main window against real files and checks what start, Apply, close, the exit
// button and a quit event leave on disk. Each test builds its own Fixture and calls its start()
// with settings, with raw file bytes, or with nothing, which leaves the directory as it stands. It
// then works the widgets through control() and compares the files, the collected reports or
// messages and the ping timer. A restart is fx.app.reset() followed by another start() on the same
// Fixture, so the second window sees what the first one left. References from the earlier start
// are not used after the reset.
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
        QVERIFY(!control<QCheckBox>(f, Tab::Options, "startAtLoginCheckBox")->isChecked());
        // An Apply with nothing changed comes first, so that the baseline is the file as Apply
        // itself writes it. Whatever differs later could then only come from the check box.
        f.applySettings();
        fx.waitForPing();
        const QByteArray saved = TestFiles::read(fx.settingsPath());
        control<QCheckBox>(f, Tab::Options, "startAtLoginCheckBox")->setChecked(true);
        f.applySettings();
        fx.waitForPing();
        QVERIFY(TestFiles::read(entry).contains("X-GNOME-Autostart-enabled=true"));
        QCOMPARE(TestFiles::read(fx.settingsPath()), saved);
        fx.app.reset();

        MainWindow& again = fx.start();
        QVERIFY(control<QCheckBox>(again, Tab::Options, "startAtLoginCheckBox")->isChecked());
        fx.app.reset();
        // The line is appended, so the enabled line checked above stays in the entry. Hidden=true
        // alone has to make the box show unchecked, because the desktop entry format treats a
        // hidden entry as deleted.
        QFile hidden(entry);
        QVERIFY(hidden.open(QIODevice::Append));
        hidden.write("Hidden=true\n");
        hidden.close();
        MainWindow& hiddenStart = fx.start();
        QVERIFY(!control<QCheckBox>(hiddenStart, Tab::Options, "startAtLoginCheckBox")->isChecked());
        // The box is already unchecked here, yet Apply still has to delete the hidden entry rather
        // than leave it lying there.
        hiddenStart.applySettings();
        fx.waitForPing();
        QVERIFY(!QFile::exists(entry));
        QCOMPARE(TestFiles::read(fx.settingsPath()), saved);
    }

    void missingFileIsReplacedByTheDefaults()
    {
        Fixture fx;
        MainWindow& f = fx.start();
        QVERIFY(!f.endedBeforeStart());
        const QByteArray written = TestFiles::read(fx.settingsPath());
        QCOMPARE(written, SettingsFile::defaultBytes(fx.settingsDir()));
        // The line breaks on both sides make this match one whole line with CRLF endings, and the
        // log path has to lie in this test's own directory.
        QVERIFY(written.contains("\r\nLogFile=" + fx.settingsDir().toUtf8() + "/Keepwire.log\r\n"));
        QCOMPARE(control<QTabWidget>(f, "pages")->currentIndex(), 0);
        QVERIFY(control<QCheckBox>(f, Tab::Main, "hostCycleCheckBox")->isChecked());
        QCOMPARE(control<QListWidget>(f, Tab::Hosts, "hostList")->count(), 5);
        QCOMPARE(control<QLineEdit>(f, Tab::Settings, "logFileEdit")->text(), fx.logPath());
        QVERIFY(!settingsChanged(f));
        QVERIFY(!control<QPushButton>(f, "applyButton")->isEnabled());
        QCOMPARE(fx.controller().pingTimer().interval(), 1000);
        QVERIFY(fx.controller().pingTimer().isActive());
        QCOMPARE(f.windowTitle(), QStringLiteral("Keepwire 2.2"));
        QCOMPARE(control<QLabel>(f, Tab::About, "versionLabel")->text(), QStringLiteral("Version 2.2"));
        QCOMPARE(control<QLineEdit>(f, Tab::Options, "latestVersionEdit")->text(), QStringLiteral("????"));
        // The echo time-out reaches the component only through Apply: the
        // file's five seconds are not yet the echo's.
        control<QLineEdit>(f, Tab::Main, "hostEdit")->setText(QStringLiteral("127.0.0.1"));
        fx.pingNow();
        // The five seconds from the file would show here as 5000. 3000 shows that the ping went
        // out before any Apply had passed the file's value on.
        QCOMPARE(fx.platform.lastTimeOutMs(), 3000);
    }

    void damagedFileIsKeptAndReset_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("damage");
        // Every row starts from this one readable file and damages it in a single place, so the
        // message can be tied to that damage. replace() changes the array it is called on, which
        // is why the rows work on copies.
        QByteArray good = SettingsFile::saveBytes(Fixture().loopback());
        QTest::newRow("other version") << QByteArray(good).replace("Version=2.2", "Version=2.1")
                                       << "Line 2, \"Version=2.1\", could not be read.";
        // The cut falls right before the section header, so the lines that remain are whole and
        // only the missing rest can be at fault.
        QTest::newRow("cut short") << good.left(good.indexOf("[Options]"))
                                   << "The file ends at line 8, before all the settings are read.";
        // The zero of 10 becomes a capital O, so the value still begins with a valid digit. A
        // reader that stopped at the first bad character would take it as 1 and miss the damage.
        QTest::newRow("letter in a number") << QByteArray(good).replace("PingInterval=10", "PingInterval=1O")
                                            << "Line 7, \"PingInterval=1O\", could not be read.";
    }
    void damagedFileIsKeptAndReset()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, damage);
        Fixture fx;
        MainWindow& f = fx.start(file);
        QVERIFY(f.endedBeforeStart());
        QVERIFY(!fx.app->start());
        QVERIFY(!f.isVisible());
        // One message says so, under the program's title, before it ends.
        QCOMPARE(fx.shown.size(), 1);
        QCOMPARE(fx.shown.constFirst().title, QStringLiteral("Keepwire 2.2"));
        // Both values go into a single arg() call, which fills %1 in both places and %2 in one
        // pass. With chained calls, a percent sign and digit inside the path could be taken for a
        // placeholder.
        QCOMPARE(fx.shown.constFirst().text,
                 QStringLiteral("The settings file %1 could not be read. It has been kept as %1.bad, and the next "
                                "start runs with the default settings.\n%2")
                     .arg(fx.settingsPath(), damage));
        QVERIFY(!fx.controller().pingTimer().isActive());
        // The kept copy must equal the damaged input byte for byte, while the original path
        // already holds the defaults.
        QCOMPARE(TestFiles::read(fx.settingsPath() + QStringLiteral(".bad")), file);
        QCOMPARE(TestFiles::read(fx.settingsPath()), SettingsFile::defaultBytes(fx.settingsDir()));
        // Closing saves nothing over the fresh defaults.
        f.close();
        QCOMPARE(TestFiles::read(fx.settingsPath()), SettingsFile::defaultBytes(fx.settingsDir()));
        fx.app.reset();
        // The next start runs on the defaults.
        MainWindow& next = fx.start();
        QVERIFY(!next.endedBeforeStart());
        // Five hosts is the default list. The loopback settings the damaged file was made from
        // have three, so the count tells the two apart.
        QCOMPARE(control<QListWidget>(next, Tab::Hosts, "hostList")->count(), 5);
    }

    void defaultFileThatCannotBeWrittenRunsOnTheDefaults()
    {
        Fixture fx;
        // A regular file where the settings directory should be.
        QFile blocker(fx.settingsDir());
        // With a plain file at the directory's path, nothing can be created beneath it, whatever
        // rights the user running the test has. The open also fails the test early if the
        // directory already exists.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MainWindow& f = fx.start();
        QVERIFY(!f.endedBeforeStart());
        QCOMPARE(fx.reports().size(), 1);
        QVERIFY2(fx.reports().constFirst().contains(fx.settingsPath()), qPrintable(fx.reports().constFirst()));
        QVERIFY(control<QCheckBox>(f, Tab::Main, "hostCycleCheckBox")->isChecked());
        QCOMPARE(control<QListWidget>(f, Tab::Hosts, "hostList")->count(), 5);
    }

    void saveThatFailsIsReportedAndKeepsTheFile()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        const QByteArray before = TestFiles::read(fx.settingsPath());
        // Make the rename fail: a non-empty directory cannot be replaced by a file.
        QVERIFY(QFile::rename(fx.settingsPath(), fx.settingsPath() + QStringLiteral(".moved")));
        // This works only after the rename above, since a directory cannot be made where the file
        // still is. The moved copy also serves for the last comparison.
        QVERIFY(QDir().mkpath(fx.settingsPath() + QStringLiteral("/x")));
        control<QCheckBox>(f, Tab::Main, "randomIntervalCheckBox")->setChecked(true);
        // Read just before Apply, because an Apply that succeeds is followed by a ping. An
        // unchanged count afterwards shows that the failed save stopped it before that.
        const QString sent = control<QLabel>(f, Tab::Main, "sentCountLabel")->text();
        reportErrors([&f] { f.applySettings(); });
        QCOMPARE(fx.reports().size(), 1);
        QVERIFY(fx.reports().constFirst().contains(fx.settingsPath()));
        QVERIFY(settingsChanged(f));                                              // Apply stays lit
        QCOMPARE(control<QLabel>(f, Tab::Main, "sentCountLabel")->text(), sent);  // and stopped there
        // At the close the report is shown and the close goes on.
        QVERIFY(f.close());
        // The close tries its own save and fails again, which takes the count from one to two.
        QCOMPARE(fx.reports().size(), 2);
        QCOMPARE(TestFiles::read(fx.settingsPath() + QStringLiteral(".moved")), before);
    }

    void logOffEndsWithoutTheCloseHandling()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.logToFile = true;
        MainWindow& f = fx.start(s);
        fx.app->start();
        fx.pingNow();
        const QByteArray settings = TestFiles::read(fx.settingsPath());
        const QByteArray log = TestFiles::read(fx.logPath());
        // An edit left unapplied on purpose: the exit button would save such a host, so an
        // unchanged file shows that this way out skips the save.
        control<QLineEdit>(f, Tab::Main, "hostEdit")->setText(QStringLiteral("127.0.0.7"));
        // What the session manager sends when the user logs off.
        QEvent quit(QEvent::Quit);
        // sendEvent() delivers the event before it returns and does not take ownership, so the
        // event can live on the stack and the checks can follow at once.
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        QCOMPARE(fx.exitCodes, QList<int>{0});
        QCOMPARE(TestFiles::read(fx.settingsPath()), settings);
        QCOMPARE(TestFiles::read(fx.logPath()), log);
        QVERIFY(!fx.controller().pingTimer().isActive());
    }

    void settingsSurviveARestart()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        control<QCheckBox>(f, Tab::Main, "randomIntervalCheckBox")->setChecked(true);
        control<WholeNumberLineEdit>(f, Tab::Settings, "randomMaxEdit")->setText(QStringLiteral("7"));
        control<QRadioButton>(f, Tab::Settings, "quitRadio")->setChecked(true);
        control<QListWidget>(f, Tab::Hosts, "hostList")->addItem(QStringLiteral("127.0.0.8"));
        control<QLineEdit>(f, Tab::Main, "hostEdit")->setText(QStringLiteral("127.0.0.6"));
        // Apply is never called in this test, so the close alone has to carry the edits into the
        // file. It must come before the reset.
        QVERIFY(f.close());
        fx.app.reset();
        MainWindow& again = fx.start();
        QVERIFY(control<QCheckBox>(again, Tab::Main, "randomIntervalCheckBox")->isChecked());
        QCOMPARE(control<WholeNumberLineEdit>(again, Tab::Settings, "randomMaxEdit")->text(), QStringLiteral("7"));
        QVERIFY(control<QRadioButton>(again, Tab::Settings, "quitRadio")->isChecked());
        // The three loopback hosts and the one added above make four.
        QCOMPARE(control<QListWidget>(again, Tab::Hosts, "hostList")->count(), 4);
        QCOMPARE(control<QLineEdit>(again, Tab::Main, "hostEdit")->text(), QStringLiteral("127.0.0.6"));
        QVERIFY(!settingsChanged(again));
    }

    void exitButtonSavesAndCloses()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        fx.app->start();
        control<QLineEdit>(f, Tab::Main, "hostEdit")->setText(QStringLiteral("127.0.0.7"));
        QTest::mouseClick(control<QPushButton>(f, "exitButton"), Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(fx.exitCodes, QList<int>{0});
        QVERIFY(!fx.controller().pingTimer().isActive());  // no ping after the shutdown line
        QVERIFY(TestFiles::read(fx.settingsPath()).contains("\r\nHost=127.0.0.7\r\n"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
KW_ISOLATED_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
