// SPDX-License-Identifier: GPL-3.0-or-later
#include "historyview/HistoryText.h"

#include "core/status/DecimalText.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

QString HistoryText::milliseconds(double us)
{
    if (std::isnan(us))
        return QStringLiteral("-");
    const double ms = us / 1000.0;
    // Three significant digits down to the microsecond.
    const int decimals = ms >= 100 ? 0 : ms >= 10 ? 1 : ms >= 1 ? 2 : 3;
    return QCoreApplication::translate("HistoryText", "%1 ms").arg(DecimalText::of(ms, decimals));
}

QString HistoryText::duration(qint64 seconds)
{
    auto two = [](qint64 big, const char* bigUnit, qint64 small, const char* smallUnit) {
        QString text = QStringLiteral("%1 %2").arg(big).arg(QCoreApplication::translate("HistoryText", bigUnit));
        if (small > 0)
            text += QStringLiteral(" %1 %2").arg(small).arg(QCoreApplication::translate("HistoryText", smallUnit));
        return text;
    };
    if (seconds < 60)
        return QCoreApplication::translate("HistoryText", "%1 s").arg(seconds);
    if (seconds < 3600)
        return two(seconds / 60, QT_TRANSLATE_NOOP("HistoryText", "min"), seconds % 60,
                   QT_TRANSLATE_NOOP("HistoryText", "s"));
    if (seconds < 86400)
        return two(seconds / 3600, QT_TRANSLATE_NOOP("HistoryText", "h"), seconds % 3600 / 60,
                   QT_TRANSLATE_NOOP("HistoryText", "min"));
    return two(seconds / 86400, QT_TRANSLATE_NOOP("HistoryText", "d"), seconds % 86400 / 3600,
               QT_TRANSLATE_NOOP("HistoryText", "h"));
}

QString HistoryText::when(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString HistoryText::outcome(EchoOutcome outcome)
{
    switch (outcome) {
    case EchoOutcome::Replied:
        return QCoreApplication::translate("HistoryText", "replied");
    case EchoOutcome::NoReply:
        return QCoreApplication::translate("HistoryText", "no reply");
    case EchoOutcome::Unresolved:
        return QCoreApplication::translate("HistoryText", "unresolved");
    case EchoOutcome::Error:
        break;
    }
    return QCoreApplication::translate("HistoryText", "error");
}
