// SPDX-License-Identifier: GPL-3.0-or-later
// Whole decimal numbers as the numeric fields and the settings file hold them.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace WholeNumber {
// An optional leading "-" and decimal digits; "" and a lone "-" are 0.
// Anything else, or a value outside int64_t, is no number.
std::optional<int64_t> parse(QByteArrayView text);

// The whole number a number field's text holds: trimmed, base 10, no
// leading "+", within int64_t. Anything else (a lone "-", "12.", an empty
// text) throws UserError "'text' is not a valid integer value".
int64_t fromFieldText(const QString& text);
}
