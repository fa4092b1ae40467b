// SPDX-License-Identifier: GPL-3.0-or-later
// One Keepwire per settings directory. The first start holds a lock file
// beside the settings and listens on a local socket; a later start asks it to
// show its window, waits for its word that it did, and ends without touching
// the settings or the log. A lock or socket left by a killed instance is
// taken over.
//
// The socket is a plain Unix socket on the event loop: the network library
// would cost megabytes at every start for one short line.
#pragma once

#include "core/instance/InstanceLock.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <map>
#include <memory>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& settingsDir);
    ~SingleInstance() override;

    // True when this process is now the one instance for the directory. A
    // directory where no lock can be made at all (read-only, say) runs
    // without one, as a program with no lock always did.
    bool claim();
    // What a later start asks of the running instance.
    enum class Request { ShowWindow, ShowHistory };
    // From a later start: asks the running instance to show itself, or its
    // History window; false when it did not say it had within a few seconds.
    bool askRunningToShow(Request request = Request::ShowWindow);

    QString lockFileName() const { return m_lock.fileName(); }
    // The process id the running instance left in the lock; 0 when unknown.
    qint64 lockHolder() const { return m_lock.holder(); }

signals:
    void showRequested();
    void historyRequested();

private:
    bool anyoneListening() const;
    void listen();
    void accept();
    void acceptLater(int error);
    void updateAccepting();
    void readRequest(int client);
    void dropSilentClients();
    void dropClient(int client);

    InstanceLock m_lock;
    QString m_socketName;
    int m_serverFd = -1;
    std::unique_ptr<QSocketNotifier> m_serverNotifier;
    // After a failed accept (no descriptor left, say): a pause, not a spin.
    QTimer m_acceptRetry;
    bool m_acceptFailing = false;
    // Each connected client: what it sent so far, when it has had its
    // chance, and its notifier.
    struct Client {
        QByteArray received;
        QDeadlineTimer patience;
        std::unique_ptr<QSocketNotifier> notifier;
    };
    std::map<int, Client> m_clients;
    QTimer m_patience;
};
