// SPDX-License-Identifier: GPL-3.0-or-later
// The echo component: resolves a host and sends one ICMP echo with a time-out.
#pragma once

#include "core/icmp/IcmpPlatform.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <chrono>
#include <cstdint>
#include <functional>

// Why the last ping brought no reply.
enum class EchoFailure {
    None,        // it was answered
    NoReply,     // no reply in time, an error answer instead, or the send refused
    Unresolved,  // the host could not be resolved, so nothing was sent
};

class IcmpPinger {
public:
    // Called with the message of a set-up or tear-down failure. The program's
    // handler shows the "ICMP ERROR" box and ends the process; a test's
    // handler throws. IcmpPinger never goes on after calling it.
    using FatalHandler = std::function<void(const QString& message)>;

    // One platform serves one IcmpPinger: the platform's socket is this
    // component's for its whole life.
    IcmpPinger(IcmpPlatform& platform, FatalHandler fatal);
    // A failed close goes to the handler, which must end the process here:
    // an exception cannot leave a destructor.
    ~IcmpPinger();
    IcmpPinger(const IcmpPinger&) = delete;
    IcmpPinger& operator=(const IcmpPinger&) = delete;

    // The IPv4 address; -1 when the host is pinged over IPv6.
    int32_t address() const { return m_address; }
    bool usesIpv6() const { return m_ipv6; }
    void setAddress(int32_t value);
    const QString& hostName() const { return m_hostName; }
    void setHostName(const QString& value);
    int32_t timeOutMs() const { return m_timeOutMs; }
    void setTimeOutMs(int32_t ms) { m_timeOutMs = ms; }
    // Safe from another thread: a ping waiting for its reply ends now.
    void interrupt() { m_platform.interrupt(); }
    const QString& hostIp() const { return m_hostIp; }
    EchoFailure failure() const { return m_failure; }
    // How long the last ping's reply took, from just before its request went
    // out to its arrival; zero after a ping that brought no reply.
    std::chrono::microseconds roundTripTime() const { return m_roundTripTime; }
    void setAlwaysResolve(bool on) { m_alwaysResolve = on; }

    bool resolveHost();
    // The reply record on success, nullptr when no reply came (see failure()).
    const unsigned char* ping();
    [[noreturn]] void fatalError(const QString& message);

    static constexpr int RequestSize = 56;
    static constexpr int ReplySize = RequestSize + 28;

private:
    [[noreturn]] void failSetUp(const char* text);
    QString withReason(const QString& text) const;
    const char* hostNameUtf8();
    bool resolvedToIpv6();

    IcmpPlatform& m_platform;
    FatalHandler m_fatal;
    const IpOptions m_ipOptions{64, 0, 0};
    bool m_needsResolve = true;
    bool m_alwaysResolve = false;
    int32_t m_address = -1;
    bool m_ipv6 = false;  // m_address6 is the one pinged
    Ip6Address m_address6{};
    QString m_hostName;
    QString m_hostIp;
    int32_t m_timeOutMs = 3000;
    EchoFailure m_failure = EchoFailure::None;
    std::chrono::microseconds m_roundTripTime{0};
    // The lookups' copy of m_hostName, kept so that a ping reuses its room.
    QByteArray m_hostNameBytes;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    unsigned char m_requestData[RequestSize];
    alignas(IcmpEchoReply) unsigned char m_replyBuffer[ReplySize];
};
