// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/SystemHistoryClock.h"

#include <ctime>

namespace {

qint64 readMs(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}

qint64 SystemHistoryClock::wallMs() const { return readMs(CLOCK_REALTIME); }

qint64 SystemHistoryClock::monotonicMs() const { return readMs(CLOCK_MONOTONIC); }
