// The echo component: resolves a host and sends one ICMP echo with a time-out.
#pragma once

#include "core/icmp/IcmpPlatform.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <cstdint>
#include <functional>

class Ticmp {
public:
    // Called with the message of a set-up or tear-down failure. The program's
    // handler shows the "ICMP ERROR" box and ends the process; a test's
    // handler throws. Ticmp never goes on after calling it.
    using FatalHandler = std::function<void(const QString& message)>;

    // One platform serves one Ticmp: the platform's socket is this
    // component's for its whole life.
    Ticmp(IcmpPlatform& platform, FatalHandler fatal);
    // A failed close goes to the handler, which must end the process here:
    // an exception cannot leave a destructor.
    ~Ticmp();
    Ticmp(const Ticmp&) = delete;
    Ticmp& operator=(const Ticmp&) = delete;

    int32_t Address() const { return FAddress; }
    void setAddress(int32_t value);
    const QString& HostName() const { return FHostName; }
    void setHostName(const QString& value);
    int32_t TimeOut = 3000;
    QString HostIP;
    int32_t status = 0;
    bool AlwaysResolve = false;

    bool ResolveHost();
    // The reply record on success, nullptr when no reply came (see status).
    const unsigned char* Ping();
    [[noreturn]] void FatalError(const QString& message);

    static constexpr int RequestSize = 56;
    static constexpr int ReplySize = RequestSize + 28;

private:
    [[noreturn]] void FailSetUp(const char* text);
    QString WithReason(const QString& text) const;
    const char* HostNameUtf8();

    IcmpPlatform& Platform;
    FatalHandler Fatal;
    const IpOptionInformation IpOptions{64, 0, 0};
    bool NeedsResolve = true;
    int32_t FAddress = -1;
    QString FHostName;
    // The lookups' copy of FHostName, kept so that a ping reuses its room.
    QByteArray HostNameBytes;
    QStringEncoder Utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    unsigned char RequestData[RequestSize];
    alignas(IcmpEchoReply) unsigned char ReplyBuffer[ReplySize];
};
