// A platform whose steps, lookups and echoes answer as a test sets them,
// and which logs every call in order.
#pragma once

#include "core/icmp/IcmpPlatform.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QStringList>

#include <arpa/inet.h>

class FakeIcmpPlatform : public IcmpPlatform {
public:
    int OpenResult = 0;
    bool RegisterResult = true;
    bool OptionsResult = true;
    bool BindResult = true;
    int CloseResult = 0;
    QString FailureReason = QStringLiteral("the system's reason");
    QHash<QString, QPair<QString, QString>> Names;  // name -> (dotted address, canonical name)
    QHash<QString, QString> Addresses;               // dotted address -> name
    int Replies = 1;

    QStringList Calls;
    IpOptionInformation Options{};
    QByteArray SentData;
    int SentReplySize = 0;
    int32_t SentTimeOut = 0;

    static QString Dotted(uint32_t address)
    {
        in_addr in{};
        in.s_addr = address;
        return QString::fromLatin1(inet_ntoa(in));
    }

    int OpenSocket() override { return log("OpenSocket"), OpenResult; }
    bool RegisterAnswers() override { return log("RegisterAnswers"), RegisterResult; }
    bool SetOptions(const IpOptionInformation& options) override
    {
        Options = options;
        return log("SetOptions"), OptionsResult;
    }
    bool BindEndpoint() override { return log("BindEndpoint"), BindResult; }
    int CloseSocket() override { return log("CloseSocket"), CloseResult; }
    QString Reason() const override { return FailureReason; }

    bool LookupName(const char* name, uint32_t& address, QString& canonicalName) override
    {
        const QString text = QString::fromUtf8(name);
        log("LookupName " + text);
        const auto found = Names.constFind(text);
        if (found == Names.constEnd())
            return false;
        address = inet_addr(found->first.toLatin1().constData());
        canonicalName = found->second;
        return true;
    }
    bool LookupAddress(uint32_t address, QString& name) override
    {
        log("LookupAddress " + Dotted(address));
        const auto found = Addresses.constFind(Dotted(address));
        if (found == Addresses.constEnd())
            return false;
        name = *found;
        return true;
    }
    int SendEcho(uint32_t address, const unsigned char* data, int dataSize, unsigned char* reply, int replySize,
                 int32_t timeoutMs) override
    {
        log("SendEcho " + Dotted(address));
        SentData = QByteArray(reinterpret_cast<const char*>(data), dataSize);
        SentReplySize = replySize;
        SentTimeOut = timeoutMs;
        if (Replies)
            reply[0] = 0x5a;
        return Replies;
    }

private:
    void log(const QString& call) { Calls << call; }
};
