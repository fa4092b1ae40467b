// SPDX-License-Identifier: GPL-3.0-or-later
// The ICMP fuzzer's input and the packets it builds, shared with the seed
// writer so the seeds are laid out as the fuzzer reads them.
#pragma once

#include "core/icmp/IcmpWire.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace IcmpReplyPackets {

using Bytes = std::vector<unsigned char>;

enum Flag : uint8_t {
    RawPacket = 0x01,    // what a raw socket gives (IPv4 header first), else a datagram socket's message
    FixChecksum = 0x02,  // the message's checksum is set right before it is read, so mutations get past it
};

// One input: a request in flight and what the socket delivered.
//   byte 0        flags; bits 4-7 also pick the IP header size of the built replies
//   bytes 1-4     the request's address as in s_addr
//   bytes 5-8     its identifier and sequence, big-endian
//   bytes 9-12    a datagram's source address as in s_addr
//   byte 13       n, the size of the request's data
//   n bytes       the data
//   the rest      what was received
struct Input {
    uint8_t flags = 0;
    uint32_t address = 0;
    uint16_t identifier = 0;
    uint16_t sequence = 0;
    uint32_t source = 0;
    Bytes data;
    Bytes received;
};

constexpr size_t FixedSize = 14;
constexpr size_t IpHeaderSize = 20;

inline uint16_t be16(const unsigned char* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

inline void putBe16(unsigned char* p, uint16_t value)
{
    p[0] = static_cast<unsigned char>(value >> 8);
    p[1] = static_cast<unsigned char>(value);
}

inline bool decode(const uint8_t* bytes, size_t size, Input& input)
{
    if (size < FixedSize || size < FixedSize + bytes[13])
        return false;
    input.flags = bytes[0];
    std::memcpy(&input.address, bytes + 1, 4);
    input.identifier = be16(bytes + 5);
    input.sequence = be16(bytes + 7);
    std::memcpy(&input.source, bytes + 9, 4);
    const size_t dataEnd = FixedSize + bytes[13];
    input.data.assign(bytes + FixedSize, bytes + dataEnd);
    input.received.assign(bytes + dataEnd, bytes + size);
    return true;
}

inline Bytes encode(const Input& input)
{
    Bytes out(FixedSize);
    out[0] = input.flags;
    std::memcpy(out.data() + 1, &input.address, 4);
    putBe16(out.data() + 5, input.identifier);
    putBe16(out.data() + 7, input.sequence);
    std::memcpy(out.data() + 9, &input.source, 4);
    out[13] = static_cast<unsigned char>(input.data.size());
    out.insert(out.end(), input.data.begin(), input.data.begin() + out[13]);
    out.insert(out.end(), input.received.begin(), input.received.end());
    return out;
}

inline IcmpWire::Request request(const Input& input)
{
    return {input.address, input.identifier, input.sequence, input.data.data(), input.data.size()};
}

// The message's checksum field, set so the whole message sums to zero.
inline void setChecksum(unsigned char* message, size_t size)
{
    message[2] = message[3] = 0;
    putBe16(message + 2, IcmpWire::checksum(message, size));
}

// The echo reply a host sends back for the request.
inline Bytes replyMessage(const IcmpWire::Request& request)
{
    Bytes message(IcmpWire::HeaderSize);
    putBe16(message.data() + 4, request.identifier);
    putBe16(message.data() + 6, request.sequence);
    message.insert(message.end(), request.data, request.data + request.dataSize);
    setChecksum(message.data(), message.size());
    return message;
}

// The request as it went out.
inline Bytes requestMessage(const IcmpWire::Request& request)
{
    Bytes message(IcmpWire::HeaderSize);
    IcmpWire::writeRequestHeader(message.data(), request, request.data, request.dataSize);
    message.insert(message.end(), request.data, request.data + request.dataSize);
    return message;
}

// An IPv4 packet carrying an ICMP message; headerSize from 20 to 60, the
// options filled with `fill`.
inline Bytes ipv4Packet(size_t headerSize, uint32_t source, uint32_t destination, const Bytes& message,
                        unsigned char fill = 0)
{
    Bytes packet(headerSize, fill);
    packet[0] = static_cast<unsigned char>(0x40 | headerSize / 4);
    packet[1] = 0;
    putBe16(packet.data() + 2, static_cast<uint16_t>(headerSize + message.size()));
    packet[8] = 64;
    packet[9] = 1;  // ICMP
    std::memcpy(packet.data() + 12, &source, 4);
    std::memcpy(packet.data() + 16, &destination, 4);
    packet.insert(packet.end(), message.begin(), message.end());
    return packet;
}

// An error answer (destination unreachable, time exceeded, parameter
// problem) quoting the request's IP header and its first 8 bytes, as a
// router sends it.
inline Bytes errorMessage(uint8_t type, const IcmpWire::Request& request)
{
    const Bytes sent = requestMessage(request);
    const Bytes quoted(sent.begin(), sent.begin() + IcmpWire::HeaderSize);
    const uint32_t ourAddress = 0;
    Bytes quotedPacket = ipv4Packet(IpHeaderSize, ourAddress, request.address, quoted);
    putBe16(quotedPacket.data() + 2, static_cast<uint16_t>(IpHeaderSize + sent.size()));
    Bytes message(IcmpWire::HeaderSize);
    message[0] = type;
    message.insert(message.end(), quotedPacket.begin(), quotedPacket.end());
    setChecksum(message.data(), message.size());
    return message;
}

}
