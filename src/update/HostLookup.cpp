// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/HostLookup.h"

#include <QMetaObject>
#include <QUrl>

#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <thread>

// Shared by a lookup's thread and its owner. The answer is posted only while
// the owner still wants it, under the lock the owner takes to give it up, so
// nothing is ever posted to an owner that is gone.
struct HostLookup::Pending {
    std::mutex lock;
    HostLookup* owner = nullptr;
};

namespace {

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

HostLookup::~HostLookup() { cancel(); }

void HostLookup::start(const QString& name)
{
    cancel();
    m_pending = std::make_shared<Pending>();
    m_pending->owner = this;
    const QHostAddress literal(name);
    if (!literal.isNull()) {
        post(m_pending, QList<QHostAddress>{literal});
        return;
    }
    // A name in another script goes to the resolver in its ASCII form, as
    // Qt's own lookup sends it.
    const QByteArray ascii = QUrl::toAce(name);
    if (ascii.isEmpty()) {
        post(m_pending, {});
        return;
    }
    std::thread([pending = m_pending, ascii] { post(pending, addressesOf(ascii)); }).detach();
}

void HostLookup::cancel()
{
    const std::shared_ptr<Pending> pending = std::move(m_pending);
    if (!pending)
        return;
    const std::lock_guard<std::mutex> hold(pending->lock);
    pending->owner = nullptr;
}

void HostLookup::post(const std::shared_ptr<Pending>& pending, const QList<QHostAddress>& addresses)
{
    const std::lock_guard<std::mutex> hold(pending->lock);
    HostLookup* owner = pending->owner;
    if (!owner)
        return;
    QMetaObject::invokeMethod(
        owner, [owner, pending, addresses] { owner->deliver(pending, addresses); }, Qt::QueuedConnection);
}

void HostLookup::deliver(const std::shared_ptr<Pending>& pending, const QList<QHostAddress>& addresses)
{
    // An answer posted just before its lookup was dropped is no answer.
    if (pending != m_pending)
        return;
    m_pending.reset();
    emit found(addresses);
}
