// SPDX-License-Identifier: GPL-3.0-or-later
// What the history costs: recording an echo (writes, heap allocations and
// bytes on disk per echo), and reading a year of one echo a minute, with its
// statistics, its summary and the columns of a plot, of the echoes or of the
// summary. The year is made by the recorder
// itself on a clock of its own, in a temporary folder removed afterwards;
// `bench_history --generate FOLDER` makes one in FOLDER and leaves it there.
// Run inside scripts/sandbox like the other benchmarks; nothing is sent.
#include "core/history/HistoryClock.h"
#include "core/history/HistoryColumns.h"
#include "core/history/HistoryReader.h"
#include "core/history/HistoryRecorder.h"
#include "core/history/HistoryStats.h"
#include "core/history/HistorySummary.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Every allocation and every write passes through here.
#include "CountingMalloc.h"

namespace {
std::atomic<long> writeCount{0};
}

extern "C" {
ssize_t write(int fd, const void* bytes, size_t size)
{
    writeCount.fetch_add(1, std::memory_order_relaxed);
    return ::syscall(SYS_write, fd, bytes, size);
}
}

namespace {

constexpr qint64 Minute = 60'000;

class BenchClock final : public HistoryClock {
public:
    qint64 wallMs() const override { return m_ms; }
    qint64 monotonicMs() const override { return m_ms; }
    void advance(qint64 ms) { m_ms += ms; }
    qint64 m_ms = QDateTime::fromString(QStringLiteral("2026-01-01T00:00:00Z"), Qt::ISODate).toMSecsSinceEpoch();
};

const qint64 YearStart = BenchClock().m_ms / 1000;
const qint64 YearEnd = YearStart + 365 * 86'400;

// A year as a desktop might have it: one echo a minute to three hosts in
// turn, round trips about 12 ms with a spike now and then, a loss in 200, an
// outage of some minutes each week, the program restarted each week and
// killed once a month, pinging off for an hour each month.
void exitOnReport(const QString& text)
{
    std::fprintf(stderr, "bench_history: %s\n", qUtf8Printable(text));
    std::exit(1);
}

void generateYear(const QString& folder)
{
    BenchClock clock;
    std::optional<HistoryRecorder> recorder;
    recorder.emplace(folder, clock, exitOnReport);
    const QString hosts[] = {QStringLiteral("one.example"), QStringLiteral("two.example"),
                             QStringLiteral("three.example")};
    quint64 random = 0x9e3779b97f4a7c15ULL;
    const auto next = [&random] {
        random ^= random << 13;
        random ^= random >> 7;
        random ^= random << 17;
        return random;
    };
    recorder->beginRun(true);
    const qint64 minutes = (YearEnd - YearStart) / 60;
    for (qint64 minute = 1; minute < minutes; ++minute) {
        clock.advance(Minute);
        const qint64 ofWeek = minute % (7 * 1440);
        const qint64 ofMonth = minute % (30 * 1440);
        if (ofWeek == 0) {
            recorder->endRun();
            recorder->beginRun(true);
        } else if (ofMonth == 20 * 1440) {
            // Killed: no end recorded, and the next run begins.
            recorder.emplace(folder, clock, exitOnReport);
            recorder->beginRun(true);
        }
        if (ofMonth == 10 * 1440)
            recorder->setPinging(false);
        if (ofMonth == 10 * 1440 + 60)
            recorder->setPinging(true);
        const QString& host = hosts[minute % 3];
        const bool outage = ofWeek >= 3 * 1440 && ofWeek < 3 * 1440 + 5 + minute / (7 * 1440) % 20;
        if (outage || next() % 200 == 0) {
            recorder->recordEcho(host, EchoOutcome::NoReply, std::chrono::microseconds(0));
        } else {
            const quint64 spike = next() % 100 == 0 ? next() % 200'000 : 0;
            recorder->recordEcho(host, EchoOutcome::Replied, std::chrono::microseconds(11'000 + next() % 3000 + spike));
        }
    }
    recorder->endRun();
}

const QString& yearFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString path = dir.path() + QStringLiteral("/history");
        generateYear(path);
        return path;
    }();
    return folder;
}

const HistoryData& yearData()
{
    static const HistoryData data = HistoryReader(yearFolder()).load(YearStart, YearEnd);
    return data;
}

qint64 folderBytes(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

void readYear(benchmark::State& state)
{
    const HistoryReader reader(yearFolder());
    size_t echoes = 0;
    for (auto _ : state) {
        const HistoryData data = reader.load(YearStart, YearEnd);
        echoes = data.echoes.size();
        benchmark::DoNotOptimize(data.echoes.data());
    }
    state.counters["echoes"] = double(echoes);
    state.counters["file_bytes_per_echo"] = double(folderBytes(yearFolder())) / double(echoes);
    state.counters["memory_bytes_per_echo"] = double(sizeof(HistoryData::Echo));
}

void statisticsOfAYear(benchmark::State& state)
{
    const HistoryData& data = yearData();
    for (auto _ : state)
        benchmark::DoNotOptimize(HistoryStats::of(data).p99Us);
}

void statisticsOfADay(benchmark::State& state)
{
    const HistoryData day = HistoryReader(yearFolder()).load(YearStart + 100 * 86'400, YearStart + 101 * 86'400);
    for (auto _ : state)
        benchmark::DoNotOptimize(HistoryStats::of(day).p99Us);
}

// A year in as many columns as a wide window has pixels.
void columnsOfAYear(benchmark::State& state)
{
    const HistoryData& data = yearData();
    for (auto _ : state)
        benchmark::DoNotOptimize(HistoryColumns::columns(data, YearStart, YearEnd, 1920, -1).data());
}

// A year summed up in hours as the History window does at its load, and the
// columns of a plot of it, as each step of its scrolling costs.
void summaryOfAYear(benchmark::State& state)
{
    const HistoryData& data = yearData();
    for (auto _ : state)
        benchmark::DoNotOptimize(HistorySummary(data, 3600, -1).bucketSeconds());
}

void columnsOfASummedYear(benchmark::State& state)
{
    const HistoryData& data = yearData();
    const HistorySummary summary(data, 3600, -1);
    for (auto _ : state)
        benchmark::DoNotOptimize(summary.columns(data, YearStart, YearEnd, 1920).data());
}

// One echo recorded, as the ping cycle will hand it over: the writes, heap
// allocations and file bytes it costs, once the host's name is in the file.
void recordEcho(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/history");
    BenchClock clock;
    HistoryRecorder recorder(folder, clock, exitOnReport);
    const QString host = QStringLiteral("one.example");
    recorder.beginRun(true);
    recorder.recordEcho(host, EchoOutcome::Replied, std::chrono::microseconds(12'000));
    const qint64 bytesBefore = folderBytes(folder);
    const long allocationsBefore = allocationCount.load();
    const long writesBefore = writeCount.load();
    long echoes = 0;
    for (auto _ : state) {
        // Within one month, so no month file is begun on the way.
        clock.advance(1);
        recorder.recordEcho(host, EchoOutcome::Replied, std::chrono::microseconds(12'000));
        ++echoes;
    }
    const long allocations = allocationCount.load() - allocationsBefore;
    const long writes = writeCount.load() - writesBefore;
    state.counters["allocs_per_echo"] = double(allocations) / double(echoes);
    state.counters["writes_per_echo"] = double(writes) / double(echoes);
    state.counters["file_bytes_per_echo"] = double(folderBytes(folder) - bytesBefore) / double(echoes);
    state.counters["recorder_bytes"] = double(sizeof(HistoryRecorder));
}

}

BENCHMARK(recordEcho)->Iterations(100'000);
BENCHMARK(readYear)->Unit(benchmark::kMillisecond);
BENCHMARK(statisticsOfAYear)->Unit(benchmark::kMillisecond);
BENCHMARK(statisticsOfADay)->Unit(benchmark::kMicrosecond);
BENCHMARK(columnsOfAYear)->Unit(benchmark::kMillisecond);
BENCHMARK(summaryOfAYear)->Unit(benchmark::kMillisecond);
BENCHMARK(columnsOfASummedYear)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--generate") == 0) {
        generateYear(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
