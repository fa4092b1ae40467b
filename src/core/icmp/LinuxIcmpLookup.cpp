// SPDX-License-Identifier: GPL-3.0-or-later
// The resolver's forward and reverse lookups.
#include "core/icmp/LinuxIcmpPlatform.h"

#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

bool LinuxIcmpPlatform::lookupName(const char* name, uint32_t& address, QString& canonicalName)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_RAW;  // one answer per address
    hints.ai_protocol = IPPROTO_ICMP;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* result = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &result) != 0)
        return false;
    sockaddr_in found{};
    std::memcpy(&found, result->ai_addr, sizeof found);
    address = found.sin_addr.s_addr;
    canonicalName = QString::fromUtf8(result->ai_canonname ? result->ai_canonname : name);
    ::freeaddrinfo(result);
    return true;
}

bool LinuxIcmpPlatform::lookupAddress(uint32_t address, QString& name)
{
    sockaddr_in host{};
    host.sin_family = AF_INET;
    host.sin_addr.s_addr = address;
    char text[NI_MAXHOST];
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&host), sizeof host, text, sizeof text, nullptr, 0, NI_NAMEREQD)
        != 0)
        return false;
    name = QString::fromUtf8(text);
    return true;
}

bool LinuxIcmpPlatform::lookupName6(const char* name, Ip6Address& address, QString& canonicalName)
{
    addrinfo hints{};
    hints.ai_family = AF_INET6;
    hints.ai_socktype = SOCK_RAW;
    hints.ai_protocol = IPPROTO_ICMPV6;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* result = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &result) != 0)
        return false;
    sockaddr_in6 found{};
    std::memcpy(&found, result->ai_addr, sizeof found);
    std::memcpy(address.bytes, found.sin6_addr.s6_addr, sizeof address.bytes);
    canonicalName = QString::fromUtf8(result->ai_canonname ? result->ai_canonname : name);
    ::freeaddrinfo(result);
    return true;
}

bool LinuxIcmpPlatform::lookupAddress6(const Ip6Address& address, QString& name)
{
    sockaddr_in6 host{};
    host.sin6_family = AF_INET6;
    std::memcpy(host.sin6_addr.s6_addr, address.bytes, sizeof address.bytes);
    char text[NI_MAXHOST];
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&host), sizeof host, text, sizeof text, nullptr, 0, NI_NAMEREQD)
        != 0)
        return false;
    name = QString::fromUtf8(text);
    return true;
}
