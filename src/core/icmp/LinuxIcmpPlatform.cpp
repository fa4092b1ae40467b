// SPDX-License-Identifier: GPL-3.0-or-later
// Setting up and closing the ICMP socket.
#include "core/icmp/LinuxIcmpPlatform.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// From <linux/icmp.h>, which cannot be included beside <netinet/ip_icmp.h>.
constexpr int IcmpFilterOption = 1;
struct IcmpFilter {
    uint32_t blocked;  // bit n set: ICMP type n is not delivered
};

// A datagram socket the system will not give us, though a raw one may do.
bool refused(int error)
{
    return error == EACCES || error == EPERM || error == EPROTONOSUPPORT || error == ESOCKTNOSUPPORT;
}

QString programPath()
{
    char path[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path);
    if (size <= 0 || size == static_cast<ssize_t>(sizeof path))
        return QStringLiteral("the program");
    const QString text = QString::fromLocal8Bit(path, size);
    return text.contains(QLatin1Char(' ')) ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

QString remedy(int error)
{
    return QStringLiteral("Neither ICMP datagram sockets nor raw sockets are allowed (%1). As root, allow datagram "
                          "sockets with sysctl -w net.ipv4.ping_group_range=\"0 2147483647\" or raw sockets with "
                          "setcap cap_net_raw+ep %2")
        .arg(QString::fromLocal8Bit(std::strerror(error)), programPath());
}

QString failure(const char* what, int error)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(error)));
}

int setInt(int socket, int level, int option, int value)
{
    return ::setsockopt(socket, level, option, &value, sizeof value);
}

// The same sysctl admits datagram sockets for both protocols. No ICMPv6
// socket at all (IPv6 switched off) costs only the IPv6 hosts.
void openIpv6(LinuxIcmpPlatform::Opened& opened)
{
    opened.socket6 = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMPV6);
    if (opened.socket6 >= 0 || !refused(errno))
        return;
    opened.socket6 = ::socket(AF_INET6, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMPV6);
    opened.raw6 = opened.socket6 >= 0;
}

uint16_t randomNumber()
{
    uint16_t number;
    if (::getrandom(&number, sizeof number, 0) != sizeof number)
        number = static_cast<uint16_t>(::getpid());
    return number;
}

}

LinuxIcmpPlatform::LinuxIcmpPlatform(Opened opened) : m_opened(std::move(opened)) {}

