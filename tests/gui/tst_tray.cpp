// SPDX-License-Identifier: GPL-3.0-or-later
// The tray, the flash after each ping and the sound cues, on the real window
// under the offscreen platform (which has no tray host: the window then stays
// minimized instead of hiding).
#include "Fixture.h"
#include "NetSandbox.h"
#include "gui/LowerCaseLineEdit.h"
#include "gui/TrayPictures.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace {
bool same(const QIcon& a, const QIcon& b) { return a.cacheKey() == b.cacheKey(); }
bool showsDown(const TrayIcon& t)
{
    const QSize size(22, 22);
    return t.picture().pixmap(size).toImage() == TrayPictures::down().pixmap(size).toImage();
}
bool isInTray(Fixture& fx) { return fx.app->trayPresence().place() == TrayPresence::Place::InTray; }
}

class TrayTest : public QObject {
    Q_OBJECT

private slots:
    void menuItemsInOrder()
    {
        Fixture fx;
        fx.start(fx.loopback());
        TrayIcon& t = fx.tray();
        QStringList captions;
        for (QAction* a : t.menu().actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // The contract's items in their order, the pause and the History window's among them.
        QCOMPARE(captions,
                 (QStringList{"&Active", "Pa&use", "-", "&Ping", "&Restore", "Check for latest version", "&History",
                              "A&bout", "-", "E&xit"}));
        QVERIFY(t.activeAction()->isCheckable());
        // Set from the settings as they are loaded, before the icon is first shown.
        QVERIFY(t.activeAction()->isChecked());
        QVERIFY(!t.menu().defaultAction());
        QVERIFY(!t.isShown());
        QCOMPARE(t.toolTip(), QStringLiteral("Keepwire - Active"));
        QVERIFY(!same(t.normalPicture(), t.greenPicture()) && !same(t.normalPicture(), t.redPicture())
                && !same(t.greenPicture(), t.redPicture()));
    }

    void minimizeShowsTheIconThatTellsWhetherPingingIsOn_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("active") << true;
        QTest::newRow("inactive") << false;
    }
    void minimizeShowsTheIconThatTellsWhetherPingingIsOn()
    {
        QFETCH(bool, enabled);
        Fixture fx;
        Settings s = fx.loopback();
        s.enabled = enabled;
        MainWindow& f = fx.start(s);
        fx.app->start();
        TrayIcon& t = fx.tray();
        control<QTabWidget>(f, "pages")->setCurrentIndex(3);
        f.showMinimized();
        QTRY_VERIFY(isInTray(fx));
        QCOMPARE(control<QTabWidget>(f, "pages")->currentIndex(), 0);
        QVERIFY(t.isShown());
        QCOMPARE(t.toolTip(), enabled ? QStringLiteral("Keepwire - Active") : QStringLiteral("Keepwire - Inactive"));
        QVERIFY(same(t.picture(), enabled ? t.normalPicture() : t.redPicture()));
        QCOMPARE(t.activeAction()->isChecked(), enabled);
        // No tray host here: the window stays minimized, so it can be reached.
        QVERIFY(f.isVisible());

        emit t.clicked();
        QVERIFY(!isInTray(fx));
        QVERIFY(!t.isShown());
        QVERIFY(!f.isMinimized());
    }

