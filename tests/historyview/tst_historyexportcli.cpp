// SPDX-License-Identifier: GPL-3.0-or-later
// keepwire --export run as a user runs it, with no display, on a history the
// recorder wrote: what it writes is what HistoryExport makes of the same
// range, and a bad argument ends with a message and status 2.
#include "../core/history/HistoryFixture.h"
#include "core/history/HistoryExport.h"

#include <QProcess>
#include <QTest>

namespace {

constexpr qint64 Day = 86'400;

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

}

class tst_HistoryExportCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void writesWhatTheExportMakes_data();
    void writesWhatTheExportMakes();
    void refusesBadArguments_data();
    void refusesBadArguments();
    void toldFaultsLeaveTheRestExported();

private:
    Run keepwire(const QStringList& arguments) const;

    QTemporaryDir m_state;
    qint64 m_now = 0;
    qint64 m_start = 0;  // of the recorded history, in seconds
};

// Two days back from now, an hour of one echo a minute to two hosts with a
// five-minute outage of one, then a run that ended, and a day later another.
void tst_HistoryExportCli::initTestCase()
{
    m_now = QDateTime::currentSecsSinceEpoch();
    m_start = (m_now - 2 * Day) / 60 * 60;
    Recording rec(m_start * 1000, m_state.path() + QStringLiteral("/keepwire/history"));
    rec.recorder->beginRun(true);
    for (int minute = 0; minute < 60; ++minute) {
        rec.replied(QStringLiteral("a.example"), 10'000 + minute * 37);
        if (minute >= 20 && minute < 25)
            rec.failed(QStringLiteral("b.example"), minute == 22 ? EchoOutcome::Unresolved : EchoOutcome::NoReply);
        else
            rec.replied(QStringLiteral("b.example"), 20'500);
        rec.clock.advance(60'000);
    }
    rec.recorder->endRun();
    rec.clock.advance(Day * 1000);
    rec.recorder->beginRun(true);
    rec.replied(QStringLiteral("a.example"), 9'999);
    rec.failed(QStringLiteral("a.example"));
    rec.recorder->endRun();
    QVERIFY(rec.reports.isEmpty());
}

Run tst_HistoryExportCli::keepwire(const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_state.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KW_KEEPWIRE), arguments);
    if (!process.waitForFinished(60'000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

void tst_HistoryExportCli::writesWhatTheExportMakes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<int>("kind");  // 0 echoes CSV, 1 echoes JSON, 2 outages CSV, 3 outages JSON

    const qint64 all = 0;
    const qint64 end = m_now + 1;
    const QString at20 = QDateTime::fromSecsSinceEpoch(m_start + qint64{20} * 60).toString(Qt::ISODate);
    const QString at40 = QDateTime::fromSecsSinceEpoch(m_start + qint64{40} * 60).toString(Qt::ISODate);
    // The midnight after the history's first echo, so the day has some of
    // it even when the test starts in the first minute of a day.
    const QDate dayAfter = QDateTime::fromSecsSinceEpoch(m_start).date().addDays(1);
    const QString day = dayAfter.toString(Qt::ISODate);
    const qint64 midnight = QDateTime(dayAfter, QTime(0, 0)).toSecsSinceEpoch();
    auto args = [](std::initializer_list<const char*> list) {
        QStringList l;
        for (const char* a : list)
            l << QString::fromLatin1(a);
        return l;
    };
    QTest::newRow("csv, all") << args({"--export", "csv"}) << all << end << 0;
    QTest::newRow("json, all") << args({"--export", "json"}) << all << end << 1;
    QTest::newRow("outages csv") << args({"--export", "csv", "--outages"}) << all << end << 2;
    QTest::newRow("outages json") << args({"--export", "json", "--outages"}) << all << end << 3;
    QTest::newRow("7d back") << args({"--export", "csv", "--since", "7d"}) << m_now - qint64{7} * Day << end << 0;
    QTest::newRow("36h back: the second run only")
        << args({"--export", "csv", "--since", "36h"}) << m_now - qint64{36} * 3600 << end << 0;
    QTest::newRow("until 1d back: the first run only")
        << args({"--export", "json", "--until", "1d"}) << all << m_now - Day << 1;
    QTest::newRow("times, cutting the outage")
        << (QStringList{QStringLiteral("--export=csv"), QStringLiteral("--since"), at20.left(16),
                        QStringLiteral("--until=") + at40, QStringLiteral("--outages")})
        << m_start + qint64{20} * 60 << m_start + qint64{40} * 60 << 2;
    QTest::newRow("a day, local midnight")
        << (QStringList{QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--until"), day}) << all
        << midnight << 0;
}

void tst_HistoryExportCli::writesWhatTheExportMakes()
{
    QFETCH(QStringList, arguments);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(int, kind);
    const HistoryData data = HistoryReader(m_state.path() + QStringLiteral("/keepwire/history")).load(from, to);
    const QByteArray expected = kind == 0 ? HistoryExport::echoesCsv(data)
        : kind == 1                       ? HistoryExport::echoesJson(data)
        : kind == 2                       ? HistoryExport::outagesCsv(data)
                                          : HistoryExport::outagesJson(data);
    const Run run = keepwire(arguments);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, expected);
    // Something to compare: only a range before the history would be empty.
    QVERIFY(expected.count('\n') > 1 || to < m_start);
}

void tst_HistoryExportCli::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    const QByteArray hint = " Try 'keepwire --help'.\n";
    QTest::newRow("format") << QStringList{QStringLiteral("--export"), QStringLiteral("xml")}
                            << "keepwire: Unknown export format 'xml': give csv or json." + hint;
    QTest::newRow("no format") << QStringList{QStringLiteral("--export")}
                               << "keepwire: Missing value after '--export'." + hint;
    const QByteArray unread =
        ": give hours or days back (12h, 7d), a day (2027-01-01) or a time (2027-01-01T08:00)." + hint;
    QTest::newRow("since") << QStringList{QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--since"),
                                          QStringLiteral("7 days")}
                           << "keepwire: Cannot read '7 days' as a time for --since" + unread;
    QTest::newRow("until") << QStringList{QStringLiteral("--export"), QStringLiteral("json"), QStringLiteral("--until"),
                                          QStringLiteral("2027-13-01")}
                           << "keepwire: Cannot read '2027-13-01' as a time for --until" + unread;
    QTest::newRow("until before since") << QStringList{QStringLiteral("--export"), QStringLiteral("csv"),
                                                       QStringLiteral("--since"),  QStringLiteral("1d"),
                                                       QStringLiteral("--until"),  QStringLiteral("2d")}
                                        << "keepwire: The time of --until is not after that of --since." + hint;
    QTest::newRow("since without export") << QStringList{QStringLiteral("--since"), QStringLiteral("7d")}
                                          << "keepwire: --since, --until and --outages go with --export." + hint;
    QTest::newRow("outages without export") << QStringList{QStringLiteral("--outages")}
                                            << "keepwire: --since, --until and --outages go with --export." + hint;
}

void tst_HistoryExportCli::refusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const Run run = keepwire(arguments);
    QCOMPARE(run.err, message);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.status, 2);
}

// A month file that cannot be read is named on standard error; the other
// months are still written out.
void tst_HistoryExportCli::toldFaultsLeaveTheRestExported()
{
    QTemporaryDir state;
    const QString folder = state.path() + QStringLiteral("/keepwire/history");
    Recording rec(QDateTime::currentMSecsSinceEpoch() - 40 * Day * 1000, folder);
    rec.recorder->beginRun(true);
    rec.replied(QStringLiteral("a.example"), 1000);
    rec.recorder->endRun();
    const QString named = folder + QLatin1Char('/')
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM")) + QStringLiteral(".history");
    QVERIFY(QDir().mkpath(named));  // a folder where a month file should be

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KW_KEEPWIRE), {QStringLiteral("--export"), QStringLiteral("csv")});
    QVERIFY(process.waitForFinished(60'000));
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(err.startsWith("keepwire: Cannot read history file " + named.toUtf8()), err);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), HistoryExport::echoesCsv(rec.read()));
}

QTEST_GUILESS_MAIN(tst_HistoryExportCli)
#include "tst_historyexportcli.moc"
