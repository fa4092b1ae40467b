// SPDX-License-Identifier: GPL-3.0-or-later
// What the echo component needs from the system: an ICMP socket set up in
// four steps and closed again, the two name lookups, and one echo exchange.
#pragma once

#include <QString>

#include <cstdint>

// The IP header values every request is sent with.
struct IpOptions {
    uint8_t ttl = 0;
    uint8_t tos = 0;
    uint8_t flags = 0;  // IpFlagDontFragment or nothing
};
constexpr uint8_t IpFlagDontFragment = 0x02;

// The record at the start of the reply buffer, followed by the echoed data.
struct IcmpEchoReply {
    uint32_t address;  // replying IPv4 host, network byte order; 0 for IPv6

    uint32_t status;  // 0: an echo reply
    // From just before the request went out to the reply's arrival, by the
    // kernel's note of it where the clocks allow.
    uint32_t roundTripMicroseconds;
    uint16_t dataSize;  // echoed bytes stored after the record
    uint16_t reserved;
    uint32_t dataOffset;  // where the echoed data starts, from the record's start
    uint8_t unused[8];
};
static_assert(sizeof(IcmpEchoReply) == 28, "the reply record is 28 bytes");

// An IPv6 address as in s6_addr.
struct Ip6Address {
    unsigned char bytes[16];
};

class IcmpPlatform {
public:
    virtual ~IcmpPlatform() = default;

    // Set-up, in this order. A failed step leaves reason() saying why and
    // what the user can do; after a failed step only closeSocket() follows.
    virtual int openSocket() = 0;        // 0, or the system's error code
    virtual bool registerAnswers() = 0;  // which ICMP answers reach the socket
    virtual bool setOptions(const IpOptions& options) = 0;
    virtual bool bindEndpoint() = 0;  // the identifier requests go out with
    // 0, or the system's error code. Called once for an opened socket.
    virtual int closeSocket() = 0;
    virtual QString reason() const = 0;

    // Lookups take the text as given (UTF-8) and write their results only
    // when they return true.
    virtual bool lookupName(const char* name, uint32_t& address, QString& canonicalName) = 0;
    virtual bool lookupAddress(uint32_t address, QString& name) = 0;

    // Sends one echo request carrying `data` to `address` (network byte
    // order) and waits up to timeoutMs for its reply; nothing that came before
    // the request went out counts. Returns the number of replies stored in
    // `reply` (an IcmpEchoReply and the echoed data): 1 or 0.
    virtual int sendEcho(uint32_t address, const unsigned char* data, int dataSize, unsigned char* reply, int replySize,
                         int32_t timeoutMs) = 0;
    // The same over IPv6, for hosts that have no IPv4 address. A platform
    // without IPv6 finds no such host and never gets an answer.
    virtual bool lookupName6(const char* /*name*/, Ip6Address& /*address*/, QString& /*canonicalName*/)
    {
        return false;
    }
    virtual bool lookupAddress6(const Ip6Address& /*address*/, QString& /*name*/) { return false; }
    virtual int sendEcho6(const Ip6Address& /*address*/, const unsigned char* /*data*/, int /*dataSize*/,
                          unsigned char* /*reply*/, int /*replySize*/, int32_t /*timeoutMs*/)
    {
        return 0;
    }
    // From another thread: a sendEcho waiting now, or the next one, returns 0
    // at once instead of waiting out its time.
    virtual void interrupt() {}
};
