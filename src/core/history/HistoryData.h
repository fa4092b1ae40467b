// SPDX-License-Identifier: GPL-3.0-or-later
// The history of a time range as HistoryReader loads it: every echo in 12
// bytes, the spans in which Keepwire ran, and the outages. Times are seconds
// since 1970 UTC; the range is [from, to).
//
// Spans say what was known when: Pinging, PingingOff, and outside every
// span no data (Keepwire not running or not recording, the computer
// suspended, the clock stepped). Spans and outages are cut to the range.
//
// An outage runs from the first failed echo after an answer (or after a span
// began) to the next answer; where the span ends first, at the span's end.
// `outages` has them for all hosts together, with the hosts that failed in
// each; `hostOutages` for each host on its own, one host each.
#pragma once

#include "core/history/EchoOutcome.h"

#include <QStringList>

#include <vector>

struct HistoryData {
    struct Echo {
        quint32 time = 0;         // seconds since 1970 UTC
        quint32 roundTripUs = 0;  // Replied only
        quint16 host = 0;         // index into hosts
        EchoOutcome outcome = EchoOutcome::Replied;

        bool replied() const { return outcome == EchoOutcome::Replied; }
    };

    enum class SpanKind : quint8 { Pinging, PingingOff };
    struct Span {
        qint64 start = 0;
        qint64 end = 0;
        SpanKind kind = SpanKind::Pinging;
    };

    struct Outage {
        qint64 start = 0;
        qint64 end = 0;
        std::vector<quint16> hosts;  // indices into hosts, ascending

        qint64 duration() const { return end - start; }
    };

    qint64 from = 0;
    qint64 to = 0;
    // The hosts of the files read, some maybe with no echo in the range; a
    // host whose name's record was lost is the empty name.
    QStringList hosts;
    // In the order recorded, which after a clock step back is not the order
    // of their times.
    std::vector<Echo> echoes;
    // In the order recorded; after a clock step back two may overlap.
    std::vector<Span> spans;
    std::vector<Outage> outages;
    std::vector<Outage> hostOutages;
    // What could not be read, for the standard error report: cause and remedy.
    QStringList faults;
};

static_assert(sizeof(HistoryData::Echo) == 12, "a year of one echo a minute is to take 6 MB");
