// SPDX-License-Identifier: GPL-3.0-or-later
// The echo component on the real Linux platform: real ICMP on loopback in a
// network namespace of the test's own, over both kinds of socket.
#include "CoreTestMain.h"
#include "core/icmp/IcmpPinger.h"
#include "core/icmp/LinuxIcmpPlatform.h"

#include <QElapsedTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// The file holds the lowest and highest group id that may open ICMP datagram sockets. "1 0" is an
// empty range, so writing it shuts out everyone.
const char* const GroupRange = "/proc/sys/net/ipv4/ping_group_range";

// Handed to IcmpPinger as its error callback. Throwing leaves the constructor at once and lets
// socketsRefused() compare the message text.
void throwFatal(const QString& message) { throw std::runtime_error(message.toStdString()); }

uint32_t ip(const char* dotted) { return inet_addr(dotted); }

// Reads a big-endian field: bytes 0x12 0x34 give 0x1234. The caller must make sure that at + 1
// lies within the array.
uint16_t be16(const QByteArray& bytes, int at)
{
    // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended where char is
    // signed, which would spoil the high bits.
    return static_cast<uint16_t>(uint8_t(bytes[at]) << 8 | uint8_t(bytes[at + 1]));
}

// Changes the caller's array in place. Functions that must leave the original alone therefore take
// or make a copy first.
void putBe16(QByteArray& bytes, int at, uint16_t value)
{
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value);
}

// Written out here rather than taken from the code under test.
uint16_t internetChecksum(const QByteArray& bytes)
{
    // The carries pile up in the upper half and are folded in at the end. A 64-byte message has
    // only 32 words, far from overflowing 32 bits.
    uint32_t sum = 0;
    // An odd last byte counts as the high half of a word whose low half is zero.
    for (int i = 0; i < bytes.size(); i += 2)
        sum += uint32_t(uint8_t(bytes[i])) << 8 | (i + 1 < bytes.size() ? uint8_t(bytes[i + 1]) : 0);
    // One fold can produce a new carry, hence the loop: 0x1ffff becomes 0x10000, which becomes 1.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    // With the checksum field zeroed this is the value to store in it, as Tap::send() does. Over a
    // message that already carries its right checksum the result is 0, which requestOnTheWire()
    // checks.
    return uint16_t(~sum);
}

// Returns the content as it stands, final newline included. A file that cannot be opened ends the
// whole run, since no test could then restore the setting.
QByteArray readProc(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", path);
    return file.readAll();
}

// Unbuffered, so that the kernel's refusal of a value shows.
bool writeProc(const char* path, const QByteArray& value)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    // A failed open skips the write, and a refused write returns -1, which differs from any size.
    // Both come out as false.
    const bool written = fd >= 0 && ::write(fd, value.constData(), size_t(value.size())) == value.size();
    if (fd >= 0)
        ::close(fd);
    return written;
}

// A /proc/sys value of this namespace, set for a scope.
class ProcSetting {
public:
    // The members are initialised in the order they are declared, so m_old is read before the new
    // value is written. With m_applied declared ahead of m_old, the destructor would "restore" the
    // new value. The constructor does not complain when the kernel refuses the value; callers ask
    // applied().
    ProcSetting(const char* path, const QByteArray& value)
        : m_path(path), m_old(readProc(path)), m_applied(writeProc(path, value))
    {
    }
    ~ProcSetting()
    {
        // A refused value changed nothing, so there is nothing to put back. Two settings of the
        // same file must end in reverse order of their start, or the older value is lost.
        if (m_applied && !writeProc(m_path, m_old))
            qFatal("cannot restore %s", m_path);
    }
    bool applied() const { return m_applied; }

private:
    const char* m_path;
    QByteArray m_old;
    bool m_applied;
};

// A user namespace that maps only gid 0 cannot narrow the group range to
// nobody, so there datagram sockets cannot be refused.
bool canRefuseDatagramSockets()
{
    // The probe really narrows the range, once, on the first call. The temporary puts the old
    // range back at the end of this statement and only the answer is kept.
    static const bool can = ProcSetting(GroupRange, "1 0").applied();
    return can;
}

// This has to be a macro because QSKIP leaves the function it stands in, which must be the test
// function itself. It expands to a bare if, so an else written after it would attach to that if.
#define SKIP_UNLESS_DATAGRAM_REFUSABLE() \
    if (!canRefuseDatagramSockets())     \
    QSKIP("datagram sockets cannot be refused here (ping_group_range); run the suite as root")

// Declares the local variable raw from the row's column of that name. Only raw rows need the
// datagram sockets refused, so the datagram rows still run where that is impossible.
#define FETCH_SOCKET_KIND() \
    QFETCH(bool, raw);      \
    if (raw)                \
    SKIP_UNLESS_DATAGRAM_REFUSABLE()

// With the kernel's own echo replies off, the only answers a ping can get are those a test makes
// up. The destructor switches them on whatever the state was before, so scopes of this type must
// not be nested.
struct IgnoringEcho {
    IgnoringEcho() { NetSandbox::setIgnoreEcho(true); }
    ~IgnoringEcho() { NetSandbox::setIgnoreEcho(false); }
};

// This process without CAP_NET_RAW in effect, for a scope.
class WithoutRawSockets {
public:
    WithoutRawSockets()
    {
        // The header's pid of 0 means the calling thread. The sockets that are to be refused must
        // therefore be opened on the thread that made this object.
        if (syscall(SYS_capget, &m_header, m_data) != 0)
            qFatal("capget");
        m_saved = m_data[0].effective;
        // Only the effective bit is cleared. The capability stays in the permitted set, which is
        // what allows the destructor to raise it again. CAP_NET_RAW is below 32, so its bit lies
        // in the first data element.
        m_data[0].effective &= ~(1u << CAP_NET_RAW);
        if (syscall(SYS_capset, &m_header, m_data) != 0)
            qFatal("capset");
    }
    ~WithoutRawSockets()
    {
        m_data[0].effective = m_saved;
        syscall(SYS_capset, &m_header, m_data);
    }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the interface splits each capability set over two 32-bit words, and the kernel
    // fills both elements.
    __user_cap_data_struct m_data[2]{};
    uint32_t m_saved = 0;
};

