// SPDX-License-Identifier: GPL-3.0-or-later
// Times IcmpPinger::ping on loopback, counts the heap allocations each ping
// makes and takes the median of the echoes' round-trip times. Run by
// scripts/bench-icmp inside a network sandbox.
#include "core/icmp/IcmpPinger.h"
#include "core/icmp/LinuxIcmpPlatform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <netdb.h>
#include <vector>

// Every allocation, the C library's and Qt's included, passes through here.
#include "CountingMalloc.h"

namespace {

const QString Host = QStringLiteral("127.0.0.1");
const QString Host6 = QStringLiteral("::1");

void exitOnFatal(const QString& message)
{
    std::fprintf(stderr, "bench_icmp: %s\n", qUtf8Printable(message));
    std::exit(1);
}

// Runs `body` once per iteration and reports allocations and failures per ping.
template <typename Body>
void measure(benchmark::State& state, Body body)
{
    long failures = 0;
    const long before = allocationCount.load();
    for (auto _ : state)
        failures += body() ? 0 : 1;
    const long made = allocationCount.load() - before;
    state.counters["allocs_per_ping"] = benchmark::Counter(double(made), benchmark::Counter::kAvgIterations);
    state.counters["failures"] = double(failures);
}

double median(std::vector<double>& values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// Resolved once, then echoes only; with the median round-trip time, its room
// taken before the timing.
void echoes(benchmark::State& state, const QString& host)
{
    LinuxIcmpPlatform platform;
    IcmpPinger pinger(platform, exitOnFatal);
    pinger.setHostName(host);
    pinger.ping();
    std::vector<double> roundTrips;
    roundTrips.reserve(size_t(state.max_iterations));
    measure(state, [&] {
        if (!pinger.ping())
            return false;
        roundTrips.push_back(double(pinger.roundTripTime().count()));
        return true;
    });
    state.counters["rtt_median_us"] = median(roundTrips);
}

void echoOnly(benchmark::State& state) { echoes(state, Host); }

// The same over ICMPv6.
void echoOnly6(benchmark::State& state) { echoes(state, Host6); }

// As the main window pings: a fresh host name each time, so every ping
// resolves (here a reverse lookup) before it echoes.
void resolvingEachPing(benchmark::State& state)
{
    LinuxIcmpPlatform platform;
    IcmpPinger pinger(platform, exitOnFatal);
    measure(state, [&] {
        pinger.setHostName(Host);
        return pinger.ping() != nullptr;
    });
}

// The C library's reverse lookup alone, to tell its allocations from ours.
void reverseLookupOnly(benchmark::State& state)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = inet_addr("127.0.0.1");
    measure(state, [&] {
        char name[NI_MAXHOST];
        return getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, name, sizeof name, nullptr, 0,
                           NI_NAMEREQD)
            == 0;
    });
}

}

// Named as scripts/bench-icmp reads the results.
BENCHMARK(echoOnly)->Name("EchoOnly")->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(echoOnly6)->Name("EchoOnly6")->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(resolvingEachPing)->Name("ResolvingEachPing")->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(reverseLookupOnly)->Name("ReverseLookupOnly")->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
