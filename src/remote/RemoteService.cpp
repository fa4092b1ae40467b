// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/RemoteService.h"

#include "core/ping/LinkStatus.h"
#include "core/ping/PingController.h"
#include "core/ping/StatusLine.h"
#include "remote/RemoteActions.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QJsonDocument>
#include <QStringList>

#include <cstdio>

const QString RemoteService::Name = QStringLiteral("io.github.keepwire.keepwire");
const QString RemoteService::Path = QStringLiteral("/io/github/keepwire/keepwire");

RemoteService::RemoteService(PingController& controller, const LinkStatus& link, RemoteActions& actions)
    : m_controller(controller), m_link(link), m_actions(actions)
{
}

void RemoteService::publish()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr,
                     "keepwire: no session bus, so `keepwire --status` and the other commands cannot "
                     "reach this Keepwire\n");
        return;
    }
    if (!bus.registerObject(Path, this, QDBusConnection::ExportScriptableContents)) {
        std::fprintf(stderr, "keepwire: cannot put its object on the session bus: %s\n",
                     qUtf8Printable(bus.lastError().message()));
        return;
    }
    // Another user's session has a bus of its own: the name is ours alone
    // unless another Keepwire with other settings holds it.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        Name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(Path);
        std::fprintf(stderr,
                     "keepwire: the name %s on the session bus is held by another Keepwire (with other "
                     "settings): the command line reaches that one\n",
                     qUtf8Printable(Name));
        return;
    }
    m_registered = true;
    m_published = properties();
}

StatusReport RemoteService::report() const { return StatusReport::of(m_controller, m_link, StatusLine::now()); }

QVariantMap RemoteService::properties() const
{
    return {{QStringLiteral("Active"), active()},
            {QStringLiteral("PausedUntil"), pausedUntil()},
            {QStringLiteral("Host"), host()},
            {QStringLiteral("LastResult"), lastResult()},
            {QStringLiteral("LastRoundTripUs"), lastRoundTripUs()},
            {QStringLiteral("LinkUp"), linkUp()},
            {QStringLiteral("LinkChangedAt"), linkChangedAt()},
            {QStringLiteral("SentCount"), sentCount()},
            {QStringLiteral("FailuresInARow"), failuresInARow()}};
}

void RemoteService::refresh()
{
    if (!m_registered)
        return;
    const QVariantMap now = properties();
    QVariantMap changed;
    for (auto it = now.begin(); it != now.end(); ++it)
        if (m_published.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    if (changed.isEmpty())
        return;
    m_published = now;
    QDBusMessage signal = QDBusMessage::createSignal(Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << Name << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

void RemoteService::echoFinished(const QString& host, EchoResult result, qint64 roundTripUs)
{
    refresh();
    if (m_registered)
        emit EchoFinished(host, echoResultName(result), qulonglong(roundTripUs));
}

void RemoteService::Ping() { m_actions.pingNow(); }

void RemoteService::Pause(uint minutes)
{
    if (minutes < 1 || minutes > PingController::MaxPauseMinutes) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("A pause of %1 minutes cannot be: give 1 to %2 minutes (a week).")
                           .arg(minutes)
                           .arg(PingController::MaxPauseMinutes));
        return;
    }
    m_controller.pauseFor(minutes);
}

void RemoteService::Resume() { m_controller.resume(); }

void RemoteService::Show() { m_actions.showWindow(); }

QString RemoteService::Status()
{
    return QString::fromUtf8(QJsonDocument(report().json()).toJson(QJsonDocument::Compact));
}

bool RemoteService::active() const { return m_controller.pinging(); }

void RemoteService::setActive(bool active) { m_actions.setActive(active); }

qulonglong RemoteService::pausedUntil() const { return qulonglong(m_controller.pausedUntil()); }

QString RemoteService::host() const { return m_controller.host(); }

QString RemoteService::lastResult() const
{
    const std::optional<EchoResult> last = m_link.lastResult();
    return last ? echoResultName(*last) : QString();
}

qulonglong RemoteService::lastRoundTripUs() const { return qulonglong(m_link.lastRoundTripUs()); }

bool RemoteService::linkUp() const { return m_link.linkUp(); }

qulonglong RemoteService::linkChangedAt() const { return qulonglong(m_link.linkChangedAt()); }

qulonglong RemoteService::sentCount() const { return qulonglong(m_controller.sentCount()); }

qulonglong RemoteService::failuresInARow() const { return qulonglong(m_controller.failuresInARow()); }