// The component on a datagram socket, or on the raw socket it falls back to
// when this namespace's group range admits nobody.
struct Pinger {
    // For a raw row the group range is narrowed before platform and pinger are built, so the
    // component meets the refusal while it chooses its socket. For a datagram row refusing stays
    // null.
    explicit Pinger(bool raw)
        : refusing(raw ? std::make_unique<ProcSetting>(GroupRange, "1 0") : nullptr), pinger(platform, throwFatal)
    {
        // The choice of socket is made by now, so the range goes back at once instead of staying
        // narrowed for the rest of the test. On a null pointer this does nothing.
        refusing.reset();
    }
    // The order of these three members matters: the refusal must be in place before platform is
    // built, and pinger is built from platform.
    std::unique_ptr<ProcSetting> refusing;
    LinuxIcmpPlatform platform;
    IcmpPinger pinger;
};

// A raw ICMP socket of the test's own: it sees every ICMP packet on
// loopback, IP header included, and sends what the test makes up.
class Tap {
public:
    // Binding to an address makes it the source of what is sent, which is how answers are made to
    // come from a chosen host. Packets queue from here on, so a tap that is to catch a request
    // must exist before the ping.
    explicit Tap(uint32_t source = INADDR_ANY) : m_fd(::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP))
    {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = source;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            qFatal("tap: %s", std::strerror(errno));
    }
    ~Tap() { ::close(m_fd); }

    // The next echo request to `target` (any with INADDR_ANY) as an IPv4
    // packet, or nothing within the time.
    QByteArray nextRequest(uint32_t target, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        // The time limit covers the whole search, not each packet: every pass, also one ended by
        // continue, works out what is left. With 100 ms, a packet skipped after 30 ms leaves 70
        // for the next poll.
        for (int left = timeoutMs; left >= 0; left = timeoutMs - int(clock.elapsed())) {
            pollfd ready{m_fd, POLLIN, 0};
            // A time-out and an interrupted poll both land here. The loop condition then decides
            // whether any time remains.
            if (::poll(&ready, 1, left) <= 0)
                continue;
            char buffer[1500];
            const ssize_t size = ::recv(m_fd, buffer, sizeof buffer, 0);
            // The minimum is a 20-byte IPv4 header plus an 8-byte ICMP header. A failed recv
            // returns -1 and is dropped here too.
            if (size < 28)
                continue;
            QByteArray packet(buffer, int(size));
            uint32_t to;
            // The destination address is at bytes 16 to 19 of the IPv4 header. It stays in network
            // order to match what ip() returns.
            std::memcpy(&to, buffer + 16, 4);
            // Byte 20 is the ICMP type when the IP header has no options, and 8 is an echo
            // request. The replies and errors that also reach this socket are passed over.
            if (packet[20] == char(8) && (target == INADDR_ANY || to == target))
                return packet;
        }
        return {};
    }

    // Takes the message by value because it rewrites the checksum. The kernel puts the IP header
    // in front, so icmp must start at the ICMP type.
    void send(uint32_t to, QByteArray icmp)
    {
        // The field must be zero while the sum is taken. Messages from echoReply() still hold the
        // request's checksum at this point.
        putBe16(icmp, 2, 0);
        putBe16(icmp, 2, internetChecksum(icmp));
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_addr.s_addr = to;
        ::sendto(m_fd, icmp.constData(), size_t(icmp.size()), 0, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    }

private:
    int m_fd;
};

// The kinds of answer that Forger and Forger6 can make up. Only Reply may count as a reply.
// Unreachable and TimeExceeded must end the wait without one, and the others must be ignored until
// the time-out.
enum class Forge {
    Reply,
    ReplyOtherIdentifier,  // another program's
    ReplyEarlierSequence,  // a late one to the ping before
    ReplyOtherSource,
    ReplyOtherData,  // right identifier, sequence and source, not the data sent
    Unreachable,
    TimeExceeded,
    UnreachableEarlierSequence,
};

const uint32_t Target = ip("127.0.0.9");
const uint32_t Stranger = ip("127.0.0.10");

// The echo reply to a request's message, with this identifier and sequence.
QByteArray echoReply(QByteArray icmp, uint16_t identifier, uint16_t sequence)
{
    // Type 0 is an echo reply. Code and data stay as the request had them, and the checksum is
    // left stale for Tap::send() to work out.
    icmp[0] = 0;
    putBe16(icmp, 4, identifier);
    putBe16(icmp, 6, sequence);
    return icmp;
}

// A router's error answer, quoting the request's IP header and the start of
// its ICMP message.
QByteArray errorAbout(const QByteArray& request, char type, char code)
{
    // The error's own header is 8 bytes: type, code, checksum and four bytes left at zero here.
    QByteArray icmp(8, '\0');
    icmp[0] = type;
    icmp[1] = code;
    // Expects a whole IPv4 packet with a 20-byte header. The 28 quoted bytes reach just far enough
    // to include the identifier at 24 and the sequence at 26, by which an error is traced to its
    // request. The result is 36 bytes long.
    return icmp + request.left(20 + 8);
}

// Waits for the component's request to Target and answers it as told,
// 50 ms later; optionally interrupts the waiting thread with signals first.
class Forger {
public:
    // The capturing tap is open before the constructor returns, so a ping made afterwards cannot
    // slip past it. An interrupt of 0 means no signals.
    Forger(Forge kind, pthread_t interrupt = 0) : m_kind(kind), m_interrupt(interrupt), m_worker([this] { run(); }) {}
    ~Forger()
    {
        // Covers a test that returned early on a failed check without reaching finish().
        // Destroying a thread that is still joinable would end the program.
        if (m_worker.joinable())
            m_worker.join();
    }
    Forger(const Forger&) = delete;
    Forger& operator=(const Forger&) = delete;

