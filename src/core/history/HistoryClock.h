// SPDX-License-Identifier: GPL-3.0-or-later
// The two clocks the recorder reads at each record. Where they part, the
// wall clock stepped or the computer was suspended (the monotonic clock
// stands still then), and the record says so.
#pragma once

#include <QtGlobal>

class HistoryClock {
public:
    virtual ~HistoryClock() = default;
    // Milliseconds since 1970 UTC.
    virtual qint64 wallMs() const = 0;
    // Milliseconds since some start: never steps, and stops in a suspend.
    virtual qint64 monotonicMs() const = 0;
};
