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
    void missingFileIsReplacedByTheDefaults()
    {
        Fixture fx;
        TForm1& f = fx.Start();
        QVERIFY(!f.Terminated);
        const QByteArray written = fx.ReadFile(fx.SettingsPath());
        QCOMPARE(written, SettingsFile::DefaultBytes(fx.SettingsDir()));
        QVERIFY(written.contains("\r\nLogFile=" + fx.SettingsDir().toUtf8() + "/Keepwire.log\r\n"));
        QVERIFY(f.HostCycle->isChecked());
        QCOMPARE(f.HostList->count(), 5);
        QCOMPARE(f.LogFile->text(), fx.LogPath());
        QVERIFY(!f.SettingsChanged);
        QVERIFY(!f.Apply_btn->isEnabled());
        QCOMPARE(f.Timer.interval(), 1000);
        QVERIFY(f.Timer.isActive());
        QCOMPARE(f.windowTitle(), QStringLiteral("Keepwire 2.2"));
        QCOMPARE(f.Version->text(), QStringLiteral("Version 2.2"));
        QCOMPARE(f.LatestVer->text(), QStringLiteral("????"));
        QCOMPARE(f.PageControl2->currentIndex(), 0);
        // The echo time-out reaches the component only through Apply.
        QCOMPARE(f.ping.TimeOut, 3000);
    }

    void damagedFileIsKeptAndReset_data()
    {
        QTest::addColumn<QByteArray>("file");
        QByteArray good = SettingsFile::SaveBytes(Fixture().Loopback());
        QTest::newRow("other version") << QByteArray(good).replace("Version=2.2", "Version=2.1");
        QTest::newRow("cut short") << good.left(good.indexOf("[Options]"));
        QTest::newRow("letter in a number") << QByteArray(good).replace("PingInterval=10", "PingInterval=1O");
    }
    void damagedFileIsKeptAndReset()
    {
        QFETCH(QByteArray, file);
        Fixture fx;
        TForm1& f = fx.Start(file);
        QVERIFY(f.Terminated);
        QVERIFY(!fx.App->Start());
        QVERIFY(!f.isVisible());
        QVERIFY(fx.Shown.isEmpty());
        QCOMPARE(fx.ReadFile(fx.SettingsPath() + QStringLiteral(".bad")), file);
        QCOMPARE(fx.ReadFile(fx.SettingsPath()), SettingsFile::DefaultBytes(fx.SettingsDir()));
        // Closing saves nothing over the fresh defaults.
        f.close();
        QCOMPARE(fx.ReadFile(fx.SettingsPath()), SettingsFile::DefaultBytes(fx.SettingsDir()));
        fx.App.reset();
        // The next start runs on the defaults.
        TForm1& next = fx.Start();
        QVERIFY(!next.Terminated);
        QCOMPARE(next.HostList->count(), 5);
    }

    void defaultFileThatCannotBeWrittenRunsOnTheDefaults()
    {
        Fixture fx;
        // A regular file where the settings directory should be.
        QFile blocker(fx.SettingsDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TForm1& f = fx.Start();
        QVERIFY(!f.Terminated);
        QCOMPARE(fx.Reports().size(), 1);
        QVERIFY2(fx.Reports().constFirst().contains(fx.SettingsPath()), qPrintable(fx.Reports().constFirst()));
        QVERIFY(f.HostCycle->isChecked());
        QCOMPARE(f.HostList->count(), 5);
    }

    void saveThatFailsIsReportedAndKeepsTheFile()
    {
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        const QByteArray before = fx.ReadFile(fx.SettingsPath());
        // Make the rename fail: a non-empty directory cannot be replaced by a file.
        QVERIFY(QFile::rename(fx.SettingsPath(), fx.SettingsPath() + QStringLiteral(".moved")));
        QVERIFY(QDir().mkpath(fx.SettingsPath() + QStringLiteral("/x")));
        f.RandomP->setChecked(true);
        const QString sent = f.SentPings->text();
        f.Dispatch([&f] { f.Apply_btnClick(); });
        QCOMPARE(fx.Reports().size(), 1);
        QVERIFY(fx.Reports().constFirst().contains(fx.SettingsPath()));
        QVERIFY(f.SettingsChanged);  // Apply stays lit
        QCOMPARE(f.SentPings->text(), sent);  // and stopped there
        // At the close the report is shown and the close goes on.
        QVERIFY(f.close());
        QCOMPARE(fx.Reports().size(), 2);
        QCOMPARE(fx.ReadFile(fx.SettingsPath() + QStringLiteral(".moved")), before);
    }

    void logOffEndsWithoutTheCloseHandling()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.LogToFile = true;
        TForm1& f = fx.Start(s);
        fx.App->Start();
        f.TimerTimer();
        const QByteArray settings = fx.ReadFile(fx.SettingsPath());
        const QByteArray log = fx.ReadFile(fx.LogPath());
        f.edt_hostname->setText(QStringLiteral("127.0.0.7"));
        // What the session manager sends when the user logs off.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        QCOMPARE(fx.ExitCodes, QList<int>{0});
        QCOMPARE(fx.ReadFile(fx.SettingsPath()), settings);
        QCOMPARE(fx.ReadFile(fx.LogPath()), log);
        QVERIFY(!f.Timer.isActive());
    }

    void settingsSurviveARestart()
    {
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        f.RandomP->setChecked(true);
        f.MaxInterval->setText(QStringLiteral("7"));
        f.Quit_error->setChecked(true);
        f.HostList->addItem(QStringLiteral("127.0.0.8"));
        f.edt_hostname->setText(QStringLiteral("127.0.0.6"));
        QVERIFY(f.close());
        fx.App.reset();
        TForm1& again = fx.Start();
        QVERIFY(again.RandomP->isChecked());
        QCOMPARE(again.MaxInterval->text(), QStringLiteral("7"));
        QVERIFY(again.Quit_error->isChecked());
        QCOMPARE(again.HostList->count(), 4);
        QCOMPARE(again.edt_hostname->text(), QStringLiteral("127.0.0.6"));
        QVERIFY(!again.SettingsChanged);
    }

    void exitButtonSavesAndCloses()
    {
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        fx.App->Start();
        f.edt_hostname->setText(QStringLiteral("127.0.0.7"));
        QTest::mouseClick(f.Exit_btn, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(fx.ExitCodes, QList<int>{0});
        QVERIFY(!f.Timer.isActive());  // no ping after the shutdown line
        QVERIFY(fx.ReadFile(fx.SettingsPath()).contains("\r\nHost=127.0.0.7\r\n"));
    }
};

KW_ISOLATED_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
