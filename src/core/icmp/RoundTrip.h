// SPDX-License-Identifier: GPL-3.0-or-later
// An echo's round-trip time from the clocks read around it. The kernel notes
// each arrival by the real-time clock, which can be stepped at any moment (by
// hand, by a time daemon); the monotonic clock never is.
#pragma once

#include <chrono>
#include <ctime>

namespace RoundTrip {

using Clock = std::chrono::steady_clock;

// Both clocks, read one right after the other.
struct Reading {
    Clock::time_point monotonic;
    timespec realTime;
};

Reading now();

// From `sent`, read just before the request went out, to `arrival`, the
// kernel's note of the reply, with `taken` read once the reply was received:
// the monotonic time since the send less how long the reply waited, by the
// real-time clock. When that clock was stepped while the reply waited, so
// that the wait comes out negative or longer than the whole exchange, the
// monotonic time from the send to `taken`. Rounded to the microsecond.
std::chrono::microseconds measure(Clock::time_point sent, const timespec& arrival, const Reading& taken);

}
