// SPDX-License-Identifier: GPL-3.0-or-later
// A decimal number for a person to read, as their language writes it
// ("12,3" in German), with no thousands separator, so that the English
// texts stay as they were. Files and scripts get QString::number's form.
#pragma once

#include <QString>

namespace DecimalText {

QString of(double value, int decimals);

}
