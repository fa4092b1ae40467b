// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ping/LinkNotices.h"

#include <QCoreApplication>
#include <QDateTime>

#include <utility>

namespace {

// The time of day, with the date when it was not today.
QString moment(std::time_t when, std::time_t now)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(when);
    const bool today = at.date() == QDateTime::fromSecsSinceEpoch(now).date();
    return at.toString(today ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}

void LinkNotices::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        m_state = State::None;
        m_shownId = 0;
        m_held.reset();
        ++m_generation;
    }
}

void LinkNotices::echoFinished(const QString& host, const LinkStatus& link, LinkStatus::Change change, std::time_t when)
{
    if (!m_enabled)
        return;
    const LinkStatus::Outage& outage = link.outage();
    switch (change) {
    case LinkStatus::Change::WentDown:
        send(downNotice(host, link.lastReplyAt(), outage.failures, when), false);
        return;
    case LinkStatus::Change::CameUp:
        // Only an outage the user was told of is told to be over.
        if (m_state != State::None)
            send(upNotice(host, outage.since, outage.failures, when), true);
        return;
    case LinkStatus::Change::None:
        // One more failure of the outage: its notice counts it.
        if (link.linkDown() && link.failedInARow() > 0 && link.lastResult() != EchoResult::Replied
            && link.lastResult() != EchoResult::Error)
            send(downNotice(host, link.lastReplyAt(), outage.failures, when), false);
        return;
    }
}

void LinkNotices::pingingSwitchedOff(const QString& host, const LinkStatus& link, std::time_t when)
{
    if (m_enabled)
        send(switchedOffNotice(host, link.lastReplyAt(), when), false);
}

void LinkNotices::send(LinkNotice notice, bool last)
{
    switch (m_state) {
    case State::None: {
        notice.replacesId = 0;
        m_state = State::Waiting;
        const uint64_t generation = ++m_generation;
        m_sender.send(notice, [this, generation](uint32_t id) {
            if (generation == m_generation)
                shown(id);
        });
        return;
    }
    case State::Waiting:
        m_held = std::move(notice);
        m_heldIsLast = last;
        return;
    case State::Shown:
        notice.replacesId = m_shownId;
        if (last) {
            m_state = State::None;
            m_shownId = 0;
            ++m_generation;
            m_sender.send(notice, [](uint32_t) {});
            return;
        }
        // A notice the user closed comes back under a new id.
        m_sender.send(notice, [this, generation = m_generation](uint32_t id) {
            if (generation == m_generation && id != 0)
                m_shownId = id;
        });
        return;
    }
}

void LinkNotices::shown(uint32_t id)
{
    if (id == 0) {
        // Not shown: the next failure tries a new one.
        m_state = State::None;
        m_held.reset();
        return;
    }
    m_state = State::Shown;
    m_shownId = id;
    if (std::optional<LinkNotice> held = std::exchange(m_held, std::nullopt))
        send(std::move(*held), m_heldIsLast);
}

LinkNotice LinkNotices::downNotice(const QString& host, std::optional<std::time_t> lastSuccess, int64_t failures,
                                   std::time_t now)
{
    QString body =
        QCoreApplication::translate("LinkNotices", "%1 does not answer.\nLast success: %2.")
            .arg(host, lastSuccess ? moment(*lastSuccess, now) : QCoreApplication::translate("LinkNotices", "never"));
    if (failures > 1)
        body += QCoreApplication::translate("LinkNotices", "\nFailed pings: %1.").arg(failures);
    return {QCoreApplication::translate("LinkNotices", "Link down"), body};
}

LinkNotice LinkNotices::switchedOffNotice(const QString& host, std::optional<std::time_t> lastSuccess, std::time_t now)
{
    return {
        QCoreApplication::translate("LinkNotices", "Pinging switched off after 10 failed pings in a row"),
        QCoreApplication::translate(
            "LinkNotices",
            "%1 does not answer.\nLast success: %2.\nTick Active in the window or the tray menu to "
            "ping again.")
            .arg(host, lastSuccess ? moment(*lastSuccess, now) : QCoreApplication::translate("LinkNotices", "never"))};
}

LinkNotice LinkNotices::upNotice(const QString& host, std::time_t downSince, int64_t failures, std::time_t now)
{
    const QString pings = failures == 1 ? QCoreApplication::translate("LinkNotices", "1 failed ping")
                                        : QCoreApplication::translate("LinkNotices", "%1 failed pings").arg(failures);
    return {QCoreApplication::translate("LinkNotices", "Link up again"),
            QCoreApplication::translate("LinkNotices", "%1 answers again.\nDown for %2 (%3).")
                .arg(host, duration(now - downSince), pings),
            0, LinkNotice::Urgency::Low};
}

QString LinkNotices::duration(int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(seconds % 3600 / 60);
}
