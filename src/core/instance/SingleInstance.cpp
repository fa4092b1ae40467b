// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/instance/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray ShowRequest = "show\n";
// A request is one short line; anything longer is no peer of ours.
constexpr int MaxRequest = 64;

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

// False when the path does not fit a socket address.
bool socketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray encoded = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (encoded.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    return true;
}

}

SingleInstance::SingleInstance(const QString& settingsDir)
    : m_lock(settingsDir + QStringLiteral("/keepwire.lock")), m_socketName(socketNameFor(settingsDir))
{
}

SingleInstance::~SingleInstance()
{
    while (!m_clients.empty())
        dropClient(m_clients.begin()->first);
    if (m_serverFd >= 0) {
        m_serverNotifier.reset();
        ::close(m_serverFd);
        QFile::remove(m_socketName);
    }
}

bool SingleInstance::claim()
{
    InstanceLock::Outcome outcome = m_lock.tryLock();
    if (outcome == InstanceLock::Outcome::InTheWay) {
        // No running Keepwire holds what stands there: one would have it
        // locked. One that answers on the socket is still asked to show.
        if (anyoneListening())
            return false;
        if (const int error = m_lock.removeObstacle()) {
            std::fprintf(stderr, "keepwire: cannot replace the stale lock file %s (%s); running without it\n",
                         qPrintable(m_lock.fileName()), std::strerror(error));
            return true;
        }
        outcome = m_lock.tryLock();
    }
    switch (outcome) {
    case InstanceLock::Outcome::Held:
        listen();
        return true;
    case InstanceLock::Outcome::HeldElsewhere:
        return false;
    case InstanceLock::Outcome::InTheWay:
    case InstanceLock::Outcome::Failed:
        break;
    }
    std::fprintf(stderr, "keepwire: cannot make the lock file %s; running without it\n", qPrintable(m_lock.fileName()));
    return true;
}

bool SingleInstance::anyoneListening() const
{
    sockaddr_un address;
    if (!socketAddress(m_socketName, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A full queue is somebody listening too.
    const bool listening =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
    ::close(fd);
    return listening;
}

void SingleInstance::listen()
{
    auto cannot = [this](const char* why) {
        std::fprintf(stderr, "keepwire: cannot listen on %s (%s); a second start will not find this one\n",
                     qPrintable(m_socketName), why);
    };
    sockaddr_un address;
    if (!socketAddress(m_socketName, address)) {
        cannot("the path is too long for a socket");
        return;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        cannot(std::strerror(errno));
        return;
    }
    // Holding the lock, any socket under the name is a killed instance's.
    ::unlink(address.sun_path);
    // Only this user may connect, wherever the socket lies.
    const mode_t oldMask = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(oldMask);
    if (!bound || ::listen(fd, 4) != 0) {
        cannot(std::strerror(errno));
        ::close(fd);
        return;
    }
    m_serverFd = fd;
    m_serverNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_serverNotifier.get(), &QSocketNotifier::activated, this, [this] { accept(); });
}

void SingleInstance::accept()
{
    for (;;) {
        const int client = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            return;
        Client& entry = m_clients[client];
        entry.notifier = std::make_unique<QSocketNotifier>(client, QSocketNotifier::Read);
        connect(entry.notifier.get(), &QSocketNotifier::activated, this, [this, client] { readRequest(client); });
    }
}

void SingleInstance::readRequest(int client)
{
    Client& entry = m_clients.at(client);
    char bytes[MaxRequest + 1];
    const ssize_t got = ::read(client, bytes, sizeof bytes);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0) {
        dropClient(client);
        return;
    }
    entry.received.append(bytes, got);
    if (entry.received.size() > MaxRequest) {
        dropClient(client);
        return;
    }
    if (!entry.received.contains('\n'))
        return;
    const bool show = entry.received == ShowRequest;
    dropClient(client);
    if (show)
        emit showRequested();
}

void SingleInstance::dropClient(int client)
{
    m_clients.erase(client);
    ::close(client);
}

bool SingleInstance::askRunningToShow()
{
    sockaddr_un address;
    if (!socketAddress(m_socketName, address))
        return false;
    // The running one may be just starting and not listening yet.
    for (int attempt = 0; attempt < 30; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        bool sent = false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            // A local stream socket takes five bytes at once, or the peer is gone.
            sent = ::send(fd, ShowRequest.constData(), static_cast<size_t>(ShowRequest.size()), MSG_NOSIGNAL)
                == ShowRequest.size();
        }
        ::close(fd);
        if (sent)
            return true;
        QThread::msleep(100);
    }
    return false;
}
