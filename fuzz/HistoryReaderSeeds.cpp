// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the history fuzzer's seed files into the directory given, as the
// recorder writes them, so mutations start from real files: a month with
// every kind of record, a break and a run that was killed, and two months'
// files one after the other.
#include "core/history/HistoryClock.h"
#include "core/history/HistoryRecorder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

// Both readings are plain fields, so main() can move wall time alone; advance() moves the two
// together, as when a machine simply stays awake.
class SeedClock final : public HistoryClock {
public:
    qint64 wallMs() const override { return m_wallMs; }
    qint64 monotonicMs() const override { return m_monotonicMs; }
    void advance(qint64 ms)
    {
        m_wallMs += ms;
        m_monotonicMs += ms;
    }
    qint64 m_wallMs = 0;
    qint64 m_monotonicMs = 0;
};

// A report made while recording ends the program with status 1, before any seed is written.
void failOnReport(const QString& text)
{
    std::fprintf(stderr, "HistoryReaderSeeds: %s\n", qUtf8Printable(text));
    std::exit(1);
}

void echoes(HistoryRecorder& recorder, SeedClock& clock, int count)
{
    const QString hosts[] = {QStringLiteral("a.example"), QStringLiteral("bücher.example"), QStringLiteral("c")};
    for (int i = 0; i < count; ++i) {
        clock.advance(60'000);
        // Every fifth echo, from i = 3, is not a reply: i = 3, 8, 13 and 18 give outcomes 1, 3, 2
        // and 1, so outcome 2 needs a count of at least 14.
        const EchoOutcome outcome = i % 5 == 3 ? EchoOutcome(1 + i % 3) : EchoOutcome::Replied;
        recorder.recordEcho(hosts[i % 3], outcome, std::chrono::microseconds(9000 + 37 * i));
    }
}

// A file that cannot be opened reads as empty, and main() refuses to write an empty seed.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: HistoryReaderSeeds DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // Declared before the recorder, the directory and the clock outlive it: the last recorder
    // still exists when main() returns.
    QTemporaryDir work;
    SeedClock clock;

    clock.m_wallMs = QDateTime::fromString(QStringLiteral("2027-03-10T12:00:00Z"), Qt::ISODate).toMSecsSinceEpoch();
    const QString oneMonth = work.filePath(QStringLiteral("one"));
    std::optional<HistoryRecorder> recorder;
    recorder.emplace(oneMonth, clock, failOnReport);
    recorder->beginRun(true);
    echoes(*recorder, clock, 12);
    // Both clocks pass this minute, so it is a pause in pinging and not a suspension.
    recorder->setPinging(false);
    clock.advance(60'000);
    recorder->setPinging(true);
    echoes(*recorder, clock, 3);
    // Suspended for an hour: the next record marks the break.
    clock.m_wallMs += 3'600'000;
    echoes(*recorder, clock, 3);
    clock.advance(60'000);
    recorder->endRun();
    recorder.emplace(oneMonth, clock, failOnReport);
    recorder->beginRun(false);
    echoes(*recorder, clock, 4);
    // No endRun() comes first: this is the run that was killed.
    recorder.reset();

    // Echoes come a minute apart from 23:51, so by UTC nine fall in March and the tenth, at 00:00,
    // opens April's eleven.
    clock.m_wallMs = QDateTime::fromString(QStringLiteral("2027-03-31T23:50:00Z"), Qt::ISODate).toMSecsSinceEpoch();
    const QString twoMonths = work.filePath(QStringLiteral("two"));
    recorder.emplace(twoMonths, clock, failOnReport);
    recorder->beginRun(true);
    echoes(*recorder, clock, 20);
    recorder->endRun();

    const QList<std::pair<const char*, QByteArray>> seeds = {
        {"one-month", bytesOf(oneMonth + QStringLiteral("/2027-03.history"))},
        {"two-months",
         bytesOf(twoMonths + QStringLiteral("/2027-03.history"))
             + bytesOf(twoMonths + QStringLiteral("/2027-04.history"))},
    };
    for (const auto& [name, bytes] : seeds) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        // The empty test comes first, so a seed already there is not truncated for nothing.
        if (bytes.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "HistoryReaderSeeds: cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    return 0;
}
