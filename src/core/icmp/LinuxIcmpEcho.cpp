// SPDX-License-Identifier: GPL-3.0-or-later
// One echo exchange: the request out, then waiting for what answers it.
#include "core/icmp/LinuxIcmpPlatform.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

using IcmpWire::Answer;
using Clock = std::chrono::steady_clock;

namespace {

// The request header and its data as one datagram to `to`. A refused send
// (no route, a broadcast address, a firewall) is no reply.
bool sendDatagram(int socket, void* to, socklen_t toSize, unsigned char* header, const unsigned char* data,
                  size_t dataSize)
{
    iovec parts[2] = {{header, IcmpWire::HeaderSize}, {const_cast<unsigned char*>(data), dataSize}};
    msghdr message{};
    message.msg_name = to;
    message.msg_namelen = toSize;
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    while (::sendmsg(socket, &message, 0) < 0)
        if (errno != EINTR)
            return false;
    return true;
}

int pollTimeout(Clock::duration left)
{
    // Rounded up, so the wait never wakes just before its end and spins.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}

// Reads the answers `receive` is given until one of them counts, the time is
// up or interrupt() is called.
template <typename Receive>
int LinuxIcmpPlatform::awaitAnswer(int socket, Clock::time_point deadline, Receive receive)
{
    // On loopback the reply is often queued before the send returns, so
    // look before waiting.
    short events = POLLIN;
    for (;;) {
        const Answer answer = receive(events);
        if (answer != Answer::Unrelated)
            return answer == Answer::Reply ? 1 : 0;
        const Clock::duration left = deadline - Clock::now();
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
    dropQueued(m_socket, m_raw);
    // A fresh sequence number, so a late answer to an earlier ping never counts.
    const IcmpWire::Request request{address, m_identifier, ++m_sequence, data, static_cast<size_t>(dataSize)};
    m_sentAt = Clock::now();
    const Clock::time_point deadline = m_sentAt + std::chrono::milliseconds(std::max(timeoutMs, 0));
    if (!send(request, data, static_cast<size_t>(dataSize)))
        return 0;
    return awaitAnswer(m_socket, deadline,
                       [&](short events) { return receive(request, events, reply, static_cast<size_t>(replySize)); });
}

int LinuxIcmpPlatform::sendEcho6(const Ip6Address& address, const unsigned char* data, int dataSize,
                                 unsigned char* reply, int replySize, int32_t timeoutMs)
{
    if (m_socket6 < 0 || dataSize < 0 || replySize < static_cast<int>(sizeof(IcmpEchoReply)))
        return 0;
    dropQueued(m_socket6, m_raw6);
    IcmpWire::Request6 request{{}, m_identifier6, ++m_sequence, data, static_cast<size_t>(dataSize)};
    std::memcpy(request.address, address.bytes, sizeof request.address);
    m_sentAt = Clock::now();
    const Clock::time_point deadline = m_sentAt + std::chrono::milliseconds(std::max(timeoutMs, 0));
    if (!send6(request))
        return 0;
    return awaitAnswer(m_socket6, deadline,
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

// Reads what is queued until an answer to the request turns up.
Answer LinuxIcmpPlatform::receive(const IcmpWire::Request& request, short events, unsigned char* reply,
                                  size_t replySize)
{
    if ((events & POLLERR) && receiveError(request) == Answer::Error)
        return Answer::Error;
    if (!(events & POLLIN))
        return Answer::Unrelated;
    for (;;) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t size = ::recvfrom(m_socket, m_received, sizeof m_received, MSG_DONTWAIT,
                                        reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (size < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                return Answer::Unrelated;
            // An ICMP error's pending code; the error queue tells what it is about.
            continue;
        }
        const size_t received = static_cast<size_t>(size);
        const unsigned char* icmp = m_received;
        size_t icmpSize = received;
        const Answer answer = m_raw ? IcmpWire::classifyPacket(m_received, received, request, icmp, icmpSize)
                                    : IcmpWire::classifyMessage(m_received, received, from.sin_addr.s_addr, request);
        if (answer == Answer::Reply)
            storeReply(icmp, icmpSize, request.address, reply, replySize);
        if (answer != Answer::Unrelated)
            return answer;
    }
}

// The error queue of a datagram socket: ICMP errors about requests it sent,
// each with the request's own header and the address it went to.
Answer LinuxIcmpPlatform::receiveError(const IcmpWire::Request& request)
{
    for (;;) {
        sockaddr_in target{};
        sock_extended_err error{};
        const ssize_t size = readErrorQueue(m_socket, &target, sizeof target, IPPROTO_IP, IP_RECVERR, error);
        if (size < 0)
            return Answer::Unrelated;
        if (error.ee_origin == SO_EE_ORIGIN_ICMP && target.sin_addr.s_addr == request.address
            && IcmpWire::quotesRequest(m_received, static_cast<size_t>(size), request))
            return Answer::Error;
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
        socklen_t fromSize = sizeof from;
        const ssize_t size = ::recvfrom(m_socket6, m_received, sizeof m_received, MSG_DONTWAIT,
                                        reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (size < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                return Answer::Unrelated;
            continue;
        }
        const size_t received = static_cast<size_t>(size);
        const Answer answer = IcmpWire::classifyMessage6(m_received, received, from.sin6_addr.s6_addr, request);
        if (answer == Answer::Reply)
            storeReply(m_received, received, 0, reply, replySize);
        if (answer != Answer::Unrelated)
            return answer;
    }
}

Answer LinuxIcmpPlatform::receiveError6(const IcmpWire::Request6& request)
{
    for (;;) {
        sockaddr_in6 target{};
        sock_extended_err error{};
        const ssize_t size = readErrorQueue(m_socket6, &target, sizeof target, IPPROTO_IPV6, IPV6_RECVERR, error);
        if (size < 0)
            return Answer::Unrelated;
        if (error.ee_origin == SO_EE_ORIGIN_ICMP6
            && std::memcmp(target.sin6_addr.s6_addr, request.address, sizeof request.address) == 0
            && IcmpWire::quotesRequest6(m_received, static_cast<size_t>(size), request))
            return Answer::Error;
    }
}

// One message of the socket's error queue into m_received: its size, the
// address the request went to, and the extended error of the given level
// and type (ee_origin 0 when it carries none). -1 when the queue is empty.
ssize_t LinuxIcmpPlatform::readErrorQueue(int socket, void* target, socklen_t targetSize, int level, int type,
                                          sock_extended_err& error)
{
    iovec part{m_received, sizeof m_received};
    alignas(cmsghdr) unsigned char control[256];
    msghdr message{};
    message.msg_name = target;
    message.msg_namelen = targetSize;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t size = ::recvmsg(socket, &message, MSG_ERRQUEUE | MSG_DONTWAIT);
    if (size < 0)
        return size;
    error = sock_extended_err{};
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
        if (c->cmsg_level == level && c->cmsg_type == type) {
            std::memcpy(&error, CMSG_DATA(c), sizeof error);
            break;
        }
    return size;
}

void LinuxIcmpPlatform::storeReply(const unsigned char* icmp, size_t icmpSize, uint32_t source, unsigned char* reply,
                                   size_t replySize) const
{
    const size_t echoed = std::min(icmpSize - IcmpWire::HeaderSize, replySize - sizeof(IcmpEchoReply));
    IcmpEchoReply record{};
    record.address = source;
    record.roundTripTime =
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_sentAt).count());
    record.dataSize = static_cast<uint16_t>(echoed);
    record.dataOffset = sizeof record;
    std::memcpy(reply, &record, sizeof record);
    std::memcpy(reply + sizeof record, icmp + IcmpWire::HeaderSize, echoed);
}

// What the last exchange left behind. A raw socket gathers other programs'
// traffic: left queued, it could fill the buffer and crowd out the reply. A
// datagram socket gets only its own answers, and late replies are passed over
// in the wait; but an ICMP error that came after its ping gave up stays
// pending on the socket and would fail the next send.
void LinuxIcmpPlatform::dropQueued(int socket, bool raw)
{
    if (!raw) {
        // Reading the error queue is what clears the pending error.
        iovec part{m_received, sizeof m_received};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        while (::recvmsg(socket, &message, MSG_ERRQUEUE | MSG_DONTWAIT) >= 0) {
        }
        return;
    }
    for (;;) {
        const ssize_t size = ::recv(socket, m_received, sizeof m_received, MSG_DONTWAIT);
        if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
    }
}
