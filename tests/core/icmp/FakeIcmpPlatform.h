// SPDX-License-Identifier: GPL-3.0-or-later
// A platform whose steps, lookups and echoes answer as a test sets them,
// and which logs every call in order.
#pragma once

#include "core/icmp/IcmpPlatform.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QStringList>

#include <arpa/inet.h>
#include <cstring>

class FakeIcmpPlatform : public IcmpPlatform {
public:
    int openResult = 0;
    bool registerResult = true;
    bool optionsResult = true;
    bool bindResult = true;
    int closeResult = 0;
    QString failureReason = QStringLiteral("the system's reason");
    QHash<QString, QPair<QString, QString>> names;   // name -> (dotted address, canonical name)
    QHash<QString, QString> addresses;               // dotted address -> name
    QHash<QString, QPair<QString, QString>> names6;  // name -> (IPv6 address, canonical name)
    QHash<QString, QString> addresses6;              // IPv6 address as inet_ntop writes it -> name
    int replies = 1;
    uint32_t roundTripMicroseconds = 0;  // in the reply record

    QStringList calls;
    IpOptions options{};
    QByteArray sentData;
    int sentReplySize = 0;
    int32_t sentTimeOut = 0;

    static QString dotted(uint32_t address)
    {
        in_addr in{};
        in.s_addr = address;
        return QString::fromLatin1(inet_ntoa(in));
    }

    static QString colonHex(const Ip6Address& address)
    {
        char text[INET6_ADDRSTRLEN];
        inet_ntop(AF_INET6, address.bytes, text, sizeof text);
        return QString::fromLatin1(text);
    }

    int openSocket() override { return log("openSocket"), openResult; }
    bool registerAnswers() override { return log("registerAnswers"), registerResult; }
    bool setOptions(const IpOptions& value) override
    {
        options = value;
        return log("setOptions"), optionsResult;
    }
    bool bindEndpoint() override { return log("bindEndpoint"), bindResult; }
    int closeSocket() override { return log("closeSocket"), closeResult; }
    QString reason() const override { return failureReason; }

    bool lookupName(const char* name, uint32_t& address, QString& canonicalName) override
    {
        const QString text = QString::fromUtf8(name);
        log("lookupName " + text);
        const auto found = names.constFind(text);
        if (found == names.constEnd())
            return false;
        address = inet_addr(found->first.toLatin1().constData());
        canonicalName = found->second;
        return true;
    }
    bool lookupAddress(uint32_t address, QString& name) override
    {
        log("lookupAddress " + dotted(address));
        const auto found = addresses.constFind(dotted(address));
        if (found == addresses.constEnd())
            return false;
        name = *found;
        return true;
    }
    bool lookupName6(const char* name, Ip6Address& address, QString& canonicalName) override
    {
        const QString text = QString::fromUtf8(name);
        log("lookupName6 " + text);
        const auto found = names6.constFind(text);
        if (found == names6.constEnd())
            return false;
        inet_pton(AF_INET6, found->first.toLatin1().constData(), address.bytes);
        canonicalName = found->second;
        return true;
    }
    bool lookupAddress6(const Ip6Address& address, QString& name) override
    {
        log("lookupAddress6 " + colonHex(address));
        const auto found = addresses6.constFind(colonHex(address));
        if (found == addresses6.constEnd())
            return false;
        name = *found;
        return true;
    }
    int sendEcho6(const Ip6Address& address, const unsigned char* data, int dataSize, unsigned char* reply,
                  int replySize, int32_t timeoutMs) override
    {
        log("sendEcho6 " + colonHex(address));
        return echo(data, dataSize, reply, replySize, timeoutMs);
    }
    int sendEcho(uint32_t address, const unsigned char* data, int dataSize, unsigned char* reply, int replySize,
                 int32_t timeoutMs) override
    {
        log("sendEcho " + dotted(address));
        return echo(data, dataSize, reply, replySize, timeoutMs);
    }

private:
    int echo(const unsigned char* data, int dataSize, unsigned char* reply, int replySize, int32_t timeoutMs)
    {
        sentData = QByteArray(reinterpret_cast<const char*>(data), dataSize);
        sentReplySize = replySize;
        sentTimeOut = timeoutMs;
        if (replies) {
            IcmpEchoReply record{};
            record.roundTripMicroseconds = roundTripMicroseconds;
            std::memcpy(reply, &record, sizeof record);
            reply[0] = 0x5a;
        }
        return replies;
    }
    void log(const QString& call) { calls << call; }
};
