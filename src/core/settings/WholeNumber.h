// Whole decimal numbers as the numeric fields and the settings file hold them.
#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace WholeNumber {
// An optional leading "-" and decimal digits; "" and a lone "-" are 0.
// Anything else, or a value outside int64_t, is no number.
std::optional<int64_t> Parse(QByteArrayView text);
}
