// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the ICMP fuzzer's seed files into the directory given: replies,
// error answers and the request itself, as the two kinds of socket deliver
// them, so mutations start from real packets.
#include "IcmpReplyPackets.h"

#include <arpa/inet.h>
#include <cstdio>
#include <string>
#include <utility>

using namespace IcmpReplyPackets;

namespace {

// Builds the request half of a seed and leaves received empty. The source is the request's own
// address, so a datagram reply counts as coming from its host. Keep dataSize to 255 at most, since
// encode stores it in one byte.
Input withData(uint8_t flags, size_t dataSize)
{
    Input input;
    input.flags = flags;
    // Held as in s_addr, so the bytes in memory are 7f 00 00 01 on any host.
    input.address = htonl(0x7f000001);
    input.identifier = 0x4b57;
    input.sequence = 7;
    input.source = input.address;
    for (size_t i = 0; i < dataSize; ++i)
        input.data.push_back(static_cast<unsigned char>('a' + i % 26));
    return input;
}

Input received(Input input, Bytes bytes)
{
    input.received = std::move(bytes);
    return input;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: IcmpReplySeeds DIR\n");
        return 2;
    }
    // What the echo component sends: 56 bytes of data.
    const Input datagram = withData(0, 56);
    const Input raw = withData(RawPacket, 56);
    // 0x30 puts 3 in bits 4-7, so the fuzzer builds its replies with a header of 20 + 4 * 3 = 32
    // bytes, the size raw-reply-options uses below. With 33 bytes of data the checksum also ends
    // on an odd byte.
    const Input rawOdd = withData(RawPacket | FixChecksum | 0x30, 33);
    const uint32_t router = htonl(0x7f000002);
    auto packet = [](const Input& input, const Bytes& message, size_t headerSize = IpHeaderSize) {
        return ipv4Packet(headerSize, input.address, input.address, message);
    };
    // The whole packet is 20 + 8 + 56 = 84 bytes. Cut to 30, its IP header still claims 84, so the
    // message runs past what was received.
    Bytes cut = packet(raw, replyMessage(request(raw)));
    cut.resize(30);

    const std::pair<const char*, Input> seeds[] = {
        {"datagram-reply", received(datagram, replyMessage(request(datagram)))},
        {"datagram-reply-no-data", received(withData(0, 0), replyMessage(request(withData(0, 0))))},
        {"datagram-own-request", received(datagram, requestMessage(request(datagram)))},
        {"raw-reply", received(raw, packet(raw, replyMessage(request(raw))))},
        {"raw-reply-options", received(rawOdd, packet(rawOdd, replyMessage(request(rawOdd)), 32))},
        {"raw-own-request", received(raw, packet(raw, requestMessage(request(raw))))},
        {"raw-unreachable",
         received(raw, ipv4Packet(IpHeaderSize, router, raw.address, errorMessage(3, request(raw))))},
        {"raw-time-exceeded",
         received(raw, ipv4Packet(IpHeaderSize, router, raw.address, errorMessage(11, request(raw))))},
        {"raw-cut", received(raw, cut)},
    };
    for (const auto& [name, input] : seeds) {
        const std::string path = std::string(argv[1]) + "/" + name;
        const Bytes bytes = encode(input);
        FILE* f = std::fopen(path.c_str(), "wb");
        const bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // A file that opened is closed even after a short write, and a failed close counts too, as
        // buffered bytes may reach the disk only then.
        if (!f || std::fclose(f) != 0 || !written) {
            std::fprintf(stderr, "IcmpReplySeeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
