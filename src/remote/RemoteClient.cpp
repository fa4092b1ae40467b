// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/RemoteClient.h"

#include "remote/RemoteService.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// A hung instance is no reason for a script to hang with it.
constexpr int CallTimeOutMs = 5000;

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QDBusMessage callOf(const RemoteRequest& request)
{
    const char* method = "Status";
    switch (request.kind) {
    case RemoteRequest::Kind::Status:
    case RemoteRequest::Kind::StatusJson:
        break;
    case RemoteRequest::Kind::Ping:
        method = "Ping";
        break;
    case RemoteRequest::Kind::Pause:
        method = "Pause";
        break;
    case RemoteRequest::Kind::Resume:
        method = "Resume";
        break;
    case RemoteRequest::Kind::Show:
        method = "Show";
        break;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(RemoteService::Name, RemoteService::Path, RemoteService::Name,
                                                       QString::fromLatin1(method));
    if (request.kind == RemoteRequest::Kind::Pause)
        call << uint(request.minutes);
    return call;
}

}

int RemoteClient::run(const RemoteRequest& request)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        print(stderr, QStringLiteral("keepwire: not running (no session bus to find it on)\n"));
        return NotRunning;
    }
    const QDBusMessage reply = bus.call(callOf(request), QDBus::Block, CallTimeOutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QString error = reply.errorName();
        if (error == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown")
            || error == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner")) {
            print(stderr, QStringLiteral("keepwire: not running\n"));
            return NotRunning;
        }
        print(stderr, QStringLiteral("keepwire: the running Keepwire did not do it: %1\n").arg(reply.errorMessage()));
        return Failed;
    }
    if (request.kind == RemoteRequest::Kind::Status || request.kind == RemoteRequest::Kind::StatusJson) {
        const QString json = reply.arguments().value(0).toString();
        if (request.kind == RemoteRequest::Kind::StatusJson)
            print(stdout, json + QLatin1Char('\n'));
        else
            print(stdout,
                  QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("text")).toString()
                      + QLatin1Char('\n'));
    }
    return 0;
}
