// SPDX-License-Identifier: GPL-3.0-or-later
// The stateless rules of the ping cycle: host rotation, random draws, the
// timer interval, and the status line each echo leaves.
#include "core/ping/PingRules.h"
#include "core/ping/StatusLine.h"

#include <QSet>
#include <QTest>

#include <climits>
#include <cstdint>
#include <ctime>
#include <limits>

// Calls PingRules and StatusLine with fixed inputs and compares the host step, draw, interval or
// text that comes back. A slot ending in _data fills a table, and the slot of the same name runs
// once per row, fetching the columns by name. The seed source and the clock are set through static
// calls and not per object, so a test installs its own before it randomizes or reads the time, and
// cleanup() takes them out again. The two declarations let the enums travel through the table
// rows.
Q_DECLARE_METATYPE(PingRules::HostStep::Kind)
Q_DECLARE_METATYPE(StatusLine::Outcome)

namespace {
using Kind = PingRules::HostStep::Kind;

// 21 December 1997, 14:03:07 UTC (the tests run with TZ=UTC).
const std::time_t When = 882712987;

// Each randomize() takes the next seed, so draws are the same on every run.
void countingSeeds()
{
    // The count lives in the lambda, so each call of countingSeeds() starts over: the first
    // randomize() after it gets seed 1, the next one 2.
    PingRules::RandomNumbers::setSeedSource([seed = uint64_t(0)]() mutable { return ++seed; });
}
}

class PingRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test and each data row, also after a failed one. It matters for
    // more than tidiness: one test installs a seed source that refers to its own local variable,
    // which is gone once the test returns.
    void cleanup()
    {
        PingRules::RandomNumbers::setSeedSource(nullptr);
        StatusLine::setClock(nullptr);
    }

    void hostsInTurn_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("indexBefore");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("indexAfter");
        // The index counts from 1 and names the entry to hand out next, while the entry counts
        // from 0. With three hosts, index 1 gives entry 0 and moves to 2.
        QTest::newRow("first of three") << 3 << 1 << Kind::Entry << 0 << 2;
        QTest::newRow("middle of three") << 3 << 2 << Kind::Entry << 1 << 3;
        QTest::newRow("last wraps to the first") << 3 << 3 << Kind::Entry << 2 << 1;
        // A list may shrink while the index stays: 5 is beyond 3 hosts, so the step starts over as
        // if the index were 1.
        QTest::newRow("index past a shortened list") << 3 << 5 << Kind::Entry << 0 << 2;
        QTest::newRow("single entry") << 1 << 1 << Kind::Entry << 0 << 1;
        QTest::newRow("index past a single entry") << 1 << 4 << Kind::Entry << 0 << 1;
        // The entry column is a filler here, since hostsInTurn() compares it for Kind::Entry
        // alone.
        QTest::newRow("empty list falls back, index kept") << 0 << 2 << Kind::Fallback << 0 << 2;
    }
    void hostsInTurn()
    {
        QFETCH(int, count);
        QFETCH(int, indexBefore);
        QFETCH(Kind, kind);
        QFETCH(int, entry);
        QFETCH(int, indexAfter);
        PingRules::RandomNumbers random;
        int index = indexBefore;
        // The second argument is the random interval. While it is off the hosts go in turn even
        // though the third, random hosts, is on.
        const PingRules::HostStep step = PingRules::nextHost(count, false, true, index, random);
        QCOMPARE(step.kind, kind);
        if (kind == Kind::Entry)
            QCOMPARE(step.entry, entry);
        QCOMPARE(index, indexAfter);
    }

    // The index is passed by reference and carries the position from call to call. Nine steps over
    // four hosts make two full rounds and one step more, so both wraps are seen.
    void inTurnVisitsEveryEntryOnce()
    {
        PingRules::RandomNumbers random;
        int index = 1;
        QList<int> entries;
        for (int i = 0; i < 9; ++i)
            entries << PingRules::nextHost(4, false, false, index, random).entry;
        QCOMPARE(entries, (QList<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
    }

    // With the random interval on, the list index is left alone.
    void atRandom_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("randomHosts");
        QTest::addColumn<Kind>("kind");
        // The exact set of entries the 200 rounds must produce. Unchanged and Fallback steps carry
        // entry 0, hence {0} in those rows.
        QTest::addColumn<QSet<int>>("entries");
        QTest::newRow("five entries") << 5 << true << Kind::Entry << QSet<int>{0, 1, 2, 3, 4};
        QTest::newRow("one entry") << 1 << true << Kind::Entry << QSet<int>{0};
        QTest::newRow("random hosts off keeps the host") << 3 << false << Kind::Unchanged << QSet<int>{0};
        QTest::newRow("empty list falls back") << 0 << true << Kind::Fallback << QSet<int>{0};
    }
    void atRandom()
    {
        QFETCH(int, count);
        QFETCH(bool, randomHosts);
        QFETCH(Kind, kind);
        QFETCH(QSet<int>, entries);
        countingSeeds();
        QSet<int> seen;
        for (int i = 0; i < 200; ++i) {
            // A new generator each round takes the next seed, 1 to 200, so this looks at the first
            // draw after seeding and not at one long sequence.
            PingRules::RandomNumbers random;
            random.randomize();
            int index = 2;
            const PingRules::HostStep step = PingRules::nextHost(count, true, randomHosts, index, random);
            QCOMPARE(step.kind, kind);
            QCOMPARE(index, 2);
            seen << step.entry;
        }
        QCOMPARE(seen, entries);
    }

    void seedSourceDecidesTheDraws()
    {
        PingRules::RandomNumbers::setSeedSource([] { return uint64_t(42); });
        PingRules::RandomNumbers first;
        PingRules::RandomNumbers second;
        first.randomize();
        second.randomize();
        QList<int64_t> firstDraws;
        QList<int64_t> secondDraws;
        for (int i = 0; i < 20; ++i) {
            firstDraws << first.draw(1000000);
            secondDraws << second.draw(1000000);
        }
        QCOMPARE(firstDraws, secondDraws);
        // Randomizing again starts the same seed's sequence over.
        first.randomize();
        QCOMPARE(first.draw(1000000), firstDraws.constFirst());

        PingRules::RandomNumbers::setSeedSource([] { return uint64_t(43); });
        PingRules::RandomNumbers other;
        other.randomize();
        QList<int64_t> otherDraws;
        for (int i = 0; i < 20; ++i)
            otherDraws << other.draw(1000000);
        QVERIFY(otherDraws != firstDraws);
    }

    // Two randomize() calls must ask exactly twice: neither creating the generator nor drawing
    // from it may use up a seed.
    void seedSourceIsAskedAtEveryRandomize()
    {
        int asked = 0;
        PingRules::RandomNumbers::setSeedSource([&asked] { return uint64_t(++asked); });
        PingRules::RandomNumbers random;
        random.randomize();
        random.draw(10);
        random.randomize();
        QCOMPARE(asked, 2);
    }

    void drawStaysWithinItsBound_data()
    {
        QTest::addColumn<qint64>("max");
        QTest::addColumn<qint64>("high");   // the largest value the draws may give
        QTest::addColumn<int>("distinct");  // values seen over the draws; -1: not counted
        QTest::newRow("zero") << qint64(0) << qint64(0) << 1;
        QTest::newRow("negative gives zero") << qint64(-5) << qint64(0) << 1;
        QTest::newRow("one") << qint64(1) << qint64(1) << 2;
        // The bound is inclusive, so 0 to 15 makes 16 distinct values, and seeing all 16 proves
        // that both ends come up.
        QTest::newRow("fifteen, both ends reached") << qint64(15) << qint64(15) << 16;
        // The number of possible values, max + 1, does not fit in int64_t here, so a draw that
        // computes it in that type overflows.
        QTest::newRow("largest") << qint64(std::numeric_limits<int64_t>::max())
                                 << qint64(std::numeric_limits<int64_t>::max()) << -1;
    }
    void drawStaysWithinItsBound()
    {
        QFETCH(qint64, max);
        QFETCH(qint64, high);
        QFETCH(int, distinct);
        countingSeeds();
        PingRules::RandomNumbers random;
        random.randomize();
        QSet<int64_t> seen;
        for (int i = 0; i < 1000; ++i) {
            const int64_t value = random.draw(max);
            QVERIFY2(value >= 0 && value <= high, qPrintable(QString::number(value)));
            seen << value;
        }
        if (distinct >= 0)
            QCOMPARE(seen.size(), distinct);
    }

    // No seed source is installed, so the draws may differ from run to run and nothing but their
    // range can be checked.
    void timeOfDaySeedStillDrawsWithinTheBound()
    {
        PingRules::RandomNumbers random;
        random.randomize();
        for (int i = 0; i < 100; ++i) {
            const int64_t value = random.draw(15);
            QVERIFY(value >= 0 && value <= 15);
        }
    }

    void intervalMs_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<int>("ms");
        QTest::newRow("zero") << qint64(0) << 0;
        QTest::newRow("one minute") << qint64(1) << 60000;
        QTest::newRow("the default ten") << qint64(10) << 600000;
        // 35791 minutes are 2147460000 ms, just under INT_MAX (2147483647). One minute more would
        // be 2147520000, so from there on the result stays at INT_MAX.
        QTest::newRow("largest that fits") << qint64(35791) << 35791 * 60000;
        QTest::newRow("first that does not fit") << qint64(35792) << INT_MAX;
        QTest::newRow("eight digits") << qint64(99999999) << INT_MAX;
        // Multiplying this by 60000 overflows even 64 bits, so the limit has to be applied before
        // the product is formed.
        QTest::newRow("largest whole number") << qint64(std::numeric_limits<int64_t>::max()) << INT_MAX;
    }
    void intervalMs()
    {
        QFETCH(qint64, minutes);
        QFETCH(int, ms);
        QCOMPARE(PingRules::intervalMs(minutes), ms);
    }

    void statusLine_data()
    {
        QTest::addColumn<std::time_t>("when");
        QTest::addColumn<StatusLine::Outcome>("outcome");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("line");
        QTest::newRow("success") << When << StatusLine::Outcome::Sent << "localhost"
                                 << "[12/21/97 - 14:03:07] Sent to host. (localhost)";
        QTest::newRow("no reply") << When << StatusLine::Outcome::NoResponse << "localhost"
                                  << "[12/21/97 - 14:03:07] No response. (localhost)";
        QTest::newRow("unresolved") << When << StatusLine::Outcome::CantResolve << "nowhere.invalid"
                                    << "[12/21/97 - 14:03:07] Can't resolve. (nowhere.invalid)";
        // 2 January 2000, 03:04:05 UTC: the fields keep their leading zeros.
        QTest::newRow("single digits") << std::time_t(946782245) << StatusLine::Outcome::Sent << "127.0.0.1"
                                       << "[01/02/00 - 03:04:05] Sent to host. (127.0.0.1)";
        QTest::newRow("host outside ASCII") << When << StatusLine::Outcome::Sent << QStringLiteral("b\u00fccher.test")
                                            << QStringLiteral("[12/21/97 - 14:03:07] Sent to host. (b\u00fccher.test)");
    }
    void statusLine()
    {
        QFETCH(std::time_t, when);
        QFETCH(StatusLine::Outcome, outcome);
        QFETCH(QString, host);
        QFETCH(QString, line);
        // format() gets the time as an argument and now() reads the clock, so the row's time is
        // checked on its own before it goes into the line.
        StatusLine::setClock([when] { return when; });
        QCOMPARE(StatusLine::now(), when);
        QCOMPARE(StatusLine::format(outcome, host, StatusLine::now()), line);
    }

    // The fixed clock goes in first so that its removal is what gets tested: had it stayed, now()
    // would give a time in 1997, far below the reading taken before.
    void clockFallsBackToTheSystemTime()
    {
        StatusLine::setClock([] { return When; });
        StatusLine::setClock(nullptr);
        const std::time_t before = std::time(nullptr);
        const std::time_t now = StatusLine::now();
        QVERIFY(now >= before && now <= std::time(nullptr));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(PingRulesTest)
#include "tst_pingrules.moc"