    // Whether the request turned up and was answered.
    bool finish()
    {
        // Call this once only, since a second join() throws. After the join the worker is gone, so
        // m_sent can be read without a lock.
        m_worker.join();
        return m_sent;
    }

private:
    void run()
    {
        // When no request shows up within 2 s, m_sent stays false and finish() reports it.
        const QByteArray request = m_capture.nextRequest(Target, 2000);
        if (request.isEmpty())
            return;
        // Five signals 20 ms apart, so that the waiting thread is interrupted repeatedly. With the
        // pause below, the answer goes out roughly 150 ms after the request.
        for (int i = 0; m_interrupt && i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            pthread_kill(m_interrupt, SIGUSR1);
        }
        // The pause outlasts the 10 ms time-out in lateErrorDoesNotStopTheNextEcho(), so there the
        // answer arrives after the ping has given up.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const QByteArray icmp = request.mid(20);
        const uint16_t identifier = be16(icmp, 4);
        const uint16_t sequence = be16(icmp, 6);
        uint32_t requester;
        // The request's source address, at bytes 12 to 15, is where the answer has to go.
        std::memcpy(&requester, request.constData() + 12, 4);
        QByteArray answer;
        bool fromTarget = true;
        switch (m_kind) {
        case Forge::Reply:
        case Forge::ReplyOtherSource:
            answer = echoReply(icmp, identifier, sequence);
            fromTarget = m_kind == Forge::Reply;
            break;
        case Forge::ReplyOtherIdentifier:
            // Flipping some bits always gives a different identifier, whatever the real one is:
            // 0x1234 becomes 0x486e.
            answer = echoReply(icmp, identifier ^ 0x5a5a, sequence);
            break;
        case Forge::ReplyEarlierSequence:
            // The conversion to 16 bits makes this wrap: before 0 comes 65535.
            answer = echoReply(icmp, identifier, sequence - 1);
            break;
        case Forge::ReplyOtherData:
            answer = echoReply(icmp, identifier, sequence);
            // Overwrites the first four data bytes behind the 8-byte header. The length stays the
            // same, so only the content can give the reply away.
            answer.replace(8, 4, "\x55\x55\x55\x55");
            break;
        case Forge::Unreachable:
            // Type 3 code 1 is "host unreachable". It is sent from Stranger because such an error
            // normally comes from a router, not from the host that was pinged.
            answer = errorAbout(request, 3, 1);
            fromTarget = false;
            break;
        case Forge::TimeExceeded:
            // Type 11 code 0 says that the packet's time to live ran out on the way.
            answer = errorAbout(request, 11, 0);
            fromTarget = false;
            break;
        case Forge::UnreachableEarlierSequence: {
            QByteArray earlier = request;
            // Here the array still has its IP header, so the sequence is at 20 + 6 = 26.
            putBe16(earlier, 26, sequence - 1);
            answer = errorAbout(earlier, 3, 1);
            fromTarget = false;
            break;
        }
        }
        // A fresh tap is bound just for the sending, because m_capture is bound to no address and
        // could not choose the source.
        Tap(fromTarget ? Target : Stranger).send(requester, answer);
        m_sent = true;
    }

    Forge m_kind;
    pthread_t m_interrupt;
    bool m_sent = false;
    Tap m_capture;
    // Must stay the last member: the thread starts as soon as this is initialised and uses all the
    // others.
    std::thread m_worker;
};

const char* const Loopback6 = "::1";
const char* const Stranger6 = "2001:db8::10";  // put on loopback by the test

in6_addr ip6(const char* text)
{
    in6_addr address{};
    inet_pton(AF_INET6, text, &address);
    return address;
}

// The IPv6 twin of Tap: a raw ICMPv6 socket sees messages without their IP
// header, and the kernel fills in the checksum of what it sends.
class Tap6 {
public:
    explicit Tap6(const char* source = nullptr) : m_fd(::socket(AF_INET6, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMPV6))
    {
        sockaddr_in6 local{};
        local.sin6_family = AF_INET6;
        // Without a source the socket is bound to the wildcard address, as the capturing taps
        // need.
        local.sin6_addr = source ? ip6(source) : in6addr_any;
        // The IPv6 header is not delivered, so its hop limit has to be asked for as ancillary
        // data.
        const int on = 1;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0
            || ::setsockopt(m_fd, IPPROTO_IPV6, IPV6_RECVHOPLIMIT, &on, sizeof on) != 0)
            qFatal("tap6: %s", std::strerror(errno));
    }
    ~Tap6() { ::close(m_fd); }

    // The next echo request's message, and the hop limit it came with.
    QByteArray nextRequest(int timeoutMs, int* hopLimit = nullptr)
    {
        QElapsedTimer clock;
        clock.start();
        for (int left = timeoutMs; left >= 0; left = timeoutMs - int(clock.elapsed())) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, left) <= 0)
                continue;
            char buffer[1500];
            iovec part{buffer, sizeof buffer};
            // The CMSG macros read headers straight out of this buffer, so it needs their
            // alignment.
            alignas(cmsghdr) char control[64];
            msghdr message{};
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t size = ::recvmsg(m_fd, &message, 0);
            // 8 bytes is the ICMPv6 header and type 128 is an echo request. The cast is needed
            // because 128 does not fit a signed char, so a comparison with the plain number would
            // never be true there.
            if (size < 8 || buffer[0] != char(128))
                continue;
            // The walk is skipped altogether when the caller passed no hopLimit.
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c && hopLimit; c = CMSG_NXTHDR(&message, c))
                if (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_HOPLIMIT)
                    std::memcpy(hopLimit, CMSG_DATA(c), sizeof *hopLimit);
            return QByteArray(buffer, int(size));
        }
        return {};
    }

    void send(const char* to, const QByteArray& icmp)
    {
        sockaddr_in6 peer{};
        peer.sin6_family = AF_INET6;
        peer.sin6_addr = ip6(to);
        ::sendto(m_fd, icmp.constData(), size_t(icmp.size()), 0, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    }

private:
    int m_fd;
};

// The ICMPv6 echo reply to a request's message; the kernel fills in its checksum.
QByteArray echoReply6(QByteArray icmp, uint16_t identifier, uint16_t sequence)
{
    // Type 129 is the ICMPv6 echo reply.
    icmp[0] = char(129);
    putBe16(icmp, 2, 0);
    putBe16(icmp, 4, identifier);
    putBe16(icmp, 6, sequence);
    return icmp;
}

// A router's error answer, quoting the request's IPv6 header and message.
QByteArray errorAbout6(const QByteArray& request, char type, char code)
{
    // Tap6 delivers requests without their IP header, so the one to be quoted has to be built
    // here: 40 bytes, the fixed IPv6 header.
    QByteArray header(40, '\0');
    // The upper four bits are the version, 6.
    header[0] = 0x60;
    // The payload length counts only what follows the header, so a 64-byte request gives 64.
    putBe16(header, 4, uint16_t(request.size()));
    header[6] = char(IPPROTO_ICMPV6);
    header[7] = 64;
    const in6_addr loopback = ip6(Loopback6);
    // The source is at bytes 8 to 23 and the destination at 24 to 39. Both are ::1, so this fits
    // only requests that went from ::1 to ::1.
    header.replace(8, 16, QByteArray(reinterpret_cast<const char*>(&loopback), 16));
    header.replace(24, 16, QByteArray(reinterpret_cast<const char*>(&loopback), 16));
    QByteArray icmp(8, '\0');
    icmp[0] = type;
    icmp[1] = code;
    // The whole request is quoted here, not just its first 8 bytes: 8 + 40 + 64 = 112 bytes for a
    // 64-byte request.
    return icmp + header + request;
}

