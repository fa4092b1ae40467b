// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a range, recorded and read back, against values worked out
// by hand: loss, percentiles, both jitters, availability and outages, and the
// columns a plot draws.
#include "HistoryFixture.h"
#include "HistoryLines.h"
#include "core/history/HistoryColumns.h"
#include "core/history/HistoryStats.h"
#include "core/history/HistorySummary.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

const qint64 T0 = msAt("2027-03-10T12:00:00Z");

// Lines "SECONDS WHAT", seconds from T0: "0 start", "60 a replied 10",
// "120 b noreply", "200 off", "300 on", "400 end".
void play(Recording& r, const QStringList& script)
{
    qint64 at = 0;
    for (const QString& line : script) {
        const QStringList words = line.split(QLatin1Char(' '));
        const qint64 time = words.at(0).toLongLong();
        r.clock.advance((time - at) * 1000);
        at = time;
        const QString& what = words.at(1);
        if (what == QLatin1String("start"))
            r.recorder->beginRun(true);
        else if (what == QLatin1String("end"))
            r.recorder->endRun();
        else if (what == QLatin1String("off") || what == QLatin1String("on"))
            r.recorder->setPinging(what == QLatin1String("on"));
        else if (words.at(2) == QLatin1String("replied"))
            r.replied(what, words.at(3).toLongLong());
        else
            r.failed(what);
    }
}

HistoryData played(const QStringList& script, qint64 toSeconds = 86'400)
{
    Recording r(T0);
    play(r, script);
    return r.read(T0, T0 + toSeconds * 1000);
}

QString coverageWord(HistoryColumns::Coverage coverage)
{
    switch (coverage) {
    case HistoryColumns::Coverage::NoData:
        return QStringLiteral("nodata");
    case HistoryColumns::Coverage::PingingOff:
        return QStringLiteral("off");
    case HistoryColumns::Coverage::Pinging:
        return QStringLiteral("pinging");
    }
    return QString();
}

}

class TestHistoryStats : public QObject {
    Q_OBJECT

private slots:
    // Answers of 10, 20, 15, 30 and 25 ms and one lost echo:
    //   sorted 10 15 20 25 30; mean 20; median 20;
    //   p95 at rank 0.95 * 4 = 3.8: 25 + 0.8 * 5 = 29; p99 at 3.96: 29.8;
    //   deviations -10 -5 0 5 10: population variance 250 / 5, sd 7.0711;
    //   differences in the order answered 10 5 15 5: mean 8.75 (sorted
    //   neighbours would give 5);
    //   J = 10/16 = 0.625; + (5 - 0.625)/16 = 0.8984375;
    //   + (15 - 0.8984375)/16 = 1.77978515625; + (5 - 1.77978515625)/16 =
    //   1.981048583984375;
    //   the outage from the loss at 240 s to the answer at 300 s: 60 s of the
    //   420 s pinging.
    void oneHostFigures()
    {
        const HistoryData data = played({"0 start", "60 a replied 10000", "120 a replied 20000", "180 a replied 15000",
                                         "240 a noreply", "300 a replied 30000", "360 a replied 25000", "420 end"});
        const HistoryStats stats = HistoryStats::of(data);
        QCOMPARE(stats.sent, qint64(6));
        QCOMPARE(stats.answered, qint64(5));
        QCOMPARE(stats.lost, qint64(1));
        QCOMPARE(stats.lossPercent, 100.0 / 6);
        QVERIFY(stats.percentilesExact);
        QCOMPARE(stats.minUs, 10000.0);
        QCOMPARE(stats.medianUs, 20000.0);
        QCOMPARE(stats.meanUs, 20000.0);
        QCOMPARE(stats.p95Us, 29000.0);
        QCOMPARE(stats.p99Us, 29800.0);
        QCOMPARE(stats.maxUs, 30000.0);
        QCOMPARE(stats.stdDevUs, std::sqrt(50.0) * 1000);
        QCOMPARE(stats.meanDifferenceUs, 8750.0);
        QCOMPARE(stats.interarrivalJitterUs, 1981.048583984375);
        QCOMPARE(stats.availabilityPercent, 100.0 * 360 / 420);
        QCOMPARE(stats.outages, qint64(1));
        QCOMPARE(stats.longestOutage, qint64(60));
    }

