// SPDX-License-Identifier: GPL-3.0-or-later
// The resolver's forward and reverse lookups.
#include "core/icmp/LinuxIcmpPlatform.h"

#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// The first address the resolver gives for `name` in `family`, copied into
// `found`, and its canonical name.
bool firstAddress(const char* name, int family, int protocol, void* found, size_t foundSize, QString& canonicalName)
{
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_RAW;  // one answer per address
    hints.ai_protocol = protocol;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* result = nullptr;
    // On failure there is no list to free, and neither `found` nor `canonicalName` has been
    // touched.
    if (::getaddrinfo(name, nullptr, &hints, &result) != 0)
        return false;
    // `family` limits the results to one kind of address, so `found` must be the socket address
    // structure of that family and `foundSize` its size. The copy has to be made before the list
    // is freed.
    std::memcpy(found, result->ai_addr, foundSize);
    canonicalName = QString::fromUtf8(result->ai_canonname ? result->ai_canonname : name);
    ::freeaddrinfo(result);
    return true;
}

// The name the resolver gives for a host address; false when it has none.
bool reverseName(const sockaddr* host, socklen_t hostSize, QString& name)
{
    char text[NI_MAXHOST];
    // Without NI_NAMEREQD a host that has no name would succeed with its numeric address as text.
    if (::getnameinfo(host, hostSize, text, sizeof text, nullptr, 0, NI_NAMEREQD) != 0)
        return false;
    name = QString::fromUtf8(text);
    return true;
}

}

bool LinuxIcmpPlatform::lookupName(const char* name, uint32_t& address, QString& canonicalName)
{
    sockaddr_in found{};
    if (!firstAddress(name, AF_INET, IPPROTO_ICMP, &found, sizeof found, canonicalName))
        return false;
    // Already in network byte order, as sendEcho and lookupAddress take it, so nothing is swapped.
    address = found.sin_addr.s_addr;
    return true;
}

// `name` is written only by reverseName on success, so a failed lookup leaves the caller's text as
// it was.
bool LinuxIcmpPlatform::lookupAddress(uint32_t address, QString& name)
{
    sockaddr_in host{};
    host.sin_family = AF_INET;
    host.sin_addr.s_addr = address;
    return reverseName(reinterpret_cast<const sockaddr*>(&host), sizeof host, name);
}

bool LinuxIcmpPlatform::lookupName6(const char* name, Ip6Address& address, QString& canonicalName)
{
    sockaddr_in6 found{};
    if (!firstAddress(name, AF_INET6, IPPROTO_ICMPV6, &found, sizeof found, canonicalName))
        return false;
    // Only the 16 address bytes are handed on, in the order s6_addr holds them.
    std::memcpy(address.bytes, found.sin6_addr.s6_addr, sizeof address.bytes);
    return true;
}

bool LinuxIcmpPlatform::lookupAddress6(const Ip6Address& address, QString& name)
{
    // Zeroed first, so the port and the other fields not set here are 0.
    sockaddr_in6 host{};
    host.sin6_family = AF_INET6;
    std::memcpy(host.sin6_addr.s6_addr, address.bytes, sizeof address.bytes);
    return reverseName(reinterpret_cast<const sockaddr*>(&host), sizeof host, name);
}
