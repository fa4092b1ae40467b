// SPDX-License-Identifier: GPL-3.0-or-later
// One echo exchange: the request out, then waiting for what answers it.
#include "core/icmp/LinuxIcmpPlatform.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

using IcmpWire::Answer;
using Clock = std::chrono::steady_clock;

namespace {

// Whether the kernel's note of an arrival is not before `start`.
bool notBefore(const timespec& arrival, const timespec& start)
{
    return arrival.tv_sec != start.tv_sec ? arrival.tv_sec > start.tv_sec : arrival.tv_nsec >= start.tv_nsec;
}

// Whether the socket holds nothing at all: no message, no error pending or
// queued.
bool nothingQueued(int socket)
{
    pollfd look{socket, POLLIN, 0};
    return ::poll(&look, 1, 0) == 0;
}

int pollTimeout(Clock::duration left)
{
    // Rounded up, so the wait never wakes just before its end and spins.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}

// The time the exchange may take, from now: emptying the queues and the
// send count towards it.
void LinuxIcmpPlatform::startExchange(int32_t timeoutMs)
{
    m_deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
}

// Reads the answers `receive` is given until one of them counts, the time is
// up or interrupt() is called.
template <typename Receive>
int LinuxIcmpPlatform::awaitAnswer(int socket, Receive receive)
{
    // On loopback the reply is often queued before the send returns, so
    // look before waiting.
    short events = POLLIN;
    for (;;) {
        const Answer answer = receive(events);
        if (answer != Answer::Unrelated)
            return answer == Answer::Reply ? 1 : 0;
        const Clock::duration left = m_deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return 0;
        pollfd ready[2] = {{socket, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        const int count = ::poll(ready, m_wakeFd >= 0 ? 2 : 1, pollTimeout(left));
        if (count < 0 && errno != EINTR)
            return 0;
        if (count > 0 && (ready[1].revents & POLLIN)) {
            eventfd_t ignored;
            ::eventfd_read(m_wakeFd, &ignored);
            return 0;
        }
        events = count > 0 ? ready[0].revents : static_cast<short>(0);
    }
}

int LinuxIcmpPlatform::sendEcho(uint32_t address, const unsigned char* data, int dataSize, unsigned char* reply,
                                int replySize, int32_t timeoutMs)
{
    if (m_socket < 0 || dataSize < 0 || replySize < static_cast<int>(sizeof(IcmpEchoReply)))
        return 0;
    startExchange(timeoutMs);
    // A fresh sequence number, so a late answer to an earlier ping never counts.
    const IcmpWire::Request request{address, m_identifier, ++m_sequence, data, static_cast<size_t>(dataSize)};
    if (!send(request, data, static_cast<size_t>(dataSize)))
        return 0;
    return awaitAnswer(m_socket,
                       [&](short events) { return receive(request, events, reply, static_cast<size_t>(replySize)); });
}

int LinuxIcmpPlatform::sendEcho6(const Ip6Address& address, const unsigned char* data, int dataSize,
                                 unsigned char* reply, int replySize, int32_t timeoutMs)
{
    if (m_socket6 < 0 || dataSize < 0 || replySize < static_cast<int>(sizeof(IcmpEchoReply)))
        return 0;
    startExchange(timeoutMs);
    IcmpWire::Request6 request{{}, m_identifier6, ++m_sequence, data, static_cast<size_t>(dataSize)};
    std::memcpy(request.address, address.bytes, sizeof request.address);
    if (!send6(request))
        return 0;
    return awaitAnswer(m_socket6,
                       [&](short events) { return receive6(request, events, reply, static_cast<size_t>(replySize)); });
}

void LinuxIcmpPlatform::interrupt()
{
    if (m_wakeFd >= 0)
        ::eventfd_write(m_wakeFd, 1);
}

bool LinuxIcmpPlatform::send(const IcmpWire::Request& request, const unsigned char* data, size_t dataSize)
{
    unsigned char header[IcmpWire::HeaderSize];
    IcmpWire::writeRequestHeader(header, request, data, dataSize);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = request.address;
    return sendDatagram(m_socket, &to, sizeof to, header, data, dataSize);
}

// The request header and its data as one datagram to `to`, on a socket
// emptied of what came before, noting when it went out. A refused send (no
// route, a broadcast address, a firewall) is no reply.
bool LinuxIcmpPlatform::sendDatagram(int socket, void* to, socklen_t toSize, unsigned char* header,
                                     const unsigned char* data, size_t dataSize)
{
    iovec parts[2] = {{header, IcmpWire::HeaderSize}, {const_cast<unsigned char*>(data), dataSize}};
    msghdr message{};
    message.msg_name = to;
    message.msg_namelen = toSize;
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    // Mostly nothing came since the last exchange, and one look costs less
    // than emptying. An error that comes after the look fails the send; then
    // the send is made again as below.
    if (nothingQueued(socket) && sendNow(socket, message))
        return true;
    // Every ICMP error quoting a datagram socket's identifier, about anyone's
    // request, is left pending on it and fails the next send in its place.
    // Until the request is out the socket takes none: turning them off drops
    // those queued, and emptying the socket clears the one pending. A raw
    // socket takes errors as messages.
    const bool ipv6 = static_cast<const sockaddr*>(to)->sa_family == AF_INET6;
    const bool takesErrors = !(ipv6 ? m_raw6 : m_raw);
    const int level = ipv6 ? IPPROTO_IPV6 : IPPROTO_IP;
    const int option = ipv6 ? IPV6_RECVERR : IP_RECVERR;
    if (takesErrors && !takeErrors(socket, level, option, false))
        return false;
    dropQueued(socket);
    const bool sent = sendNow(socket, message);
    return (!takesErrors || takeErrors(socket, level, option, true)) && sent;
}

// Sends `message`, noting when it went out by both clocks.
bool LinuxIcmpPlatform::sendNow(int socket, const msghdr& message)
{
    m_sent = RoundTrip::now();
    ssize_t sent;
    while ((sent = ::sendmsg(socket, &message, 0)) < 0 && errno == EINTR) {
    }
    return sent >= 0;
}

bool LinuxIcmpPlatform::takeErrors(int socket, int level, int option, bool on)
{
    const int value = on;
    return ::setsockopt(socket, level, option, &value, sizeof value) == 0;
}

// Reads what is queued, all of it at each call, until an answer to the
// request turns up. Only what came after the request went out can be one.
Answer LinuxIcmpPlatform::receive(const IcmpWire::Request& request, short events, unsigned char* reply,
                                  size_t replySize)
{
    if ((events & POLLERR) && receiveError(request) == Answer::Error)
        return Answer::Error;
    if (!(events & POLLIN))
        return Answer::Unrelated;
    for (;;) {
        sockaddr_in from{};
        timespec arrival;
        const ssize_t size = readMessage(m_socket, 0, &from, sizeof from, &arrival, nullptr);
        if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Answer::Unrelated;
        // Otherwise an interruption, or an ICMP error's pending code: the
        // error queue tells what it is about.
        if (size >= 0 && notBefore(arrival, m_sent.realTime)) {
            const size_t received = static_cast<size_t>(size);
            const unsigned char* icmp = m_received;
            size_t icmpSize = received;
            const Answer answer = m_raw
                ? IcmpWire::classifyPacket(m_received, received, request, icmp, icmpSize)
                : IcmpWire::classifyMessage(m_received, received, from.sin_addr.s_addr, request);
            if (answer == Answer::Reply)
                storeReply(icmp, icmpSize, request.address, arrival, reply, replySize);
            if (answer != Answer::Unrelated)
                return answer;
        }
        // A flood faster than it is read does not keep the wait going.
        if (Clock::now() >= m_deadline)
            return Answer::Unrelated;
    }
}

// The error queue of a datagram socket: ICMP errors about requests it sent,
// each with the request's own header and the address it went to. It takes
// them only from when the request is out.
Answer LinuxIcmpPlatform::receiveError(const IcmpWire::Request& request)
{
    for (;;) {
        sockaddr_in target{};
        sock_extended_err error{};
        const ssize_t size = readMessage(m_socket, MSG_ERRQUEUE, &target, sizeof target, nullptr, &error);
        if (size < 0)
            return Answer::Unrelated;
        if (error.ee_origin == SO_EE_ORIGIN_ICMP && target.sin_addr.s_addr == request.address
            && IcmpWire::quotesRequest(m_received, static_cast<size_t>(size), request))
            return Answer::Error;
        if (Clock::now() >= m_deadline)
            return Answer::Unrelated;
    }
}

bool LinuxIcmpPlatform::send6(const IcmpWire::Request6& request)
{
    unsigned char header[IcmpWire::HeaderSize];
    IcmpWire::writeRequestHeader6(header, request);
    sockaddr_in6 to{};
    to.sin6_family = AF_INET6;
    std::memcpy(to.sin6_addr.s6_addr, request.address, sizeof request.address);
    return sendDatagram(m_socket6, &to, sizeof to, header, request.data, request.dataSize);
}

// Both kinds of ICMPv6 socket deliver the message without the IP header; a
// raw one also gets error answers this way.
Answer LinuxIcmpPlatform::receive6(const IcmpWire::Request6& request, short events, unsigned char* reply,
                                   size_t replySize)
{
    if ((events & POLLERR) && receiveError6(request) == Answer::Error)
        return Answer::Error;
    if (!(events & POLLIN))
        return Answer::Unrelated;
    for (;;) {
        sockaddr_in6 from{};
        timespec arrival;
        const ssize_t size = readMessage(m_socket6, 0, &from, sizeof from, &arrival, nullptr);
        if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Answer::Unrelated;
        if (size >= 0 && notBefore(arrival, m_sent.realTime)) {
            const size_t received = static_cast<size_t>(size);
            const Answer answer = IcmpWire::classifyMessage6(m_received, received, from.sin6_addr.s6_addr, request);
            if (answer == Answer::Reply)
                storeReply(m_received, received, 0, arrival, reply, replySize);
            if (answer != Answer::Unrelated)
                return answer;
        }
        if (Clock::now() >= m_deadline)
            return Answer::Unrelated;
    }
}

Answer LinuxIcmpPlatform::receiveError6(const IcmpWire::Request6& request)
{
    for (;;) {
        sockaddr_in6 target{};
        sock_extended_err error{};
        const ssize_t size = readMessage(m_socket6, MSG_ERRQUEUE, &target, sizeof target, nullptr, &error);
        if (size < 0)
            return Answer::Unrelated;
        if (error.ee_origin == SO_EE_ORIGIN_ICMP6
            && std::memcmp(target.sin6_addr.s6_addr, request.address, sizeof request.address) == 0
            && IcmpWire::quotesRequest6(m_received, static_cast<size_t>(size), request))
            return Answer::Error;
        if (Clock::now() >= m_deadline)
            return Answer::Unrelated;
    }
}

// One message of the socket's receive queue, or with MSG_ERRQUEUE of its
// error queue, into m_received without waiting: its size, or -1 with errno
// as recvmsg leaves it. `peer` gets where it came from (for an error, where
// the request went); `arrival`, when asked for, when the kernel had it (one
// queued before the request went out is no answer to it), or zero without
// its note; `error`, when asked for, the extended error it carries (ee_origin
// 0 without one).
ssize_t LinuxIcmpPlatform::readMessage(int socket, int flags, void* peer, socklen_t peerSize, timespec* arrival,
                                       sock_extended_err* error)
{
    iovec part{m_received, sizeof m_received};
    alignas(cmsghdr) unsigned char control[256];
    msghdr message{};
    message.msg_name = peer;
    message.msg_namelen = peerSize;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t size = ::recvmsg(socket, &message, flags | MSG_DONTWAIT);
    if (size < 0)
        return size;
    if (arrival)
        *arrival = timespec{};
    if (error)
        *error = sock_extended_err{};
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (arrival && c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
            std::memcpy(arrival, CMSG_DATA(c), sizeof *arrival);
        } else if (error
                   && ((c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_RECVERR)
                       || (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_RECVERR))) {
            std::memcpy(error, CMSG_DATA(c), sizeof *error);
        }
    }
    return size;
}

void LinuxIcmpPlatform::storeReply(const unsigned char* icmp, size_t icmpSize, uint32_t source, const timespec& arrival,
                                   unsigned char* reply, size_t replySize) const
{
    const std::chrono::microseconds roundTrip = RoundTrip::measure(m_sent.monotonic, arrival, RoundTrip::now());
    const size_t echoed = std::min(icmpSize - IcmpWire::HeaderSize, replySize - sizeof(IcmpEchoReply));
    IcmpEchoReply record{};
    record.address = source;
    // Over 71 minutes only with a time-out as long.
    record.roundTripMicroseconds =
        static_cast<uint32_t>(std::min<std::chrono::microseconds::rep>(roundTrip.count(), UINT32_MAX));
    record.dataSize = static_cast<uint16_t>(echoed);
    record.dataOffset = sizeof record;
    std::memcpy(reply, &record, sizeof record);
    std::memcpy(reply + sizeof record, icmp + IcmpWire::HeaderSize, echoed);
}

// Reads and drops everything the socket has queued since the last exchange:
// late replies, other programs' traffic (a raw socket sees all of the
// host's), forged answers to the sequence numbers to come. The kernel hands
// a datagram socket every reply carrying its identifier; left queued, they
// fill the buffer the reply needs. Stops when the exchange's time is up,
// should they come faster than they are read.
void LinuxIcmpPlatform::dropQueued(int socket)
{
    for (;;) {
        // A failed read that is not "nothing queued" is an interruption or
        // the pending error, which the read clears.
        if (::recv(socket, m_received, sizeof m_received, MSG_DONTWAIT) < 0
            && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (Clock::now() >= m_deadline)
            return;
    }
}
