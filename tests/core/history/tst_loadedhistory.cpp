// SPDX-License-Identifier: GPL-3.0-or-later
// What a view has at hand as it scrolls: a summed-up range that moves on
// reads only the part it lacks, and shows just what a fresh read of the same
// view would.
#include "HistoryFixture.h"
#include "core/history/LoadedHistory.h"

#include <QFile>
#include <QTest>

namespace {

constexpr qint64 Day = 86'400;
constexpr qint64 Week = 7 * Day;
constexpr int Columns = 700;

// From 2027-01-20 for three weeks, an echo every 20 s to "a", and from
// February 1st to "b" in turn: round trips 1-40 ms, an outage across
// midnight of January 31st, one of a day and a half from February 2nd, so
// that reads meet in it, and pinging off for a day on February 5th.
std::unique_ptr<Recording> threeWeeks()
{
    const qint64 startMs = msAt("2027-01-20T00:00:00Z");
    auto rec = std::make_unique<Recording>(startMs);
    rec->recorder->beginRun(true);
    const qint64 february = msAt("2027-02-01T00:00:00Z");
    quint64 random = 42;
    for (; rec->clock.wallMs() < startMs + 21 * Day * 1000; rec->clock.advance(20'000)) {
        const qint64 ms = rec->clock.wallMs();
        const bool off = ms >= msAt("2027-02-05T00:00:00Z") && ms < msAt("2027-02-06T00:00:00Z");
        rec->recorder->setPinging(!off);
        if (off)
            continue;
        const QString host = ms >= february && ms / 20'000 % 2 ? QStringLiteral("b") : QStringLiteral("a");
        const bool down = (ms >= msAt("2027-01-31T23:40:00Z") && ms < msAt("2027-02-01T00:30:00Z"))
            || (ms >= msAt("2027-02-02T06:00:00Z") && ms < msAt("2027-02-03T18:00:00Z"));
        random = random * 6364136223846793005ULL + 1442695040888963407ULL;
        if (down)
            rec->failed(host);
        else
            rec->replied(host, qint64(1000 + (random >> 40) % 39'000));
    }
    rec->recorder->endRun();
    return rec;
}

void compareViews(const LoadedHistory& scrolled, const LoadedHistory& fresh, qint64 from, qint64 to)
{
    const auto got = scrolled.summary().columns(scrolled.data(), from, to, Columns);
    const auto want = fresh.summary().columns(fresh.data(), from, to, Columns);
    QCOMPARE(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const QByteArray where = QByteArray::number(qulonglong(i));
        QVERIFY2(got[i].echoes == want[i].echoes && got[i].lost == want[i].lost, where);
        QVERIFY2(got[i].minUs == want[i].minUs && got[i].maxUs == want[i].maxUs, where);
        QVERIFY2(got[i].medianUs == want[i].medianUs && got[i].coverage == want[i].coverage, where);
    }
    // The outages shaded: joined where the reads met.
    std::vector<std::pair<qint64, qint64>> shaded[2];
    const LoadedHistory* both[] = {&scrolled, &fresh};
    for (int k = 0; k < 2; ++k)
        for (const HistorySummary::Outage& o : both[k]->summary().outages())
            if (o.end > from && o.start < to)
                shaded[k].emplace_back(std::max(o.start, from), std::min(o.end, to));
    QCOMPARE(shaded[0], shaded[1]);
}

}

class tst_LoadedHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_weeks = threeWeeks(); }
    void scrolledShowsWhatAFreshReadShows_data();
    void scrolledShowsWhatAFreshReadShows();
    void scrollingReadsOnlyWhatItLacks();

private:
    std::unique_ptr<Recording> m_weeks;
};

void tst_LoadedHistory::scrolledShowsWhatAFreshReadShows_data()
{
    QTest::addColumn<qint64>("step");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("atNow");  // each read as far as the view's end, as a view of the newest is
    QTest::newRow("later, all hosts") << Day << QString() << false;
    QTest::newRow("earlier, all hosts") << -Day << QString() << false;
    QTest::newRow("later, a host that comes in February") << Day * 3 / 4 << QStringLiteral("b") << false;
    QTest::newRow("earlier, a host") << -Day * 3 / 4 << QStringLiteral("a") << false;
    // Reads that end inside a bucket.
    QTest::newRow("later, following now") << Day / 2 + 7 << QString() << true;
}

// A week's view scrolled step by step over three weeks, against a fresh
// read at every step.
void tst_LoadedHistory::scrolledShowsWhatAFreshReadShows()
{
    QFETCH(qint64, step);
    QFETCH(QString, host);
    QFETCH(bool, atNow);
    const Recording* rec = m_weeks.get();
    const qint64 first = msAt("2027-01-20T00:00:00Z") / 1000;
    const qint64 last = first + 21 * Day;
    const qint64 later = last + Day;
    const std::optional<QString> chosen = host.isEmpty() ? std::nullopt : std::optional(host);
    LoadedHistory scrolled(rec->folder());
    int reads = 0;
    // Read as far as the view, the first must reach 32,768 echoes.
    const qint64 start = step > 0 ? first + Week + (atNow ? 2 * Day : 0) : last;
    for (qint64 to = start; to >= first + Week && to <= last; to += step) {
        const qint64 now = atNow ? to - 1 : later;
        const LoadedHistory::Read read = scrolled.show(to - Week, to, now, chosen);
        QVERIFY(read.newFaults.isEmpty());
        reads += read.read ? 1 : 0;
        QVERIFY2(scrolled.summary().summed(), "a week of an echo every 20 s is summed up");
        LoadedHistory fresh(rec->folder());
        fresh.show(to - Week, to, now, chosen);
        compareViews(scrolled, fresh, to - Week, to);
        if (QTest::currentTestFailed())
            qWarning("at %s", qPrintable(QDateTime::fromSecsSinceEpoch(to, Qt::UTC).toString(Qt::ISODate)));
        QVERIFY(!QTest::currentTestFailed());
    }
    QVERIFY2(reads > 2, "the view left what was at hand");
}

// What is at hand stays: a month whose file went after it was read is still
// shown as the view moves on, and comes back only after a view it has no
// part in.
void tst_LoadedHistory::scrollingReadsOnlyWhatItLacks()
{
    const auto rec = threeWeeks();
    const qint64 first = msAt("2027-01-20T00:00:00Z") / 1000;
    const qint64 now = first + 22 * Day;
    LoadedHistory loaded(rec->folder());
    const qint64 january = msAt("2027-01-29T00:00:00Z") / 1000;
    loaded.show(january - Week, january, now, std::nullopt);
    QVERIFY(QFile::remove(rec->file("2027-01")));
    const qint64 later = january + 5 * Day;
    QVERIFY(loaded.show(later - Week, later, now, std::nullopt).read);
    const auto columns = loaded.summary().columns(loaded.data(), later - Week, later, Columns);
    QCOMPARE(columns.front().coverage, HistoryColumns::Coverage::Pinging);
    QVERIFY(columns.front().echoes > 0);
    // Away and back: what was let go on the way is read again, without
    // January.
    const qint64 away = first + 21 * Day;
    loaded.show(away - Week, away, now, std::nullopt);
    loaded.show(later - Week, later, now, std::nullopt);
    const auto again = loaded.summary().columns(loaded.data(), later - Week, later, Columns);
    QCOMPARE(again.front().echoes, 0u);
}

QTEST_GUILESS_MAIN(tst_LoadedHistory)
#include "tst_loadedhistory.moc"
