// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ping/StatusReport.h"

#include "core/ping/LinkStatus.h"
#include "core/ping/PingController.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

// The time of day, with the date when it was not today.
QString moment(std::time_t when, std::time_t now)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(when);
    const bool today = at.date() == QDateTime::fromSecsSinceEpoch(now).date();
    return at.toString(today ? QStringLiteral("HH:mm") : QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString milliseconds(int64_t us) { return QString::number(double(us) / 1000.0, 'f', 1) + QStringLiteral(" ms"); }

}

StatusReport StatusReport::of(const PingController& controller, const LinkStatus& link, std::time_t now)
{
    StatusReport r;
    r.active = controller.pinging();
    r.pausedUntil = controller.pausedUntil();
    r.host = controller.host();
    r.lastResult = link.lastResult();
    r.lastRoundTripUs = link.lastRoundTripUs();
    r.linkUp = link.linkUp();
    r.linkChangedAt = link.linkChangedAt();
    r.sentCount = controller.sentCount();
    r.failuresInARow = controller.failuresInARow();
    r.lossLastHour = link.lossLastHour(now);
    r.medianRoundTripUsLastHour = link.medianRoundTripUsLastHour(now);
    r.now = now;
    return r;
}

QString StatusReport::pausedUntilText(std::time_t until, std::time_t now)
{
    return QCoreApplication::translate("StatusReport", "Paused until %1").arg(moment(until, now));
}

QString StatusReport::text() const
{
    QString state;
    if (pausedUntil != 0)
        state = QStringLiteral("paused until %1; ").arg(moment(pausedUntil, now));
    else if (!active)
        state = QStringLiteral("inactive; ");
    const QString failures = failuresInARow == 1 ? QStringLiteral("1 failure in a row")
                                                 : QStringLiteral("%1 failures in a row").arg(failuresInARow);
    if (!lastResult)
        return state + QStringLiteral("no echo yet to %1, %2").arg(host, failures);
    QString last;
    switch (*lastResult) {
    case EchoResult::Replied:
        last = QStringLiteral("%1 to %2").arg(milliseconds(lastRoundTripUs), host);
        break;
    case EchoResult::NoReply:
        last = QStringLiteral("no reply from %1").arg(host);
        break;
    case EchoResult::Unresolved:
        last = QStringLiteral("cannot resolve %1").arg(host);
        break;
    case EchoResult::Error:
        last = QStringLiteral("no echo sent to %1").arg(host);
        break;
    }
    const QString link = linkUp ? QStringLiteral("up") : QStringLiteral("down");
    return state + QStringLiteral("%1, %2, %3, %1 since %4").arg(link, last, failures, moment(linkChangedAt, now));
}

QJsonObject StatusReport::json() const
{
    QJsonObject o;
    o.insert(QStringLiteral("text"), text());
    // A panel module styles itself by this.
    o.insert(QStringLiteral("class"),
             pausedUntil != 0 ? QStringLiteral("paused")
                 : !active    ? QStringLiteral("inactive")
                 : linkUp     ? QStringLiteral("up")
                              : QStringLiteral("down"));
    o.insert(QStringLiteral("active"), active);
    o.insert(QStringLiteral("pausedUntil"), qint64(pausedUntil));
    o.insert(QStringLiteral("host"), host);
    o.insert(QStringLiteral("lastResult"), lastResult ? echoResultName(*lastResult) : QString());
    o.insert(QStringLiteral("lastRoundTripUs"), qint64(lastRoundTripUs));
    o.insert(QStringLiteral("linkUp"), linkUp);
    o.insert(QStringLiteral("linkChangedAt"), qint64(linkChangedAt));
    o.insert(QStringLiteral("sentCount"), qint64(sentCount));
    o.insert(QStringLiteral("failuresInARow"), qint64(failuresInARow));
    // null: no echo in the last hour.
    o.insert(QStringLiteral("lossLastHour"), lossLastHour ? QJsonValue(*lossLastHour) : QJsonValue());
    o.insert(QStringLiteral("medianRoundTripUsLastHour"),
             medianRoundTripUsLastHour ? QJsonValue(qint64(*medianRoundTripUsLastHour)) : QJsonValue());
    return o;
}
