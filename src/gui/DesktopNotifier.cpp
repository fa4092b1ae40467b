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
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("keepwire")}};
    call << QStringLiteral("Keepwire") << notice.replacesId << QStringLiteral("keepwire") << notice.summary
         << notice.body << QStringList() << hints << ServerDecidesExpiry;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, shown](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint32_t> reply = *w;
        if (reply.isError()) {
            reportOnce(reply.error().message());
            shown(0);
            return;
        }
        shown(reply.value());
    });
}

void DesktopNotifier::reportOnce(const QString& error)
{
    if (std::exchange(m_errorReported, true))
        return;
    std::fprintf(stderr, "keepwire: desktop notices cannot be shown: %s\n", qUtf8Printable(error));
}
