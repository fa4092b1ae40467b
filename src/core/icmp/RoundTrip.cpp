// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/icmp/RoundTrip.h"

namespace {

std::chrono::nanoseconds sinceEpoch(const timespec& time)
{
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

}

RoundTrip::Reading RoundTrip::now()
{
    Reading reading;
    ::clock_gettime(CLOCK_REALTIME, &reading.realTime);
    reading.monotonic = Clock::now();
    return reading;
}

std::chrono::microseconds RoundTrip::measure(Clock::time_point sent, const timespec& arrival, const Reading& taken)
{
    const Clock::duration exchange = taken.monotonic - sent;
    const std::chrono::nanoseconds waited = sinceEpoch(taken.realTime) - sinceEpoch(arrival);
    const bool inStep = waited >= Clock::duration::zero() && waited <= exchange;
    return std::chrono::round<std::chrono::microseconds>(inStep ? exchange - waited : exchange);
}
