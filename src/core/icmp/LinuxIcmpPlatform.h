// The echo component's platform on Linux: an ICMP datagram socket, or a raw
// socket where the system refuses that, and the resolver's lookups.
#pragma once

#include "core/icmp/IcmpPlatform.h"
#include "core/icmp/IcmpWire.h"

#include <chrono>
#include <cstddef>

class LinuxIcmpPlatform final : public IcmpPlatform {
public:
    LinuxIcmpPlatform() = default;
    ~LinuxIcmpPlatform() override;
    LinuxIcmpPlatform(const LinuxIcmpPlatform&) = delete;
    LinuxIcmpPlatform& operator=(const LinuxIcmpPlatform&) = delete;

    int OpenSocket() override;
    bool RegisterAnswers() override;
    bool SetOptions(const IpOptionInformation& options) override;
    bool BindEndpoint() override;
    int CloseSocket() override;
    QString Reason() const override { return LastReason; }

    bool LookupName(const char* name, uint32_t& address, QString& canonicalName) override;
    bool LookupAddress(uint32_t address, QString& name) override;

    int SendEcho(uint32_t address, const unsigned char* data, int dataSize, unsigned char* reply, int replySize,
                 int32_t timeoutMs) override;

    // Whether the raw-socket fallback is in use.
    bool RawSocket() const { return Raw; }

private:
    bool Fail(const char* what, int error);
    bool Send(const IcmpWire::Request& request, const unsigned char* data, size_t dataSize);
    IcmpWire::Answer Receive(const IcmpWire::Request& request, short events, unsigned char* reply,
                             size_t replySize);
    IcmpWire::Answer ReceiveError(const IcmpWire::Request& request);
    void StoreReply(const unsigned char* icmp, size_t icmpSize, uint32_t source, unsigned char* reply,
                    size_t replySize) const;
    void DropQueued();

    int Socket = -1;
    bool Raw = false;
    uint16_t Identifier = 0;
    uint16_t Sequence = 0;
    std::chrono::steady_clock::time_point SentAt;
    QString LastReason;
    // Room for a reply or an error answer; larger packets are cut and ignored.
    unsigned char Received[1500];
};
