// SPDX-License-Identifier: GPL-3.0-or-later
// A recording program killed with SIGKILL: each record is in its file whole
// or not at all, and the next start appends after the last one cleanly.
#include "HistoryFixture.h"
#include "core/history/HistoryRecord.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

struct Records {
    bool whole = true;
    int echoes = 0;
};

// Every file of the folder: its magic, then nothing but records.
Records recordsIn(const QString& folder)
{
    Records found;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.history")}, QDir::Files)) {
        const QByteArray bytes = fileBytes(folder + QLatin1Char('/') + name);
        found.whole = found.whole && bytes.startsWith(HistoryRecord::Magic) && bytes.size() % HistoryRecord::Size == 0;
        HistoryRecord record;
        for (qsizetype at = HistoryRecord::Size; at + HistoryRecord::Size <= bytes.size(); at += HistoryRecord::Size) {
            found.whole = found.whole && record.decode(bytes.constData() + at);
            found.echoes += HistoryRecord::isEcho(record.kind) ? 1 : 0;
        }
    }
    return found;
}

}

class TestHistoryCrash : public QObject {
    Q_OBJECT

private slots:
    void killedWhileRecording_data()
    {
        QTest::addColumn<int>("after");
        QTest::newRow("soon after the start") << 100;
        QTest::newRow("a few days in") << 5000;
        // The month changes after 31 000 echoes.
        QTest::newRow("in the next month") << 40'000;
    }
    void killedWhileRecording()
    {
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/history");
        QProcess writer;
        writer.start(QStringLiteral(KW_HISTORY_WRITER), {folder});
        QVERIFY(writer.waitForStarted());
        int written = 0;
        while (written < after) {
            QVERIFY2(writer.waitForReadyRead(30'000), qPrintable(writer.readAllStandardError()));
            while (writer.canReadLine())
                written = writer.readLine().trimmed().toInt();
        }
        QCOMPARE(::kill(pid_t(writer.processId()), SIGKILL), 0);
        QVERIFY(writer.waitForFinished());
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        const Records killed = recordsIn(folder);
        QVERIFY(killed.whole);
        QVERIFY(killed.echoes >= written);
        const HistoryData before = HistoryReader(folder).load(0, msAt("2100-01-01T00:00:00Z") / 1000);
        QCOMPARE(int(before.echoes.size()), killed.echoes);
        QCOMPARE(before.hosts.size(), 3);

        // Started again a minute after the last echo, in the same month.
        Recording again(qint64(before.echoes.back().time + 60) * 1000, folder);
        again.recorder->beginRun(true);
        again.clock.advance(60'000);
        again.replied(QStringLiteral("a"), 7);
        again.clock.advance(60'000);
        again.recorder->endRun();
        const Records restarted = recordsIn(folder);
        QVERIFY(restarted.whole);
        QCOMPARE(restarted.echoes, killed.echoes + 1);
        const HistoryData resumed = again.read(0);
        QCOMPARE(resumed.echoes.size(), before.echoes.size() + 1);
        QCOMPARE(resumed.echoes.back().roundTripUs, 7u);
        QCOMPARE(resumed.spans.back().end - resumed.spans.back().start, qint64(120));
        QVERIFY(again.reports.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHistoryCrash)
#include "tst_historycrash.moc"
