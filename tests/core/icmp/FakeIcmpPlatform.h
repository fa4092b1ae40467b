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
    int openResult = 0;
    bool registerResult = true;
    bool optionsResult = true;
    bool bindResult = true;
    int closeResult = 0;
    QString failureReason = QStringLiteral("the system's reason");
    QHash<QString, QPair<QString, QString>> names;  // name -> (dotted address, canonical name)
    QHash<QString, QString> addresses;              // dotted address -> name
    int replies = 1;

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
    int sendEcho(uint32_t address, const unsigned char* data, int dataSize, unsigned char* reply, int replySize,
                 int32_t timeoutMs) override
    {
        log("sendEcho " + dotted(address));
        sentData = QByteArray(reinterpret_cast<const char*>(data), dataSize);
        sentReplySize = replySize;
        sentTimeOut = timeoutMs;
        if (replies)
            reply[0] = 0x5a;
        return replies;
    }

private:
    void log(const QString& call) { calls << call; }
};
