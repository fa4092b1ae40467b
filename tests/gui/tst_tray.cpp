// The tray, the flash after each ping and the sound cues, on the real window
// under the offscreen platform (which has no tray host: the window then stays
// minimized instead of hiding).
#include "Fixture.h"
#include "NetSandbox.h"
#include "gui/LowerCaseLineEdit.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace {
bool Same(const QIcon& a, const QIcon& b) { return a.cacheKey() == b.cacheKey(); }
}

class TrayTest : public QObject {
    Q_OBJECT

private slots:
    void menuItemsInOrder()
    {
        Fixture fx;
        fx.Start(fx.Loopback());
        TForm3& t = *fx.App->Form3;
        QStringList captions;
        for (QAction* a : t.PopupMenu1->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions, (QStringList{"&Active", "-", "&Ping", "&Restore", "Check for latest version", "A&bout",
                                        "-", "E&xit"}));
        QVERIFY(t.Active1->isCheckable());
        QVERIFY(!t.Active1->isChecked());
        QVERIFY(!t.PopupMenu1->defaultAction());
        QVERIFY(!t.RxTrayIcon1->isVisible());
        QCOMPARE(t.RxTrayIcon1->toolTip(), QStringLiteral("Keepwire"));
        QVERIFY(!Same(t.Icon, t.GreenIcon) && !Same(t.Icon, t.RedIcon) && !Same(t.GreenIcon, t.RedIcon));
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
        TSettings s = fx.Loopback();
        s.Enabled = enabled;
        TForm1& f = fx.Start(s);
        fx.App->Start();
        TForm3& t = *fx.App->Form3;
        f.PageControl2->setCurrentIndex(3);
        f.showMinimized();
        QTRY_VERIFY(f.AppMinimized);
        QCOMPARE(f.PageControl2->currentIndex(), 0);
        QVERIFY(t.RxTrayIcon1->isVisible());
        QCOMPARE(t.RxTrayIcon1->toolTip(), enabled ? QStringLiteral("Keepwire - Active") : QStringLiteral("Keepwire - Inactive"));
        QVERIFY(Same(t.RxTrayIcon1->icon(), enabled ? t.Icon : t.RedIcon));
        QCOMPARE(t.Active1->isChecked(), enabled);
        // No tray host here: the window stays minimized, so it can be reached.
        QVERIFY(f.isVisible());

        t.RxTrayIcon1Click();
        QVERIFY(!f.AppMinimized);
        QVERIFY(!t.RxTrayIcon1->isVisible());
        QVERIFY(!f.isMinimized());
    }

