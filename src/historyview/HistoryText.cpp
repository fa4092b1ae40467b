// SPDX-License-Identifier: GPL-3.0-or-later
#include "historyview/HistoryText.h"

#include <QDateTime>

#include <cmath>

QString HistoryText::milliseconds(double us)
{
    if (std::isnan(us))
        return QStringLiteral("-");
    const double ms = us / 1000.0;
    // Three significant digits down to the microsecond.
    const int decimals = ms >= 100 ? 0 : ms >= 10 ? 1 : ms >= 1 ? 2 : 3;
    return QStringLiteral("%1 ms").arg(ms, 0, 'f', decimals);
}

QString HistoryText::duration(qint64 seconds)
{
    auto two = [](qint64 big, const char* bigUnit, qint64 small, const char* smallUnit) {
        QString text = QStringLiteral("%1 %2").arg(big).arg(QLatin1String(bigUnit));
        if (small > 0)
            text += QStringLiteral(" %1 %2").arg(small).arg(QLatin1String(smallUnit));
        return text;
    };
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return two(seconds / 60, "min", seconds % 60, "s");
    if (seconds < 86400)
        return two(seconds / 3600, "h", seconds % 3600 / 60, "min");
    return two(seconds / 86400, "d", seconds % 86400 / 3600, "h");
}

QString HistoryText::when(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString HistoryText::outcome(EchoOutcome outcome)
{
    switch (outcome) {
    case EchoOutcome::Replied:
        return QStringLiteral("replied");
    case EchoOutcome::NoReply:
        return QStringLiteral("no reply");
    case EchoOutcome::Unresolved:
        return QStringLiteral("unresolved");
    case EchoOutcome::Error:
        break;
    }
    return QStringLiteral("error");
}
