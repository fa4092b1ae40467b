// SPDX-License-Identifier: GPL-3.0-or-later
// The reply classifier reads whatever a socket delivers, and a raw socket
// delivers every ICMP packet that reaches the host: no input may make it read
// outside what was received, and what it takes for a reply or an error answer
// must be one to the request in flight. Each input also builds the answers
// its request deserves: those must be taken, and each with one field changed
// must not.
#include "IcmpReplyPackets.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

using IcmpWire::Answer;
using IcmpWire::Request;
using namespace IcmpReplyPackets;

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "IcmpReplyFuzzer: %s\n", what);
        std::abort();
    }
}

// RFC 1071 the plain way, one 16-bit word at a time.
uint16_t referenceChecksum(const unsigned char* bytes, size_t size)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < size; i += 2) {
        sum += static_cast<uint32_t>(bytes[i]) << 8 | (i + 1 < size ? bytes[i + 1] : 0u);
        sum = (sum & 0xffff) + (sum >> 16);
    }
    return static_cast<uint16_t>(~sum);
}

bool isReplyTo(const unsigned char* icmp, size_t size, uint32_t source, const Request& request)
{
    return size == IcmpWire::HeaderSize + request.dataSize && icmp[0] == 0 && icmp[1] == 0
        && be16(icmp + 4) == request.identifier && be16(icmp + 6) == request.sequence && source == request.address
        && (request.dataSize == 0 || std::memcmp(icmp + IcmpWire::HeaderSize, request.data, request.dataSize) == 0);
}

// An IPv4 address as in s_addr, read where it stands.
uint32_t addressAt(const unsigned char* p)
{
    uint32_t address;
    std::memcpy(&address, p, 4);
    return address;
}

// The packet's IPv4 header size when its lengths hold an ICMP message of at
// least a header, else 0.
size_t messageOffset(const Bytes& packet)
{
    if (packet.size() < IpHeaderSize || packet[0] >> 4 != 4)
        return 0;
    const size_t headerSize = (packet[0] & 0x0fu) * 4u;
    const size_t total = be16(packet.data() + 2);
    if (headerSize < IpHeaderSize || headerSize + IcmpWire::HeaderSize > total || total > packet.size())
        return 0;
    return headerSize;
}

void fixMessageChecksum(Bytes& packet)
{
    if (const size_t offset = messageOffset(packet))
        setChecksum(packet.data() + offset, be16(packet.data() + 2) - offset);
}

Answer classify(const Bytes& packet, const Request& request)
{
    const unsigned char* icmp = nullptr;
    size_t icmpSize = 0;
    return IcmpWire::classifyPacket(packet.data(), packet.size(), request, icmp, icmpSize);
}

Answer classify(const Bytes& message, uint32_t source, const Request& request)
{
    return IcmpWire::classifyMessage(message.data(), message.size(), source, request);
}

void checkChecksum(const Input& input)
{
    // Split at any point, odd ones included, the sum is the whole's.
    Bytes whole = input.data;
    whole.insert(whole.end(), input.received.begin(), input.received.end());
    require(IcmpWire::checksum(input.data.data(), input.data.size(), input.received.data(), input.received.size())
                == referenceChecksum(whole.data(), whole.size()),
            "the checksum over two pieces is the checksum over both");
}

void checkReceivedMessage(const Input& input)
{
    const Request request = IcmpReplyPackets::request(input);
    const Bytes& message = input.received;
    const Answer answer = classify(message, input.source, request);
    require(answer != Answer::Error, "a datagram socket's message is never an error answer");
    require(answer == Answer::Unrelated || isReplyTo(message.data(), message.size(), input.source, request),
            "a datagram message taken for the reply is the request's reply");
}

void checkReceivedPacket(const Input& input)
{
    const Request request = IcmpReplyPackets::request(input);
    Bytes packet = input.received;
    if (input.flags & FixChecksum)
        fixMessageChecksum(packet);
    const unsigned char* icmp = nullptr;
    size_t icmpSize = 0;
    const Answer answer = IcmpWire::classifyPacket(packet.data(), packet.size(), request, icmp, icmpSize);
    if (answer == Answer::Unrelated)
        return;

    const size_t offset = messageOffset(packet);
    require(offset != 0 && packet[9] == 1, "an answer comes in an IPv4 packet of ICMP whose lengths hold it");
    require(icmp == packet.data() + offset && icmpSize == be16(packet.data() + 2) - offset,
            "the message handed back is the one the IP header bounds");
    require(referenceChecksum(icmp, icmpSize) == 0, "an answer's checksum is right");
    if (answer == Answer::Reply) {
        require(isReplyTo(icmp, icmpSize, addressAt(packet.data() + 12), request),
                "a packet taken for the reply is the request's reply from its host");
        return;
    }
    require(icmp[0] == 3 || icmp[0] == 11 || icmp[0] == 12, "an error answer is of an error type");
    const unsigned char* quoted = icmp + IcmpWire::HeaderSize;
    const size_t quotedSize = icmpSize - IcmpWire::HeaderSize;
    require(quotedSize >= IpHeaderSize && quoted[0] >> 4 == 4 && quoted[9] == 1, "an error quotes an ICMP packet");
    const size_t quotedHeader = (quoted[0] & 0x0fu) * 4u;
    require(quotedHeader >= IpHeaderSize && quotedHeader + IcmpWire::HeaderSize <= quotedSize,
            "an error quotes a whole IP header and 8 bytes after it");
    require(addressAt(quoted + 16) == request.address, "an error quotes a packet to the request's host");
    const unsigned char* echo = quoted + quotedHeader;
    require(echo[0] == 8 && echo[1] == 0 && be16(echo + 4) == request.identifier && be16(echo + 6) == request.sequence,
            "an error quotes the request's own echo header");
}