    // Jitter pairs each answer with the host's own one before: a at 10 then
    // 12 ms, b at 50 then 54 ms, in turn. Differences 2 and 4: mean 3 ms
    // (across hosts in turn they would be 40, 38, 42); J = 2/16 and 4/16,
    // one pair each: 0.1875 ms.
    void jitterPairsEachHostWithItself()
    {
        const HistoryData data = played(
            {"0 start", "60 a replied 10000", "120 b replied 50000", "180 a replied 12000", "240 b replied 54000"});
        const HistoryStats stats = HistoryStats::of(data);
        QCOMPARE(stats.meanDifferenceUs, 3000.0);
        QCOMPARE(stats.interarrivalJitterUs, 187.5);
        const HistoryStats b = HistoryStats::of(data, int(data.hosts.indexOf(QStringLiteral("b"))));
        QCOMPARE(b.sent, qint64(2));
        QCOMPARE(b.meanDifferenceUs, 4000.0);
        QCOMPARE(b.interarrivalJitterUs, 250.0);
    }

    // Nothing to measure: NaN, not zero. The minute before the first echo
    // was no outage.
    void nothingToMeasure()
    {
        const HistoryStats stats = HistoryStats::of(played({"0 start", "60 a noreply", "120 end"}));
        QCOMPARE(stats.sent, qint64(1));
        QCOMPARE(stats.lossPercent, 100.0);
        QVERIFY(std::isnan(stats.medianUs));
        QVERIFY(std::isnan(stats.meanDifferenceUs));
        QCOMPARE(stats.availabilityPercent, 50.0);
        QVERIFY(std::isnan(HistoryStats::of(played({})).availabilityPercent));
    }

