// SPDX-License-Identifier: GPL-3.0-or-later
// The running instance on the session bus: io.github.keepwire.keepwire at
// /io/github/keepwire/keepwire (data/io.github.keepwire.keepwire.xml).
// The member names are the interface's.
//
// Every call is dispatched here, the properties' too: Qt's own property
// handling turns a text written to Active into a boolean and gives a
// setter no way to refuse it.
#pragma once

#include "core/ping/EchoResult.h"
#include "core/ping/StatusReport.h"

#include <QDBusVirtualObject>
#include <QVariantMap>

class LinkStatus;
class PingController;
class RemoteActions;

class RemoteService : public QDBusVirtualObject {
    Q_OBJECT
public:
    static const QString Name;
    static const QString Path;

    RemoteService(PingController& controller, const LinkStatus& link, RemoteActions& actions);

    // Takes the name on the session bus; where it cannot, says why on
    // standard error and the program runs without it.
    void publish();
    // After anything that may have changed a property: PropertiesChanged
    // with those that did.
    void refresh();
    void echoFinished(const QString& host, EchoResult result, qint64 roundTripUs);

    // QDBusVirtualObject
    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    // The reply to a call of the interface, or to one of the properties'.
    QDBusMessage call(const QDBusMessage& message);
    QDBusMessage propertyCall(const QDBusMessage& message);
    QDBusMessage setProperty(const QDBusMessage& message, const QString& name, const QVariant& value);
    StatusReport report() const;
    QVariantMap properties() const;
    bool active() const;
    qulonglong pausedUntil() const;
    QString host() const;
    QString lastResult() const;
    qulonglong lastRoundTripUs() const;
    bool linkUp() const;
    qulonglong linkChangedAt() const;
    qulonglong sentCount() const;
    qulonglong failuresInARow() const;

    PingController& m_controller;
    const LinkStatus& m_link;
    RemoteActions& m_actions;
    QVariantMap m_published;
    bool m_registered = false;
};