LinuxIcmpPlatform::~LinuxIcmpPlatform()
{
    if (m_opened && m_opened->socket >= 0)
        ::close(m_opened->socket);
    if (m_opened && m_opened->socket6 >= 0)
        ::close(m_opened->socket6);
    if (m_socket >= 0)
        ::close(m_socket);
    if (m_socket6 >= 0)
        ::close(m_socket6);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

bool LinuxIcmpPlatform::fail(const char* what, int error)
{
    m_lastReason = failure(what, error);
    return false;
}

LinuxIcmpPlatform::Opened LinuxIcmpPlatform::open()
{
    Opened opened;
    opened.socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (opened.socket >= 0) {
        openIpv6(opened);
        return opened;
    }
    const int datagramError = errno;
    if (!refused(datagramError)) {
        opened.error = datagramError;
        opened.reason = failure("Cannot open an ICMP socket", datagramError);
        return opened;
    }
    // Outside net.ipv4.ping_group_range, a raw socket needs CAP_NET_RAW.
    opened.socket = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (opened.socket >= 0) {
        opened.raw = true;
        openIpv6(opened);
        return opened;
    }
    opened.error = errno;
    if (opened.error == EPERM || opened.error == EACCES)
        opened.reason = remedy(opened.error);
    else
        opened.reason = failure("Cannot open an ICMP raw socket", opened.error);
    return opened;
}

int LinuxIcmpPlatform::openSocket()
{
    Opened opened = m_opened ? std::move(*m_opened) : open();
    m_opened.reset();
    m_socket = opened.socket;
    m_raw = opened.raw;
    m_socket6 = opened.socket6;
    m_raw6 = opened.raw6;
    m_lastReason = opened.reason;
    return opened.error;
}

bool LinuxIcmpPlatform::registerAnswers()
{
    // The kernel notes when each answer came, so that one queued before its
    // request went out does not count for it.
    if (setInt(m_socket, SOL_SOCKET, SO_TIMESTAMPNS, 1) < 0)
        return fail("Cannot have the ICMP socket's answers timed", errno);
    if (m_raw) {
        // A raw socket sees every ICMP message of the host, our own requests
        // on loopback among them; let only replies and error answers in.
        IcmpFilter filter{
            ~(1u << ICMP_ECHOREPLY | 1u << ICMP_DEST_UNREACH | 1u << ICMP_TIME_EXCEEDED | 1u << ICMP_PARAMETERPROB)};
        if (::setsockopt(m_socket, SOL_RAW, IcmpFilterOption, &filter, sizeof filter) < 0)
            return fail("Cannot filter the ICMP messages of the raw socket", errno);
        return true;
    }
    // ICMP errors about our requests arrive on the error queue.
    if (setInt(m_socket, IPPROTO_IP, IP_RECVERR, 1) < 0)
        return fail("Cannot receive ICMP errors on the socket", errno);
    return true;
}

bool LinuxIcmpPlatform::setOptions(const IpOptions& options)
{
    m_options = options;
    if (setInt(m_socket, IPPROTO_IP, IP_TTL, options.ttl) < 0)
        return fail("Cannot set the time to live", errno);
    if (setInt(m_socket, IPPROTO_IP, IP_TOS, options.tos) < 0)
        return fail("Cannot set the type of service", errno);
    // Linux sets don't-fragment by default (path MTU discovery).
    const int discovery = options.flags & IpFlagDontFragment ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT;
    if (setInt(m_socket, IPPROTO_IP, IP_MTU_DISCOVER, discovery) < 0)
        return fail("Cannot set the don't-fragment flag", errno);
    return true;
}

bool LinuxIcmpPlatform::bindEndpoint()
{
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) < 0)
        return fail("Cannot bind the ICMP socket", errno);
    if (m_raw) {
        // Ours to choose; a random one keeps two raw pingers apart.
        m_identifier = randomNumber();
    } else {
        // The kernel gives a datagram socket its identifier as the local port.
        socklen_t size = sizeof local;
        if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &size) < 0)
            return fail("Cannot read the ICMP socket's identifier", errno);
        m_identifier = ntohs(local.sin_port);
    }
    // A run whose sequence always started at 1 could be answered by someone
    // who has seen none of its requests.
    m_sequence = randomNumber();
    setUp6();
    return true;
}

// The ICMPv6 socket's set-up, as for IPv4 but not fatal: a failure leaves
// only the IPv6 hosts unanswered.
void LinuxIcmpPlatform::setUp6()
{
    if (m_socket6 < 0)
        return;
    bool ready;
    if (m_raw6) {
        icmp6_filter filter;
        ICMP6_FILTER_SETBLOCKALL(&filter);
        for (const int type :
             {ICMP6_ECHO_REPLY, ICMP6_DST_UNREACH, ICMP6_PACKET_TOO_BIG, ICMP6_TIME_EXCEEDED, ICMP6_PARAM_PROB})
            ICMP6_FILTER_SETPASS(type, &filter);
        ready = ::setsockopt(m_socket6, IPPROTO_ICMPV6, ICMP6_FILTER, &filter, sizeof filter) == 0;
    } else {
        ready = setInt(m_socket6, IPPROTO_IPV6, IPV6_RECVERR, 1) == 0;
    }
    ready = ready && setInt(m_socket6, SOL_SOCKET, SO_TIMESTAMPNS, 1) == 0
        && setInt(m_socket6, IPPROTO_IPV6, IPV6_UNICAST_HOPS, m_options.ttl) == 0
        && setInt(m_socket6, IPPROTO_IPV6, IPV6_TCLASS, m_options.tos) == 0;
    sockaddr_in6 local{};
    local.sin6_family = AF_INET6;
    local.sin6_addr = in6addr_any;
    ready = ready && ::bind(m_socket6, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
    socklen_t size = sizeof local;
    if (m_raw6)
        m_identifier6 = randomNumber();
    else if (ready && ::getsockname(m_socket6, reinterpret_cast<sockaddr*>(&local), &size) == 0)
        m_identifier6 = ntohs(local.sin6_port);
    else
        ready = false;
    if (!ready) {
        ::close(m_socket6);
        m_socket6 = -1;
    }
}

int LinuxIcmpPlatform::closeSocket()
{
    if (m_socket6 >= 0) {
        ::close(m_socket6);
        m_socket6 = -1;
    }
    if (m_socket < 0)
        return 0;
    // Linux releases the descriptor even when close reports an error.
    const int result = ::close(m_socket);
    m_socket = -1;
    if (result == 0)
        return 0;
    const int error = errno;
    fail("Cannot close the ICMP socket", error);
    return error;
}