// Answers the component's next request to ::1 as told, 50 ms later.
class Forger6 {
public:
    // As with Forger, the tap is open once the constructor returns. Since it takes any echo
    // request, the object must be made after all pings that it should not answer.
    explicit Forger6(Forge kind) : m_kind(kind), m_worker([this] { run(); }) {}
    ~Forger6()
    {
        if (m_worker.joinable())
            m_worker.join();
    }
    Forger6(const Forger6&) = delete;
    Forger6& operator=(const Forger6&) = delete;

    bool finish()
    {
        // May be called once; the join also makes m_sent readable without a lock.
        m_worker.join();
        return m_sent;
    }

private:
    void run()
    {
        const QByteArray request = m_capture.nextRequest(2000);
        if (request.isEmpty())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const uint16_t identifier = be16(request, 4);
        const uint16_t sequence = be16(request, 6);
        QByteArray answer;
        bool fromTarget = true;
        switch (m_kind) {
        case Forge::Reply:
        case Forge::ReplyOtherSource:
            answer = echoReply6(request, identifier, sequence);
            fromTarget = m_kind == Forge::Reply;
            break;
        case Forge::ReplyOtherIdentifier:
            answer = echoReply6(request, identifier ^ 0x5a5a, sequence);
            break;
        case Forge::ReplyEarlierSequence:
            answer = echoReply6(request, identifier, sequence - 1);
            break;
        case Forge::ReplyOtherData:
            answer = echoReply6(request, identifier, sequence);
            answer.replace(8, 4, "\x55\x55\x55\x55");
            break;
        case Forge::Unreachable:
            // ICMPv6 has its own numbers: type 1 code 3 is "address unreachable".
            answer = errorAbout6(request, 1, 3);
            fromTarget = false;
            break;
        case Forge::TimeExceeded:
            // Type 3 code 0 is "hop limit exceeded in transit", where 3 would mean "unreachable"
            // in IPv4.
            answer = errorAbout6(request, 3, 0);
            fromTarget = false;
            break;
        case Forge::UnreachableEarlierSequence: {
            QByteArray earlier = request;
            // There is no IP header in front, so the sequence is at 6, not at 26 as in Forger.
            putBe16(earlier, 6, sequence - 1);
            answer = errorAbout6(earlier, 1, 3);
            fromTarget = false;
            break;
        }
        }
        Tap6(fromTarget ? Loopback6 : Stranger6).send(Loopback6, answer);
        m_sent = true;
    }

    Forge m_kind;
    bool m_sent = false;
    Tap6 m_capture;
    // Last for the same reason as in Forger: the running thread uses the members above.
    std::thread m_worker;
};

// The IPv6 replies have a switch of their own, so a test that covers both families needs this
// beside IgnoringEcho. It too ends by switching replies on.
struct IgnoringEcho6 {
    IgnoringEcho6() { NetSandbox::setIgnoreEcho6(true); }
    ~IgnoringEcho6() { NetSandbox::setIgnoreEcho6(false); }
};

// The request of one ping to `host` as a tap catches it: an IPv4 packet, or
// an ICMPv6 message; empty when none went out.
QByteArray requestOfPing(IcmpPinger& pinger, const char* host)
{
    pinger.setHostName(QString::fromLatin1(host));
    in6_addr address6{};
    // Parsing doubles as the test for the family. Anything that is not an IPv6 literal goes to
    // ip() below, so host must be a literal address and not a name.
    if (inet_pton(AF_INET6, host, &address6) == 1) {
        // The tap has to be open before the ping, or the request would be gone. The result of the
        // ping does not matter, so this also works while echo is ignored.
        Tap6 tap;
        pinger.ping();
        return tap.nextRequest(1000);
    }
    Tap tap;
    pinger.ping();
    return tap.nextRequest(ip(host), 1000);
}

// What the kernel hands to the component's socket by its identifier,
// answering none of its requests.
enum class Flood {
    Replies,  // echo replies to its earlier requests
    Errors,   // error answers quoting them
};

// Sends a flood of one kind from a thread of its own, as fast as it can,
// until it is destroyed. Its messages answer the 1000 requests
// before the one given (requestOfPing's), over that request's family.
class Flooder {
public:
    Flooder(Flood kind, const QByteArray& request, bool ipv6)
    {
        // An IPv4 request comes with its 20-byte IP header, an IPv6 one without: the same field is
        // at 24 in one and at 4 in the other.
        const uint16_t identifier = be16(request, ipv6 ? 4 : 24);
        const uint16_t sequence = be16(request, ipv6 ? 6 : 26);
        // All messages are made ahead, so that the thread has nothing to do but send. The numbers
        // wrap at 16 bits: 10 before sequence 5 is 65531.
        for (uint16_t n = 1; n <= 1000; ++n) {
            QByteArray earlier = request;
            putBe16(earlier, ipv6 ? 6 : 26, uint16_t(sequence - n));
            if (ipv6)
                m_messages << (kind == Flood::Replies ? echoReply6(request, identifier, uint16_t(sequence - n))
                                                      : errorAbout6(earlier, 1, 3));
            else
                m_messages << (kind == Flood::Replies ? echoReply(request.mid(20), identifier, uint16_t(sequence - n))
                                                      : errorAbout(earlier, 3, 1));
        }
        if (ipv6) {
            // Replies must seem to come from the host that was pinged, while errors come from
            // another address, as a router's would.
            m_tap6.emplace(kind == Flood::Replies ? Loopback6 : Stranger6);
        } else {
            uint32_t host;
            // The request's source becomes the destination of the flood, and its destination the
            // source of the replies.
            std::memcpy(&m_requester, request.constData() + 12, 4);
            std::memcpy(&host, request.constData() + 16, 4);
            m_tap.emplace(kind == Flood::Replies ? host : Stranger);
        }
        // Started only now that the messages and the tap are ready. From here on the thread only
        // reads them, so they need no lock.
        m_worker = std::thread([this] { run(); });
    }
    ~Flooder()
    {
        // Must come before the join, since the thread runs until it sees the flag. It looks only
        // between batches, so up to 20 more messages may go out.
        m_stop = true;
        m_worker.join();
    }
    Flooder(const Flooder&) = delete;
    Flooder& operator=(const Flooder&) = delete;

    // Waits until `count` more packets have gone out.
    void waitForMore(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Counted from the moment of the call: with 400 sent and a count of 1000, this returns
        // once 1400 are out.
        const long enough = m_sent + count;
        // The condition is checked under the lock, so neither a spurious wake-up nor a
        // notification sent before the wait does harm.
        m_more.wait(lock, [&] { return m_sent >= enough; });
    }

private:
    void run()
    {
        for (int i = 0; !m_stop;) {
            // The position i carries on from batch to batch and starts over after the last
            // message, so 1000 messages last for 50 batches.
            for (int n = 0; n < Batch; ++n, i = (i + 1) % int(m_messages.size())) {
                if (m_tap6)
                    m_tap6->send(Loopback6, m_messages[i]);
                else
                    m_tap->send(m_requester, m_messages[i]);
            }
            {
                // Held only to update the count, not while sending, so a waiting test does not
                // slow the flood.
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_sent += Batch;
            }
            m_more.notify_all();
        }
    }

