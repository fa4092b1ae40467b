// SPDX-License-Identifier: GPL-3.0-or-later
// The history reader takes whatever bytes its files hold: it must never crash,
// hang or read past them, and what it makes of them must keep its own rules
// (spans and outages inside the range and never negative, every host index
// one of its hosts), as must the statistics, plot columns and export made
// from it.
//
// An input that begins with the magic is one month file, or two where the
// magic begins again. Any other is read as the fields of records, 12 bytes
// each, and made into a file of whole records: random bytes would almost
// never pass a record's checksum, and the reader's rules are for the order
// and content of the records that do.
#include "core/history/HistoryColumns.h"
#include "core/history/HistoryExport.h"
#include "core/history/HistoryParser.h"
#include "core/history/HistoryRecord.h"
#include "core/history/HistoryStats.h"

#include <QByteArrayView>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "HistoryReaderFuzzer: %s\n", what);
        std::abort();
    }
}

HistoryData parse(QByteArrayView bytes, qint64 from, qint64 to)
{
    HistoryParser parser(from, to);
    const qsizetype second = bytes.indexOf(QByteArrayView(HistoryRecord::Magic), 1);
    const qsizetype split = second < 0 ? bytes.size() : second;
    parser.addFile(bytes.data(), split, QStringLiteral("first"));
    parser.addFile(bytes.data() + split, bytes.size() - split, QStringLiteral("second"));
    return parser.finish();
}

