// SPDX-License-Identifier: GPL-3.0-or-later
// When a link notice goes out, what it says, and which notice it replaces,
// with a sender that answers only when the test says so, as the desktop's
// server answers late. The link's status decides when the link is down.
#include "core/UserError.h"
#include "core/events/NoticesSetting.h"
#include "core/ping/LinkNotices.h"
#include "core/settings/ConfFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <map>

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
    // Events: "F s" a failed ping s seconds after Base, "R s" a reply, "E s"
    // a step that sent no echo, "X s" pinging switched off by ten failures,
    // "S id" the server's answer to the oldest call, "off" and "on" the box,
    // "down n" and "up n" the thresholds.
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
        QTest::newRow("down after three: told at the third, counted from the first")
            << QStringList{"down 3", "R 100", "F 160", "F 220", "F 280", "S 7", "F 340", "R 400"}
            << QStringList{"0|Link down|" + since + "\nFailed pings: 3.", "7|Link down|" + since + "\nFailed pings: 4.",
                           "7|Link up again|" + Host + " answers again.\nDown for 4 min 0 s (4 failed pings)."}
            << 0u;
        QTest::newRow("fewer failures than the threshold: nothing")
            << QStringList{"down 3", "R 100", "F 160", "F 220", "R 280", "F 340"} << QStringList{} << 0u;
        QTest::newRow("up after two: a lone answer ends no outage")
            << QStringList{"up 2", "F 0", "S 5", "R 60", "F 120", "R 180", "R 240"}
            << QStringList{"0|Link down|" + never,
                           "5|Link down|" + Host + " does not answer.\nLast success: 14:01:00.\nFailed pings: 2.",
                           "5|Link up again|" + Host + " answers again.\nDown for 4 min 0 s (2 failed pings)."}
            << 0u;
        QTest::newRow("a step that sent no echo tells nothing of the link")
            << QStringList{"R 100", "E 130", "F 160", "S 2", "E 190", "R 220"}
            << QStringList{"0|Link down|" + since,
                           "2|Link up again|" + Host + " answers again.\nDown for 1 min 0 s (1 failed ping)."}
            << 0u;
    }
    void notices()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, sent);
        QFETCH(uint, idAfter);

        HeldSender sender;
        LinkStatus link;
        LinkNotices notices(sender);
        notices.setEnabled(true);
        int64_t downAfter = 1;
        int64_t upAfter = 1;
        const std::map<QString, EchoResult> echoes{
            {"F", EchoResult::NoReply}, {"R", EchoResult::Replied}, {"E", EchoResult::Error}};
        for (const QString& event : events) {
            const QStringList parts = event.split(QLatin1Char(' '));
            const QString& what = parts.at(0);
            if (what == QLatin1String("off") || what == QLatin1String("on")) {
                notices.setEnabled(what == QLatin1String("on"));
                continue;
            }
            const qint64 value = parts.at(1).toLongLong();
            if (what == QLatin1String("down") || what == QLatin1String("up")) {
                (what == QLatin1String("down") ? downAfter : upAfter) = value;
                link.setThresholds(downAfter, upAfter);
            } else if (const auto echo = echoes.find(what); echo != echoes.end()) {
                const std::time_t when = Base + value;
                notices.echoFinished(Host, link, link.echoFinished(echo->second, when, 1000), when);
            } else if (what == QLatin1String("X")) {
                notices.pingingSwitchedOff(Host, link, Base + value);
            } else {
                sender.answer(static_cast<uint32_t>(value));
            }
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

    // The Notices page's values, beside the settings file and apart from it,
    // with what else the file holds kept.
    void settingKeptInItsOwnFile()
    {
        QTemporaryDir dir;
        QCOMPARE(NoticesSetting::fromConf(ConfFile::load(dir.path()).values), NoticesSetting());
        NoticesSetting setting;
        setting.linkNotices = true;
        setting.downAfter = 3;
        setting.upAfter = 2;
        setting.downCommand = QStringLiteral("notify 'link down' \"$(x)\"");
        setting.upCommand = QStringLiteral("/usr/bin/true");
        setting.prometheusFolder = QStringLiteral("/var/lib/node exporter");
        ConfFile::Values values{{QStringLiteral("Later/Kept"), QStringLiteral("7")}};
        setting.intoConf(values);
        ConfFile::save(dir.path(), values);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"keepwire.conf"});
        const ConfFile::Values read = ConfFile::load(dir.path()).values;
        QCOMPARE(NoticesSetting::fromConf(read), setting);
        QCOMPARE(read.at(QStringLiteral("Later/Kept")), QStringLiteral("7"));
    }

    void settingThatCannotBeSavedIsReported()
    {
        QTemporaryDir dir;
        const QString missing = dir.path() + QStringLiteral("/gone");
        QFile blocker(missing);
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the directory should be
        blocker.close();
        ConfFile::Values values;
        NoticesSetting().intoConf(values);
        QVERIFY_THROWS_EXCEPTION(UserError, ConfFile::save(missing, values));
    }

    // What is no count of echoes in a row keeps the default.
    void thresholdsOutOfRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("read");
        QTest::newRow("in range") << "100" << 100;
        QTest::newRow("none") << "0" << 1;
        QTest::newRow("too many") << "101" << 1;
        QTest::newRow("not a number") << "three" << 1;
    }
    void thresholdsOutOfRange()
    {
        QFETCH(QString, text);
        QFETCH(int, read);
        const NoticesSetting setting = NoticesSetting::fromConf(
            {{QStringLiteral("Link/DownAfterFailures"), text}, {QStringLiteral("Link/UpAfterReplies"), text}});
        QCOMPARE(setting.downAfter, read);
        QCOMPARE(setting.upAfter, read);
    }
};

QTEST_GUILESS_MAIN(LinkNoticesTest)
#include "tst_linknotices.moc"
