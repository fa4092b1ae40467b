// SPDX-License-Identifier: GPL-3.0-or-later
// The ping cycle through the controller's own API, without a window: its
// rules over a fake platform that answers at once as the test says, and
// each kind of echo once for real on loopback in the test's network
// namespace; a recording view, real log and cue files in a temporary
// directory, and a fixed clock.
#include "CoreTestMain.h"
#include "FakeIcmpPlatform.h"
#include "IgnoringEcho.h"
#include "LoopbackSettings.h"
#include "RecordingPingView.h"
#include "TestFiles.h"
#include "ThrowFatal.h"
#include "core/UserError.h"
#include "core/cues/CueOutput.h"
#include "core/icmp/LinuxIcmpPlatform.h"
#include "core/ping/PingController.h"
#include "core/ping/StatusLine.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <optional>

// Runs a PingController through whole ticks and checks what it told the view, its counters, its
// timer, the log file and the cues. Each test builds a Cycle, which holds the settings, the
// platform, the recorders and the controller joined to them, then changes settings, pings and
// compares what was recorded. An echo ends on another thread, so its outcome must be waited for
// through the event loop before a check. The clock, the seed source and the ignore-echo switch
// live outside the Cycle and are put back after use.
Q_DECLARE_METATYPE(TenFailuresAction)

