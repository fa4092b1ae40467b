// SPDX-License-Identifier: GPL-3.0-or-later
// When a link notice goes out, what it says, and which notice it replaces,
// with a sender that answers only when the test says so, as the desktop's
// server answers late.
#include "core/UserError.h"
#include "core/ping/LinkNoticeSetting.h"
#include "core/ping/LinkNotices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

namespace {

class HeldSender : public NoticeSender {
public:
    void send(const LinkNotice& notice, Shown shown) override
    {
        sent << QStringLiteral("%1|%2|%3").arg(notice.replacesId).arg(notice.summary, notice.body);
        waiting.push_back(std::move(shown));
    }
    // The server's answer to the oldest call it has not answered.
    void answer(uint32_t id)
    {
        QVERIFY(!waiting.empty());
        Shown shown = std::move(waiting.front());
        waiting.pop_front();
        shown(id);
    }

    QStringList sent;
    std::deque<Shown> waiting;
};

// 21 December 1997, 14:00:00 UTC (the tests run with TZ=UTC).
const std::time_t Base = 882712800;
const QString Host = QStringLiteral("nowhere.invalid");

}

class LinkNoticesTest : public QObject {
    Q_OBJECT

private slots:
    // Events: "F s" a failed ping s seconds after Base, "R s" a reply, "X s"
    // pinging switched off by ten failures, "S id" the server's answer to the
    // oldest call, "off" and "on" the box.
    void notices_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<uint>("idAfter");

        const QString never = Host + QStringLiteral(" does not answer.\nLast success: never.");
        const QString since = Host + QStringLiteral(" does not answer.\nLast success: 14:01:40.");
        QTest::newRow("first ping of the run fails") << QStringList{"F 0"} << QStringList{"0|Link down|" + never} << 0u;
        QTest::newRow("outage after a success, updated in place, then over")
            << QStringList{"R 100", "F 160", "S 7", "F 220", "S 7", "F 280", "S 7", "R 340"}
            << QStringList{"0|Link down|" + since, "7|Link down|" + since + "\nFailed pings: 2.",
                           "7|Link down|" + since + "\nFailed pings: 3.",
                           "7|Link up again|" + Host + " answers again.\nDown for 3 min 0 s (3 failed pings)."}
            << 0u;
        QTest::newRow("replies only: nothing") << QStringList{"R 0", "R 60"} << QStringList{} << 0u;
        QTest::newRow("failures before the id came: the newest replaces")
            << QStringList{"F 0", "F 60", "F 120", "S 9"}
            << QStringList{"0|Link down|" + never, "9|Link down|" + never + "\nFailed pings: 3."} << 9u;
        QTest::newRow("back before the id came")
            << QStringList{"F 0", "R 30", "S 5"}
            << QStringList{"0|Link down|" + never,
                           "5|Link up again|" + Host + " answers again.\nDown for 30 s (1 failed ping)."}
            << 0u;
        QTest::newRow("not shown: the next failure tries a new one")
            << QStringList{"F 0", "S 0", "F 60"}
            << QStringList{"0|Link down|" + never, "0|Link down|" + never + "\nFailed pings: 2."} << 0u;
        QTest::newRow("never shown: no up notice")
            << QStringList{"F 0", "S 0", "R 60"} << QStringList{"0|Link down|" + never} << 0u;
        QTest::newRow("off: nothing") << QStringList{"off", "F 0", "F 60", "R 120"} << QStringList{} << 0u;
        QTest::newRow("closed by the user: the new id is followed")
            << QStringList{"F 0", "S 4", "F 60", "S 8", "R 3725"}
            << QStringList{"0|Link down|" + never, "4|Link down|" + never + "\nFailed pings: 2.",
                           "8|Link up again|" + Host + " answers again.\nDown for 1 h 2 min (2 failed pings)."}
            << 0u;
        QTest::newRow("off and on again: the old answer is ignored")
            << QStringList{"F 0", "off", "on", "S 4", "F 60", "S 6"}
            << QStringList{"0|Link down|" + never, "0|Link down|" + never + "\nFailed pings: 2."} << 6u;
        const QString off = QStringLiteral("|Pinging switched off after 10 failed pings in a row|") + since
            + QStringLiteral("\nTick Active in the window or the tray menu to ping again.");
        QTest::newRow("ten failures switch pinging off: told in the outage's notice, then over")
            << QStringList{"R 100", "F 160", "S 3", "X 160", "R 400"}
            << QStringList{"0|Link down|" + since, "3" + off,
                           "3|Link up again|" + Host + " answers again.\nDown for 4 min 0 s (1 failed ping)."}
            << 0u;
        QTest::newRow("last success of another day has its date")
            << QStringList{"R -86400", "F 0"}
            << QStringList{"0|Link down|" + Host + " does not answer.\nLast success: 1997-12-20 14:00:00."} << 0u;
    }
    void notices()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, sent);
        QFETCH(uint, idAfter);

        HeldSender sender;
        LinkNotices notices(sender);
        notices.setEnabled(true);
        for (const QString& event : events) {
            const QStringList parts = event.split(QLatin1Char(' '));
            const QString& what = parts.at(0);
            if (what == QLatin1String("off") || what == QLatin1String("on")) {
                notices.setEnabled(what == QLatin1String("on"));
                continue;
            }
            const qint64 value = parts.at(1).toLongLong();
            if (what == QLatin1String("F"))
                notices.pingFailed(Host, Base + value);
            else if (what == QLatin1String("R"))
                notices.pingReplied(Host, Base + value);
            else if (what == QLatin1String("X"))
                notices.pingingSwitchedOff(Host, Base + value);
            else
                sender.answer(static_cast<uint32_t>(value));
        }
        QCOMPARE(sender.sent, sent);
        QCOMPARE(notices.shownId(), idAfter);
    }

    void durations_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << "0 s";
        QTest::newRow("clock went back") << qint64(-5) << "0 s";
        QTest::newRow("under a minute") << qint64(59) << "59 s";
        QTest::newRow("a minute") << qint64(60) << "1 min 0 s";
        QTest::newRow("under an hour") << qint64(3599) << "59 min 59 s";
        QTest::newRow("hours") << qint64(2 * 86400 + 7 * 60 + 9) << "48 h 7 min";
    }
    void durations()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(LinkNotices::duration(seconds), text);
    }

    // The box's own file, beside the settings file and apart from it.
    void settingKeptInItsOwnFile()
    {
        QTemporaryDir dir;
        QVERIFY(!LinkNoticeSetting::load(dir.path(), [](const QString& error) { QFAIL(qPrintable(error)); }));
        LinkNoticeSetting::save(dir.path(), true);
        QVERIFY(LinkNoticeSetting::load(dir.path(), [](const QString& error) { QFAIL(qPrintable(error)); }));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"keepwire.conf"});
        LinkNoticeSetting::save(dir.path(), false);
        QVERIFY(!LinkNoticeSetting::load(dir.path(), [](const QString& error) { QFAIL(qPrintable(error)); }));
    }

    void settingThatCannotBeSavedIsReported()
    {
        QTemporaryDir dir;
        const QString missing = dir.path() + QStringLiteral("/gone");
        QFile blocker(missing);
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the directory should be
        blocker.close();
        QVERIFY_THROWS_EXCEPTION(UserError, LinkNoticeSetting::save(missing, true));
    }
};

QTEST_GUILESS_MAIN(LinkNoticesTest)
#include "tst_linknotices.moc"