    void startedMinimizedComesBackCentred()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.StartMinimized = true;
        TForm1& f = fx.Start(s);
        QVERIFY(fx.App->Start());
        QTRY_VERIFY(f.AppMinimized);
        fx.App->Form3->RxTrayIcon1Click();
        QVERIFY(!f.isMinimized());
        // Within a window frame's width of the middle; left to itself it would sit in a corner.
        const QPoint off = f.geometry().center() - f.screen()->availableGeometry().center();
        QVERIFY2(off.manhattanLength() <= 40, qPrintable(QStringLiteral("%1,%2 off").arg(off.x()).arg(off.y())));
    }

    void flashAfterEachPing()
    {
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        TForm3& t = *fx.App->Form3;
        f.Timer2.stop();
        f.TimerTimer();
        QVERIFY(Same(t.RxTrayIcon1->icon(), t.GreenIcon));
        QVERIFY(f.Timer2.isActive());
        const int remaining = f.Timer2.remainingTime();
        QTest::qWait(50);  // short: a stall past the flash's end would stop it
        f.edt_hostname->setText(QStringLiteral("nowhere.invalid"));
        f.TimerTimer();
        QVERIFY(Same(t.RxTrayIcon1->icon(), t.RedIcon));
        QVERIFY2(f.Timer2.remainingTime() < remaining, "a second ping restarted the flash");
        QTRY_VERIFY_WITH_TIMEOUT(Same(t.RxTrayIcon1->icon(), t.Icon), 3000);
        QVERIFY(!f.Timer2.isActive());
    }

    void activeFromTheTray()
    {
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        TForm3& t = *fx.App->Form3;
        f.FailedPings->setText(QStringLiteral("4"));
        t.Active1Click();
        QVERIFY(!f.Enable->isChecked());
        QVERIFY(!t.Active1->isChecked());
        QCOMPARE(t.RxTrayIcon1->toolTip(), QStringLiteral("Keepwire - Inactive"));
        QVERIFY(Same(t.RxTrayIcon1->icon(), t.RedIcon));
        QVERIFY(f.SettingsChanged);
        QCOMPARE(f.FailedPings->text(), QStringLiteral("4"));
        t.Active1Click();
        QVERIFY(f.Enable->isChecked());
        QVERIFY(t.Active1->isChecked());
        QCOMPARE(t.RxTrayIcon1->toolTip(), QStringLiteral("Keepwire - Active"));
        QVERIFY(Same(t.RxTrayIcon1->icon(), t.Icon));
        QCOMPARE(f.FailedPings->text(), QStringLiteral("0"));
    }

    void menuBringsTheWindowBackOnItsPage()
    {
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        fx.App->Start();
        TForm3& t = *fx.App->Form3;
        t.Settings1Click();  // not minimized: nothing
        QVERIFY(!f.AppMinimized);
        f.showMinimized();
        QTRY_VERIFY(f.AppMinimized);
        t.About1Click();
        QCOMPARE(f.PageControl2->currentWidget(), f.TabSheet6);
        QVERIFY(!f.AppMinimized);
        QVERIFY(!t.RxTrayIcon1->isVisible());
    }

    void checkFromTheTrayComesBackOnTheOptionsPageFirst()
    {
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        fx.App->Start();
        f.showMinimized();
        QTRY_VERIFY(f.AppMinimized);
        // With no update server set up the check fails at once, after the window is back.
        f.Dispatch([&fx] { fx.App->Form3->Checkforlatestversion1Click(); });
        QVERIFY(!f.AppMinimized);
        QCOMPARE(f.PageControl2->currentWidget(), f.TabSheet5);
        QCOMPARE(fx.Reports().size(), 1);
        QVERIFY2(fx.Reports().constFirst().contains(fx.SettingsDir() + QStringLiteral("/update.conf")),
                 qPrintable(fx.Reports().constFirst()));
        QCOMPARE(f.LatestVer->text(), QStringLiteral("????"));
    }

    void restoreOnError()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.RestoreOnError = true;
        TForm1& f = fx.Start(s);
        fx.App->Start();
        f.showMinimized();
        QTRY_VERIFY(f.AppMinimized);
        f.edt_hostname->setText(QStringLiteral("nowhere.invalid"));
        f.TimerTimer();
        QVERIFY(!f.AppMinimized);
        QVERIFY(!fx.App->Form3->RxTrayIcon1->isVisible());
    }

    void exitFromTheTraySaves()
    {
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        fx.App->Start();
        f.edt_hostname->setText(QStringLiteral("127.0.0.7"));
        fx.App->Form3->Exit1Click();
        QVERIFY(!f.isVisible());
        QCOMPARE(fx.ExitCodes.last(), 1);
        QVERIFY(fx.ReadFile(fx.SettingsPath()).contains("\r\nHost=127.0.0.7\r\n"));
    }

    void missingCueFilesAreNamedAtStartup()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.StartupWav = {true, QStringLiteral("nothere/Startup.wav")};
        s.SuccessWav = {false, QStringLiteral("nothere/Success.wav")};
        s.ErrorWav = {true, QString()};
        fx.Start(s);
        QCOMPARE(fx.Reports(Dialogs::Kind::ErrorDialog),
                 (QStringList{"Cannot find file: \"nothere/startup.wav\" for your \"startup\" sound.",
                              "Cannot find file: \"\" for your \"error\" sound."}));
        QCOMPARE(fx.Shown.constFirst().title, QStringLiteral("Error"));
    }

    void cueTheDeviceRefusesEndsThePingStep()
    {
        Fixture fx;
        QDir().mkpath(fx.SettingsDir());
        const QString notWave = fx.SettingsDir() + QStringLiteral("/notwave.wav");
        QFile text(notWave);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("just text\n");
        text.close();
        TSettings s = fx.Loopback();
        s.SuccessWav = {true, notWave};
        s.LogToFile = true;
        s.HostCycle = true;
        TForm1& f = fx.Start(s);
        f.Timer2.stop();
        f.Dispatch([&f] { f.TimerTimer(); });
        QCOMPARE(fx.Reports(), QStringList{"Could not find RIFF or WAVE identifiers (not a Waveform file)"});
        QCOMPARE(f.mem_out->Lines().size(), 5);  // the line is there
        QCOMPARE(f.SentPings->text(), QStringLiteral("0"));
        QVERIFY(!QFile::exists(fx.LogPath()));
        QCOMPARE(f.edt_hostname->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(!f.Timer2.isActive());
    }

    void pickersShareOneDialog()
    {
        Fixture fx;
        QDir().mkpath(fx.SettingsDir());
        const QString picked = fx.SettingsDir() + QStringLiteral("/Ding.wav");
        QFile wav(picked);
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.close();
        TForm1& f = fx.Start(fx.Loopback());
        auto* dialog = f.findChild<QFileDialog*>(QStringLiteral("OpenDialog1"));
        QVERIFY(dialog);
        QCOMPARE(dialog->nameFilters(), QStringList{"Wave Files (*.wav)"});
        // Typed into the dialog's name field, as a person picks a file.
        QTimer::singleShot(0, dialog, [&] {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            dialog->setDirectory(fx.SettingsDir());
            // The dialog lists a directory in the background; type once it is there.
            auto* model = dialog->findChild<QFileSystemModel*>();
            QVERIFY(model);
            QVERIFY(QTest::qWaitFor([&] {
                const QModelIndex dir = model->index(fx.SettingsDir());
                for (int row = 0; row < model->rowCount(dir); ++row)
                    if (model->fileName(model->index(row, 0, dir)) == QLatin1String("Ding.wav"))
                        return true;
                return false;
            }));
            QTest::keyClicks(name, QStringLiteral("Ding.wav"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        f.SpeedButton2Click();
        QCOMPARE(f.Success_Wav->text(), picked.toLower());
        f.SettingsChanged = false;
        const QString before = f.Error_Wav->text();
        QStringList openedOn;
        // Browsed elsewhere, then cancelled: the next one still opens on the pick.
        QTimer::singleShot(0, dialog, [&] {
            openedOn = dialog->selectedFiles();
            dialog->setDirectory(fx.Dir.path());
            dialog->reject();
        });
        f.SpeedButton3Click();
        QCOMPARE(openedOn, QStringList{picked});
        QCOMPARE(f.Error_Wav->text(), before);
        QVERIFY(f.SettingsChanged);
        QTimer::singleShot(0, dialog, [&] {
            openedOn = dialog->selectedFiles();
            dialog->reject();
        });
        f.SpeedButton1Click();
        QCOMPARE(openedOn, QStringList{picked});
    }
};

KW_ISOLATED_TEST_MAIN(TrayTest)
#include "tst_tray.moc"
