// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/icmp/IcmpWire.h"

#include <cstring>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>

namespace IcmpWire {

namespace {

// Builds the number byte by byte, so the host's byte order and the alignment of `p` do not matter:
// 0x12 0x34 reads as 0x1234.
uint16_t be16(const unsigned char* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Keeps the bytes in the order they have in the packet, so the result compares directly with an
// address held as in s_addr. The copy is needed because `p` may be unaligned.
uint32_t raw32(const unsigned char* p)
{
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// `odd` carries the position within a 16-bit word from one piece to the next. After a first piece
// of one byte 0x01, a second piece starting with 0x02 completes the word 0x0102 instead of
// starting a new one.
uint32_t addBytes(const unsigned char* p, size_t size, uint32_t sum, bool& odd)
{
    for (size_t i = 0; i < size; ++i) {
        sum += odd ? p[i] : static_cast<uint32_t>(p[i]) << 8;
        odd = !odd;
    }
    return sum;
}

// The types that end the wait when they quote the request; classifyPacket drops other non-reply
// types.
bool isError(uint8_t type)
{
    return type == ICMP_DEST_UNREACH || type == ICMP_TIME_EXCEEDED || type == ICMP_PARAMETERPROB;
}

// ICMPv6 has a type of its own for a packet that is too big; in ICMP that is a code of destination
// unreachable.
bool isError6(uint8_t type)
{
    return type == ICMP6_DST_UNREACH || type == ICMP6_PACKET_TOO_BIG || type == ICMP6_TIME_EXCEEDED
        || type == ICMP6_PARAM_PROB;
}

// Both protocols keep these fields in bytes 4 to 7, high byte first, which is how be16 reads them
// back.
void writeIdentity(unsigned char* header, uint16_t identifier, uint16_t sequence)
{
    header[4] = static_cast<unsigned char>(identifier >> 8);
    header[5] = static_cast<unsigned char>(identifier);
    header[6] = static_cast<unsigned char>(sequence >> 8);
    header[7] = static_cast<unsigned char>(sequence);
}

// A reply returns the request's data (RFC 792, RFC 4443); other data is a
// forgery or a garbled packet, and the wait goes on.
bool carriesData(const unsigned char* icmp, size_t size, const unsigned char* data, size_t dataSize)
{
    // The sizes are compared first, so memcmp stays inside the message. With no data it is
    // skipped, as `data` may then be null.
    return size == HeaderSize + dataSize && (dataSize == 0 || std::memcmp(icmp + HeaderSize, data, dataSize) == 0);
}

// An IPv4 header with at least `more` bytes after it; its length, else 0.
size_t ipHeaderSize(const unsigned char* packet, size_t size, size_t more)
{
    if (size < sizeof(iphdr) || packet[0] >> 4 != 4)
        return 0;
    // The low four bits count 32-bit words: 0x45 gives 5 * 4 = 20 bytes, and 0x46 gives 24, a
    // header with options.
    const size_t headerSize = static_cast<size_t>(packet[0] & 0x0f) * 4u;
    if (headerSize < sizeof(iphdr) || size < headerSize + more || packet[9] != IPPROTO_ICMP)
        return 0;
    return headerSize;
}

}

uint16_t checksum(const unsigned char* first, size_t firstSize, const unsigned char* second, size_t secondSize)
{
    bool odd = false;
    uint32_t sum = addBytes(first, firstSize, 0, odd);
    if (second)
        sum = addBytes(second, secondSize, sum, odd);
    // One fold can carry again, hence the loop: 0x1ffff becomes 0x10000, then 1.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

void writeRequestHeader(unsigned char* header, const Request& request, const unsigned char* data, size_t size)
{
    header[0] = ICMP_ECHO;
    header[1] = 0;
    // The checksum field must be zero while the sum is taken, and is filled in afterwards.
    header[2] = header[3] = 0;
    writeIdentity(header, request.identifier, request.sequence);
    const uint16_t sum = checksum(header, HeaderSize, data, size);
    header[2] = static_cast<unsigned char>(sum >> 8);
    header[3] = static_cast<unsigned char>(sum);
}

// The checksum and data are not compared: an error may quote no more than the first eight bytes of
// the message.
bool quotesRequest(const unsigned char* icmp, size_t size, const Request& request)
{
    return size >= HeaderSize && icmp[0] == ICMP_ECHO && icmp[1] == 0 && be16(icmp + 4) == request.identifier
        && be16(icmp + 6) == request.sequence;
}

Answer classifyMessage(const unsigned char* icmp, size_t size, uint32_t source, const Request& request)
{
    // The size test has to come first, since the others read the header. A request seen on
    // loopback fails the type test.
    if (size < HeaderSize || icmp[0] != ICMP_ECHOREPLY || icmp[1] != 0 || source != request.address
        || be16(icmp + 4) != request.identifier || be16(icmp + 6) != request.sequence)
        return Answer::Unrelated;
    return carriesData(icmp, size, request.data, request.dataSize) ? Answer::Reply : Answer::Unrelated;
}

Answer classifyPacket(const unsigned char* packet, size_t size, const Request& request, const unsigned char*& icmp,
                      size_t& icmpSize)
{
    const size_t headerSize = ipHeaderSize(packet, size, HeaderSize);
    if (headerSize == 0)
        return Answer::Unrelated;
    // A raw socket gets the packet unchecked, and cut to its buffer.
    const size_t totalSize = be16(packet + 2);
    // The length in the IP header decides where the message ends, so bytes received after it are
    // ignored. A packet cut to the buffer claims more than `size` and is dropped.
    if (totalSize < headerSize + HeaderSize || totalSize > size)
        return Answer::Unrelated;
    const unsigned char* message = packet + headerSize;
    const size_t messageSize = totalSize - headerSize;
    // Summed together with its own checksum field, an intact message gives 0.
    if (checksum(message, messageSize) != 0)
        return Answer::Unrelated;
    // Set before the type is looked at, so an Unrelated answer can change them too.
    icmp = message;
    icmpSize = messageSize;
    if (message[0] == ICMP_ECHOREPLY)
        return classifyMessage(message, messageSize, raw32(packet + 12), request);
    if (!isError(message[0]))
        return Answer::Unrelated;
    const unsigned char* quoted = message + HeaderSize;
    const size_t quotedSize = messageSize - HeaderSize;
    // The quoted packet may be cut short, so its total length is not checked, only that its IP
    // header and eight bytes of ICMP are there.
    const size_t quotedHeaderSize = ipHeaderSize(quoted, quotedSize, HeaderSize);
    // Offset 16 is the quoted destination, the host that was pinged. The error's own sender is not
    // compared, as it may be a router on the way.
    if (quotedHeaderSize == 0 || raw32(quoted + 16) != request.address
        || !quotesRequest(quoted + quotedHeaderSize, quotedSize - quotedHeaderSize, request))
        return Answer::Unrelated;
    return Answer::Error;
}

void writeRequestHeader6(unsigned char* header, const Request6& request)
{
    header[0] = ICMP6_ECHO_REQUEST;
    header[1] = 0;
    header[2] = header[3] = 0;
    writeIdentity(header, request.identifier, request.sequence);
}

bool quotesRequest6(const unsigned char* icmp, size_t size, const Request6& request)
{
    return size >= HeaderSize && icmp[0] == ICMP6_ECHO_REQUEST && icmp[1] == 0 && be16(icmp + 4) == request.identifier
        && be16(icmp + 6) == request.sequence;
}

Answer classifyMessage6(const unsigned char* icmp, size_t size, const unsigned char* source, const Request6& request)
{
    // Also keeps the subtraction for `quotedSize` below from wrapping around.
    if (size < HeaderSize)
        return Answer::Unrelated;
    if (icmp[0] == ICMP6_ECHO_REPLY) {
        if (icmp[1] != 0 || std::memcmp(source, request.address, sizeof request.address) != 0
            || be16(icmp + 4) != request.identifier || be16(icmp + 6) != request.sequence)
            return Answer::Unrelated;
        return carriesData(icmp, size, request.data, request.dataSize) ? Answer::Reply : Answer::Unrelated;
    }
    if (!isError6(icmp[0]))
        return Answer::Unrelated;
    // Any router on the way may send it; what it quotes tells whose it is.
    // The request goes out with no extension headers.
    const unsigned char* quoted = icmp + HeaderSize;
    const size_t quotedSize = size - HeaderSize;
    // At least 40 + 8 quoted bytes are needed before the fixed offsets may be read: 6 is the next
    // header, 24 the destination address.
    if (quotedSize < Ip6HeaderSize + HeaderSize || quoted[0] >> 4 != 6 || quoted[6] != IPPROTO_ICMPV6
        || std::memcmp(quoted + 24, request.address, sizeof request.address) != 0
        || !quotesRequest6(quoted + Ip6HeaderSize, quotedSize - Ip6HeaderSize, request))
        return Answer::Unrelated;
    return Answer::Error;
}

}
