// SPDX-License-Identifier: GPL-3.0-or-later
// The spans the History window shows at once, shortest first.
#pragma once

#include <QString>

#include <array>

namespace HistoryRange {

struct Choice {
    qint64 seconds;
    const char* key;     // as kept in keepwire.conf
    const char* label;   // in the window
    const char* spoken;  // in "Last 24 hours: ..."
};

inline constexpr std::array<Choice, 6> Choices{{
    {3600, "1h", "1 hour", "hour"},
    {qint64{6} * 3600, "6h", "6 hours", "6 hours"},
    {86400, "24h", "24 hours", "24 hours"},
    {qint64{7} * 86400, "7d", "7 days", "7 days"},
    {qint64{30} * 86400, "30d", "30 days", "30 days"},
    {qint64{365} * 86400, "1y", "1 year", "year"},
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
