// SPDX-License-Identifier: GPL-3.0-or-later
// The spans the History window shows at once, shortest first.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <array>

namespace HistoryRange {

struct Choice {
    qint64 seconds;
    const char* key;     // as kept in keepwire.conf
    const char* label;   // in the window
    const char* spoken;  // "Last 24 hours", before the summary
};

// label and spoken are translated in the context "HistoryRange".
inline constexpr std::array<Choice, 6> Choices{{
    {3600, "1h", QT_TRANSLATE_NOOP("HistoryRange", "1 hour"), QT_TRANSLATE_NOOP("HistoryRange", "Last hour")},
    {qint64{6} * 3600, "6h", QT_TRANSLATE_NOOP("HistoryRange", "6 hours"),
     QT_TRANSLATE_NOOP("HistoryRange", "Last 6 hours")},
    {86400, "24h", QT_TRANSLATE_NOOP("HistoryRange", "24 hours"), QT_TRANSLATE_NOOP("HistoryRange", "Last 24 hours")},
    {qint64{7} * 86400, "7d", QT_TRANSLATE_NOOP("HistoryRange", "7 days"),
     QT_TRANSLATE_NOOP("HistoryRange", "Last 7 days")},
    {qint64{30} * 86400, "30d", QT_TRANSLATE_NOOP("HistoryRange", "30 days"),
     QT_TRANSLATE_NOOP("HistoryRange", "Last 30 days")},
    {qint64{365} * 86400, "1y", QT_TRANSLATE_NOOP("HistoryRange", "1 year"),
     QT_TRANSLATE_NOOP("HistoryRange", "Last year")},
}};

inline constexpr int DefaultChoice = 2;

// The index of the choice kept as key; the default for any other.
inline int fromKey(const QString& key)
{
    for (int i = 0; i < int(Choices.size()); ++i)
        if (key == QLatin1String(Choices[size_t(i)].key))
            return i;
    return DefaultChoice;
}

}
