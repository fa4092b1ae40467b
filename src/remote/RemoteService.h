// SPDX-License-Identifier: GPL-3.0-or-later
// The running instance on the session bus: io.github.keepwire.keepwire at
// /io/github/keepwire/keepwire (data/io.github.keepwire.keepwire.xml).
// The member names are the interface's.
#pragma once

#include "core/ping/EchoResult.h"
#include "core/ping/StatusReport.h"

#include <QDBusContext>
#include <QObject>
#include <QVariantMap>

class LinkStatus;
class PingController;
class RemoteActions;

class RemoteService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.keepwire.keepwire")
    Q_PROPERTY(bool Active READ active WRITE setActive)
    Q_PROPERTY(qulonglong PausedUntil READ pausedUntil)
    Q_PROPERTY(QString Host READ host)
    Q_PROPERTY(QString LastResult READ lastResult)
    Q_PROPERTY(qulonglong LastRoundTripUs READ lastRoundTripUs)
    Q_PROPERTY(bool LinkUp READ linkUp)
    Q_PROPERTY(qulonglong LinkChangedAt READ linkChangedAt)
    Q_PROPERTY(qulonglong SentCount READ sentCount)
    Q_PROPERTY(qulonglong FailuresInARow READ failuresInARow)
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

public slots:
    Q_SCRIPTABLE void Ping();
    Q_SCRIPTABLE void Pause(uint minutes);
    Q_SCRIPTABLE void Resume();
    Q_SCRIPTABLE void Show();
    Q_SCRIPTABLE QString Status();

signals:
    Q_SCRIPTABLE void EchoFinished(const QString& host, const QString& result, qulonglong roundTripUs);

private:
    StatusReport report() const;
    QVariantMap properties() const;
    bool active() const;
    void setActive(bool active);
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
