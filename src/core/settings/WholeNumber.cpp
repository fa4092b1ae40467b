// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/WholeNumber.h"

#include "core/UserError.h"

#include <limits>

std::optional<int64_t> WholeNumber::parse(QByteArrayView text)
{
    const bool negative = text.startsWith('-');
    if (negative)
        text = text.sliced(1);
    // Accumulated on the negative side, which holds one value more.
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        if (value < (min + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == min)
        return std::nullopt;
    return -value;
}

int64_t WholeNumber::fromFieldText(const QString& text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    const int64_t value = trimmed.toLongLong(&ok, 10);
    // toLongLong takes a leading "+"; a number field never holds one.
    if (!ok || trimmed.startsWith(QLatin1Char('+')))
        throw UserError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}
