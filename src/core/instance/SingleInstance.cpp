// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/instance/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

const QByteArray ShowRequest = "show\n";
const QByteArray HistoryRequest = "history\n";
const QByteArray ShownAnswer = "shown\n";
// A request is one short line; anything longer is no peer of ours.
constexpr int MaxRequest = 64;
// A second start says its line at once; a caller that has said nothing by
// then only holds a descriptor.
constexpr int ClientPatienceMs = 1500;
// Callers served at once; the rest wait in the socket's queue.
constexpr std::size_t MaxClients = 4;
constexpr int AcceptRetryMs = 1000;
// A later start waits this long for a place in the queue, and then this
// long for the running one's answer.
constexpr int ConnectTimeoutMs = 2000;
constexpr int AnswerTimeoutMs = 3000;
constexpr int ConnectRetryMs = 50;

// Nobody else may take or list a name in it: another user could bind ours
// first in a shared, sticky folder.
bool privateFolder(const QString& path)
{
    struct stat folder {};
    if (::stat(QFile::encodeName(path).constData(), &folder) != 0)
        return false;
    return S_ISDIR(folder.st_mode) && folder.st_uid == ::geteuid()
        && (folder.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) == 0;
}

// The per-user runtime directory keeps other users off the socket; named
// after the settings directory, so each has its own. Without a private
// runtime directory, the settings directory, the user's own, holds it.
QString socketNameFor(const QString& settingsDir)
{
    const QByteArray key = QFileInfo(settingsDir).absoluteFilePath().toUtf8();
    const QString name =
        QStringLiteral("keepwire-%1")
            .arg(QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16)));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && privateFolder(runtime))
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

// A connection to the running instance, without waiting: -1 when nobody
// listens or its queue is full.
int connectTo(const sockaddr_un& address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    ::close(fd);
    return -1;
}

// Sends the request and waits for the word that the window shows.
bool requestShown(int fd, const QByteArray& request)
{
    // A local stream socket takes a few bytes at once, or the peer is gone.
    if (::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL) != request.size())
        return false;
    QByteArray answer;
    const QDeadlineTimer answering(AnswerTimeoutMs);
    while (!answer.contains('\n') && answer.size() <= ShownAnswer.size()) {
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(answering.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char bytes[16];
        const ssize_t got = ::read(fd, bytes, sizeof bytes);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (got <= 0)
            return false;
        answer.append(bytes, got);
    }
    return answer == ShownAnswer;
}

}

SingleInstance::SingleInstance(const QString& settingsDir)
    : m_lock(settingsDir + QStringLiteral("/keepwire.lock")), m_socketName(socketNameFor(settingsDir))
{
    m_acceptRetry.setSingleShot(true);
    m_acceptRetry.setInterval(AcceptRetryMs);
    connect(&m_acceptRetry, &QTimer::timeout, this, [this] { updateAccepting(); });
    m_patience.setSingleShot(true);
    connect(&m_patience, &QTimer::timeout, this, [this] { dropSilentClients(); });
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
    while (m_clients.size() < MaxClients) {
        const int client = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                acceptLater(errno);
            break;
        }
        m_acceptFailing = false;
        Client& entry = m_clients[client];
        entry.patience.setRemainingTime(ClientPatienceMs);
        entry.notifier = std::make_unique<QSocketNotifier>(client, QSocketNotifier::Read);
        connect(entry.notifier.get(), &QSocketNotifier::activated, this, [this, client] { readRequest(client); });
        if (!m_patience.isActive())
            m_patience.start(ClientPatienceMs);
    }
    updateAccepting();
}

void SingleInstance::acceptLater(int error)
{
    // Out of descriptors, most likely: the caller stays in the queue, and
    // trying again at once would only spin.
    if (!m_acceptFailing)
        qWarning("keepwire: cannot take a call from another start on %s (%s); trying again every second",
                 qPrintable(m_socketName), std::strerror(error));
    m_acceptFailing = true;
    m_acceptRetry.start();
}

void SingleInstance::updateAccepting()
{
    if (m_serverNotifier)
        m_serverNotifier->setEnabled(!m_acceptRetry.isActive() && m_clients.size() < MaxClients);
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
    const bool history = entry.received == HistoryRequest;
    // Out of the table before the window is shown, which may run events;
    // the descriptor stays open for the answer.
    m_clients.erase(client);
    if (show || history) {
        if (show)
            emit showRequested();
        else
            emit historyRequested();
        // A caller gone by now has nobody left to tell.
        ::send(client, ShownAnswer.constData(), static_cast<size_t>(ShownAnswer.size()), MSG_NOSIGNAL);
    }
    ::close(client);
    updateAccepting();
}

void SingleInstance::dropSilentClients()
{
    std::vector<int> silent;
    qint64 next = ClientPatienceMs;
    for (const auto& [client, entry] : m_clients) {
        if (entry.patience.hasExpired())
            silent.push_back(client);
        else
            next = std::min(next, entry.patience.remainingTime());
    }
    for (const int client : silent)
        dropClient(client);
    if (!m_clients.empty())
        m_patience.start(static_cast<int>(next));
}

void SingleInstance::dropClient(int client)
{
    m_clients.erase(client);
    ::close(client);
    updateAccepting();
}

bool SingleInstance::askRunningToShow(Request request)
{
    sockaddr_un address;
    if (!socketAddress(m_socketName, address))
        return false;
    // The running one may be just starting and not listening yet, or its
    // queue may be full; a hung one never frees a place.
    const QDeadlineTimer connecting(ConnectTimeoutMs);
    for (;;) {
        const int fd = connectTo(address);
        if (fd >= 0) {
            const bool shown = requestShown(fd, request == Request::ShowHistory ? HistoryRequest : ShowRequest);
            ::close(fd);
            return shown;
        }
        if (connecting.hasExpired())
            return false;
        QThread::msleep(ConnectRetryMs);
    }
}
