// SPDX-License-Identifier: GPL-3.0-or-later
// The tray icon between flashes: normal, link down (after a failed echo until
// the next answer) or pinging off, and the tool tip that says since when the
// link has not answered, or else the last round trip and the last hour's
// loss.
#include "core/ping/LinkStatus.h"
#include "core/ping/StatusLine.h"
#include "gui/TrayIcon.h"
#include "gui/TrayPictures.h"

#include <QDateTime>
#include <QTest>

namespace {

using Kind = TrayPictures::Kind;

// What the icon is told, in order: an echo's outcome at a time, or pinging
// switched off or on.
struct Step {
    enum class What { Failure, Answer, Off, On, Pause } what;
    QTime at;
    QDate day;
};

const QDate today(2025, 3, 14);
const QDate yesterday(2025, 3, 13);

qint64 secondsOf(const Step& step) { return QDateTime(step.day, step.at).toSecsSinceEpoch(); }

Step failure(QTime at, QDate day = today) { return {Step::What::Failure, at, day}; }
Step answer(QTime at) { return {Step::What::Answer, at, today}; }
Step off() { return {Step::What::Off, {}, {}}; }
Step on() { return {Step::What::On, {}, {}}; }
// Paused until at.
Step pause(QTime at) { return {Step::What::Pause, at, today}; }

// Every answer takes this long.
constexpr int64_t RoundTripUs = 12'345;

// The picture the icon shows, told by its pixels.
QString look(const TrayIcon& t)
{
    const QImage shown = t.picture().pixmap(QSize(22, 22)).toImage().convertToFormat(QImage::Format_ARGB32);
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::Normal, "normal"}, {Kind::Green, "green"}, {Kind::Red, "red"}, {Kind::Down, "down"}};
    for (const auto& [kind, name] : kinds)
        if (shown == TrayPictures::draw(kind, 22).convertToFormat(QImage::Format_ARGB32))
            return QString::fromLatin1(name);
    return QStringLiteral("none of the pictures");
}

}

Q_DECLARE_METATYPE(QList<Step>)

class TrayIconTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        StatusLine::setClock([] { return std::time_t(QDateTime(today, QTime(14, 30)).toSecsSinceEpoch()); });
    }
    void cleanup() { StatusLine::setClock(nullptr); }

    void restingLookAndToolTip_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<int>("downAfter");
        QTest::addColumn<QString>("resting");
        QTest::addColumn<QString>("toolTip");
        const QTime t1402(14, 2), t1407(14, 7), t1410(14, 10), t1420(14, 20);
        QTest::newRow("answers") << QList<Step>{answer(t1402), answer(t1407)} << 1 << QStringLiteral("normal")
                                 << QStringLiteral("Keepwire - Active\n12.3 ms, 0% lost in the last hour");
        QTest::newRow("a failure") << QList<Step>{answer(t1402), failure(t1407)} << 1 << QStringLiteral("down")
                                   << QStringLiteral("Keepwire - Active\nNo answer since 14:07");
        QTest::newRow("since the first failure")
            << QList<Step>{failure(t1402), failure(t1407), failure(t1410)} << 1 << QStringLiteral("down")
            << QStringLiteral("Keepwire - Active\nNo answer since 14:02");
        QTest::newRow("an answer ends it")
            << QList<Step>{failure(t1402), failure(t1407), answer(t1410)} << 1 << QStringLiteral("normal")
            << QStringLiteral("Keepwire - Active\n12.3 ms, 67% lost in the last hour");
        QTest::newRow("the next outage") << QList<Step>{failure(t1402), answer(t1407), failure(t1410), failure(t1420)}
                                         << 1 << QStringLiteral("down")
                                         << QStringLiteral("Keepwire - Active\nNo answer since 14:10");
        QTest::newRow("begun yesterday") << QList<Step>{failure(QTime(23, 50), yesterday), failure(t1402)} << 1
                                         << QStringLiteral("down")
                                         << QStringLiteral("Keepwire - Active\nNo answer since 2025-03-13 23:50");
        QTest::newRow("off while down") << QList<Step>{failure(t1402), off()} << 1 << QStringLiteral("red")
                                        << QStringLiteral("Keepwire - Inactive");
        QTest::newRow("on again, still no answer")
            << QList<Step>{failure(t1402), off(), on()} << 1 << QStringLiteral("down")
            << QStringLiteral("Keepwire - Active\nNo answer since 14:02");
        QTest::newRow("off after answers")
            << QList<Step>{answer(t1402), off()} << 1 << QStringLiteral("red") << QStringLiteral("Keepwire - Inactive");
        QTest::newRow("on again after answers")
            << QList<Step>{answer(t1402), off(), on()} << 1 << QStringLiteral("normal")
            << QStringLiteral("Keepwire - Active\n12.3 ms, 0% lost in the last hour");
        // Not yet down: the last echo has no round trip to tell.
        QTest::newRow("a failure short of down")
            << QList<Step>{answer(t1402), answer(t1407), failure(t1410)} << 3 << QStringLiteral("normal")
            << QStringLiteral("Keepwire - Active\n33% lost in the last hour");
        QTest::newRow("a loss under a tenth")
            << (QList<Step>{failure(t1402)} + QList<Step>(11, answer(t1407))) << 1 << QStringLiteral("normal")
            << QStringLiteral("Keepwire - Active\n12.3 ms, 8.3% lost in the last hour");
        QTest::newRow("older than the hour")
            << QList<Step>{failure(QTime(13, 5)), answer(QTime(14, 4)), answer(QTime(14, 6))} << 1
            << QStringLiteral("normal") << QStringLiteral("Keepwire - Active\n12.3 ms, 0% lost in the last hour");
        QTest::newRow("paused, after answers")
            << QList<Step>{answer(t1402), pause(QTime(15, 30))} << 1 << QStringLiteral("normal")
            << QStringLiteral("Keepwire - Active\nPaused until 15:30");
        QTest::newRow("paused while down")
            << QList<Step>{failure(t1402), pause(QTime(15, 30))} << 1 << QStringLiteral("down")
            << QStringLiteral("Keepwire - Active\nPaused until 15:30");
    }

    // Each echo as the program tells it: its outcome, its flash, the flash's
    // end. The flash shows whatever the link does; the tool tip changes at
    // once; the resting picture comes when the flash ends.
    void restingLookAndToolTip()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(int, downAfter);
        QFETCH(QString, resting);
        QFETCH(QString, toolTip);
        TrayIcon t;
        LinkStatus link;
        link.setThresholds(downAfter, 1);
        t.flashTimer().setInterval(20);  // how long a flash lasts is not what is looked at here
        t.showActive(true);
        QTRY_VERIFY(!t.flashTimer().isActive());
        for (const Step& step : steps) {
            switch (step.what) {
            case Step::What::Failure:
            case Step::What::Answer: {
                const bool replied = step.what == Step::What::Answer;
                link.echoFinished(replied ? EchoResult::Replied : EchoResult::NoReply, secondsOf(step),
                                  replied ? RoundTripUs : 0);
                t.showLink(link, secondsOf(step));
                t.flash(replied ? PingFeedback::Flash::Green : PingFeedback::Flash::Red);
                t.endFlashSoon();
                QCOMPARE(look(t), replied ? QStringLiteral("green") : QStringLiteral("red"));
                QTRY_VERIFY(!t.flashTimer().isActive());
                break;
            }
            case Step::What::Off:
                t.showActive(false);
                break;
            case Step::What::On:
                t.showActive(true);
                break;
            case Step::What::Pause:
                t.showPausedUntil(secondsOf(step));
                break;
            }
        }
        QCOMPARE(look(t), resting);
        QCOMPARE(t.toolTip(), toolTip);
    }
};

QTEST_MAIN(TrayIconTest)
#include "tst_trayicon.moc"
