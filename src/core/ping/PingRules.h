// The rules of the ping cycle that need no window: reading the numeric
// fields, the timer interval, the random draws and the host rotation.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <random>

namespace PingCycle {

// The whole number a field's text holds; anything else (a lone "-", "12.",
// an empty text) throws UserError "'text' is not a valid integer value".
int64_t StrToInt(const QString& text);

// Minutes as timer milliseconds, held to what the timer can take.
int IntervalMs(int64_t minutes);

// Uniform draws, re-seeded from the time of day when asked.
class TRandom {
public:
    using Seed = std::function<uint64_t()>;
    void Randomize();
    int64_t Draw(int64_t max);  // 0 through max
    static void SetSeedSource(Seed seed);  // tests: a fixed sequence

private:
    std::mt19937_64 Engine;
};

// Where the rotation takes the next host from.
struct Step {
    enum Kind { Unchanged, Fallback, Entry } kind = Unchanged;
    int entry = 0;  // 0-based, for Entry
};

// One step of the rotation over count entries; hostIndex is 1-based.
Step NextHost(int count, bool randomP, bool randomHosts, int& hostIndex, TRandom& random);

}
