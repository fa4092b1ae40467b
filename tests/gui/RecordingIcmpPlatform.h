// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux platform, real echoes on loopback, with a record of where each
// echo went and how long it was to wait: what the window handed the echo
// component, as it reached the wire.
#pragma once

#include "core/icmp/LinuxIcmpPlatform.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <arpa/inet.h>
#include <mutex>

class RecordingIcmpPlatform : public IcmpPlatform {
public:
    struct Echo {
        QString address;
        int32_t timeOutMs = 0;
    };

    // Every echo so far, oldest first.
    QList<Echo> echoes() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_echoes;
    }
    // How long the newest echo waited for its reply; 0 before the first.
    int32_t lastTimeOutMs() const
    {
        const QList<Echo> all = echoes();
        return all.isEmpty() ? 0 : all.constLast().timeOutMs;
    }
    QStringList addresses() const
    {
        QStringList list;
        for (const Echo& echo : echoes())
            list << echo.address;
        return list;
    }

    int openSocket() override { return m_linux.openSocket(); }
    bool registerAnswers() override { return m_linux.registerAnswers(); }
    bool setOptions(const IpOptions& options) override { return m_linux.setOptions(options); }
    bool bindEndpoint() override { return m_linux.bindEndpoint(); }
    int closeSocket() override { return m_linux.closeSocket(); }
    QString reason() const override { return m_linux.reason(); }
    bool lookupName(const char* name, uint32_t& address, QString& canonicalName) override
    {
        return m_linux.lookupName(name, address, canonicalName);
    }
    bool lookupAddress(uint32_t address, QString& name) override { return m_linux.lookupAddress(address, name); }
    bool lookupName6(const char* name, Ip6Address& address, QString& canonicalName) override
    {
        return m_linux.lookupName6(name, address, canonicalName);
    }
    bool lookupAddress6(const Ip6Address& address, QString& name) override
    {
        return m_linux.lookupAddress6(address, name);
    }
    int sendEcho(uint32_t address, const unsigned char* data, int dataSize, unsigned char* reply, int replySize,
                 int32_t timeoutMs) override
    {
        char text[INET_ADDRSTRLEN];
        ::inet_ntop(AF_INET, &address, text, sizeof text);
        record(QString::fromLatin1(text), timeoutMs);
        return m_linux.sendEcho(address, data, dataSize, reply, replySize, timeoutMs);
    }
    int sendEcho6(const Ip6Address& address, const unsigned char* data, int dataSize, unsigned char* reply,
                  int replySize, int32_t timeoutMs) override
    {
        char text[INET6_ADDRSTRLEN];
        ::inet_ntop(AF_INET6, address.bytes, text, sizeof text);
        record(QString::fromLatin1(text), timeoutMs);
        return m_linux.sendEcho6(address, data, dataSize, reply, replySize, timeoutMs);
    }
    void interrupt() override { m_linux.interrupt(); }

private:
    // Sent from the echo thread, read on the test's.
    void record(const QString& address, int32_t timeOutMs)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_echoes << Echo{address, timeOutMs};
    }

    LinuxIcmpPlatform m_linux;
    mutable std::mutex m_mutex;
    QList<Echo> m_echoes;
};
