// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryExport.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

QByteArray localTime(qint64 seconds)
{
    const std::time_t t = std::time_t(seconds);
    std::tm local{};
    ::localtime_r(&t, &local);
    const long offset = local.tm_gmtoff;
    const long offsetMinutes = (offset < 0 ? -offset : offset) / 60;
    char text[40];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local.tm_year + 1900,
                                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                                offset < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
    return QByteArray(text, n);
}

QByteArray result(EchoOutcome outcome)
{
    switch (outcome) {
    case EchoOutcome::Replied:
        return QByteArrayLiteral("replied");
    case EchoOutcome::NoReply:
        return QByteArrayLiteral("no reply");
    case EchoOutcome::Unresolved:
        return QByteArrayLiteral("unresolved");
    case EchoOutcome::Error:
        return QByteArrayLiteral("error");
    }
    return QByteArray();
}

// 12.345: milliseconds to the µs, without a locale.
QByteArray milliseconds(quint32 us)
{
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%u.%03u", us / 1000, us % 1000);
    return QByteArray(text, n);
}

QByteArray csvField(const QByteArray& text)
{
    if (!text.contains(',') && !text.contains('"') && !text.contains('\r') && !text.contains('\n'))
        return text;
    QByteArray quoted = text;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

QByteArray jsonString(const QByteArray& text)
{
    QByteArray out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (quint8(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(quint8(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::vector<QByteArray> hostNames(const HistoryData& data)
{
    std::vector<QByteArray> names;
    names.reserve(size_t(data.hosts.size()));
    for (const QString& host : data.hosts)
        names.push_back(host.toUtf8());
    return names;
}

}

QByteArray HistoryExport::echoesCsv(const HistoryData& data)
{
    const std::vector<QByteArray> hosts = hostNames(data);
    QByteArray out = "time,host,round_trip_ms,result\r\n";
    for (const HistoryData::Echo& echo : data.echoes) {
        out += localTime(echo.time) + ',' + csvField(hosts[echo.host]) + ',';
        if (echo.replied())
            out += milliseconds(echo.roundTripUs);
        out += ',' + result(echo.outcome) + "\r\n";
    }
    return out;
}

QByteArray HistoryExport::echoesJson(const HistoryData& data)
{
    const std::vector<QByteArray> hosts = hostNames(data);
    QByteArray out = "{\"echoes\":[";
    const char* separator = "\n";
    for (const HistoryData::Echo& echo : data.echoes) {
        out += separator;
        separator = ",\n";
        out += "{\"time\":\"" + localTime(echo.time) + "\",\"host\":" + jsonString(hosts[echo.host])
            + ",\"round_trip_ms\":" + (echo.replied() ? milliseconds(echo.roundTripUs) : QByteArray("null"))
            + ",\"result\":\"" + result(echo.outcome) + "\"}";
    }
    return out + "\n]}\n";
}

QByteArray HistoryExport::outagesCsv(const HistoryData& data)
{
    const std::vector<QByteArray> hosts = hostNames(data);
    QByteArray out = "start,end,duration_s,hosts\r\n";
    for (const HistoryData::Outage& outage : data.outages) {
        QByteArray failed;
        for (const quint16 host : outage.hosts)
            failed += (failed.isEmpty() ? "" : " ") + hosts[host];
        out += localTime(outage.start) + ',' + localTime(outage.end) + ',' + QByteArray::number(outage.duration()) + ','
            + csvField(failed) + "\r\n";
    }
    return out;
}

QByteArray HistoryExport::outagesJson(const HistoryData& data)
{
    const std::vector<QByteArray> hosts = hostNames(data);
    QByteArray out = "{\"outages\":[";
    const char* separator = "\n";
    for (const HistoryData::Outage& outage : data.outages) {
        out += separator;
        separator = ",\n";
        out += "{\"start\":\"" + localTime(outage.start) + "\",\"end\":\"" + localTime(outage.end)
            + "\",\"duration_s\":" + QByteArray::number(outage.duration()) + ",\"hosts\":[";
        for (size_t i = 0; i < outage.hosts.size(); ++i)
            out += (i == 0 ? "" : ",") + jsonString(hosts[outage.hosts[i]]);
        out += "]}";
    }
    return out + "\n]}\n";
}
