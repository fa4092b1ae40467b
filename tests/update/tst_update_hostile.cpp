// SPDX-License-Identifier: GPL-3.0-or-later
// The check against servers that mean harm or have lost their way: each
// ends the check with its text, within the check's deadline, while the
// event loop keeps its pace and memory stays where it was.
#include "CheckFixture.h"
#include "CoreTestMain.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

class TestUpdateHostile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hostile_data();
    void hostile();

private:
    std::unique_ptr<CheckFixture> m_fixture;
};

namespace {
const QString Retr = QStringLiteral("RETR keepwire.ver");
const QString TooLong = QStringLiteral("The update server sent a reply line that is too long.");
const QString TooLarge = QStringLiteral("The version file on the update server is larger than 64 KiB.");
const QString Late = QStringLiteral("The update server did not finish within 1.5 seconds.");
constexpr int Deadline = 1500;                    // ms, for the rows that end by it
constexpr int LongDeadline = 8000;                // ms, for the others: they end by themselves
constexpr qint64 MemoryBound = 8 * qint64(1024);  // KiB
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SanitizedMemory = true;
#else
constexpr bool SanitizedMemory = false;
#endif

QString text(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

// A long greeting of more than 64 KiB in lines of 4000 bytes.
QString hugeGreeting()
{
    QString text = QStringLiteral("220-start");
    for (int i = 0; i < 17; ++i)
        text += QStringLiteral("\\n220-") + QString(3994, QLatin1Char('b'));
    return text + QStringLiteral("\\n220 end");
}

const QString File64MiB = QStringLiteral("150 Opening data connection\\n{send 67108864}\\n226 Transfer complete");
}

void TestUpdateHostile::init() { m_fixture = std::make_unique<CheckFixture>(); }

void TestUpdateHostile::cleanup() { m_fixture.reset(); }

void TestUpdateHostile::hostile_data()
{
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<int>("timeOut");     // ms for each reply
    QTest::addColumn<int>("deadline");    // ms for the whole check
    QTest::addColumn<QString>("error");   // empty: the field shows "2.3"
    QTest::addColumn<bool>("retrieved");  // RETR was sent

    const int replyWait = 5000;
    QTest::newRow("line of 4 KiB") << Changes{{"CONNECT", text("220 " + QByteArray(4092, 'a'))}} << replyWait
                                   << LongDeadline << "" << true;
    QTest::newRow("line of 4 KiB and a byte")
        << Changes{{"CONNECT", text("220 " + QByteArray(4093, 'a'))}} << replyWait << LongDeadline << TooLong << false;
    QTest::newRow("long reply over 64 KiB")
        << Changes{{"CONNECT", hugeGreeting()}} << replyWait << LongDeadline << TooLong << false;
    QTest::newRow("flood without a line end")
        << Changes{{"CONNECT", "{flood}"}} << replyWait << LongDeadline << TooLong << false;
    QTest::newRow("long reply without end")
        << Changes{{"CONNECT", "220-Welcome\\n{flood 220-more}"}} << replyWait << LongDeadline << TooLong << false;
    QTest::newRow("flood after the login")
        << Changes{{"TYPE I", "{flood}"}} << replyWait << LongDeadline << TooLong << false;

    QTest::newRow("SIZE over 64 KiB") << Changes{{"SIZE keepwire.ver", "213 67108864"}} << replyWait << LongDeadline
                                      << TooLarge << false;
    QTest::newRow("64 MiB file, SIZE refused") << Changes{{"SIZE keepwire.ver", "550 Not here"}, {Retr, File64MiB}}
                                               << replyWait << LongDeadline << TooLarge << true;
    QTest::newRow("64 MiB file, SIZE says 5")
        << Changes{{Retr, File64MiB}} << replyWait << LongDeadline << TooLarge << true;
    QTest::newRow("file of 64 KiB") << Changes{{"SIZE keepwire.ver", "213 65536"},
                                               {Retr, "150 Opening\\n{send 65536}\\n226 Transfer complete"}}
                                    << replyWait << LongDeadline << "" << true;

    // No reply waits as long as its time-out, or none comes with the
    // 30 s of the program: only the check's deadline ends these.
    const int program = 30000;
    QTest::newRow("endless 120 replies") << Changes{{"USER kw", "{flood 120 Service ready in a moment}"}} << replyWait
                                         << Deadline << Late << false;
    QTest::newRow("endless 120 replies, a byte each 50 ms")
        << Changes{{"USER kw", "{trickle 0.05}\\n{flood 120 Service ready in a moment}"}} << replyWait << Deadline
        << Late << false;
    QTest::newRow("a byte a second") << Changes{{"CONNECT", "{trickle 1}\\n220 Keepwire test server"}} << program
                                     << Deadline << Late << false;
    QTest::newRow("silent after the login") << Changes{{"TYPE I", "{hold}"}} << program << Deadline << Late << false;
    QTest::newRow("transfer never ends") << Changes{{Retr, "150 Opening\\n{hold}"}} << program << Deadline << Late
                                         << true;
    QTest::newRow("no answer to QUIT") << Changes{{"QUIT", "{hold}"}} << program << Deadline << Late << true;
}

void TestUpdateHostile::hostile()
{
    QFETCH(Changes, changes);
    QFETCH(int, timeOut);
    QFETCH(int, deadline);
    QFETCH(QString, error);
    QFETCH(bool, retrieved);
    m_fixture->serve(changes);
    m_fixture->fetcher.ftpClient().setTimeOut(std::chrono::milliseconds(timeOut));
    m_fixture->fetcher.setDeadline(std::chrono::milliseconds(deadline));

    resetPeakMemory();
    const qint64 memoryBefore = peakMemory();
    const StallProbe probe;
    QElapsedTimer clock;
    clock.start();
    QString ended = m_fixture->runCheck();
    if (ended.isEmpty() && m_fixture->fetcher.versionFetched()) {
        m_fixture->complete();
        ended = m_fixture->view.error;
    }
    const qint64 took = clock.elapsed();

    QCOMPARE(ended, error);
    QVERIFY2(took < deadline + 500, qPrintable(QString::number(took)));
    QVERIFY2(probe.worstLateness() < 50, qPrintable(QString::number(probe.worstLateness())));
    const qint64 memoryGrowth = peakMemory() - memoryBefore;
    // Under AddressSanitizer freed memory waits in its quarantine: a check
    // that reads at full speed until its deadline then shows how much it
    // allocated in all, not how much it held.
    if (!(SanitizedMemory && deadline == Deadline))
        QVERIFY2(memoryGrowth < MemoryBound, qPrintable(QString::number(memoryGrowth)));
    QVERIFY(!m_fixture->view.dialogVisible);
    QVERIFY(!m_fixture->fetcher.checking());
    QVERIFY(!m_fixture->localCopyExists());
    QCOMPARE(m_fixture->view.latestVersion, error.isEmpty() ? QStringLiteral("2.3") : QStringLiteral("????"));
    QCOMPARE(m_fixture->server->commands().contains(Retr), retrieved);
}

KW_ISOLATED_CORE_TEST_MAIN(TestUpdateHostile)
#include "tst_update_hostile.moc"
