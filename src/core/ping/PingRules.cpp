#include "core/ping/PingRules.h"

#include "core/UserError.h"

#include <QTime>

#include <climits>

namespace {
PingCycle::TRandom::Seed& seedSource()
{
    static PingCycle::TRandom::Seed s;
    return s;
}
}

int64_t PingCycle::StrToInt(const QString& text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    const int64_t value = trimmed.toLongLong(&ok, 10);
    // toLongLong takes a leading "+"; a number field never holds one.
    if (!ok || trimmed.startsWith(QLatin1Char('+')))
        throw UserError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

int PingCycle::IntervalMs(int64_t minutes)
{
    constexpr int64_t perMinute = 60000;
    if (minutes > INT_MAX / perMinute)
        return INT_MAX;
    return static_cast<int>(minutes * perMinute);
}

void PingCycle::TRandom::SetSeedSource(Seed seed) { seedSource() = std::move(seed); }

void PingCycle::TRandom::Randomize()
{
    Engine.seed(seedSource() ? seedSource()() : static_cast<uint64_t>(QTime::currentTime().msecsSinceStartOfDay()));
}

int64_t PingCycle::TRandom::Draw(int64_t max)
{
    if (max <= 0)
        return 0;
    return std::uniform_int_distribution<int64_t>(0, max)(Engine);
}

PingCycle::Step PingCycle::NextHost(int count, bool randomP, bool randomHosts, int& hostIndex, TRandom& random)
{
    if (count == 0)
        return {Step::Fallback, 0};
    if (!randomP) {
        if (hostIndex > count)
            hostIndex = 1;
        const int entry = hostIndex - 1;
        if (++hostIndex > count)
            hostIndex = 1;
        return {Step::Entry, entry};
    }
    if (randomHosts)
        return {Step::Entry, static_cast<int>(random.Draw(count - 1))};
    return {Step::Unchanged, 0};
}
