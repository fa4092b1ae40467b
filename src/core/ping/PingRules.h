// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the ping cycle that need no state of their own: the timer
// interval, the random draws and the host rotation.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace PingRules {

// Minutes as timer milliseconds, held to what the timer can take.
int intervalMs(int64_t minutes);

// Uniform draws, re-seeded from the time of day when asked.
class RandomNumbers {
public:
    using Seed = std::function<uint64_t()>;
    void randomize();
    int64_t draw(int64_t max);             // 0 through max
    static void setSeedSource(Seed seed);  // tests: a fixed sequence

private:
    std::mt19937_64 m_engine;
};

// Where the rotation takes the next host from.
struct HostStep {
    enum class Kind { Unchanged, Fallback, Entry };
    Kind kind = Kind::Unchanged;
    int entry = 0;  // 0-based, for Entry
};

// One step of the rotation over count entries; hostIndex is 1-based.
HostStep nextHost(int count, bool randomInterval, bool randomHosts, int& hostIndex, RandomNumbers& random);

}
