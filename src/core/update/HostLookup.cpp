#include "core/update/HostLookup.h"

#include <QUrl>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <thread>

namespace {

struct Lookup {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    QList<QHostAddress> addresses;
};

QList<QHostAddress> addressesOf(const QByteArray& name)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    QList<QHostAddress> addresses;
    if (::getaddrinfo(name.constData(), nullptr, &hints, &found) != 0)
        return addresses;
    for (const addrinfo* a = found; a; a = a->ai_next)
        addresses.append(QHostAddress(a->ai_addr));
    ::freeaddrinfo(found);
    return addresses;
}

}

std::optional<QList<QHostAddress>> HostLookup::resolve(const QString& name, std::chrono::milliseconds within)
{
    const QHostAddress literal(name);
    if (!literal.isNull())
        return QList<QHostAddress>{literal};
    // A name in another script goes to the resolver in its ASCII form, as
    // Qt's own lookup sends it.
    const QByteArray ascii = QUrl::toAce(name);
    if (ascii.isEmpty())
        return QList<QHostAddress>{};

    const auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, ascii] {
        QList<QHostAddress> addresses = addressesOf(ascii);
        const std::lock_guard<std::mutex> hold(lookup->lock);
        lookup->addresses = std::move(addresses);
        lookup->finished = true;
        lookup->done.notify_one();
    }).detach();
    std::unique_lock<std::mutex> hold(lookup->lock);
    if (!lookup->done.wait_for(hold, within, [&] { return lookup->finished; }))
        return std::nullopt;
    return lookup->addresses;
}
