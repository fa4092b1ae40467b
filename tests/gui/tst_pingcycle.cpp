// SPDX-License-Identifier: GPL-3.0-or-later
// The ping cycle on the real window: when echoes go out, at which interval,
// and to which host.
#include "Fixture.h"
#include "IgnoringEcho.h"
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

    static qsizetype lineCount(MainWindow& f)
    {
        return control<StatusWindow>(f, Tab::Main, "statusWindow")->lines().size();
    }

private slots:
    // An echo nobody answers waits out its time-out on a thread of its own:
    // the window goes on, a tick meanwhile is skipped, and the end comes at
    // once, without a line for the abandoned ping.
    void unansweredPingLeavesTheWindowResponsive()
    {
        Fixture fx;
        const IgnoringEcho ignoring;
        MainWindow& f = fx.start(fx.loopback());
        fx.controller().setTimeOut(5);
        const qsizetype before = lineCount(f);
        fx.controller().pingNow();
        QVERIFY(fx.controller().pingInFlight());
        QElapsedTimer clock;
        clock.start();
        qint64 worstLateness = 0;
        qint64 last = clock.elapsed();
        QTimer probe;
        probe.setInterval(10);
        connect(&probe, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            worstLateness = std::max(worstLateness, now - last - 10);
            last = now;
        });
        probe.start();
        QTest::qWait(500);
        QVERIFY(fx.controller().pingInFlight());
        QVERIFY2(worstLateness < 50, qPrintable(QStringLiteral("the event loop stalled %1 ms").arg(worstLateness)));
        fx.controller().pingNow();  // skipped: one ping at a time
        QCOMPARE(lineCount(f), before);

        clock.restart();
        QVERIFY(fx.controller().letGoOfPing(std::chrono::milliseconds(1000)));
        QVERIFY2(clock.elapsed() < 500, "the end waited for the echo's time-out");
        QTest::qWait(50);
        QCOMPARE(lineCount(f), before);
        QCOMPARE(control<QLabel>(f, Tab::Main, "sentCountLabel")->text(), QStringLiteral("0"));
    }

    void init() { PingRules::RandomNumbers::setSeedSource(nullptr); }

    void firstEchoOneSecondAfterStartThenTheInterval()
    {
        // The clock starts before the window, so a slow start on a loaded machine cannot make the
        // first echo look early; how late it may come is read from the timer itself.
        QElapsedTimer clock;
        clock.start();
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        QVERIFY(fx.controller().pingTimer().isActive());
        QCOMPARE(fx.controller().pingTimer().interval(), 1000);
        QVERIFY(fx.controller().pingTimer().remainingTime() <= 1000);
        QCOMPARE(control<QLabel>(f, Tab::Main, "sentCountLabel")->text(), QStringLiteral("0"));
        QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(f, Tab::Main, "sentCountLabel")->text(), QStringLiteral("1"), 5000);
        QVERIFY2(clock.elapsed() >= 995, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(fx.controller().pingTimer().interval(), 10 * 60000);
        QVERIFY(fx.controller().pingTimer().isActive());
        QCOMPARE(fx.controller().pingTimer().timerType(), Qt::PreciseTimer);
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lastLine(),
                 QStringLiteral("[12/21/97 - 14:03:07] Sent to host. (localhost)"));
    }

    void zeroIntervalSendsNothingButTheHostAdvances()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.pingInterval = 0;
        s.hostCycle = true;
        MainWindow& f = fx.start(s);
        const qsizetype before = lineCount(f);
        QStringList hosts;
        for (int i = 0; i < 4; ++i) {
            fx.pingNow();
            hosts << control<QLineEdit>(f, Tab::Main, "hostEdit")->text();
        }
        QCOMPARE(lineCount(f), before);
        QCOMPARE(control<QLabel>(f, Tab::Main, "sentCountLabel")->text(), QStringLiteral("0"));
        QCOMPARE(fx.controller().pingTimer().interval(), 1000);
        QCOMPARE(hosts, (QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.2"}));
    }

    void cycleGoesFromTheSavedHostThroughTheList()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.hostCycle = true;
        MainWindow& f = fx.start(s);
        QVERIFY(!control<QLineEdit>(f, Tab::Main, "hostEdit")->isEnabled());
        for (int i = 0; i < 5; ++i)
            fx.pingNow();
        QCOMPARE(fx.platform.addresses(),
                 (QStringList{"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.2"}));
        QCOMPARE(control<QLabel>(f, Tab::Main, "sentCountLabel")->text(), QStringLiteral("5"));
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lastLine(),
                 QStringLiteral("[12/21/97 - 14:03:07] Sent to host. (Name unavailable)"));
    }

    void deletedEntryUnderTheIndexRestartsTheCycle()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.hostCycle = true;
        s.pingInterval = 0;
        MainWindow& f = fx.start(s);
        fx.pingNow();  // next: first entry
        fx.pingNow();  // next: second entry, index now at the third
        QCOMPARE(fx.controller().hostIndex(), 3);
        control<QListWidget>(f, Tab::Hosts, "hostList")->setCurrentRow(2);
        f.deleteHost();
        fx.pingNow();
        QCOMPARE(control<QLineEdit>(f, Tab::Main, "hostEdit")->text(), QStringLiteral("127.0.0.2"));
    }

    void emptyListFallsBack()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.hostCycle = true;
        s.hosts.clear();
        s.pingInterval = 0;
        MainWindow& f = fx.start(s);
        fx.pingNow();
        const QString fallback = control<QLineEdit>(f, Tab::Main, "hostEdit")->text();
        QVERIFY(fallback != QStringLiteral("127.0.0.1"));
        fx.pingNow();
        QCOMPARE(control<QLineEdit>(f, Tab::Main, "hostEdit")->text(), fallback);
        QCOMPARE(fx.controller().hostIndex(), 1);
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
        Settings s = fx.loopback();
        s.randomInterval = true;
        s.randomMax = randomMax;
        s.enabled = false;  // the draw happens also while pinging is off
        MainWindow& f = fx.start(s);
        uint64_t seed = 0;
        PingRules::RandomNumbers::setSeedSource([&seed] { return ++seed; });
        QSet<int> seen;
        for (int i = 0; i < 300; ++i) {
            fx.pingNow();
            seen << control<WholeNumberLineEdit>(f, Tab::Main, "intervalEdit")->text().toInt();
        }
        QCOMPARE(control<WholeNumberLineEdit>(f, Tab::Settings, "randomMaxEdit")->text(), QString::number(bound));
        QCOMPARE(settingsChanged(f), bound != randomMax);
        QCOMPARE(*std::min_element(seen.begin(), seen.end()), 1);
        QCOMPARE(*std::max_element(seen.begin(), seen.end()), bound);
        QCOMPARE(seen.size(), bound);
        QCOMPARE(lineCount(f), 4);  // pinging off: no echo
    }

    void randomHosts_data()
    {
        QTest::addColumn<bool>("randomHosts");
        QTest::addColumn<int>("pings");
        QTest::addColumn<QStringList>("seen");
        QTest::newRow("off keeps the host") << false << 5 << QStringList{"127.0.0.1"};
        QTest::newRow("on draws from the list") << true << 40 << QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    }
    void randomHosts()
    {
        QFETCH(bool, randomHosts);
        QFETCH(int, pings);
        QFETCH(QStringList, seen);
        Fixture fx;
        Settings s = fx.loopback();
        s.randomInterval = true;
        s.randomHosts = randomHosts;
        s.hostCycle = true;
        MainWindow& f = fx.start(s);
        // Fast ticks share the clock's millisecond, and with it a seed.
        uint64_t seed = 0;
        PingRules::RandomNumbers::setSeedSource([&seed] { return ++seed; });
        QSet<QString> hosts;
        for (int i = 0; i < pings; ++i) {
            fx.pingNow();
            hosts << control<QLineEdit>(f, Tab::Main, "hostEdit")->text();
        }
        QCOMPARE(hosts, QSet<QString>(seen.begin(), seen.end()));
        // A random interval leaves the cycle's place alone.
        QCOMPARE(fx.controller().hostIndex(), 1);
    }

    void fieldThatIsNoWholeNumberEndsTheTick_data()
    {
        QTest::addColumn<QString>("pingtime");
        QTest::addColumn<bool>("randomP");
        QTest::addColumn<QString>("maxInterval");
        QTest::addColumn<QString>("report");
        QTest::newRow("lone minus") << "-" << false << "15"
                                    << "'-' is not a valid integer value.";
        QTest::newRow("trailing point") << "12." << false << "15"
                                        << "'12.' is not a valid integer value.";
        QTest::newRow("empty random max") << "10" << true << ""
                                          << "'' is not a valid integer value.";
    }
    void fieldThatIsNoWholeNumberEndsTheTick()
    {
        QFETCH(QString, pingtime);
        QFETCH(bool, randomP);
        QFETCH(QString, maxInterval);
        QFETCH(QString, report);
        Fixture fx;
        Settings s = fx.loopback();
        s.hostCycle = true;
        MainWindow& f = fx.start(s);
        control<QCheckBox>(f, Tab::Main, "randomIntervalCheckBox")->setChecked(randomP);
        control<WholeNumberLineEdit>(f, Tab::Main, "intervalEdit")->setText(pingtime);
        control<WholeNumberLineEdit>(f, Tab::Settings, "randomMaxEdit")->setText(maxInterval);
        fx.tray().flashTimer().stop();
        fx.tick();
        QCOMPARE(fx.reports(), QStringList{report});
        QCOMPARE(fx.shown.constFirst().title, QStringLiteral("Keepwire 2.2"));
        QCOMPARE(lineCount(f), 4);
        QCOMPARE(control<QLineEdit>(f, Tab::Main, "hostEdit")->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(!fx.tray().flashTimer().isActive());
        QCOMPARE(fx.controller().pingTimer().interval(), 1000);
        QVERIFY(fx.controller().pingTimer().isActive());
    }

    void intervalTooLargeForTheTimerIsHeld()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.pingInterval = 99999999;
        MainWindow& f = fx.start(s);
        fx.pingNow();
        QCOMPARE(fx.controller().pingTimer().interval(), INT_MAX);
        QCOMPARE(control<QLabel>(f, Tab::Main, "sentCountLabel")->text(), QStringLiteral("1"));
    }

    void sameIntervalLeavesTheCountRunning()
    {
        Fixture fx;
        fx.start(fx.loopback());
        fx.pingNow();
        QTest::qWait(300);
        const int remaining = fx.controller().pingTimer().remainingTime();
        fx.pingNow();
        QVERIFY2(fx.controller().pingTimer().remainingTime() <= remaining,
                 "a tick with the same interval restarted the count");
    }

    void applyPingsAtOnceAndRestartsTheInterval()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        fx.pingNow();
        QTest::qWait(300);
        f.applySettings();
        fx.waitForPing();
        QCOMPARE(control<QLabel>(f, Tab::Main, "sentCountLabel")->text(), QStringLiteral("2"));
        QVERIFY(fx.controller().pingTimer().remainingTime() > 10 * 60000 - 200);
    }

    void trayPingWithPingingOffSendsNothing()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.enabled = false;
        MainWindow& f = fx.start(s);
        fx.tray().flashTimer().stop();
        emit fx.tray().pingChosen();
        QCOMPARE(lineCount(f), 4);
        QVERIFY(!fx.tray().flashTimer().isActive());
    }
};

KW_ISOLATED_TEST_MAIN(PingCycleTest)
#include "tst_pingcycle.moc"
