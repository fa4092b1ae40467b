// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>
#include <utility>

namespace {
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const int32_t ServerDecidesExpiry = -1;
const QString DefaultAction = QStringLiteral("default");
// The urgency hint notification servers know: 0 low, 1 normal.
uint8_t urgencyLevel(LinkNotice::Urgency urgency) { return urgency == LinkNotice::Urgency::Low ? 0 : 1; }
}

void DesktopNotifier::send(const LinkNotice& notice, Shown shown)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        reportOnce(QStringLiteral("no session bus"));
        // Never before send() returns.
        QTimer::singleShot(0, this, [shown] { shown(0); });
        return;
    }
    listenForActions();
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("keepwire")},
                            {QStringLiteral("urgency"), QVariant::fromValue(urgencyLevel(notice.urgency))}};
    // A click on the notice brings the window back.
    const QStringList actions{DefaultAction, tr("Open Keepwire")};
    call << QStringLiteral("Keepwire") << notice.replacesId << QStringLiteral("keepwire") << notice.summary
         << notice.body << actions << hints << ServerDecidesExpiry;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, shown](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint32_t> reply = *w;
        if (reply.isError()) {
            reportOnce(reply.error().message());
            shown(0);
            return;
        }
        m_lastId = reply.value();
        shown(reply.value());
    });
}

void DesktopNotifier::listenForActions()
{
    if (std::exchange(m_listening, true))
        return;
    QDBusConnection::sessionBus().connect(Service, Path, Service, QStringLiteral("ActionInvoked"), this,
                                          SLOT(actionInvoked(uint, QString)));
}

void DesktopNotifier::actionInvoked(uint id, const QString& action)
{
    // Another program's notices are no business of ours.
    if (id != 0 && id == m_lastId && action == DefaultAction)
        emit windowRequested();
}

void DesktopNotifier::closeShown()
{
    if (m_lastId == 0)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("CloseNotification"));
    call << m_lastId;
    m_lastId = 0;
    // The program ends right after: the call has to be out, an answer is not waited for long.
    QDBusConnection::sessionBus().call(call, QDBus::Block, 1000);
}

void DesktopNotifier::reportOnce(const QString& error)
{
    if (std::exchange(m_errorReported, true))
        return;
    std::fprintf(stderr, "keepwire: desktop notices cannot be shown: %s\n", qUtf8Printable(error));
}
