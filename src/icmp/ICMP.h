// The echo component: resolves a host and sends one ICMP echo with a time-out.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class IcmpPlatform;

class Ticmp {
public:
    // Called with the message of a set-up or tear-down failure. The program's
    // handler shows the "ICMP ERROR" box and ends the process; a test's
    // handler throws. Ticmp never goes on after calling it.
    using FatalHandler = std::function<void(const QString& message)>;

    Ticmp(IcmpPlatform& platform, FatalHandler fatal);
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
    IcmpPlatform& Platform;
    FatalHandler Fatal;
    bool NeedsResolve = true;
    int32_t FAddress = -1;
    QString FHostName;
    unsigned char RequestData[RequestSize];
    unsigned char ReplyBuffer[ReplySize];
};
