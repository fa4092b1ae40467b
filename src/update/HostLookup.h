// SPDX-License-Identifier: GPL-3.0-or-later
// Looks a host name up without holding up the event loop. The system's
// resolver takes as long as its own settings say (seconds per name server
// and attempt), and a blocking lookup cannot be cut short; so each lookup
// runs on a thread of its own, which is left to finish by itself when its
// answer is no longer wanted.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class HostLookup : public QObject {
    Q_OBJECT
public:
    explicit HostLookup(QObject* parent = nullptr) : QObject(parent) {}
    ~HostLookup() override;
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    // Starts looking name up, dropping a lookup still running. found()
    // follows from this object's event loop, never from inside the call,
    // unless cancel() comes first.
    void start(const QString& name);
    void cancel();

signals:
    // The addresses of the name, an empty list when it has none.
    void found(const QList<QHostAddress>& addresses);

private:
    struct Pending;
    static void post(const std::shared_ptr<Pending>& pending, const QList<QHostAddress>& addresses);
    void deliver(const std::shared_ptr<Pending>& pending, const QList<QHostAddress>& addresses);

    std::shared_ptr<Pending> m_pending;
};
