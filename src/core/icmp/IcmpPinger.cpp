#include "core/icmp/IcmpPinger.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// inet_ntoa's text, without its shared buffer.
QString Dotted(uint32_t address)
{
    in_addr in{};
    in.s_addr = address;
    char text[INET_ADDRSTRLEN];
    ::inet_ntop(AF_INET, &in, text, sizeof text);
    return QString::fromLatin1(text);
}

}

// The set-up steps stand for the ones the messages name: opening the socket
// is the socket layer's start-up (its code is errno), registering for ICMP
// answers is loading the echo library, setting the three IP header options
// is binding the library's three entry points, and binding the endpoint
// that carries the identifier is creating the echo handle. Closing the
// socket is the socket layer's clean-up.
Ticmp::Ticmp(IcmpPlatform& platform, FatalHandler fatal) : Platform(platform), Fatal(std::move(fatal))
{
    if (const int code = Platform.OpenSocket())
        FatalError(WithReason(QStringLiteral("Error Initializing WinSock Stat:") + QString::number(code)));
    if (!Platform.RegisterAnswers())
        FailSetUp("Unable to register icmp.dll");
    if (!Platform.SetOptions(IpOptions))
        FailSetUp("Error loading ICMP functions (one or more Nil)");
    if (!Platform.BindEndpoint())
        FailSetUp("ICMPCreateFile failure: INVALID_HANDLE_VALUE");
    std::fill(std::begin(RequestData), std::end(RequestData), 0xAA);
    std::fill(std::begin(ReplyBuffer), std::end(ReplyBuffer), 0);
}

Ticmp::~Ticmp()
{
    if (Platform.CloseSocket() != 0)
        FatalError(WithReason(QStringLiteral("Error freeing winsock")));
}

void Ticmp::FailSetUp(const char* text)
{
    const QString message = WithReason(QString::fromLatin1(text));
    Platform.CloseSocket();  // already failing: a second failure adds nothing
    FatalError(message);
}

// The first line is the program's own; a Linux user also needs the system's
// reason and the remedy.
QString Ticmp::WithReason(const QString& text) const
{
    const QString reason = Platform.Reason();
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

void Ticmp::FatalError(const QString& message)
{
    if (Fatal)
        Fatal(message);
    // The handler was to end the program; do it here when it did not.
    std::fprintf(stderr, "ICMP ERROR: %s\n", qUtf8Printable(message));
    std::abort();
}

void Ticmp::setAddress(int32_t value)
{
    NeedsResolve = true;
    FAddress = value;
    FHostName = Dotted(static_cast<uint32_t>(value));
    HostIP = FHostName;
}

void Ticmp::setHostName(const QString& value)
{
    NeedsResolve = true;
    FHostName = value;
    HostIP.clear();
    FAddress = -1;
}

// FHostName as the lookups take it, in a buffer that keeps its room from
// one ping to the next.
const char* Ticmp::HostNameUtf8()
{
    HostNameBytes.resize(Utf8.requiredSpace(FHostName.size()));
    const char* end = Utf8.appendToBuffer(HostNameBytes.data(), FHostName);
    HostNameBytes.truncate(end - HostNameBytes.constData());
    return HostNameBytes.constData();
}

bool Ticmp::ResolveHost()
{
    if (FHostName.isEmpty() && FAddress == 0)
        return false;
    if (!AlwaysResolve && !NeedsResolve)
        return true;
    const char* name = HostNameUtf8();
    // inet_addr's all-ones answer means "not an address", so the text
    // "255.255.255.255" is looked up as a name.
    const uint32_t parsed = ::inet_addr(name);
    FAddress = static_cast<int32_t>(parsed);
    if (parsed == INADDR_NONE) {
        uint32_t address = 0;
        if (!Platform.LookupName(name, address, FHostName))
            return false;
        NeedsResolve = false;
        FAddress = static_cast<int32_t>(address);
        HostIP = Dotted(address);
        return true;
    }
    if (!Platform.LookupAddress(parsed, FHostName))
        FHostName = QStringLiteral("Name unavailable");
    NeedsResolve = false;
    HostIP = Dotted(parsed);
    return true;
}

const unsigned char* Ticmp::Ping()
{
    if (!ResolveHost()) {
        status = 2;
        return nullptr;
    }
    const int replyCount = Platform.SendEcho(static_cast<uint32_t>(FAddress), RequestData, RequestSize,
                                             ReplyBuffer, ReplySize, TimeOut);
    if (replyCount != 0)
        return ReplyBuffer;
    status = 1;
    return nullptr;
}