    void outages_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("outages");
        QTest::addColumn<QStringList>("hostOutages");
        QTest::addColumn<double>("availability");
        QTest::addColumn<qint64>("longest");
        // Pinging 0-200 and 1000-1200: 400 s, 140 of them down.
        QTest::newRow("across a run's end")
            << QStringList{"0 start",    "60 a replied 10", "120 a noreply",     "180 a noreply", "200 end",
                           "1000 start", "1060 a noreply",  "1120 a replied 10", "1200 end"}
            << QStringList{"120-200 a", "1060-1120 a"} << QStringList{"120-200 a", "1060-1120 a"} << 65.0 << qint64(80);
        // Killed at some time after 180: the run ends at its last record.
        QTest::newRow("across a killed run")
            << QStringList{"0 start",    "60 a replied 10", "120 a noreply",     "180 a noreply",
                           "1000 start", "1060 a noreply",  "1120 a replied 10", "1200 end"}
            << QStringList{"120-180 a", "1060-1120 a"} << QStringList{"120-180 a", "1060-1120 a"} << 100.0 * 260 / 380
            << qint64(60);
        QTest::newRow("across pinging switched off")
            << QStringList{"0 start", "60 a replied 10", "120 a noreply",     "180 a noreply", "200 off",
                           "1000 on", "1060 a noreply",  "1120 a replied 10", "1200 end"}
            << QStringList{"120-200 a", "1060-1120 a"} << QStringList{"120-200 a", "1060-1120 a"} << 65.0 << qint64(80);
        // All hosts: down from b's loss at 120 to a's answer at 180, and
        // from b's loss at 240 to b's answer at 360. Each host: b from 120
        // to 360, a from 300 to 420. 180 s of 480 down.
        QTest::newRow("two hosts in turn")
            << QStringList{"0 start",       "60 a replied 10",  "120 b noreply",    "180 a replied 10", "240 b noreply",
                           "300 a noreply", "360 b replied 10", "420 a replied 10", "480 end"}
            << QStringList{"120-180 b", "240-360 a b"} << QStringList{"120-360 b", "300-420 a"} << 62.5 << qint64(120);
        // A run begun with the link down has its outage from the first echo.
        QTest::newRow("from a run's start")
            << QStringList{"0 start", "60 a noreply", "120 a replied 10", "180 end"} << QStringList{"60-120 a"}
            << QStringList{"60-120 a"} << 100.0 * 120 / 180 << qint64(60);
    }
    // An outage runs from the first failed echo after an answer to the next
    // answer, and ends with the span it is in: the time Keepwire was not
    // running or not pinging is no outage.
    void outages()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, outages);
        QFETCH(QStringList, hostOutages);
        QFETCH(double, availability);
        QFETCH(qint64, longest);
        const HistoryData data = played(script);
        QCOMPARE(outageLines(data, data.outages, T0), outages);
        QCOMPARE(outageLines(data, data.hostOutages, T0), hostOutages);
        const HistoryStats stats = HistoryStats::of(data);
        QCOMPARE(stats.availabilityPercent, availability);
        QCOMPARE(stats.outages, qint64(outages.size()));
        QCOMPARE(stats.longestOutage, longest);
    }

    // One host's figures take its own outages: b down 240 s and a 120 s of
    // the 480 pinging.
    void oneHostsOutages()
    {
        const HistoryData data =
            played({"0 start", "60 a replied 10", "120 b noreply", "180 a replied 10", "240 b noreply", "300 a noreply",
                    "360 b replied 10", "420 a replied 10", "480 end"});
        const HistoryStats a = HistoryStats::of(data, int(data.hosts.indexOf(QStringLiteral("a"))));
        const HistoryStats b = HistoryStats::of(data, int(data.hosts.indexOf(QStringLiteral("b"))));
        QCOMPARE(a.availabilityPercent, 75.0);
        QCOMPARE(a.longestOutage, qint64(120));
        QCOMPARE(a.sent, qint64(4));
        QCOMPARE(b.availabilityPercent, 50.0);
        QCOMPARE(b.longestOutage, qint64(240));
        QCOMPARE(b.lost, qint64(2));
    }

    void percentiles_data()
    {
        QTest::addColumn<qint64>("range");
        QTest::addColumn<bool>("exact");
        QTest::newRow("a day: exact") << qint64(86'400) << true;
        QTest::newRow("a day and a second: from the histogram") << qint64(86'401) << false;
    }
    // 1000 answers of 1 to 1000 ms, one a minute, out of order. Sorted, rank
    // p * 999: the median 500.5 ms, p95 at 949.05: 950.05 ms, p99 at 989.01:
    // 990.01 ms. The histogram's are within 3.6 %; min and max are exact.
    void percentiles()
    {
        QFETCH(qint64, range);
        QFETCH(bool, exact);
        std::vector<int> values(1000);
        std::iota(values.begin(), values.end(), 1);
        std::reverse(values.begin() + 300, values.end());
        QStringList script{"0 start"};
        for (size_t i = 0; i < values.size(); ++i)
            script.append(QStringLiteral("%1 a replied %2").arg(60 * (i + 1)).arg(values[i] * 1000));
        const HistoryStats stats = HistoryStats::of(played(script, range));
        QCOMPARE(stats.percentilesExact, exact);
        QCOMPARE(stats.minUs, 1000.0);
        QCOMPARE(stats.maxUs, 1'000'000.0);
        QCOMPARE(stats.meanUs, 500'500.0);
        const double tolerance = exact ? 0.0 : 0.036;
        const auto near = [tolerance](double value, double expected) {
            return std::abs(value - expected) <= tolerance * expected + 1e-6;
        };
        QVERIFY2(near(stats.medianUs, 500'500), qPrintable(QString::number(stats.medianUs)));
        QVERIFY2(near(stats.p95Us, 950'050), qPrintable(QString::number(stats.p95Us)));
        QVERIFY2(near(stats.p99Us, 990'010), qPrintable(QString::number(stats.p99Us)));
    }

    // Ten columns of a minute: counts, the answers' least, greatest and
    // median (an even count's the mean of the middle two), and what held for
    // most of each column.
    void columns()
    {
        const HistoryData data =
            played({"0 start", "30 a replied 10", "40 a replied 30", "50 b replied 20", "70 a noreply",
                    "130 a replied 10", "140 a replied 40", "180 off", "300 on", "330 a replied 5", "400 end"});
        QStringList lines;
        for (const HistoryColumns::Column& c : HistoryColumns::columns(data, T0 / 1000, T0 / 1000 + 600, 10, -1))
            lines.append(QStringLiteral("%1 %2 %3 %4 %5 %6")
                             .arg(c.echoes)
                             .arg(c.lost)
                             .arg(c.minUs)
                             .arg(c.maxUs)
                             .arg(c.medianUs)
                             .arg(coverageWord(c.coverage)));
        QCOMPARE(lines,
                 (QStringList{"3 0 10 30 20 pinging", "1 1 0 0 0 pinging", "2 0 10 40 25 pinging", "0 0 0 0 0 off",
                              "0 0 0 0 0 off", "1 0 5 5 5 pinging", "0 0 0 0 0 pinging", "0 0 0 0 0 nodata",
                              "0 0 0 0 0 nodata", "0 0 0 0 0 nodata"}));

        const int b = int(data.hosts.indexOf(QStringLiteral("b")));
        const auto first = HistoryColumns::columns(data, T0 / 1000, T0 / 1000 + 600, 10, b).front();
        QCOMPARE(first.echoes, quint32(1));
        QCOMPARE(first.medianUs, quint32(20));
    }

    void columnsOfAnyWidth_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("seven, of uneven seconds") << 7;
        QTest::newRow("narrower than a second") << 1000;
    }
    // However wide, the columns hold every echo of their range once.
    void columnsOfAnyWidth()
    {
        QFETCH(int, count);
        const HistoryData data = played({"0 start", "0 a replied 1", "1 a noreply", "299 a replied 2",
                                         "300 a replied 3", "599 a replied 4", "600 end"});
        const auto columns = HistoryColumns::columns(data, T0 / 1000, T0 / 1000 + 600, count, -1);
        QCOMPARE(int(columns.size()), count);
        const auto echoes =
            std::accumulate(columns.begin(), columns.end(), 0u,
                            [](quint32 sum, const HistoryColumns::Column& c) { return sum + c.echoes; });
        QCOMPARE(echoes, 5u);
        QCOMPARE(columns.front().minUs, 1u);
        const auto greatest = std::max_element(columns.begin(), columns.end(),
                                               [](const auto& a, const auto& b) { return a.maxUs < b.maxUs; });
        QCOMPARE(greatest->maxUs, 4u);
    }

    void summedColumns_data()
    {
        QTest::addColumn<qint64>("bucketSeconds");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("host");
        QTest::newRow("a bucket a column") << qint64{600} << 24 << -1;
        QTest::newRow("six buckets a column") << qint64{600} << 4 << -1;
        QTest::newRow("one host") << qint64{600} << 24 << 1;
        QTest::newRow("buckets not in step with the columns") << qint64{60} << 7 << -1;
    }
    // Summed up, a column has the echoes of the buckets that begin in it:
    // the same counts, least and greatest as of the echoes when the buckets
    // fall in step with the columns, the median within LogHistogram's 3.6 %
    // of the middle two answers, and every echo in one column only.
    void summedColumns()
    {
        QFETCH(qint64, bucketSeconds);
        QFETCH(int, count);
        QFETCH(int, host);
        // Four hours of an echo every 7 s to two hosts in turn, round trips
        // spread over 1 to 60 ms, every ninth lost; an hour off on the way.
        QStringList script{"0 start"};
        quint64 random = 12345;
        for (int t = 7; t < 4 * 3600; t += 7) {
            if (t / 3600 == 2)
                continue;
            random = random * 6364136223846793005ULL + 1442695040888963407ULL;
            const QString name = t % 14 == 0 ? QStringLiteral("a") : QStringLiteral("b");
            script.append(
                (random >> 33) % 9 == 0
                    ? QStringLiteral("%1 %2 noreply").arg(t).arg(name)
                    : QStringLiteral("%1 %2 replied %3").arg(t).arg(name).arg(1000 + (random >> 40) % 59'000));
        }
        script.append(QStringLiteral("14400 end"));
        const HistoryData data = played(script);
        const qint64 from = T0 / 1000;
        const qint64 to = from + qint64{4} * 3600;
        const HistorySummary summary(data, bucketSeconds, host);
        const auto summed = summary.columns(data, from, to, count);
        const auto exact = HistoryColumns::columns(data, from, to, count, host);
        QCOMPARE(int(summed.size()), count);
        const bool inStep = (to - from) / count % bucketSeconds == 0;
        quint32 echoes = 0;
        for (int i = 0; i < count; ++i) {
            const HistoryColumns::Column& s = summed[size_t(i)];
            const HistoryColumns::Column& e = exact[size_t(i)];
            echoes += s.echoes;
            QCOMPARE(s.coverage, e.coverage);
            if (!inStep)
                continue;
            QCOMPARE(s.echoes, e.echoes);
            QCOMPARE(s.lost, e.lost);
            QCOMPARE(s.minUs, e.minUs);
            QCOMPARE(s.maxUs, e.maxUs);
            if (e.echoes == e.lost)
                continue;
            // The middle two of the column's answers.
            std::vector<quint32> answers;
            for (const HistoryData::Echo& echo : data.echoes)
                if (echo.replied() && (host < 0 || echo.host == host) && (echo.time - from) * count / (to - from) == i)
                    answers.push_back(echo.roundTripUs);
            std::sort(answers.begin(), answers.end());
            const double lower = answers[(answers.size() - 1) / 2] * (1 - 0.036);
            const double upper = answers[answers.size() / 2] * (1 + 0.036);
            QVERIFY2(s.medianUs >= lower && s.medianUs <= upper,
                     qPrintable(QStringLiteral("%1 not in %2..%3").arg(s.medianUs).arg(lower).arg(upper)));
        }
        const auto counted = std::count_if(data.echoes.begin(), data.echoes.end(),
                                           [host](const HistoryData::Echo& e) { return host < 0 || e.host == host; });
        QCOMPARE(qint64(echoes), qint64(counted));
    }
};

QTEST_GUILESS_MAIN(TestHistoryStats)
#include "tst_historystats.moc"
