// The ping cycle on the real window: when echoes go out, at which interval,
// and to which host.
#include "Fixture.h"
#include "NetSandbox.h"
#include "gui/WholeNumberLineEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <climits>

class PingCycleTest : public QObject {
    Q_OBJECT

    static int Lines(TForm1& f) { return f.mem_out->Lines().size(); }

private slots:
    void init() { PingCycle::TRandom::SetSeedSource(nullptr); }

    void firstEchoOneSecondAfterStartThenTheInterval()
    {
        // The clock starts before the window, so a slow start on a loaded machine cannot make the
        // first echo look early; how late it may come is read from the timer itself.
        QElapsedTimer clock;
        clock.start();
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        QVERIFY(f.Timer.isActive());
        QCOMPARE(f.Timer.interval(), 1000);
        QVERIFY(f.Timer.remainingTime() <= 1000);
        QCOMPARE(f.SentPings->text(), QStringLiteral("0"));
        QTRY_COMPARE_WITH_TIMEOUT(f.SentPings->text(), QStringLiteral("1"), 5000);
        QVERIFY2(clock.elapsed() >= 995, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(f.Timer.interval(), 10 * 60000);
        QVERIFY(f.Timer.isActive());
        QCOMPARE(f.Timer.timerType(), Qt::PreciseTimer);
        QCOMPARE(f.mem_out->LastLine(), QStringLiteral("[12/21/97 - 14:03:07] Sent to host. (localhost)"));
    }

    void zeroIntervalSendsNothingButTheHostAdvances()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.PingInterval = 0;
        s.HostCycle = true;
        TForm1& f = fx.Start(s);
        const int before = Lines(f);
        QStringList hosts;
        for (int i = 0; i < 4; ++i) {
            f.TimerTimer();
            hosts << f.edt_hostname->text();
        }
        QCOMPARE(Lines(f), before);
        QCOMPARE(f.SentPings->text(), QStringLiteral("0"));
        QCOMPARE(f.Timer.interval(), 1000);
        QCOMPARE(hosts, (QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.2"}));
    }

    void cycleGoesFromTheSavedHostThroughTheList()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.HostCycle = true;
        TForm1& f = fx.Start(s);
        QVERIFY(!f.edt_hostname->isEnabled());
        QStringList pinged;
        for (int i = 0; i < 5; ++i) {
            f.TimerTimer();
            pinged << f.ping.HostIP;
        }
        QCOMPARE(pinged, (QStringList{"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.2"}));
        QCOMPARE(f.SentPings->text(), QStringLiteral("5"));
        QCOMPARE(f.mem_out->LastLine(), QStringLiteral("[12/21/97 - 14:03:07] Sent to host. (Name unavailable)"));
    }

    void deletedEntryUnderTheIndexRestartsTheCycle()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.HostCycle = true;
        s.PingInterval = 0;
        TForm1& f = fx.Start(s);
        f.TimerTimer();  // next: first entry
        f.TimerTimer();  // next: second entry, index now at the third
        QCOMPARE(f.HostIndex, 3);
        f.HostList->setCurrentRow(2);
        f.Delete_btnClick();
        f.TimerTimer();
        QCOMPARE(f.edt_hostname->text(), QStringLiteral("127.0.0.2"));
    }