    void startedMinimizedComesBackCentred()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.startMinimized = true;
        MainWindow& f = fx.start(s);
        QVERIFY(fx.app->start());
        QTRY_VERIFY(isInTray(fx));
        emit fx.tray().clicked();
        QVERIFY(!f.isMinimized());
        // Within a window frame's width of the middle; left to itself it would sit in a corner.
        const QPoint off = f.geometry().center() - f.screen()->availableGeometry().center();
        QVERIFY2(off.manhattanLength() <= 40, qPrintable(QStringLiteral("%1,%2 off").arg(off.x()).arg(off.y())));
    }

    // Wayland, or a window manager that never says a window was minimized:
    // the icon is there from the start and its click hides and shows.
    void iconStaysWhereNothingMinimizes()
    {
        Fixture fx;
        fx.withTray = false;
        MainWindow& f = fx.start(fx.loopback());
        QVERIFY(fx.app->start());
        TrayIcon& t = fx.tray();
        QVERIFY(!t.attached());
        control<QTabWidget>(f, "pages")->setCurrentIndex(2);
        fx.app->useTray(DesktopMinimizing::Unreported);
        QVERIFY(t.attached() && t.isShown());
        QCOMPARE(t.toolTip(), QStringLiteral("Keepwire - Active"));
        QVERIFY(f.isVisible() && !isInTray(fx));

        emit t.clicked();
        QVERIFY(isInTray(fx) && !f.isVisible());
        QCOMPARE(control<QTabWidget>(f, "pages")->currentIndex(), 0);
        QVERIFY(t.isShown());
        emit t.clicked();
        QVERIFY(!isInTray(fx) && f.isVisible());
        QVERIFY(t.isShown());
        emit t.clicked();
        emit t.restoreChosen();
        QVERIFY(!isInTray(fx) && f.isVisible());
        QVERIFY(t.isShown());
    }

    void minimizedWithoutATrayGoesThereWhenOneComes_data()
    {
        QTest::addColumn<DesktopMinimizing>("minimizing");
        QTest::addColumn<bool>("shownAgain");
        QTest::addColumn<bool>("inTray");
        QTest::newRow("still minimized") << DesktopMinimizing::Reported << false << true;
        QTest::newRow("restored by the user") << DesktopMinimizing::Reported << true << false;
        // A desktop that cannot minimize drops the state at once.
        QTest::newRow("desktop cannot minimize") << DesktopMinimizing::Unreported << true << true;
    }
    void minimizedWithoutATrayGoesThereWhenOneComes()
    {
        QFETCH(DesktopMinimizing, minimizing);
        QFETCH(bool, shownAgain);
        QFETCH(bool, inTray);
        Fixture fx;
        fx.withTray = false;
        fx.trayGrace = std::chrono::milliseconds(50);
        Settings s = fx.loopback();
        s.startMinimized = true;
        MainWindow& f = fx.start(s);
        fx.app->trayPresence().setDesktopMinimizing(minimizing);
        QVERIFY(fx.app->start());
        // Shown minimized once no tray came within a moment.
        QVERIFY(!f.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(f.isVisible(), 5000);
        QVERIFY(f.isMinimized() && !isInTray(fx));
        if (shownAgain)
            f.setWindowState(Qt::WindowNoState);
        fx.app->useTray(minimizing);
        QCOMPARE(isInTray(fx), inTray);
        QCOMPARE(f.isVisible(), !inTray);
        QCOMPARE(fx.tray().isShown(), inTray || minimizing == DesktopMinimizing::Unreported);
    }

    // Started in the tray, the window makes no pages until it is first
    // shown; what it shows then is what it would have shown all along.
    void startedInTheTrayMakesNoPagesUntilShown_data()
    {
        QTest::addColumn<bool>("trayAtStart");
        QTest::newRow("tray at start") << true;
        // An XEmbed tray is taken after a grace; a D-Bus one may register late.
        QTest::newRow("tray found a moment later") << false;
    }
    void startedInTheTrayMakesNoPagesUntilShown()
    {
        QFETCH(bool, trayAtStart);
        Fixture fx;
        fx.withTray = trayAtStart;
        Settings s = fx.loopback();
        s.startMinimized = true;
        s.hostCycle = true;
        MainWindow& f = fx.start(s);
        QVERIFY(fx.app->start());
        if (!trayAtStart) {
            QTest::qWait(500);
            fx.app->useTray(DesktopMinimizing::Reported);
        }
        QVERIFY(isInTray(fx));
        fx.pingNow();
        fx.pingNow();
        QVERIFY(!isBuilt(f));
        QVERIFY(!f.findChild<QWidget*>());
        // The host shown is the one pinged last, from the list.
        QVERIFY(s.hosts.contains(f.settings().host));
        const QByteArray kept = SettingsFile::saveBytes(f.settings());

        emit fx.tray().clicked();
        QVERIFY(isBuilt(f) && f.isVisible());
        QCOMPARE(control<QLabel>(f, Tab::Main, "sentCountLabel")->text(), QStringLiteral("2"));
        QCOMPARE(control<QLabel>(f, Tab::Main, "failuresInARowLabel")->text(), QStringLiteral("0"));
        QVERIFY(!control<QLineEdit>(f, Tab::Main, "hostEdit")->isEnabled());
        QCOMPARE(SettingsFile::saveBytes(f.settings()), kept);
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lineCount(), 6);
        f.pollApply();
        QVERIFY(!control<QPushButton>(f, "applyButton")->isEnabled());
    }

    void flashAfterEachPing()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        TrayIcon& t = fx.tray();
        fx.tray().flashTimer().stop();
        fx.pingNow();
        QVERIFY(same(t.picture(), t.greenPicture()));
        QVERIFY(fx.tray().flashTimer().isActive());
        const int remaining = fx.tray().flashTimer().remainingTime();
        QTest::qWait(50);  // short: a stall past the flash's end would stop it
        control<QLineEdit>(f, Tab::Main, "hostEdit")->setText(QStringLiteral("nowhere.invalid"));
        fx.pingNow();
        QVERIFY(same(t.picture(), t.redPicture()));
        QVERIFY2(fx.tray().flashTimer().remainingTime() < remaining, "a second ping restarted the flash");
        // At rest after a failure: the link is down until an answer.
        QTRY_VERIFY_WITH_TIMEOUT(showsDown(t), 3000);
        QVERIFY(!fx.tray().flashTimer().isActive());
    }

    void activeFromTheTray()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        TrayIcon& t = fx.tray();
        control<QLineEdit>(f, Tab::Main, "hostEdit")->setText(QStringLiteral("nowhere.invalid"));
        for (int i = 0; i < 4; ++i)
            fx.pingNow();
        QCOMPARE(control<QLabel>(f, Tab::Main, "failuresInARowLabel")->text(), QStringLiteral("4"));
        emit t.activeChosen();
        QVERIFY(!control<QCheckBox>(f, Tab::Main, "activeCheckBox")->isChecked());
        QVERIFY(!t.activeAction()->isChecked());
        QCOMPARE(t.toolTip(), QStringLiteral("Keepwire - Inactive"));
        QVERIFY(same(t.picture(), t.redPicture()));
        QVERIFY(settingsChanged(f));
        QCOMPARE(control<QLabel>(f, Tab::Main, "failuresInARowLabel")->text(), QStringLiteral("4"));
        emit t.activeChosen();
        QVERIFY(control<QCheckBox>(f, Tab::Main, "activeCheckBox")->isChecked());
        QVERIFY(t.activeAction()->isChecked());
        // Pinging on again: no answer has come since the failures.
        QCOMPARE(t.toolTip().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Keepwire - Active"));
        QVERIFY(showsDown(t));
        QCOMPARE(control<QLabel>(f, Tab::Main, "failuresInARowLabel")->text(), QStringLiteral("0"));
    }

    // Pinging switched off by the tenth failure in a row: the tray says so
    // at once, and keeps saying so after the flash.
    void tenFailuresDisableTellsTheTray()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.host = QStringLiteral("nowhere.invalid");
        s.actOnTenFailures = true;
        s.tenFailuresAction = TenFailuresAction::Disable;
        fx.start(s);
        TrayIcon& t = fx.tray();
        for (int i = 0; i < 10; ++i)
            fx.pingNow();
        QVERIFY(!fx.controller().active());
        QVERIFY(!t.activeAction()->isChecked());
        QCOMPARE(t.toolTip(), QStringLiteral("Keepwire - Inactive"));
        QTRY_VERIFY_WITH_TIMEOUT(!t.flashTimer().isActive(), 3000);
        QVERIFY(same(t.picture(), t.redPicture()));
    }

    void menuBringsTheWindowBackOnItsPage()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        fx.app->start();
        TrayIcon& t = fx.tray();
        emit t.restoreChosen();  // not minimized: nothing
        QVERIFY(!isInTray(fx));
        f.showMinimized();
        QTRY_VERIFY(isInTray(fx));
        emit t.aboutChosen();
        QCOMPARE(control<QTabWidget>(f, "pages")->currentWidget(), control<QWidget>(f, "aboutPage"));
        QVERIFY(!isInTray(fx));
        QVERIFY(!t.isShown());
    }

    void checkFromTheTrayComesBackOnTheOptionsPageFirst()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        fx.app->start();
        f.showMinimized();
        QTRY_VERIFY(isInTray(fx));
        // With no update server set up the check fails at once, after the window is back.
        reportErrors([&fx] { emit fx.tray().checkChosen(); });
        QVERIFY(!isInTray(fx));
        QCOMPARE(control<QTabWidget>(f, "pages")->currentWidget(), control<QWidget>(f, "optionsPage"));
        // No fault: information, which names the file to make.
        QCOMPARE(fx.reports().size(), 0);
        const QStringList told = fx.reports(MessageBoxes::Kind::Information);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.constFirst().contains(fx.settingsDir() + QStringLiteral("/update.conf")),
                 qPrintable(told.constFirst()));
        QVERIFY2(told.constFirst().contains(QStringLiteral("package manager")), qPrintable(told.constFirst()));
        QCOMPARE(control<QLineEdit>(f, Tab::Options, "latestVersionEdit")->text(), QStringLiteral("????"));
    }

    void restoreOnError()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.restoreOnFailure = true;
        MainWindow& f = fx.start(s);
        fx.app->start();
        f.showMinimized();
        QTRY_VERIFY(isInTray(fx));
        // The platform's own word of the minimize is an event of its own: let
        // it in first, as a desktop's is long before the next ping. Left for
        // later, it would minimize the window again after the restore.
        QCoreApplication::processEvents();
        control<QLineEdit>(f, Tab::Main, "hostEdit")->setText(QStringLiteral("nowhere.invalid"));
        fx.pingNow();
        QVERIFY(!isInTray(fx));
        QVERIFY(!fx.tray().isShown());
    }

    void exitFromTheTraySaves()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        fx.app->start();
        control<QLineEdit>(f, Tab::Main, "hostEdit")->setText(QStringLiteral("127.0.0.7"));
        emit fx.tray().exitChosen();
        QVERIFY(!f.isVisible());
        QCOMPARE(fx.exitCodes.last(), 1);
        QVERIFY(TestFiles::read(fx.settingsPath()).contains("\r\nHost=127.0.0.7\r\n"));
    }

    void missingCueFilesAreNamedAtStartup()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.startupCue = {true, QStringLiteral("nothere/Startup.wav")};
        s.successCue = {false, QStringLiteral("nothere/Success.wav")};
        s.errorCue = {true, QString()};
        fx.start(s);
        QVERIFY(fx.reports(MessageBoxes::Kind::ErrorDialog).isEmpty());
        // Named once the window is up, so no box opens beneath it.
        QVERIFY(fx.app->start());
        QCOMPARE(fx.reports(MessageBoxes::Kind::ErrorDialog),
                 (QStringList{"Cannot find file: \"nothere/startup.wav\" for your \"startup\" sound.",
                              "Cannot find file: \"\" for your \"error\" sound."}));
        QCOMPARE(fx.shown.constFirst().title, QStringLiteral("Error"));
    }

    void cueTheSoundSystemRefusesLeavesTheStepWhole()
    {
        Fixture fx;
        QDir().mkpath(fx.settingsDir());
        const QString notWave = fx.settingsDir() + QStringLiteral("/notwave.wav");
        QFile text(notWave);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("just text\n");
        text.close();
        Settings s = fx.loopback();
        s.successCue = {true, notWave};
        s.logToFile = true;
        s.hostCycle = true;
        MainWindow& f = fx.start(s);
        fx.tray().flashTimer().stop();
        fx.tick();
        QCOMPARE(fx.reports(),
                 QStringList{QStringLiteral("The success sound %1 cannot be played: Could not find RIFF or WAVE "
                                            "identifiers (not a Waveform file).\nChoose another file for it, or "
                                            "switch it off, on the Options page.")
                                 .arg(notWave)});
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lines().size(), 5);
        // The rest of the step: count, log line, next host, flash.
        QCOMPARE(control<QLabel>(f, Tab::Main, "sentCountLabel")->text(), QStringLiteral("1"));
        QVERIFY(QFile::exists(fx.logPath()));
        QCOMPARE(control<QLineEdit>(f, Tab::Main, "hostEdit")->text(), QStringLiteral("127.0.0.2"));
        QVERIFY(fx.tray().flashTimer().isActive());
    }

    // The picker waits for its answer without a loop of its own: the ping
    // timer's steps run as usual while it is open.
    void pingsGoOnWhileThePickerIsOpen()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        f.browseSuccessCue();
        QVERIFY(f.cueFileDialog().isVisible());
        fx.timerTick();
        fx.timerTick();
        QCOMPARE(control<QLabel>(f, Tab::Main, "sentCountLabel")->text(), QStringLiteral("2"));
        f.cueFileDialog().reject();
    }

    void pickersShareOneDialog()
    {
        Fixture fx;
        QDir().mkpath(fx.settingsDir());
        const QString picked = fx.settingsDir() + QStringLiteral("/Ding.wav");
        QFile wav(picked);
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.close();
        MainWindow& f = fx.start(fx.loopback());
        QVERIFY(!f.findChild<QFileDialog*>());
        QFileDialog* dialog = &f.cueFileDialog();
        QCOMPARE(dialog->nameFilters(), QStringList{"Wave Files (*.wav)"});
        // Typed into the dialog's name field, as a person picks a file.
        QTimer::singleShot(0, dialog, [&] {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            dialog->setDirectory(fx.settingsDir());
            // The dialog lists a directory in the background; type once it is there.
            auto* model = dialog->findChild<QFileSystemModel*>();
            QVERIFY(model);
            QVERIFY(QTest::qWaitFor([&] {
                const QModelIndex dir = model->index(fx.settingsDir());
                for (int row = 0; row < model->rowCount(dir); ++row)
                    if (model->fileName(model->index(row, 0, dir)) == QLatin1String("Ding.wav"))
                        return true;
                return false;
            }));
            QTest::keyClicks(name, QStringLiteral("Ding.wav"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        f.browseSuccessCue();
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(control<LowerCaseLineEdit>(f, Tab::Options, "successCuePathEdit")->text(), picked.toLower());
        f.setSettingsChanged(false);
        const QString before = control<LowerCaseLineEdit>(f, Tab::Options, "errorCuePathEdit")->text();
        QStringList openedOn;
        // Browsed elsewhere, then cancelled: the next one still opens on the pick.
        QTimer::singleShot(0, dialog, [&] {
            openedOn = dialog->selectedFiles();
            dialog->setDirectory(fx.dir.path());
            dialog->reject();
        });
        f.browseErrorCue();
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(openedOn, QStringList{picked});
        QCOMPARE(control<LowerCaseLineEdit>(f, Tab::Options, "errorCuePathEdit")->text(), before);
        QVERIFY(settingsChanged(f));
        QTimer::singleShot(0, dialog, [&] {
            openedOn = dialog->selectedFiles();
            dialog->reject();
        });
        f.browseStartupCue();
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(openedOn, QStringList{picked});
    }
};

KW_ISOLATED_TEST_MAIN(TrayTest)
#include "tst_tray.moc"