    static constexpr int Batch = 20;
    QList<QByteArray> m_messages;
    uint32_t m_requester = 0;
    // The constructor fills exactly one of these two, and run() picks the family by looking at
    // m_tap6.
    std::optional<Tap> m_tap;
    std::optional<Tap6> m_tap6;
    std::mutex m_mutex;
    std::condition_variable m_more;
    // Guarded by m_mutex; m_stop is atomic instead because run() reads it without the lock.
    long m_sent = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};

// An empty handler is still needed: by default SIGUSR1 ends the process, and an ignored signal
// would not interrupt the wait.
void onSignal(int) {}

// Measured at all, and not the whole wait nor a clock's jump.
bool isLoopbackRoundTrip(std::chrono::microseconds time)
{
    return time > std::chrono::microseconds(0) && time < std::chrono::milliseconds(50);
}

}

// Needed to hold these enums in test data columns. The macro has to stand outside the unnamed
// namespace because it specialises a Qt template.
Q_DECLARE_METATYPE(Forge)
Q_DECLARE_METATYPE(Flood)

class TestLinuxIcmp : public QObject {
    Q_OBJECT

    static void addKinds()
    {
        // The name must stay "raw", because FETCH_SOCKET_KIND fetches the column by it.
        QTest::addColumn<bool>("raw");
        QTest::newRow("datagram socket") << false;
        QTest::newRow("raw socket") << true;
    }

private slots:
    void initTestCase()
    {
        NetSandbox::useHostsFile("127.0.0.1 localhost\n"
                                 "127.0.0.2 canon.test alias.test\n"
                                 "127.0.0.7 255.255.255.255\n"
                                 // The C library reads ::1 as 127.0.0.1 for IPv4,
                                 // so the name with only IPv6 has another address.
                                 "::1 loop6.test\n"
                                 "2001:db8::10 six.test\n"
                                 "127.0.0.5 both.test\n"
                                 "2001:db8::10 both.test\n");
        // Makes six.test a local address, so that the kernel answers pings to it, and lets Tap6
        // bind to it as a source.
        NetSandbox::addLoopbackAddress6(Stranger6);
    }

