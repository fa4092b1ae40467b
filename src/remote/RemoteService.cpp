// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/RemoteService.h"

#include "core/ping/LinkStatus.h"
#include "core/ping/PingController.h"
#include "core/ping/StatusLine.h"
#include "remote/InterfaceXml.h"
#include "remote/RemoteActions.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QJsonDocument>
#include <QStringList>

#include <cstdio>

const QString RemoteService::Name = QStringLiteral("io.github.keepwire.keepwire");
const QString RemoteService::Path = QStringLiteral("/io/github/keepwire/keepwire");

namespace {
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
}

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
    if (!bus.registerVirtualObject(Path, this)) {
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
    if (!m_registered)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(Path, Name, QStringLiteral("EchoFinished"));
    signal << host << echoResultName(result) << qulonglong(roundTripUs);
    QDBusConnection::sessionBus().send(signal);
}

QString RemoteService::introspect(const QString&) const { return QString::fromUtf8(InterfaceXml); }

bool RemoteService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // Introspection is Qt's, from introspect().
    if (message.type() != QDBusMessage::MethodCallMessage
        || message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable"))
        return false;
    QDBusMessage reply = message.interface() == PropertiesInterface ? propertyCall(message) : call(message);
    if (message.isReplyRequired())
        connection.send(reply);
    return true;
}

QDBusMessage RemoteService::call(const QDBusMessage& message)
{
    if (!message.interface().isEmpty() && message.interface() != Name)
        return message.createErrorReply(QDBusError::UnknownInterface,
                                        QStringLiteral("No interface %1 here.").arg(message.interface()));
    const QString member = message.member();
    const QString signature = message.signature();
    if (member == QLatin1String("Pause") && signature == QLatin1String("u")) {
        const uint minutes = message.arguments().at(0).toUInt();
        if (minutes < 1 || minutes > PingController::MaxPauseMinutes)
            return message.createErrorReply(QDBusError::InvalidArgs,
                                            QStringLiteral("A pause of %1 minutes cannot be: give 1 to %2 minutes (a "
                                                           "week).")
                                                .arg(minutes)
                                                .arg(PingController::MaxPauseMinutes));
        m_controller.pauseFor(minutes);
        return message.createReply();
    }
    if (!signature.isEmpty() || member == QLatin1String("Pause"))
        return message.createErrorReply(QDBusError::InvalidArgs,
                                        QStringLiteral("%1 takes %2, not \"%3\".")
                                            .arg(member,
                                                 member == QLatin1String("Pause") ? QStringLiteral("minutes (type u)")
                                                                                  : QStringLiteral("no arguments"),
                                                 signature));
    if (member == QLatin1String("Ping"))
        m_actions.pingNow();
    else if (member == QLatin1String("Resume"))
        m_controller.resume();
    else if (member == QLatin1String("Show"))
        m_actions.showWindow();
    else if (member == QLatin1String("Status"))
        return message.createReply(QString::fromUtf8(QJsonDocument(report().json()).toJson(QJsonDocument::Compact)));
    else
        return message.createErrorReply(QDBusError::UnknownMethod,
                                        QStringLiteral("No method %1 in %2.").arg(member, Name));
    return message.createReply();
}

QDBusMessage RemoteService::propertyCall(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    const QString member = message.member();
    const QString signature = message.signature();
    const bool get = member == QLatin1String("Get") && signature == QLatin1String("ss");
    const bool getAll = member == QLatin1String("GetAll") && signature == QLatin1String("s");
    const bool set = member == QLatin1String("Set") && signature == QLatin1String("ssv");
    if (!get && !getAll && !set)
        return message.createErrorReply(
            QDBusError::UnknownMethod,
            QStringLiteral("No method %1(%2) in %3.").arg(member, signature, PropertiesInterface));
    // An empty interface name asks for every interface: there is but one.
    const QString interface = arguments.at(0).toString();
    if (!interface.isEmpty() && interface != Name)
        return message.createErrorReply(QDBusError::UnknownInterface,
                                        QStringLiteral("No interface %1 here.").arg(interface));
    const QVariantMap all = properties();
    if (getAll)
        return message.createReply(QVariant::fromValue(all));
    const QString name = arguments.at(1).toString();
    if (!all.contains(name))
        return message.createErrorReply(QDBusError::UnknownProperty,
                                        QStringLiteral("No property %1 in %2.").arg(name, Name));
    if (get)
        return message.createReply(QVariant::fromValue(QDBusVariant(all.value(name))));
    return setProperty(message, name, qvariant_cast<QDBusVariant>(arguments.at(2)).variant());
}

QDBusMessage RemoteService::setProperty(const QDBusMessage& message, const QString& name, const QVariant& value)
{
    if (name != QLatin1String("Active"))
        return message.createErrorReply(QDBusError::PropertyReadOnly,
                                        QStringLiteral("%1 can be read, not written.").arg(name));
    if (value.metaType() != QMetaType::fromType<bool>())
        return message.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("Active takes a boolean (D-Bus type b), not a value of type %1: set it to true or false.")
                .arg(QString::fromLatin1(value.metaType().name())));
    m_actions.setActive(value.toBool());
    return message.createReply();
}

bool RemoteService::active() const { return m_controller.pinging(); }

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