// 12 bytes a record: kind and break, host, time step, value, and for a host
// name its bytes and length.
QByteArray recordsFrom(QByteArrayView fields)
{
    QByteArray file(HistoryRecord::Magic, HistoryRecord::Size);
    qint64 time = qint64(1'800'000'000) * 1000;
    char out[HistoryRecord::Size];
    for (qsizetype at = 0; at + 12 <= fields.size(); at += 12) {
        const auto byte = [&](int i) { return quint8(fields[at + i]); };
        HistoryRecord record;
        record.kind = HistoryRecord::Kind(1 + byte(0) % 9);
        record.host = byte(1) % 4 | quint16(byte(2) % 2) << 8;
        // Up to 4.6 hours on, one time in eight back.
        const qint64 step = qint64(quint32(byte(3)) | quint32(byte(4)) << 8 | quint32(byte(5)) << 16);
        time = std::clamp<qint64>(time + (byte(6) < 0x20 ? -step : step), 0, HistoryRecord::MaxTimeMs);
        record.timeMs = time;
        record.value = quint32(byte(7)) | quint32(byte(8)) << 8 | quint32(byte(9)) << 16 | quint32(byte(10)) << 24;
        if (record.kind == HistoryRecord::Kind::HostName) {
            // Up to three parts, or the first only, as if the rest were lost.
            const QByteArray name = QByteArray(fields.data() + at + 7, 4).repeated(5).left(byte(11) % 20);
            const int parts = byte(0) >= 0xf0 ? 1 : HistoryRecord::namePartCount(int(name.size()));
            for (int part = 0; part < parts; ++part) {
                HistoryRecord::encodeNamePart(record.host, name, part, out);
                file.append(out, HistoryRecord::Size);
            }
            continue;
        }
        record.afterBreak = byte(0) >= 0xf0;
        if (record.kind != HistoryRecord::Kind::Replied)
            record.value = record.kind == HistoryRecord::Kind::RunStart ? record.value % 2 : 0;
        if (!HistoryRecord::isEcho(record.kind))
            record.host = 0;
        record.encode(out);
        file.append(out, HistoryRecord::Size);
    }
    return file;
}

void checkOutages(const HistoryData& data, const std::vector<HistoryData::Outage>& outages, bool oneHostEach)
{
    for (const HistoryData::Outage& outage : outages) {
        require(outage.start <= outage.end, "an outage ends before it starts");
        require(outage.start >= data.from && outage.end <= data.to, "an outage lies outside the range");
        require(!outage.hosts.empty() && (!oneHostEach || outage.hosts.size() == 1), "an outage's hosts");
        require(std::is_sorted(outage.hosts.begin(), outage.hosts.end())
                    && std::adjacent_find(outage.hosts.begin(), outage.hosts.end()) == outage.hosts.end(),
                "an outage's hosts are not in order once each");
        require(outage.hosts.back() < data.hosts.size(), "an outage names no host");
    }
}

void checkStats(const HistoryData& data, int host)
{
    const HistoryStats stats = HistoryStats::of(data, host);
    const auto sent = std::count_if(data.echoes.begin(), data.echoes.end(),
                                    [&](const HistoryData::Echo& e) { return host < 0 || e.host == host; });
    require(stats.sent == sent && stats.answered + stats.lost == stats.sent, "echoes miscounted");
    if (stats.answered > 0) {
        require(stats.minUs <= stats.medianUs && stats.medianUs <= stats.p95Us && stats.p95Us <= stats.p99Us
                    && stats.p99Us <= stats.maxUs,
                "percentiles out of order");
        require(stats.minUs <= stats.meanUs && stats.meanUs <= stats.maxUs && stats.stdDevUs >= 0, "mean");
    }
    require(std::isnan(stats.meanDifferenceUs) || (stats.meanDifferenceUs >= 0 && stats.interarrivalJitterUs >= 0),
            "negative jitter");
    require(std::isnan(stats.availabilityPercent)
                || (stats.availabilityPercent >= 0 && stats.availabilityPercent <= 100),
            "availability beyond 0-100 %");
    require(stats.longestOutage >= 0, "negative outage");
}

void checkColumns(const HistoryData& data, qint64 from, qint64 to, int count)
{
    const std::vector<HistoryColumns::Column> columns = HistoryColumns::columns(data, from, to, count, -1);
    require(columns.size() == size_t(count), "columns missing");
    qint64 echoes = 0;
    for (const HistoryColumns::Column& c : columns) {
        require(c.lost <= c.echoes, "a column lost more than it sent");
        require(c.echoes == c.lost || (c.minUs <= c.medianUs && c.medianUs <= c.maxUs), "a column's median");
        echoes += c.echoes;
    }
    const auto inRange = std::count_if(data.echoes.begin(), data.echoes.end(),
                                       [&](const HistoryData::Echo& e) { return e.time >= from && e.time < to; });
    require(echoes == inRange, "columns miscount the echoes");
}

void check(const HistoryData& data)
{
    for (const HistoryData::Echo& echo : data.echoes) {
        require(echo.host < data.hosts.size(), "an echo names no host");
        require(echo.time >= data.from && echo.time < data.to, "an echo lies outside the range");
    }
    for (const HistoryData::Span& span : data.spans)
        require(span.start < span.end && span.start >= data.from && span.end <= data.to, "a span");
    checkOutages(data, data.outages, false);
    checkOutages(data, data.hostOutages, true);
    checkStats(data, HistoryStats::AllHosts);
    for (int host = 0; host < std::min<int>(3, int(data.hosts.size())); ++host)
        checkStats(data, host);
    HistoryExport::echoesCsv(data);
    HistoryExport::echoesJson(data);
    HistoryExport::outagesCsv(data);
    HistoryExport::outagesJson(data);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArrayView given(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const QByteArray made = given.startsWith(QByteArrayView(HistoryRecord::Magic)) ? QByteArray() : recordsFrom(given);
    const QByteArrayView input = made.isEmpty() ? given : QByteArrayView(made);
    // Every time a record can hold that an echo can have.
    const HistoryData all = parse(input, 0, qint64(1) << 32);
    check(all);
    checkColumns(all, all.from, all.to, 97);
    if (all.echoes.empty())
        return 0;
    // The day from the first echo on: exact percentiles, and the parts of
    // the spans and outages that reach into it.
    const qint64 first = all.echoes.front().time;
    const HistoryData day = parse(input, first, first + 86'400);
    check(day);
    checkColumns(day, first - 30, first + 600, 50);
    return 0;
}
