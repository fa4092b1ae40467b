// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ping/PingRules.h"

#include <QTime>

#include <climits>

namespace {
// Empty until setSeedSource() fills it; being a local static, it is built on first use.
PingRules::RandomNumbers::Seed& seedSource()
{
    static PingRules::RandomNumbers::Seed s;
    return s;
}
}

int PingRules::intervalMs(int64_t minutes)
{
    constexpr int64_t perMinute = 60000;
    // Dividing the limit keeps a huge count from overflowing: 35791 minutes give 2147460000 ms,
    // 35792 give INT_MAX.
    if (minutes > INT_MAX / perMinute)
        return INT_MAX;
    return static_cast<int>(minutes * perMinute);
}

void PingRules::RandomNumbers::setSeedSource(Seed seed) { seedSource() = std::move(seed); }

void PingRules::RandomNumbers::randomize()
{
    m_engine.seed(seedSource() ? seedSource()() : static_cast<uint64_t>(QTime::currentTime().msecsSinceStartOfDay()));
}

int64_t PingRules::RandomNumbers::draw(int64_t max)
{
    // The distribution needs its upper bound at or above its lower one.
    if (max <= 0)
        return 0;
    return std::uniform_int_distribution<int64_t>(0, max)(m_engine);
}

PingRules::HostStep PingRules::nextHost(int count, bool randomInterval, bool randomHosts, int& hostIndex,
                                        RandomNumbers& random)
{
    if (count == 0)
        return {HostStep::Kind::Fallback, 0};
    if (!randomInterval) {
        // The list may have shrunk since the last step: index 5 of 3 restarts at entry 0 and
        // leaves 2.
        if (hostIndex > count)
            hostIndex = 1;
        const int entry = hostIndex - 1;
        if (++hostIndex > count)
            hostIndex = 1;
        return {HostStep::Kind::Entry, entry};
    }
    // hostIndex stays untouched here, so the rotation in order later resumes where it stopped.
    if (randomHosts)
        return {HostStep::Kind::Entry, static_cast<int>(random.draw(count - 1))};
    return {HostStep::Kind::Unchanged, 0};
}
