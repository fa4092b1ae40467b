// SPDX-License-Identifier: GPL-3.0-or-later
// The echoes and outages of a range as CSV and JSON, byte for byte, in
// local time with its offset from UTC.
#include "HistoryFixture.h"
#include "core/history/HistoryExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <ctime>

namespace {

const QString Odd = QStringLiteral("odd,host \"x\"");

// Across the change to summer time in central Europe (01:00 UTC, 28 March
// 2027): a.example answers, the odd host does not, a.example cannot be
// resolved, then answers again.
HistoryData recorded()
{
    Recording r(msAt("2027-03-28T00:58:00Z"));
    r.recorder->beginRun(true);
    r.clock.advance(60'000);
    r.replied(QStringLiteral("a.example"), 12'345);
    r.clock.advance(120'000);
    r.failed(Odd);
    r.clock.advance(60'000);
    r.failed(QStringLiteral("a.example"), EchoOutcome::Unresolved);
    r.clock.advance(60'000);
    r.replied(QStringLiteral("a.example"), 1'000'000);
    r.clock.advance(60'000);
    r.recorder->endRun();
    return r.read();
}

}

class TestHistoryExport : public QObject {
    Q_OBJECT

    QByteArray m_zone;

private slots:
    void initTestCase() { m_zone = qgetenv("TZ"); }
    void cleanup()
    {
        qputenv("TZ", m_zone);
        ::tzset();
    }

    void exportTexts_data()
    {
        QTest::addColumn<QByteArray>("zone");
        // The four echoes' times; the outage runs from the second to the fourth.
        QTest::addColumn<QList<QByteArray>>("times");
        QTest::newRow("central Europe, into summer time")
            << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3")
            << QList<QByteArray>{"2027-03-28T01:59:00+01:00", "2027-03-28T03:01:00+02:00", "2027-03-28T03:02:00+02:00",
                                 "2027-03-28T03:03:00+02:00"};
        QTest::newRow("UTC") << QByteArray("UTC0")
                             << QList<QByteArray>{"2027-03-28T00:59:00+00:00", "2027-03-28T01:01:00+00:00",
                                                  "2027-03-28T01:02:00+00:00", "2027-03-28T01:03:00+00:00"};
        QTest::newRow("west of UTC, the day before")
            << QByteArray("<-03>3")
            << QList<QByteArray>{"2027-03-27T21:59:00-03:00", "2027-03-27T22:01:00-03:00", "2027-03-27T22:02:00-03:00",
                                 "2027-03-27T22:03:00-03:00"};
        QTest::newRow("half an hour") << QByteArray("<+0530>-5:30")
                                      << QList<QByteArray>{"2027-03-28T06:29:00+05:30", "2027-03-28T06:31:00+05:30",
                                                           "2027-03-28T06:32:00+05:30", "2027-03-28T06:33:00+05:30"};
    }
    // CSV quotes a field with a comma or quote in it; JSON escapes; an
    // unanswered echo has no round trip; each host that failed is in its
    // outage.
    void exportTexts()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QList<QByteArray>, times);
        qputenv("TZ", zone);
        ::tzset();
        const HistoryData data = recorded();

        QCOMPARE(HistoryExport::echoesCsv(data),
                 "time,host,round_trip_ms,result\r\n" + times[0] + ",a.example,12.345,replied\r\n" + times[1]
                     + ",\"odd,host \"\"x\"\"\",,no reply\r\n" + times[2] + ",a.example,,unresolved\r\n" + times[3]
                     + ",a.example,1000.000,replied\r\n");
        QCOMPARE(HistoryExport::outagesCsv(data),
                 "start,end,duration_s,hosts\r\n" + times[1] + ',' + times[3]
                     + ",120,\"a.example odd,host \"\"x\"\"\"\r\n");
        QCOMPARE(HistoryExport::echoesJson(data),
                 "{\"echoes\":[\n{\"time\":\"" + times[0]
                     + "\",\"host\":\"a.example\",\"round_trip_ms\":12.345,\"result\":\"replied\"},\n{\"time\":\""
                     + times[1]
                     + "\",\"host\":\"odd,host \\\"x\\\"\",\"round_trip_ms\":null,\"result\":\"no reply\"},\n"
                       "{\"time\":\""
                     + times[2]
                     + "\",\"host\":\"a.example\",\"round_trip_ms\":null,\"result\":\"unresolved\"},\n{\"time\":\""
                     + times[3] + "\",\"host\":\"a.example\",\"round_trip_ms\":1000.000,\"result\":\"replied\"}\n]}\n");
        QCOMPARE(HistoryExport::outagesJson(data),
                 "{\"outages\":[\n{\"start\":\"" + times[1] + "\",\"end\":\"" + times[3]
                     + "\",\"duration_s\":120,\"hosts\":[\"a.example\",\"odd,host \\\"x\\\"\"]}\n]}\n");
    }

    // What a JSON reader makes of it; control characters in a name too.
    void jsonReads()
    {
        Recording r(msAt("2027-03-28T00:58:00Z"));
        r.recorder->beginRun(true);
        r.clock.advance(60'000);
        r.failed(QStringLiteral("tab\there\\"));
        r.clock.advance(60'000);
        r.replied(QStringLiteral("b"), 7);
        const HistoryData data = r.read();
        QJsonParseError error{};
        const QJsonDocument echoes = QJsonDocument::fromJson(HistoryExport::echoesJson(data), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray list = echoes.object().value(QStringLiteral("echoes")).toArray();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].toObject().value(QStringLiteral("host")).toString(), QStringLiteral("tab\there\\"));
        QVERIFY(list[0].toObject().value(QStringLiteral("round_trip_ms")).isNull());
        QCOMPARE(list[1].toObject().value(QStringLiteral("round_trip_ms")).toDouble(), 0.007);
        const QJsonDocument outages = QJsonDocument::fromJson(HistoryExport::outagesJson(data), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(outages.object().value(QStringLiteral("outages")).toArray().size(), 1);
    }

    // A range with nothing in it is the header, or an empty list.
    void emptyRange()
    {
        const HistoryData none;
        QCOMPARE(HistoryExport::echoesCsv(none), QByteArray("time,host,round_trip_ms,result\r\n"));
        QCOMPARE(HistoryExport::outagesJson(none), QByteArray("{\"outages\":[\n]}\n"));
        QVERIFY(!QJsonDocument::fromJson(HistoryExport::echoesJson(none)).isNull());
    }
};

QTEST_GUILESS_MAIN(TestHistoryExport)
#include "tst_historyexport.moc"