enum class Change {
    None,
    Identifier,
    Sequence,
    Source,
    OwnRequest,  // type 8: a raw socket also sees the request going out on loopback
    Code,
    DataByte,
    DataDropped,
    DataAdded,
};
constexpr Change Changes[] = {Change::None,     Change::Identifier,  Change::Sequence,
                              Change::Source,   Change::OwnRequest,  Change::Code,
                              Change::DataByte, Change::DataDropped, Change::DataAdded};

// The request's reply with one change, its checksum right again.
Bytes changedReply(const Request& request, Change change)
{
    Bytes reply = replyMessage(request);
    switch (change) {
    case Change::None:
    case Change::Source:
        break;
    case Change::Identifier:
        reply[5] ^= 0x01;
        break;
    case Change::Sequence:
        reply[6] ^= 0x80;
        break;
    case Change::OwnRequest:
        reply[0] = 8;
        break;
    case Change::Code:
        reply[1] = 1;
        break;
    case Change::DataByte:
        reply.back() ^= 0x01;
        break;
    case Change::DataDropped:
        reply.pop_back();
        break;
    case Change::DataAdded:
        reply.push_back(0);
        break;
    }
    setChecksum(reply.data(), reply.size());
    return reply;
}

void checkBuiltReplies(const Input& input)
{
    const Request request = IcmpReplyPackets::request(input);
    // 20 to 60 bytes, so options and odd places of the message are met too.
    const size_t headerSize = IpHeaderSize + 4u * ((input.flags >> 4) % 11u);
    for (const Change change : Changes) {
        // Without data the last byte is the header's own.
        if (request.dataSize == 0 && (change == Change::DataByte || change == Change::DataDropped))
            continue;
        const Bytes reply = changedReply(request, change);
        const uint32_t from = change == Change::Source ? request.address ^ 1u : request.address;
        const Answer expected = change == Change::None ? Answer::Reply : Answer::Unrelated;
        require(classify(reply, from, request) == expected,
                "a datagram reply is taken exactly when it is the request's, from its host");
        const Bytes packet = ipv4Packet(headerSize, from, input.source, reply, input.flags);
        require(classify(packet, request) == expected,
                "a raw reply is taken exactly when it is the request's, from its host");
    }

    Bytes packet = ipv4Packet(headerSize, request.address, input.source, replyMessage(request), input.flags);
    Bytes damaged = packet;
    damaged[headerSize + 2] ^= 0x01;
    require(classify(damaged, request) == Answer::Unrelated, "a reply with a wrong checksum is not taken");
    damaged = packet;
    damaged[9] = 17;
    require(classify(damaged, request) == Answer::Unrelated, "a packet of another protocol is not taken");
    damaged = packet;
    putBe16(damaged.data() + 2, static_cast<uint16_t>(packet.size() + 1));
    require(classify(damaged, request) == Answer::Unrelated, "a packet cut short by the buffer is not taken");
}

void checkBuiltErrors(const Input& input)
{
    const Request request = IcmpReplyPackets::request(input);
    for (const uint8_t type : std::initializer_list<uint8_t>{3, 11, 12}) {
        const Bytes error = errorMessage(type, request);
        const Bytes packet = ipv4Packet(IpHeaderSize, input.source, 0, error);
        require(classify(packet, request) == Answer::Error, "an error answer quoting the request is taken");

        // Offsets into the error message: the quoted IP header, then the
        // quoted echo header.
        constexpr size_t quoted = IcmpWire::HeaderSize;
        constexpr size_t echo = quoted + IpHeaderSize;
        for (const size_t place : {size_t(0), quoted + 16, echo, echo + 5, echo + 6}) {
            Bytes changed = error;
            changed[place] ^= place == 0 ? 0x07 : 0x01;  // type 3 becomes 4, 11 becomes 12 and so on
            if (place == 0 && (changed[0] == 3 || changed[0] == 11 || changed[0] == 12))
                changed[0] = 5;
            setChecksum(changed.data(), changed.size());
            require(classify(ipv4Packet(IpHeaderSize, input.source, 0, changed), request) == Answer::Unrelated,
                    "an error of another type, or quoting another request, is not taken");
        }
        Bytes cut = error;
        cut.pop_back();
        setChecksum(cut.data(), cut.size());
        require(classify(ipv4Packet(IpHeaderSize, input.source, 0, cut), request) == Answer::Unrelated,
                "an error quoting less than the echo header is not taken");
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // Each piece sits in a buffer of its own size, so a read past its end is
    // caught.
    Input input;
    if (!decode(bytes, size, input))
        return -1;
    checkChecksum(input);
    if (input.flags & RawPacket)
        checkReceivedPacket(input);
    else
        checkReceivedMessage(input);
    checkBuiltReplies(input);
    checkBuiltErrors(input);
    return 0;
}
