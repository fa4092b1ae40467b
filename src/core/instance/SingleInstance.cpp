// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/instance/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <cstdio>

namespace {

const QByteArray ShowRequest = "show\n";

// The per-user runtime directory (mode 0700) keeps other users off the
// socket; named after the settings directory, so each has its own.
QString socketNameFor(const QString& settingsDir)
{
    const QByteArray key = QFileInfo(settingsDir).absoluteFilePath().toUtf8();
    const QString name =
        QStringLiteral("keepwire-%1")
            .arg(QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16)));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return runtime + QLatin1Char('/') + name;
    return settingsDir + QLatin1Char('/') + name;
}

}

SingleInstance::SingleInstance(const QString& settingsDir)
    : m_lock(settingsDir + QStringLiteral("/keepwire.lock")), m_socketName(socketNameFor(settingsDir))
{
    // Long-lived: never stale by age, only when its process is gone.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = m_server.nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                // A request is one short line; anything longer is no peer of ours.
                if (client->bytesAvailable() > 64) {
                    client->abort();
                    return;
                }
                if (!client->canReadLine())
                    return;
                if (client->readLine() == ShowRequest)
                    emit showRequested();
                client->disconnectFromServer();
            });
        }
    });
}

bool SingleInstance::claim()
{
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError)
            return false;
        std::fprintf(stderr, "keepwire: cannot make the lock file %s; running without it\n",
                     qPrintable(m_lock.fileName()));
        return true;
    }
    listen();
    return true;
}

void SingleInstance::listen()
{
    // Holding the lock, any socket under the name is a killed instance's.
    QLocalServer::removeServer(m_socketName);
    if (!m_server.listen(m_socketName))
        std::fprintf(stderr, "keepwire: cannot listen on %s (%s); a second start will not find this one\n",
                     qPrintable(m_socketName), qPrintable(m_server.errorString()));
}

bool SingleInstance::askRunningToShow()
{
    // The running one may be just starting and not listening yet.
    for (int attempt = 0; attempt < 30; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(m_socketName);
        if (socket.waitForConnected(500)) {
            socket.write(ShowRequest);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            if (sent)
                return true;
        }
        QThread::msleep(100);
    }
    return false;
}