    void reply_data() { addKinds(); }
    void reply()
    {
        FETCH_SOCKET_KIND();
        Pinger p(raw);
        // Makes sure the row tests the kind of socket it names, and did not quietly get the other.
        QCOMPARE(p.platform.usesRawSocket(), raw);
        for (int i = 0; i < 3; ++i) {
            // Set again on every round, because after a ping hostName() gives the name found for
            // the address.
            p.pinger.setHostName(QStringLiteral("127.0.0.1"));
            const unsigned char* reply = p.pinger.ping();
            QVERIFY(reply);
            QCOMPARE(p.pinger.hostName(), QStringLiteral("localhost"));
            QCOMPARE(p.pinger.hostIp(), QStringLiteral("127.0.0.1"));
            QCOMPARE(p.pinger.failure(), EchoFailure::None);
            QVERIFY2(isLoopbackRoundTrip(p.pinger.roundTripTime()),
                     qPrintable(QString::number(p.pinger.roundTripTime().count())));
            IcmpEchoReply record;
            // The reply is a plain byte pointer, so the record is copied out rather than read in
            // place. Its dataOffset counts from the start of the reply.
            std::memcpy(&record, reply, sizeof record);
            QCOMPARE(record.address, ip("127.0.0.1"));
            QCOMPARE(record.dataSize, 56);
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(reply) + record.dataOffset, record.dataSize),
                     QByteArray(56, '\xaa'));
        }
    }

    void unanswered_data() { addKinds(); }
    void unanswered()
    {
        FETCH_SOCKET_KIND();
        Pinger p(raw);
        IgnoringEcho ignoring;
        p.pinger.setTimeOutMs(300);
        p.pinger.setHostName(QStringLiteral("127.0.0.1"));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!p.pinger.ping());
        const qint64 waited = clock.elapsed();
        QCOMPARE(p.pinger.failure(), EchoFailure::NoReply);
        // The lower bound shows that the full time-out was waited, the upper one leaves a slow
        // machine some room.
        QVERIFY2(waited >= 300 && waited < 1000, qPrintable(QString::number(waited)));
    }

    void unresolvableName()
    {
        Pinger p(false);
        // Open before the ping, so that the last check can show that no echo request went out to
        // any address.
        Tap tap;
        p.pinger.setHostName(QStringLiteral("nowhere.test"));
        QVERIFY(!p.pinger.ping());
        QCOMPARE(p.pinger.failure(), EchoFailure::Unresolved);
        QCOMPARE(p.pinger.hostName(), QStringLiteral("nowhere.test"));
        QCOMPARE(p.pinger.address(), -1);
        QCOMPARE(p.pinger.hostIp(), QString());
        QVERIFY(tap.nextRequest(INADDR_ANY, 100).isEmpty());
    }

    void names_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("hostIp");
        // Whether ping() should return a reply; the name and address must be right either way.
        QTest::addColumn<bool>("replied");
        QTest::newRow("address without reverse entry") << "127.0.0.3"
                                                       << "Name unavailable"
                                                       << "127.0.0.3" << true;
        QTest::newRow("address with reverse entry") << "127.0.0.2"
                                                    << "canon.test"
                                                    << "127.0.0.2" << true;
        QTest::newRow("alias") << "alias.test"
                               << "canon.test"
                               << "127.0.0.2" << true;
        // The resolver reads dotted text itself, ahead of the hosts file, and
        // the limited broadcast is refused without a packet sent.
        QTest::newRow("all-ones text") << "255.255.255.255"
                                       << "255.255.255.255"
                                       << "255.255.255.255" << false;
    }
    void names()
    {
        QFETCH(QString, host);
        QFETCH(QString, hostName);
        QFETCH(QString, hostIp);
        QFETCH(bool, replied);
        Pinger p(false);
        p.pinger.setTimeOutMs(300);
        p.pinger.setHostName(host);
        QCOMPARE(p.pinger.ping() != nullptr, replied);
        QCOMPARE(p.pinger.hostName(), hostName);
        QCOMPARE(p.pinger.hostIp(), hostIp);
        QCOMPARE(p.pinger.address(), int(ip(hostIp.toLatin1().constData())));
    }

    void requestOnTheWire_data() { addKinds(); }
    void requestOnTheWire()
    {
        FETCH_SOCKET_KIND();
        Pinger p(raw);
        // Any value other than 64 would do: it shows that the 64 checked below is set by the
        // component and not the system's default.
        const ProcSetting ttl("/proc/sys/net/ipv4/ip_default_ttl", "99");  // ours must win
        QVERIFY(ttl.applied());
        Tap tap;
        QList<uint16_t> sequences;
        for (int i = 0; i < 2; ++i) {
            p.pinger.setHostName(QStringLiteral("127.0.0.1"));
            QVERIFY(p.pinger.ping());
            // The tap has queued both the request and the kernel's answer by now; nextRequest()
            // skips the answer.
            const QByteArray packet = tap.nextRequest(ip("127.0.0.1"), 1000);
            // 20 bytes of IP header, 8 of ICMP header and 56 of data, which is also the total
            // length of 84 checked below.
            QCOMPARE(packet.size(), 20 + 64);
            QCOMPARE(uint8_t(packet[0]), 0x45);  // IPv4, 20-byte header: no options
            QCOMPARE(uint8_t(packet[1]), 0);     // type of service
            QCOMPARE(be16(packet, 2), 84);
            QCOMPARE(be16(packet, 6) & 0x4000, 0);  // don't-fragment clear
            QCOMPARE(uint8_t(packet[8]), 64);
            QCOMPARE(uint8_t(packet[9]), IPPROTO_ICMP);
            const QByteArray icmp = packet.mid(20);
            QCOMPARE(uint8_t(icmp[0]), 8);
            QCOMPARE(uint8_t(icmp[1]), 0);
            QCOMPARE(internetChecksum(icmp), 0);
            QCOMPARE(icmp.mid(8), QByteArray(56, '\xaa'));
            sequences << be16(icmp, 6);
        }
        QVERIFY(sequences[0] != sequences[1]);
    }

    void foreignAnswers_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::addColumn<Forge>("forge");
        QTest::addColumn<bool>("replied");
        // Whether the answer must end the wait at once, as opposed to being ignored until the
        // time-out.
        QTest::addColumn<bool>("endsEarly");
        const struct {
            const char* name;
            Forge forge;
            bool replied;
            bool endsEarly;
        } cases[] = {
            {"its reply", Forge::Reply, true, true},
            {"another program's reply", Forge::ReplyOtherIdentifier, false, false},
            {"late reply to the ping before", Forge::ReplyEarlierSequence, false, false},
            {"reply from another host", Forge::ReplyOtherSource, false, false},
            {"reply with other data", Forge::ReplyOtherData, false, false},
            {"host unreachable", Forge::Unreachable, false, true},
            {"time exceeded", Forge::TimeExceeded, false, true},
            {"unreachable for the ping before", Forge::UnreachableEarlierSequence, false, false},
        };
        for (const bool raw : {false, true})
            for (const auto& c : cases)
                QTest::addRow("%s: %s", raw ? "raw socket" : "datagram socket", c.name)
                    << raw << c.forge << c.replied << c.endsEarly;
    }
    void foreignAnswers()
    {
        FETCH_SOCKET_KIND();
        QFETCH(Forge, forge);
        QFETCH(bool, replied);
        QFETCH(bool, endsEarly);
        Pinger p(raw);
        IgnoringEcho ignoring;
        p.pinger.setTimeOutMs(50);
        p.pinger.setHostName(QStringLiteral("127.0.0.9"));
        p.pinger.ping();  // so that there is a ping before
        // Long where the wait must end early, so that a slow machine cannot
        // pass for a wait that went on.
        p.pinger.setTimeOutMs(endsEarly ? 3000 : 500);
        // Made after the first ping, since its tap would otherwise catch that request and answer
        // the wrong one.
        Forger forger(forge);
        QElapsedTimer clock;
        clock.start();
        const unsigned char* reply = p.pinger.ping();
        const qint64 waited = clock.elapsed();
        // Checked first, because without an answer sent the results below would prove nothing.
        QVERIFY(forger.finish());
        QCOMPARE(reply != nullptr, replied);
        QCOMPARE(p.pinger.failure(), replied ? EchoFailure::None : EchoFailure::NoReply);
        // An accepted answer arrives after about 50 ms, so 1500 lies well away from both that and
        // the 3000 ms time-out.
        if (endsEarly)
            QVERIFY2(waited < 1500, qPrintable(QString::number(waited)));
        else
            QVERIFY2(waited >= 500, qPrintable(QString::number(waited)));
    }

    // An error answer that comes after its ping gave up (a failed neighbour
    // lookup says "host unreachable" after about 3 s) must not cost the next one.
    void lateErrorDoesNotStopTheNextEcho_data() { addKinds(); }
    void lateErrorDoesNotStopTheNextEcho()
    {
        FETCH_SOCKET_KIND();
        Pinger p(raw);
        {
            // This scope ends before the second ping, which needs the kernel to answer again.
            IgnoringEcho ignoring;
            p.pinger.setTimeOutMs(10);
            p.pinger.setHostName(QStringLiteral("127.0.0.9"));
            Forger forger(Forge::Unreachable);
            QVERIFY(!p.pinger.ping());
            // Waits until the error has been sent, so that it can be at the socket before the next
            // ping starts.
            QVERIFY(forger.finish());
        }
        p.pinger.setTimeOutMs(2000);
        p.pinger.setHostName(QStringLiteral("127.0.0.1"));
        QVERIFY(p.pinger.ping());
    }

    void interruptedWait_data() { addKinds(); }
    void interruptedWait()
    {
        FETCH_SOCKET_KIND();
        struct sigaction handler {};
        handler.sa_handler = onSignal;  // no SA_RESTART: the wait sees EINTR
        struct sigaction old {};
        sigaction(SIGUSR1, &handler, &old);
        Pinger p(raw);
        IgnoringEcho ignoring;
        p.pinger.setTimeOutMs(2000);
        p.pinger.setHostName(QStringLiteral("127.0.0.9"));
        // pthread_self() is the thread about to wait in ping(), so the signals hit that wait.
        Forger forger(Forge::Reply, pthread_self());
        const unsigned char* reply = p.pinger.ping();
        const bool answered = forger.finish();
        // Restored ahead of the checks, which return on failure. The forger has finished by then,
        // so no signal can arrive under the default action.
        sigaction(SIGUSR1, &old, nullptr);
        QVERIFY(answered);
        QVERIFY(reply);
    }

    // Over IPv6: an address literal, or a name with no IPv4 address.
    void reply6_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("hostIp");
        const struct {
            const char* host;
            const char* hostName;
            const char* hostIp;
        } cases[] = {
            {"::1", "loop6.test", "::1"},
            {"six.test", "six.test", "2001:db8::10"},
        };
        for (const bool raw : {false, true})
            for (const auto& c : cases)
                QTest::addRow("%s: %s", raw ? "raw socket" : "datagram socket", c.host)
                    << raw << c.host << c.hostName << c.hostIp;
    }
    void reply6()
    {
        FETCH_SOCKET_KIND();
        QFETCH(QString, host);
        QFETCH(QString, hostName);
        QFETCH(QString, hostIp);
        Pinger p(raw);
        QVERIFY(p.platform.hasIpv6Socket());
        QCOMPARE(p.platform.usesRawSocket6(), raw);
        for (int i = 0; i < 3; ++i) {
            p.pinger.setHostName(host);
            const unsigned char* reply = p.pinger.ping();
            QVERIFY(reply);
            QVERIFY(p.pinger.usesIpv6());
            QCOMPARE(p.pinger.hostName(), hostName);
            QCOMPARE(p.pinger.hostIp(), hostIp);
            // address() has room for an IPv4 address only, so it is -1 over IPv6, and the record's
            // address below is 0.
            QCOMPARE(p.pinger.address(), -1);
            QVERIFY2(isLoopbackRoundTrip(p.pinger.roundTripTime()),
                     qPrintable(QString::number(p.pinger.roundTripTime().count())));
            IcmpEchoReply record;
            std::memcpy(&record, reply, sizeof record);
            QCOMPARE(record.address, 0u);
            QCOMPARE(record.dataSize, 56);
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(reply) + record.dataOffset, record.dataSize),
                     QByteArray(56, '\xaa'));
        }
    }

    void names6_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("hostIp");
        QTest::addColumn<bool>("ipv6");
        // With both kinds of address on offer, IPv4 is expected to win.
        QTest::newRow("name with both kinds of address") << "both.test"
                                                         << "both.test"
                                                         << "127.0.0.5" << false;
        // hostIp() must give the shortened standard form, not the text that was typed in.
        QTest::newRow("literal written out") << "2001:db8:0:0:0:0:0:10"
                                             << "six.test"
                                             << "2001:db8::10" << true;
        QTest::newRow("literal without reverse entry") << "2001:db8::11"
                                                       << "Name unavailable"
                                                       << "2001:db8::11" << true;
    }
    void names6()
    {
        QFETCH(QString, host);
        QFETCH(QString, hostName);
        QFETCH(QString, hostIp);
        QFETCH(bool, ipv6);
        Pinger p(false);
        p.pinger.setHostName(host);
        QVERIFY(p.pinger.resolveHost());  // nothing sent: not every address here is on loopback
        QCOMPARE(p.pinger.usesIpv6(), ipv6);
        QCOMPARE(p.pinger.hostName(), hostName);
        QCOMPARE(p.pinger.hostIp(), hostIp);
        QCOMPARE(p.pinger.address(), ipv6 ? -1 : int(ip(hostIp.toLatin1().constData())));
    }

    void requestOnTheWire6_data() { addKinds(); }
    void requestOnTheWire6()
    {
        FETCH_SOCKET_KIND();
        Pinger p(raw);
        // Set on the loopback interface itself, since that is the one the request leaves by.
        const ProcSetting hopLimit("/proc/sys/net/ipv6/conf/lo/hop_limit", "99");  // ours must win
        QVERIFY(hopLimit.applied());
        Tap6 tap;
        QList<uint16_t> sequences;
        for (int i = 0; i < 2; ++i) {
            p.pinger.setHostName(QStringLiteral("::1"));
            QVERIFY(p.pinger.ping());
            // Starts at 0, so a request that came without a hop limit fails the check for 64.
            int hops = 0;
            const QByteArray icmp = tap.nextRequest(1000, &hops);
            // 8 + 56 bytes, as no IP header is delivered here.
            QCOMPARE(icmp.size(), 64);
            QCOMPARE(hops, 64);
            QCOMPARE(uint8_t(icmp[0]), 128);
            QCOMPARE(uint8_t(icmp[1]), 0);
            QVERIFY(be16(icmp, 2) != 0);  // the kernel's checksum
            QCOMPARE(icmp.mid(8), QByteArray(56, '\xaa'));
            sequences << be16(icmp, 6);
        }
        QVERIFY(sequences[0] != sequences[1]);
    }

    void unanswered6_data() { addKinds(); }
    void unanswered6()
    {
        FETCH_SOCKET_KIND();
        Pinger p(raw);
        IgnoringEcho6 ignoring;
        p.pinger.setTimeOutMs(300);
        p.pinger.setHostName(QStringLiteral("::1"));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!p.pinger.ping());
        const qint64 waited = clock.elapsed();
        QCOMPARE(p.pinger.failure(), EchoFailure::NoReply);
        QVERIFY2(waited >= 300 && waited < 1000, qPrintable(QString::number(waited)));
    }

    void foreignAnswers6_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::addColumn<Forge>("forge");
        QTest::addColumn<bool>("replied");
        QTest::addColumn<bool>("endsEarly");
        const struct {
            const char* name;
            Forge forge;
            bool replied;
            bool endsEarly;
        } cases[] = {
            {"its reply", Forge::Reply, true, true},
            {"another program's reply", Forge::ReplyOtherIdentifier, false, false},
            {"late reply to the ping before", Forge::ReplyEarlierSequence, false, false},
            {"reply from another host", Forge::ReplyOtherSource, false, false},
            {"reply with other data", Forge::ReplyOtherData, false, false},
            {"address unreachable", Forge::Unreachable, false, true},
            {"time exceeded", Forge::TimeExceeded, false, true},
            {"unreachable for the ping before", Forge::UnreachableEarlierSequence, false, false},
        };
        for (const bool raw : {false, true})
            for (const auto& c : cases)
                QTest::addRow("%s: %s", raw ? "raw socket" : "datagram socket", c.name)
                    << raw << c.forge << c.replied << c.endsEarly;
    }
    void foreignAnswers6()
    {
        FETCH_SOCKET_KIND();
        QFETCH(Forge, forge);
        QFETCH(bool, replied);
        QFETCH(bool, endsEarly);
        Pinger p(raw);
        IgnoringEcho6 ignoring;
        p.pinger.setTimeOutMs(50);
        p.pinger.setHostName(QStringLiteral("::1"));
        p.pinger.ping();  // so that there is a ping before
        p.pinger.setTimeOutMs(endsEarly ? 3000 : 500);
        // Forger6 takes the first echo request it sees, so it must not exist before the first ping
        // is over.
        Forger6 forger(forge);
        QElapsedTimer clock;
        clock.start();
        const unsigned char* reply = p.pinger.ping();
        const qint64 waited = clock.elapsed();
        QVERIFY(forger.finish());
        QCOMPARE(reply != nullptr, replied);
        QCOMPARE(p.pinger.failure(), replied ? EchoFailure::None : EchoFailure::NoReply);
        if (endsEarly)
            QVERIFY2(waited < 1500, qPrintable(QString::number(waited)));
        else
            QVERIFY2(waited >= 500, qPrintable(QString::number(waited)));
    }

    // Traffic the kernel hands to the socket by its identifier, more between
    // two pings than the receive buffer holds and more during each, must not
    // take the reply's place: neither in the buffer nor as an error left
    // pending that fails the send.
    void floodOfForeignAnswers_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<Flood>("flood");
        for (const bool raw : {false, true})
            for (const bool ipv6 : {false, true})
                for (const Flood flood : {Flood::Replies, Flood::Errors})
                    QTest::addRow("%s, %s: %s", raw ? "raw socket" : "datagram socket", ipv6 ? "IPv6" : "IPv4",
                                  flood == Flood::Replies ? "replies to earlier requests" : "errors about them")
                        << raw << ipv6 << flood;
    }
    void floodOfForeignAnswers()
    {
        FETCH_SOCKET_KIND();
        QFETCH(bool, ipv6);
        QFETCH(Flood, flood);
        Pinger p(raw);
        p.pinger.setTimeOutMs(1000);
        // The first ping runs undisturbed and supplies the identifier and sequence from which the
        // flood is built.
        const QByteArray request = requestOfPing(p.pinger, ipv6 ? Loopback6 : "127.0.0.1");
        QVERIFY(!request.isEmpty());
        Flooder flooder(flood, request, ipv6);
        QStringList unanswered;
        for (int i = 1; i <= 30; ++i) {
            // At least 1000 further messages go out before each ping, and the flood does not pause
            // while the ping waits.
            flooder.waitForMore(1000);
            // Failures are collected rather than checked one by one, so the message shows which of
            // the 30 pings were lost.
            if (!p.pinger.ping())
                unanswered << QString::number(i);
        }
        QVERIFY2(unanswered.isEmpty(), qPrintable(QStringLiteral("unanswered of 30: ") + unanswered.join(u' ')));
    }

    // With the link dead, replies that came before their requests were sent
    // (a forger's, for the sequence numbers to come) must not count: they
    // would show the link as up. Also when the ping has no time to empty the
    // socket before it sends.
    void repliesQueuedBeforeTheRequest_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<int>("timeOutMs");
        for (const bool raw : {false, true})
            for (const bool ipv6 : {false, true})
                for (const int timeOutMs : {20, 0})
                    QTest::addRow("%s, %s, %d ms", raw ? "raw socket" : "datagram socket", ipv6 ? "IPv6" : "IPv4",
                                  timeOutMs)
                        << raw << ipv6 << timeOutMs;
    }
    void repliesQueuedBeforeTheRequest()
    {
        FETCH_SOCKET_KIND();
        QFETCH(bool, ipv6);
        QFETCH(int, timeOutMs);
        Pinger p(raw);
        // Nothing genuine can answer in this test, so any reply that ping() returns must be one of
        // those queued below.
        IgnoringEcho ignoring;
        IgnoringEcho6 ignoring6;
        p.pinger.setTimeOutMs(timeOutMs);
        const QByteArray request = requestOfPing(p.pinger, ipv6 ? Loopback6 : "127.0.0.9");
        QVERIFY(!request.isEmpty());
        const uint16_t identifier = be16(request, ipv6 ? 4 : 24);
        const uint16_t sequence = be16(request, ipv6 ? 6 : 26);
        // A few of each, so that one is still queued behind any a ping reads
        // before it sends.
        for (uint16_t n = 1; n <= 40; ++n)
            for (int copy = 0; copy < 5; ++copy) {
                // The replies are made for the 40 sequence numbers after the first request, five
                // copies each, 200 in all. Each has the pinged address as its source, so only the
                // time of arrival marks it as wrong.
                if (ipv6)
                    Tap6(Loopback6).send(Loopback6, echoReply6(request, identifier, uint16_t(sequence + n)));
                else
                    Tap(Target).send(ip("127.0.0.1"), echoReply(request.mid(20), identifier, uint16_t(sequence + n)));
            }
        QStringList answered;
        // 20 pings against 40 prepared numbers: if the sequence goes up by one each time, a
        // matching reply was queued for every ping.
        for (int i = 1; i <= 20; ++i)
            if (p.pinger.ping())
                answered << QString::number(i);
        QVERIFY2(answered.isEmpty(), qPrintable(QStringLiteral("answered of 20: ") + answered.join(u' ')));
    }

    // Each run starts its sequence elsewhere: requests a forger can foresee
    // without seeing one could be answered before they are made.
    void sequenceStartsAnywhere_data() { addKinds(); }
    void sequenceStartsAnywhere()
    {
        FETCH_SOCKET_KIND();
        QSet<uint16_t> starts;
        for (int run = 0; run < 4; ++run) {
            Pinger p(raw);
            const QByteArray request = requestOfPing(p.pinger, "127.0.0.1");
            QVERIFY(!request.isEmpty());
            starts << be16(request, 26);
        }
        // Only four equal starts fail the test. With starts spread evenly over 16 bits, that would
        // happen by chance once in 2^48 runs.
        QVERIFY2(starts.size() > 1, qPrintable(QString::number(*starts.begin())));
    }

    void socketsRefused()
    {
        SKIP_UNLESS_DATAGRAM_REFUSABLE();
        // Both refusals must be in force before the platform and the pinger are built. At the end
        // they are undone in reverse order.
        const ProcSetting refusing(GroupRange, "1 0");
        WithoutRawSockets unprivileged;
        LinuxIcmpPlatform platform;
        try {
            IcmpPinger pinger(platform, throwFatal);
            // Reached only if the constructor returned although no kind of socket was allowed.
            QFAIL("set-up went on");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     "Error Initializing WinSock Stat:1\n"
                     "Neither ICMP datagram sockets nor raw sockets are allowed (Operation not permitted). "
                     "As root, allow datagram sockets with sysctl -w net.ipv4.ping_group_range=\"0 2147483647\" "
                     "or raw sockets with setcap cap_net_raw+ep "
                         + QCoreApplication::applicationFilePath());
        }
    }
};

KW_ISOLATED_CORE_TEST_MAIN(TestLinuxIcmp)
#include "tst_linuxicmp.moc"
