// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the history as the window writes them.
#pragma once

#include "core/history/EchoOutcome.h"

#include <QString>

namespace HistoryText {

// "12.1 ms", "0.045 ms", "1204 ms"; "-" for NaN.
QString milliseconds(double us);
// "45 s", "2 min", "2 min 5 s", "3 h 10 min", "2 d 4 h".
QString duration(qint64 seconds);
// Local time: "2027-01-05 14:02:00".
QString when(qint64 seconds);
// "replied", "no reply", "unresolved", "error".
QString outcome(EchoOutcome outcome);

}