namespace {

// The top-level name "invalid" is reserved and does not resolve, so a ping to this host fails
// without an echo to wait for.
const QString Unresolvable = QStringLiteral("nowhere.invalid");

QString line(const char* outcome, const QString& host)
{
    // The time is fixed text and holds only while the clock set in initTestCase() is in place.
    return QStringLiteral("[12/21/97 - 14:03:07] ") + QLatin1String(outcome) + QStringLiteral(" (") + host
        + QLatin1Char(')');
}
QString sent(const QString& host) { return line("Sent to host.", host); }
QString noResponse(const QString& host) { return line("No response.", host); }
QString cantResolve(const QString& host) { return line("Can't resolve.", host); }

struct RecordingCues : CueOutput {
    void play(const QString& path) override { played << path; }
    QStringList played;
};

// The text of the UserError the call throws, or a null text.
template <typename Call>
QString userErrorOf(Call call)
{
    try {
        call();
    } catch (const UserError& e) {
        return QString::fromStdString(e.what());
    }
    // Null rather than empty, so that isNull() tells "nothing thrown" from an error.
    return QString();
}

// Where the echoes go: the fake platform, or the Linux one on loopback.
enum class Echoes { Fake, Loopback };

// A controller with settings that reach loopback only and make no sound.
// The fake knows the names the hosts file gives the real one.
struct Cycle {
    explicit Cycle(Echoes echoes = Echoes::Fake)
        : controller(echoes == Echoes::Fake ? static_cast<IcmpPlatform&>(fake) : loopback, throwFatal, cues)
    {
        fake.addresses.insert(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
        for (const char* name : {"a.test", "b.test", "c.test"})
            fake.names.insert(QLatin1String(name),
                              {QStringLiteral("127.0.0.%1").arg(name[0] - 'a' + 2), QLatin1String(name)});
        settings.hosts = QStringList{QStringLiteral("a.test"), QStringLiteral("b.test"), QStringLiteral("c.test")};
        controller.setView(view, view);
        apply();
        controller.setIntervalEntry(QStringLiteral("10"));
        controller.setRandomMaxEntry(QStringLiteral("15"));
    }

    void apply() { controller.setSettings(settings); }
    // One tick now, and its echo's outcome reported: the echo runs on a
    // thread of its own and comes back through the event loop.
    void ping()
    {
        controller.pingNow();
        waitForPing();
    }
    // Until the echo in flight, if any, has been reported.
    void waitForPing()
    {
        if (!controller.pingInFlight())
            return;
        QSignalSpy reported(&controller, &PingController::pingReported);
        QVERIFY(reported.wait(10000));
    }
    // The host the next ping goes to, as the window hands it over.
    void pingHost(const QString& host)
    {
        settings.host = host;
        apply();
        ping();
    }
    void fail(int times)
    {
        for (int i = 0; i < times; ++i)
            pingHost(Unresolvable);
    }

    Settings settings = loopbackSettings(Settings());
    FakeIcmpPlatform fake;
    LinuxIcmpPlatform loopback;
    RecordingCues cues;
    RecordingPingView view;
    PingController controller;
};

// The join puts breaks only between lines; the added one ends the last line, as in the log.
QByteArray crlfLines(const QStringList& lines) { return (lines.join(QStringLiteral("\r\n")) + "\r\n").toUtf8(); }

}

class PingControllerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        NetSandbox::useHostsFile("127.0.0.1 localhost\n127.0.0.2 a.test\n127.0.0.3 b.test\n127.0.0.4 c.test\n");
        // 21 December 1997, 14:03:07 UTC.
        StatusLine::setClock([] { return std::time_t(882712987); });
    }
    void cleanupTestCase() { StatusLine::setClock(nullptr); }
    // Runs after each test function and data row, also after a failed one. The seed source set in
    // randomInterval() refers to a local variable there, so it must not stay installed once that
    // row is over.
    void cleanup() { PingRules::RandomNumbers::setSeedSource(nullptr); }

    // A pause holds the ticks off, is no setting, and ends by the real-time
    // clock at the next tick or its timer; switching on ends it at once.
    void pauseEndsByItselfAndNeverTouchesTheSetting_data()
    {
        QTest::addColumn<bool>("activeBefore");
        QTest::newRow("active") << true;
        QTest::newRow("inactive") << false;
    }
    void pauseEndsByItselfAndNeverTouchesTheSetting()
    {
        QFETCH(bool, activeBefore);
        std::time_t now = 882712987;
        StatusLine::setClock([&now] { return now; });
        Cycle cycle;
        cycle.settings.host = QStringLiteral("127.0.0.1");
        cycle.apply();
        cycle.controller.setActive(activeBefore);
        QSignalSpy changed(&cycle.controller, &PingController::pingingChanged);
        cycle.controller.pauseFor(15);
        QCOMPARE(cycle.controller.pausedUntil(), now + qint64{15} * 60);
        QVERIFY(!cycle.controller.pinging());
        QCOMPARE(cycle.controller.active(), activeBefore);
        const auto lines = cycle.view.lines.size();
        cycle.ping();
        QCOMPARE(cycle.view.lines.size(), lines);

        now += 15 * 60 - 1;
        cycle.controller.tickByTimer();
        QVERIFY(cycle.controller.pausedUntil() != 0);
        now += 1;
        cycle.controller.tickByTimer();
        cycle.waitForPing();
        QCOMPARE(cycle.controller.pausedUntil(), std::time_t(0));
        QVERIFY(changed.count() >= 2);
        // Switched off before, it is switched on through the window.
        QCOMPARE(cycle.view.calls.contains(QStringLiteral("active on")), !activeBefore);
        QCOMPARE(cycle.view.lines.size(), lines + (activeBefore ? 1 : 0));

        cycle.controller.pauseFor(60);
        cycle.controller.setActive(true);
        QCOMPARE(cycle.controller.pausedUntil(), std::time_t(0));
        StatusLine::setClock([] { return std::time_t(882712987); });
    }

    // Everything one echo shows, in the order the view is told.
    void oneEcho_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("ignoreEcho");
        QTest::addColumn<bool>("restoreOnFailure");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("answered") << "127.0.0.1" << false << true
                                  << QStringList{"line normal " + sent("localhost"), "counters 0 0", "flash green",
                                                 "counters 1 0", "end flash"};
        QTest::newRow("unanswered") << "127.0.0.1" << true << false
                                    << QStringList{"line failure " + noResponse("localhost"), "flash red",
                                                   "counters 0 1", "end flash"};
        QTest::newRow("unresolved") << Unresolvable << false << false
                                    << QStringList{"line failure " + cantResolve(Unresolvable), "flash red",
                                                   "counters 0 1", "end flash"};
        QTest::newRow("unresolved, restore on failure")
            << Unresolvable << false << true
            << QStringList{"line failure " + cantResolve(Unresolvable), "flash red", "counters 0 1", "restore",
                           "end flash"};
        QTest::newRow("name from the hosts file")
            << "b.test" << false << false
            << QStringList{"line normal " + sent("b.test"), "counters 0 0", "flash green", "counters 1 0", "end flash"};
    }
    void oneEcho()
    {
        QFETCH(QString, host);
        QFETCH(bool, ignoreEcho);
        QFETCH(bool, restoreOnFailure);
        QFETCH(QStringList, calls);
        Cycle c(Echoes::Loopback);
        c.settings.restoreOnFailure = restoreOnFailure;
        c.controller.setTimeOutMs(200);
        {
            std::optional<IgnoringEcho> ignoring;
            if (ignoreEcho)
                ignoring.emplace();
            c.pingHost(host);
        }
        QCOMPARE(c.view.calls, calls);
        QCOMPARE(c.controller.lastLine(), c.view.lines.constLast());
    }

    // The echo waits as long as it was last told, from the next echo on: one
    // in flight keeps the time it went out with.
    void timeOutGoesWithTheNextEcho()
    {
        Cycle c;
        c.ping();
        QCOMPARE(c.fake.sentTimeOut, 3000);
        c.controller.setTimeOutMs(200);
        c.ping();
        QCOMPARE(c.fake.sentTimeOut, 200);
        c.controller.setTimeOut(7);
        c.ping();
        QCOMPARE(c.fake.sentTimeOut, 7000);
        c.controller.pingNow();
        QVERIFY(c.controller.pingInFlight());
        c.controller.setTimeOutMs(500);
        c.waitForPing();
        QCOMPARE(c.fake.sentTimeOut, 7000);
        c.ping();
        QCOMPARE(c.fake.sentTimeOut, 500);
    }

    // A tick of the timer that comes while a ping runs sends nothing more.
    void timerTickWhileAPingRunsIsSkipped()
    {
        Cycle c;
        c.controller.pingNow();
        c.controller.tickByTimer();
        c.waitForPing();
        QCOMPARE(c.fake.calls.filter(QStringLiteral("sendEcho")).size(), 1);
        QCOMPARE(c.view.lines, QStringList{sent("localhost")});
        c.controller.tickByTimer();
        c.waitForPing();
        QCOMPARE(c.fake.calls.filter(QStringLiteral("sendEcho")).size(), 2);
    }

    void countersFollowTheOutcomes()
    {
        Cycle c;
        c.settings.restoreOnFailure = true;
        struct Step {
            bool fails;
            int64_t sent;
            int64_t failures;
        };
        // The sent count rises only on success and stands still through failures, while one
        // success takes the failures from 3 back to 0.
        const Step steps[] = {{false, 1, 0}, {true, 1, 1}, {true, 1, 2}, {true, 1, 3},
                              {false, 2, 0}, {true, 2, 1}, {false, 3, 0}};
        for (const Step& step : steps) {
            c.pingHost(step.fails ? Unresolvable : QStringLiteral("127.0.0.1"));
            QCOMPARE(c.controller.sentCount(), step.sent);
            QCOMPARE(c.controller.failuresInARow(), step.failures);
        }
        // Three failures in the first run and one in the second.
        QCOMPARE(c.view.count(QStringLiteral("restore")), 4);  // once for every failure
        // Switching pinging on starts the failures afresh; switching it off keeps them.
        c.fail(2);
        // Two more failures leave the counters at 3 and 2; clearing now means the next lists hold
        // only what setActive() causes.
        c.view.clear();
        c.controller.setActive(false);
        QCOMPARE(c.view.calls, QStringList());
        QCOMPARE(c.controller.failuresInARow(), 2);
        c.controller.setActive(true);
        QCOMPARE(c.view.calls, QStringList{"counters 3 0"});
        QCOMPARE(c.controller.failuresInARow(), 0);
    }

    // The tenth failure in a row, after nine that did nothing more.
    void tenthFailure_data()
    {
        QTest::addColumn<bool>("act");
        QTest::addColumn<TenFailuresAction>("action");
        // A column of this type needs the metatype declaration at the top of the file.
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("activeAfter");
        const QString fail = "line failure " + cantResolve(Unresolvable);
        // The view hears that pinging is off before the line that says so. The tick still runs to
        // its end, so the flash is ended too.
        QTest::newRow("disable") << true << TenFailuresAction::Disable
                                 << QStringList{fail,
                                                "flash red",
                                                "counters 0 10",
                                                "active off",
                                                "line normal " + StatusLine::Disabling,
                                                "end flash"}
                                 << false;
        // quit() of the recording view ends nothing, so the tick goes on to "end flash" and
        // pinging stays active.
        QTest::newRow("quit") << true << TenFailuresAction::Quit
                              << QStringList{fail,   "flash red", "counters 0 10", "line normal " + StatusLine::Quiting,
                                             "quit", "end flash"}
                              << true;
        // Quit is still chosen here, which shows that the switch alone decides whether the tenth
        // failure acts.
        QTest::newRow("action off") << false << TenFailuresAction::Quit
                                    << QStringList{fail, "flash red", "counters 0 10", "end flash"} << true;
    }
    void tenthFailure()
    {
        QFETCH(bool, act);
        QFETCH(TenFailuresAction, action);
        QFETCH(QStringList, calls);
        QFETCH(bool, activeAfter);
        Cycle c;
        c.settings.actOnTenFailures = act;
        c.settings.tenFailuresAction = action;
        c.fail(9);
        QCOMPARE(c.view.count(QStringLiteral("quit")), 0);
        QCOMPARE(c.view.count(QStringLiteral("active off")), 0);
        QVERIFY(c.controller.active());
        // Drops the first nine failures, so the comparison sees the tenth alone.
        c.view.clear();
        c.fail(1);
        QCOMPARE(c.view.calls, calls);
        QCOMPARE(c.controller.active(), activeAfter);
        QCOMPARE(c.controller.failuresInARow(), 10);
    }

    void disabledCycleSendsNothingYetItsTimerRuns()
    {
        Cycle c;
        c.settings.actOnTenFailures = true;
        c.settings.tenFailuresAction = TenFailuresAction::Disable;
        c.controller.start();
        c.fail(10);
        QVERIFY(!c.controller.active());
        // Only pinging is off: the timer goes on, so a random interval still draws.
        QVERIFY(c.controller.pingTimer().isActive());
        c.view.clear();
        // With pinging off the tick tells the view nothing, not even the end of a flash, and the
        // failure count stays where it was.
        c.ping();
        QCOMPARE(c.view.calls, QStringList());
        QCOMPARE(c.controller.failuresInARow(), 10);
        // The window hands over its settings with pinging still off.
        c.controller.setActive(true);
        c.settings.host = QStringLiteral("127.0.0.1");
        c.settings.enabled = true;
        c.apply();
        c.ping();
        QCOMPARE(c.controller.sentCount(), 1);
        QCOMPARE(c.view.lines, QStringList{sent("localhost")});
        c.controller.stop();
        QVERIFY(!c.controller.pingTimer().isActive());
    }

    // A view that does not end the program sees the action once for each run of ten.
    void quitOncePerRunOfTen()
    {
        Cycle c;
        c.settings.actOnTenFailures = true;
        c.settings.tenFailuresAction = TenFailuresAction::Quit;
        c.fail(25);
        // The action belongs to the tenth failure, not to each multiple of ten: the twentieth of
        // these 25 does not bring a second one.
        QCOMPARE(c.view.count(QStringLiteral("quit")), 1);
        QCOMPARE(c.controller.failuresInARow(), 25);
        c.pingHost(QStringLiteral("127.0.0.1"));
        // The reply before this started a new run. Nine failures are not enough again; the next
        // one makes the second quit.
        c.fail(9);
        QCOMPARE(c.view.count(QStringLiteral("quit")), 1);
        c.fail(1);
        QCOMPARE(c.view.count(QStringLiteral("quit")), 2);
        QVERIFY(c.controller.active());
    }

    // The ping goes to the current host, then the cycle moves it on, also past
    // a host that fails.
    void hostsInTurn()
    {
        Cycle c;
        c.settings.hostCycle = true;
        c.settings.hosts = QStringList{QStringLiteral("a.test"), Unresolvable, QStringLiteral("c.test")};
        c.apply();
        QList<int> indexes;
        for (int i = 0; i < 5; ++i) {
            c.ping();
            indexes << c.controller.hostIndex();
        }
        QCOMPARE(c.view.lines,
                 (QStringList{sent("localhost"), sent("a.test"), cantResolve(Unresolvable), sent("c.test"),
                              sent("a.test")}));
        QCOMPARE(c.view.hosts, (QStringList{"a.test", Unresolvable, "c.test", "a.test", Unresolvable}));
        // Positions count from 1 and run one ahead of the host just shown: after a.test, the
        // first, the index is 2. After the second host it is 3, then it wraps to 1.
        QCOMPARE(indexes, (QList<int>{2, 3, 1, 2, 3}));
        // Five ticks, one of them to the name that does not resolve.
        QCOMPARE(c.controller.sentCount(), 4);
    }

    // The interval entry as the tick reads it: what pings, what only moves
    // the host on, and what ends the tick with an error.
    void intervalEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("pinged");
        QTest::addColumn<int>("timerMs");
        QTest::newRow("ten minutes") << "10" << QString() << true << 600000;
        QTest::newRow("spaces around") << " 7 " << QString() << true << 420000;
        // 99999999 minutes times 60000 is far beyond an int, so the interval stops at the largest
        // int instead of wrapping to a negative value.
        QTest::newRow("held to the timer") << "99999999" << QString() << true << INT_MAX;
        // A value of zero or less is no error: the tick skips the ping but still moves the host
        // on, and the timer is at one second.
        QTest::newRow("zero") << "0" << QString() << false << 1000;
        QTest::newRow("negative") << "-3" << QString() << false << 1000;
        QTest::newRow("empty") << "" << QString() << false << 1000;
        // Unlike an empty entry, a sign with no digits is refused, and the message quotes the
        // entry.
        QTest::newRow("lone minus") << "-"
                                    << "'-' is not a valid integer value" << false << 1000;
        QTest::newRow("trailing point") << "12."
                                        << "'12.' is not a valid integer value" << false << 1000;
        QTest::newRow("leading plus") << "+5"
                                      << "'+5' is not a valid integer value" << false << 1000;
        QTest::newRow("letters") << "5m"
                                 << "'5m' is not a valid integer value" << false << 1000;
    }
    void intervalEntry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, error);
        QFETCH(bool, pinged);
        QFETCH(int, timerMs);
        Cycle c;
        c.settings.hostCycle = true;
        c.apply();
        c.controller.setIntervalEntry(entry);
        QCOMPARE(userErrorOf([&c] { c.controller.pingNow(); }), error);
        // The rows that ping need their outcome before the view is read; the others have none
        // pending.
        c.waitForPing();
        QCOMPARE(c.controller.pingTimer().interval(), timerMs);
        QVERIFY(!c.controller.pingTimer().isActive());  // a tick sets the interval, it does not start the timer
        if (!error.isNull()) {
            // The tick ended there: no echo, no host step, no flash.
            QCOMPARE(c.view.calls, QStringList());
            return;
        }
        QCOMPARE(c.view.lines, pinged ? QStringList{sent("localhost")} : QStringList());
        QCOMPARE(c.controller.sentCount(), pinged ? 1 : 0);
        // Holds for the rows without a ping as well: the step to the first host of the list does
        // not depend on an echo.
        QCOMPARE(c.view.hosts, QStringList{"a.test"});
        QCOMPARE(c.view.calls.constLast(), QStringLiteral("end flash"));
    }

    void timerReportsTheEntryError()
    {
        Cycle c;
        // Brings the interval to ten minutes first, so the 1000 ms after start() is seen to come
        // from start().
        c.ping();
        QCOMPARE(c.controller.pingTimer().interval(), 600000);
        c.controller.start();  // first tick a second from now
        QCOMPARE(c.controller.pingTimer().interval(), 1000);
        QVERIFY(c.controller.pingTimer().isActive());
        c.controller.setIntervalEntry(QStringLiteral("12."));
        c.view.clear();
        // No caller is there to catch an error from a timer tick, so it must arrive at the view as
        // a report.
        QTRY_COMPARE_WITH_TIMEOUT(c.view.reports.size(), 1, 5000);
        // The interval is still one second, so a timer left running could add a second report
        // before the comparison.
        c.controller.stop();
        QCOMPARE(c.view.calls, QStringList{"report '12.' is not a valid integer value"});
        QCOMPARE(c.controller.pingTimer().interval(), 1000);
    }

    // Each tick draws its interval first and pings at it; a draw of zero is
    // drawn again, so the minutes run from one to the maximum, and a maximum
    // under two is raised to two and shown.
    void randomInterval_data()
    {
        QTest::addColumn<QString>("randomMax");
        QTest::addColumn<int>("bound");
        QTest::addColumn<int>("raised");  // times the view is shown the maximum of two
        QTest::newRow("fifteen") << "15" << 15 << 0;
        QTest::newRow("two") << "2" << 2 << 0;
        QTest::newRow("one is raised") << "1" << 2 << 1;
        QTest::newRow("negative is raised") << "-4" << 2 << 1;
    }
    void randomInterval()
    {
        QFETCH(QString, randomMax);
        QFETCH(int, bound);
        QFETCH(int, raised);
        Cycle c;
        c.settings.randomInterval = true;
        c.apply();
        c.controller.setRandomMaxEntry(randomMax);
        uint64_t seed = 0;
        PingRules::RandomNumbers::setSeedSource([&seed] { return ++seed; });
        // Enough ticks for every minute up to fifteen with these seeds; how
        // evenly the draws fall is the rules' test.
        constexpr int Ticks = 60;
        QSet<int> used;
        for (int i = 0; i < Ticks; ++i) {
            c.ping();
            const int minutes = c.view.intervalEntries.constLast().toInt();
            QVERIFY2(minutes >= 1 && minutes <= bound, qPrintable(c.view.intervalEntries.constLast()));
            QCOMPARE(c.controller.pingTimer().interval(), minutes * 60000);
            used << minutes;
        }
        QCOMPARE(used.size(), bound);
        QCOMPARE(c.view.count(QStringLiteral("random max 2")), raised);
        QCOMPARE(c.controller.sentCount(), Ticks);
    }

    void randomMaxThatIsNoNumberEndsTheTick()
    {
        Cycle c;
        c.settings.randomInterval = true;
        c.apply();
        c.controller.setRandomMaxEntry(QStringLiteral("1.5"));
        QCOMPARE(userErrorOf([&c] { c.controller.pingNow(); }), QStringLiteral("'1.5' is not a valid integer value"));
        // The maximum is read before the ping and before the host moves on, so a bad one leaves
        // the view untouched.
        QCOMPARE(c.view.calls, QStringList());
    }

    void logFileTakesEveryLine()
    {
        QTemporaryDir dir;
        Cycle c;
        c.settings.logToFile = true;
        c.settings.logFile = dir.filePath(QStringLiteral("Keepwire.log"));
        c.pingHost(QStringLiteral("127.0.0.1"));
        QCOMPARE(TestFiles::read(c.settings.logFile),
                 crlfLines(StatusLine::statusHeader() + QStringList{sent("localhost")}));
        c.pingHost(Unresolvable);
        c.controller.writeClosingRule();
        QCOMPARE(c.view.lines.constLast(), StatusLine::rule());
        QCOMPARE(TestFiles::read(c.settings.logFile),
                 crlfLines(StatusLine::statusHeader()
                           + QStringList{sent("localhost"), cantResolve(Unresolvable), StatusLine::rule()}));
        // Switched off live: nothing more, not even the closing rule.
        c.settings.logToFile = false;
        c.apply();
        c.pingHost(QStringLiteral("127.0.0.1"));
        c.view.clear();
        c.controller.writeClosingRule();
        QCOMPARE(c.view.calls, QStringList());
        QCOMPARE(TestFiles::read(c.settings.logFile).count("\r\n"), 7);
    }

    void cueAfterEachOutcome()
    {
        QTemporaryDir dir;
        const QString success = dir.filePath(QStringLiteral("success.wav"));
        const QString error = dir.filePath(QStringLiteral("error.wav"));
        // Empty files will do: the path has to exist, but the recorder does not read it.
        for (const QString& path : {success, error}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        Cycle c;
        c.settings.successCue = Cue{true, success};
        c.settings.errorCue = Cue{true, error};
        c.pingHost(QStringLiteral("127.0.0.1"));
        c.fail(1);
        QCOMPARE(c.cues.played, (QStringList{success, error}));
        // A cue whose file has gone is passed over; the tick goes on.
        QVERIFY(QFile::remove(error));
        c.fail(1);
        // The second failure adds no entry, so the missing file is noticed before anything is
        // played, and the tick still ends its flash.
        QCOMPARE(c.cues.played, (QStringList{success, error}));
        QCOMPARE(c.view.calls.constLast(), QStringLiteral("end flash"));
    }
};

KW_ISOLATED_CORE_TEST_MAIN(PingControllerTest)
#include "tst_pingcontroller.moc"