    void emptyListFallsBack()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.HostCycle = true;
        s.Hosts.clear();
        s.PingInterval = 0;
        TForm1& f = fx.Start(s);
        f.TimerTimer();
        const QString fallback = f.edt_hostname->text();
        QVERIFY(fallback != QStringLiteral("127.0.0.1"));
        f.TimerTimer();
        QCOMPARE(f.edt_hostname->text(), fallback);
        QCOMPARE(f.HostIndex, 1);
    }

    void randomInterval_data()
    {
        QTest::addColumn<int>("randomMax");
        QTest::addColumn<int>("bound");
        QTest::newRow("max 0 becomes 2") << 0 << 2;
        QTest::newRow("max 1 becomes 2") << 1 << 2;
        QTest::newRow("max 15") << 15 << 15;
    }
    void randomInterval()
    {
        QFETCH(int, randomMax);
        QFETCH(int, bound);
        Fixture fx;
        TSettings s = fx.Loopback();
        s.RandomP = true;
        s.RandomMax = randomMax;
        s.Enabled = false;  // the draw happens also while pinging is off
        TForm1& f = fx.Start(s);
        uint64_t seed = 0;
        PingCycle::TRandom::SetSeedSource([&seed] { return ++seed; });
        QSet<int> seen;
        for (int i = 0; i < 300; ++i) {
            f.TimerTimer();
            seen << f.Pingtime->text().toInt();
        }
        QCOMPARE(f.MaxInterval->text(), QString::number(bound));
        QCOMPARE(f.SettingsChanged, bound != randomMax);
        QCOMPARE(*std::min_element(seen.begin(), seen.end()), 1);
        QCOMPARE(*std::max_element(seen.begin(), seen.end()), bound);
        QCOMPARE(seen.size(), bound);
        QCOMPARE(Lines(f), 4);  // pinging off: no echo
    }

    void randomHostsOffKeepsTheHost()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.RandomP = true;
        s.RandomHosts = false;
        s.HostCycle = true;
        TForm1& f = fx.Start(s);
        for (int i = 0; i < 5; ++i) {
            f.TimerTimer();
            QCOMPARE(f.edt_hostname->text(), QStringLiteral("127.0.0.1"));
        }
        QCOMPARE(f.HostIndex, 1);
    }

    void randomHostsDrawsFromTheList()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.RandomP = true;
        s.RandomHosts = true;
        s.HostCycle = true;
        TForm1& f = fx.Start(s);
        // Fast ticks share the clock's millisecond, and with it a seed.
        uint64_t seed = 0;
        PingCycle::TRandom::SetSeedSource([&seed] { return ++seed; });
        QSet<QString> seen;
        for (int i = 0; i < 40; ++i) {
            f.TimerTimer();
            seen << f.edt_hostname->text();
        }
        QCOMPARE(seen, (QSet<QString>{"127.0.0.2", "127.0.0.3", "127.0.0.4"}));
    }

    void fieldThatIsNoWholeNumberEndsTheTick_data()
    {
        QTest::addColumn<QString>("pingtime");
        QTest::addColumn<bool>("randomP");
        QTest::addColumn<QString>("maxInterval");
        QTest::addColumn<QString>("report");
        QTest::newRow("lone minus") << "-" << false << "15" << "'-' is not a valid integer value.";
        QTest::newRow("trailing point") << "12." << false << "15" << "'12.' is not a valid integer value.";
        QTest::newRow("empty random max") << "10" << true << "" << "'' is not a valid integer value.";
    }
    void fieldThatIsNoWholeNumberEndsTheTick()
    {
        QFETCH(QString, pingtime);
        QFETCH(bool, randomP);
        QFETCH(QString, maxInterval);
        QFETCH(QString, report);
        Fixture fx;
        TSettings s = fx.Loopback();
        s.HostCycle = true;
        TForm1& f = fx.Start(s);
        f.RandomP->setChecked(randomP);
        f.Pingtime->setText(pingtime);
        f.MaxInterval->setText(maxInterval);
        f.Timer2.stop();
        f.Dispatch([&f] { f.TimerTimer(); });
        QCOMPARE(fx.Reports(), QStringList{report});
        QCOMPARE(fx.Shown.constFirst().title, QStringLiteral("Keepwire 2.2"));
        QCOMPARE(Lines(f), 4);
        QCOMPARE(f.edt_hostname->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(!f.Timer2.isActive());
        QCOMPARE(f.Timer.interval(), 1000);
        QVERIFY(f.Timer.isActive());
    }

    void intervalTooLargeForTheTimerIsHeld()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.PingInterval = 99999999;
        TForm1& f = fx.Start(s);
        f.TimerTimer();
        QCOMPARE(f.Timer.interval(), INT_MAX);
        QCOMPARE(f.SentPings->text(), QStringLiteral("1"));
    }

    void sameIntervalLeavesTheCountRunning()
    {
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        f.TimerTimer();
        QTest::qWait(300);
        const int remaining = f.Timer.remainingTime();
        f.TimerTimer();
        QVERIFY2(f.Timer.remainingTime() <= remaining, "a tick with the same interval restarted the count");
    }

    void applyPingsAtOnceAndRestartsTheInterval()
    {
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        f.TimerTimer();
        QTest::qWait(300);
        f.Apply_btnClick();
        QCOMPARE(f.SentPings->text(), QStringLiteral("2"));
        QVERIFY(f.Timer.remainingTime() > 10 * 60000 - 200);
    }

    void trayPingWithPingingOffSendsNothing()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.Enabled = false;
        TForm1& f = fx.Start(s);
        f.Timer2.stop();
        fx.App->Form3->Ping1Click();
        QCOMPARE(Lines(f), 4);
        QVERIFY(!f.Timer2.isActive());
    }
};

KW_ISOLATED_TEST_MAIN(PingCycleTest)
#include "tst_pingcycle.moc"
