// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/icmp/IcmpPinger.h"

#include <QCoreApplication>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>

namespace {

// inet_ntoa's text, without its shared buffer.
QString dotted(uint32_t address)
{
    in_addr in{};
    in.s_addr = address;
    char text[INET_ADDRSTRLEN];
    ::inet_ntop(AF_INET, &in, text, sizeof text);
    return QString::fromLatin1(text);
}

QString colonHex(const Ip6Address& address)
{
    char text[INET6_ADDRSTRLEN];
    ::inet_ntop(AF_INET6, address.bytes, text, sizeof text);
    return QString::fromLatin1(text);
}

}

// The set-up steps stand for the ones the messages name: opening the socket
// is the socket layer's start-up (its code is errno), registering for ICMP
// answers is loading the echo library, setting the three IP header options
// is binding the library's three entry points, and binding the endpoint
// that carries the identifier is creating the echo handle. Closing the
// socket is the socket layer's clean-up.
IcmpPinger::IcmpPinger(IcmpPlatform& platform, FatalHandler fatal) : m_platform(platform), m_fatal(std::move(fatal))
{
    if (const int code = m_platform.openSocket())
        fatalError(withReason(QCoreApplication::translate("IcmpPinger", "Error Initializing WinSock Stat:")
                              + QString::number(code)));
    if (!m_platform.registerAnswers())
        failSetUp("Unable to register icmp.dll");
    if (!m_platform.setOptions(m_ipOptions))
        failSetUp("Error loading ICMP functions (one or more Nil)");
    if (!m_platform.bindEndpoint())
        failSetUp("ICMPCreateFile failure: INVALID_HANDLE_VALUE");
    std::fill(std::begin(m_requestData), std::end(m_requestData), 0xAA);
    std::fill(std::begin(m_replyBuffer), std::end(m_replyBuffer), 0);
}

IcmpPinger::~IcmpPinger()
{
    if (m_platform.closeSocket() != 0)
        fatalError(withReason(QCoreApplication::translate("IcmpPinger", "Error freeing winsock")));
}

void IcmpPinger::failSetUp(const char* text)
{
    const QString message = withReason(QString::fromLatin1(text));
    m_platform.closeSocket();  // already failing: a second failure adds nothing
    fatalError(message);
}

// The first line is the program's own; a Linux user also needs the system's
// reason and the remedy.
QString IcmpPinger::withReason(const QString& text) const
{
    const QString reason = m_platform.reason();
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

void IcmpPinger::fatalError(const QString& message)
{
    if (m_fatal)
        m_fatal(message);
    // The handler was to end the program; do it here when it did not.
    std::fprintf(stderr, "ICMP ERROR: %s\n", qUtf8Printable(message));
    std::abort();
}

void IcmpPinger::setAddress(int32_t value)
{
    m_needsResolve = true;
    m_ipv6 = false;
    m_address = value;
    m_hostName = dotted(static_cast<uint32_t>(value));
    m_hostIp = m_hostName;
}

void IcmpPinger::setHostName(const QString& value)
{
    m_needsResolve = true;
    m_hostName = value;
    m_hostIp.clear();
    m_address = -1;
    m_ipv6 = false;
}

// m_hostName as the lookups take it, in a buffer that keeps its room from
// one ping to the next.
const char* IcmpPinger::hostNameUtf8()
{
    m_hostNameBytes.resize(m_utf8.requiredSpace(m_hostName.size()));
    const char* end = m_utf8.appendToBuffer(m_hostNameBytes.data(), m_hostName);
    m_hostNameBytes.truncate(end - m_hostNameBytes.constData());
    return m_hostNameBytes.constData();
}

bool IcmpPinger::resolveHost()
{
    if (m_hostName.isEmpty() && m_address == 0)
        return false;
    if (!m_alwaysResolve && !m_needsResolve)
        return true;
    const char* name = hostNameUtf8();
    // inet_addr's all-ones answer means "not an address", so the text
    // "255.255.255.255" is looked up as a name.
    const uint32_t parsed = ::inet_addr(name);
    m_address = static_cast<int32_t>(parsed);
    m_ipv6 = false;
    if (parsed == INADDR_NONE) {
        if (::inet_pton(AF_INET6, name, m_address6.bytes) == 1) {
            if (!m_platform.lookupAddress6(m_address6, m_hostName))
                m_hostName = QStringLiteral("Name unavailable");
            return resolvedToIpv6();
        }
        uint32_t address = 0;
        if (m_platform.lookupName(name, address, m_hostName)) {
            m_needsResolve = false;
            m_address = static_cast<int32_t>(address);
            m_hostIp = dotted(address);
            return true;
        }
        // Only a host without any IPv4 address is pinged over IPv6.
        if (!m_platform.lookupName6(name, m_address6, m_hostName))
            return false;
        return resolvedToIpv6();
    }
    if (!m_platform.lookupAddress(parsed, m_hostName))
        m_hostName = QStringLiteral("Name unavailable");
    m_needsResolve = false;
    m_hostIp = dotted(parsed);
    return true;
}

bool IcmpPinger::resolvedToIpv6()
{
    m_needsResolve = false;
    m_ipv6 = true;
    m_address = -1;
    m_hostIp = colonHex(m_address6);
    return true;
}

const unsigned char* IcmpPinger::ping()
{
    m_roundTripTime = std::chrono::microseconds(0);
    if (!resolveHost()) {
        m_failure = EchoFailure::Unresolved;
        return nullptr;
    }
    const int replyCount = m_ipv6
        ? m_platform.sendEcho6(m_address6, m_requestData, RequestSize, m_replyBuffer, ReplySize, m_timeOutMs)
        : m_platform.sendEcho(static_cast<uint32_t>(m_address), m_requestData, RequestSize, m_replyBuffer, ReplySize,
                              m_timeOutMs);
    if (replyCount != 0) {
        m_failure = EchoFailure::None;
        IcmpEchoReply record;
        std::memcpy(&record, m_replyBuffer, sizeof record);
        m_roundTripTime = std::chrono::microseconds(record.roundTripMicroseconds);
        return m_replyBuffer;
    }
    m_failure = EchoFailure::NoReply;
    return nullptr;
}
