// SPDX-License-Identifier: GPL-3.0-or-later
// ICMP echo messages as they travel: building a request and telling a
// received message that answers it from everything else a socket delivers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace IcmpWire {

constexpr size_t HeaderSize = 8;

// The request in flight. Address as in s_addr; identifier and sequence as
// numbers; the data it carries, which its reply must carry back unchanged.
struct Request {
    uint32_t address;
    uint16_t identifier;
    uint16_t sequence;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
};

enum class Answer {
    Unrelated,  // not about this request: keep waiting
    Reply,      // its echo reply
    Error,      // an ICMP error about it: no reply will come
};

// The Internet checksum (RFC 1071) over two pieces, as if they were one.
uint16_t checksum(const unsigned char* first, size_t firstSize, const unsigned char* second = nullptr,
                  size_t secondSize = 0);

// Writes the 8-byte echo request header, checksum included.
void writeRequestHeader(unsigned char* header, const Request& request, const unsigned char* data, size_t size);

// A message from a datagram socket: the ICMP message alone, from `source`.
Answer classifyMessage(const unsigned char* icmp, size_t size, uint32_t source, const Request& request);

// A packet from a raw socket: the IPv4 header, then the ICMP message, which
// `icmp` and `icmpSize` are set to for any answer but Unrelated.
Answer classifyPacket(const unsigned char* packet, size_t size, const Request& request, const unsigned char*& icmp,
                      size_t& icmpSize);

// Whether an ICMP header, as an error answer quotes it, is this request's.
bool quotesRequest(const unsigned char* icmp, size_t size, const Request& request);

// The same over ICMPv6. The address as in s6_addr.
struct Request6 {
    unsigned char address[16];
    uint16_t identifier;
    uint16_t sequence;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
};

constexpr size_t Ip6HeaderSize = 40;

// Writes the 8-byte echo request header. Its checksum covers the addresses,
// so it is left 0 for the kernel to fill in, as it does for ICMPv6 sockets.
void writeRequestHeader6(unsigned char* header, const Request6& request);

// An ICMPv6 message from `source`, as both kinds of socket deliver it (no IP
// header). An error answer quotes the request's IPv6 header and message.
Answer classifyMessage6(const unsigned char* icmp, size_t size, const unsigned char* source, const Request6& request);

// Whether an ICMPv6 header, as an error answer quotes it, is this request's.
bool quotesRequest6(const unsigned char* icmp, size_t size, const Request6& request);

}
