// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded history as short lines, seconds counted from a start, so tables
// can say what a test expects: "60 a replied 12345", "0-420 pinging",
// "240-300 a b".
#pragma once

#include "core/history/HistoryData.h"

#include <QStringList>

inline QString outcomeWord(EchoOutcome outcome)
{
    switch (outcome) {
    case EchoOutcome::Replied:
        return QStringLiteral("replied");
    case EchoOutcome::NoReply:
        return QStringLiteral("noreply");
    case EchoOutcome::Unresolved:
        return QStringLiteral("unresolved");
    case EchoOutcome::Error:
        return QStringLiteral("error");
    }
    return QString();
}

inline QStringList echoLines(const HistoryData& data, qint64 startMs)
{
    QStringList lines;
    for (const HistoryData::Echo& echo : data.echoes) {
        QString line = QStringLiteral("%1 %2 %3")
                           .arg(qint64(echo.time) - startMs / 1000)
                           .arg(data.hosts.at(echo.host), outcomeWord(echo.outcome));
        if (echo.replied())
            line += QStringLiteral(" %1").arg(echo.roundTripUs);
        lines.append(line);
    }
    return lines;
}

inline QStringList spanLines(const HistoryData& data, qint64 startMs)
{
    QStringList lines;
    for (const HistoryData::Span& span : data.spans)
        lines.append(
            QStringLiteral("%1-%2 %3")
                .arg(span.start - startMs / 1000)
                .arg(span.end - startMs / 1000)
                .arg(span.kind == HistoryData::SpanKind::Pinging ? QStringLiteral("pinging") : QStringLiteral("off")));
    return lines;
}

inline QStringList outageLines(const HistoryData& data, const std::vector<HistoryData::Outage>& outages, qint64 startMs)
{
    QStringList lines;
    for (const HistoryData::Outage& outage : outages) {
        QString line = QStringLiteral("%1-%2").arg(outage.start - startMs / 1000).arg(outage.end - startMs / 1000);
        for (const quint16 host : outage.hosts)
            line += QLatin1Char(' ') + data.hosts.at(host);
        lines.append(line);
    }
    return lines;
}
