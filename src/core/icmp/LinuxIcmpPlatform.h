// SPDX-License-Identifier: GPL-3.0-or-later
// The echo component's platform on Linux: an ICMP datagram socket, or a raw
// socket where the system refuses that, and the resolver's lookups. The same
// again over ICMPv6 for hosts without an IPv4 address; a system without IPv6
// only loses those.
#pragma once

#include "core/icmp/IcmpPlatform.h"
#include "core/icmp/IcmpWire.h"
#include "core/icmp/RoundTrip.h"

#include <chrono>
#include <cstddef>
#include <ctime>
#include <optional>
#include <sys/eventfd.h>
#include <sys/socket.h>

struct sock_extended_err;

class LinuxIcmpPlatform final : public IcmpPlatform {
public:
    // What opening the socket came to: the socket, or the system's error and
    // what the user can do about it.
    struct Opened {
        int socket = -1;
        bool raw = false;
        int error = 0;
        QString reason;
        // The ICMPv6 socket, of the same kinds; -1 where there is none.
        int socket6 = -1;
        bool raw6 = false;
    };
    // Opens the socket now, for a platform made later: the program does this
    // first thing, while it may still hold the right to raw sockets.
    static Opened open();

    LinuxIcmpPlatform() = default;
    // Takes over a socket from open(); the first openSocket() hands it out,
    // so that step needs no rights of its own.
    explicit LinuxIcmpPlatform(Opened opened);
    ~LinuxIcmpPlatform() override;
    LinuxIcmpPlatform(const LinuxIcmpPlatform&) = delete;
    LinuxIcmpPlatform& operator=(const LinuxIcmpPlatform&) = delete;

    int openSocket() override;
    bool registerAnswers() override;
    bool setOptions(const IpOptions& options) override;
    bool bindEndpoint() override;
    int closeSocket() override;
    QString reason() const override { return m_lastReason; }

    bool lookupName(const char* name, uint32_t& address, QString& canonicalName) override;
    bool lookupAddress(uint32_t address, QString& name) override;
    bool lookupName6(const char* name, Ip6Address& address, QString& canonicalName) override;
    bool lookupAddress6(const Ip6Address& address, QString& name) override;

    int sendEcho(uint32_t address, const unsigned char* data, int dataSize, unsigned char* reply, int replySize,
                 int32_t timeoutMs) override;
    int sendEcho6(const Ip6Address& address, const unsigned char* data, int dataSize, unsigned char* reply,
                  int replySize, int32_t timeoutMs) override;
    void interrupt() override;

    // Whether the raw-socket fallback is in use.
    bool usesRawSocket() const { return m_raw; }
    bool hasIpv6Socket() const { return m_socket6 >= 0; }
    bool usesRawSocket6() const { return m_raw6; }

private:
    bool fail(const char* what, int error);
    void setUp6();
    void startExchange(int32_t timeoutMs);
    template <typename Receive>
    int awaitAnswer(int socket, Receive receive);
    bool send(const IcmpWire::Request& request, const unsigned char* data, size_t dataSize);
    bool sendDatagram(int socket, void* to, socklen_t toSize, unsigned char* header, const unsigned char* data,
                      size_t dataSize);
    bool sendNow(int socket, const msghdr& message);
    static bool takeErrors(int socket, int level, int option, bool on);
    IcmpWire::Answer receive(const IcmpWire::Request& request, short events, unsigned char* reply, size_t replySize);
    IcmpWire::Answer receiveError(const IcmpWire::Request& request);
    bool send6(const IcmpWire::Request6& request);
    IcmpWire::Answer receive6(const IcmpWire::Request6& request, short events, unsigned char* reply, size_t replySize);
    IcmpWire::Answer receiveError6(const IcmpWire::Request6& request);
    ssize_t readMessage(int socket, int flags, void* peer, socklen_t peerSize, timespec* arrival,
                        sock_extended_err* error);
    void storeReply(const unsigned char* icmp, size_t icmpSize, uint32_t source, const timespec& arrival,
                    unsigned char* reply, size_t replySize) const;
    void dropQueued(int socket);

    std::optional<Opened> m_opened;
    int m_socket = -1;
    // Written by interrupt(); the wait for a reply watches it beside the socket.
    int m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    bool m_raw = false;
    uint16_t m_identifier = 0;
    int m_socket6 = -1;
    bool m_raw6 = false;
    uint16_t m_identifier6 = 0;
    IpOptions m_options;      // the hop limit and traffic class for IPv6
    uint16_t m_sequence = 0;  // where it starts is chosen at random with the identifier
    // The exchange in progress: when it gives up, and when its request went
    // out, also by the real-time clock the kernel notes arrivals with.
    std::chrono::steady_clock::time_point m_deadline;
    RoundTrip::Reading m_sent{};
    QString m_lastReason;
    // Room for a reply or an error answer; larger packets are cut and ignored.
    unsigned char m_received[1500];
};
