// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryParser.h"

#include "core/history/HistoryRecord.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr qint64 MsPerSecond = 1000;
constexpr qint64 LastEchoTime = std::numeric_limits<quint32>::max();

qint64 seconds(qint64 ms) { return ms / MsPerSecond; }

// A bound of the range in the records' milliseconds.
qint64 recordMs(qint64 seconds)
{
    return std::clamp<qint64>(seconds, 0, HistoryRecord::MaxTimeMs / MsPerSecond + 1) * MsPerSecond;
}

// The outages that reach into [from, to), cut to it.
std::vector<HistoryData::Outage> within(std::vector<HistoryData::Outage> outages, qint64 from, qint64 to)
{
    std::vector<HistoryData::Outage> kept;
    for (HistoryData::Outage& outage : outages) {
        const bool reaches =
            outage.start < to && (outage.end > from || (outage.end == outage.start && outage.start >= from));
        if (!reaches)
            continue;
        outage.start = std::max(outage.start, from);
        outage.end = std::min(outage.end, to);
        kept.push_back(std::move(outage));
    }
    return kept;
}

}

HistoryParser::HistoryParser(qint64 from, qint64 to)
    : m_fromMs(recordMs(from)), m_toMs(recordMs(to)), m_indexOfId(std::numeric_limits<quint16>::max() + 1, 0)
{
    m_data.from = from;
    m_data.to = to;
}

void HistoryParser::reserve(qint64 bytes)
{
    m_data.echoes.reserve(m_data.echoes.size() + size_t(bytes / HistoryRecord::Size));
}

void HistoryParser::addFile(const char* bytes, qsizetype size, const QString& path)
{
    // Empty: made by a run that died before writing to it.
    if (size == 0)
        return;
    if (size < HistoryRecord::Size || std::memcmp(bytes, HistoryRecord::Magic, HistoryRecord::Size) != 0) {
        addFault(QStringLiteral("%1 is not a Keepwire history file, so the history shown leaves it out. "
                                "Move it out of the history folder.")
                     .arg(path));
        return;
    }
    forgetFileHosts();
    HistoryRecord record;
    qsizetype at = HistoryRecord::Size;
    while (at + HistoryRecord::Size <= size) {
        if (record.decode(bytes + at)) {
            take(record);
            at += HistoryRecord::Size;
        } else {
            // Torn or damaged: the next whole record starts at some later byte.
            m_nameNextPart = -1;
            ++at;
        }
    }
}

HistoryData HistoryParser::finish()
{
    if (m_spanOpen)
        closeSpan(m_lastMs);
    m_data.outages = within(m_outages.takeOutages(), m_data.from, m_data.to);
    m_data.hostOutages = within(m_outages.takeHostOutages(), m_data.from, m_data.to);
    if (m_data.echoes.capacity() > m_data.echoes.size() + m_data.echoes.size() / 8)
        m_data.echoes.shrink_to_fit();
    return std::move(m_data);
}

void HistoryParser::take(const HistoryRecord& record)
{
    using Kind = HistoryRecord::Kind;
    if (record.kind == Kind::HostName) {
        takeNamePart(record);
        return;
    }
    m_nameNextPart = -1;
    // A break, or time that goes back, leaves what came before behind: no
    // span and no outage reaches across it, so no duration is negative.
    if (m_spanOpen && (record.afterBreak || record.timeMs < m_lastMs))
        closeSpan(m_lastMs);
    switch (record.kind) {
    case Kind::RunStart:
        if (m_spanOpen)
            closeSpan(m_lastMs);
        openSpan(record.value ? HistoryData::SpanKind::Pinging : HistoryData::SpanKind::PingingOff, record.timeMs);
        break;
    case Kind::RunEnd:
        if (m_spanOpen)
            closeSpan(record.timeMs);
        break;
    case Kind::PingingOff:
    case Kind::PingingOn: {
        const auto kind =
            record.kind == Kind::PingingOn ? HistoryData::SpanKind::Pinging : HistoryData::SpanKind::PingingOff;
        if (m_spanOpen && m_spanKind != kind)
            closeSpan(record.timeMs);
        if (!m_spanOpen)
            openSpan(kind, record.timeMs);
        break;
    }
    case Kind::Replied:
    case Kind::NoReply:
    case Kind::Unresolved:
    case Kind::Error:
        takeEcho(record);
        break;
    case Kind::HostName:
        break;
    }
    m_lastMs = record.timeMs;
}

void HistoryParser::takeNamePart(const HistoryRecord& record)
{
    if (record.namePart == 0) {
        m_nameId = record.host;
        m_nameLength = record.nameLength;
        m_nameNextPart = 0;
        m_name.clear();
    } else if (record.namePart != m_nameNextPart || record.host != m_nameId || record.nameLength != m_nameLength) {
        m_nameNextPart = -1;
        return;
    }
    m_name.append(record.nameBytes, std::min(HistoryRecord::NamePartBytes, m_nameLength - int(m_name.size())));
    ++m_nameNextPart;
    if (m_nameNextPart < HistoryRecord::namePartCount(m_nameLength))
        return;
    m_names.insert(m_nameId, QString::fromUtf8(m_name));
    m_indexOfId[m_nameId] = 0;
    m_nameNextPart = -1;
}

void HistoryParser::takeEcho(const HistoryRecord& record)
{
    // An echo where no span is known: pinging since that echo, as far as
    // anyone can tell.
    if (!m_spanOpen)
        openSpan(HistoryData::SpanKind::Pinging, record.timeMs);
    const quint16 host = hostIndex(record.host);
    const bool replied = record.kind == HistoryRecord::Kind::Replied;
    const qint64 time = seconds(record.timeMs);
    m_outages.echo(time, host, replied);
    if (record.timeMs < m_fromMs || record.timeMs >= m_toMs || time > LastEchoTime)
        return;
    HistoryData::Echo echo;
    echo.time = quint32(time);
    echo.roundTripUs = replied ? record.value : 0;
    echo.host = host;
    echo.outcome = HistoryRecord::outcomeOf(record.kind);
    m_data.echoes.push_back(echo);
}

void HistoryParser::openSpan(HistoryData::SpanKind kind, qint64 timeMs)
{
    m_spanOpen = true;
    m_spanKind = kind;
    m_spanStartMs = timeMs;
}

void HistoryParser::closeSpan(qint64 timeMs)
{
    m_spanOpen = false;
    m_outages.cut(seconds(timeMs));
    const qint64 start = std::max(seconds(m_spanStartMs), m_data.from);
    const qint64 end = std::min(seconds(timeMs), m_data.to);
    if (end > start)
        m_data.spans.push_back({start, end, m_spanKind});
}

quint16 HistoryParser::hostIndex(quint16 id)
{
    int& index = m_indexOfId[id];
    if (index == 0) {
        const QString name = m_names.value(id);
        auto found = m_indexOfName.constFind(name);
        if (found == m_indexOfName.cend() && m_data.hosts.size() > std::numeric_limits<quint16>::max()) {
            // More names than an index holds: the last index stands for
            // all the rest, by no name.
            m_data.hosts.last().clear();
            found = m_indexOfName.insert(name, int(m_data.hosts.size() - 1));
        } else if (found == m_indexOfName.cend()) {
            found = m_indexOfName.insert(name, int(m_data.hosts.size()));
            m_data.hosts.append(name);
        }
        index = found.value() + 1;
        m_idsLookedUp.push_back(id);
    }
    return quint16(index - 1);
}

void HistoryParser::forgetFileHosts()
{
    m_names.clear();
    for (const quint16 id : m_idsLookedUp)
        m_indexOfId[id] = 0;
    m_idsLookedUp.clear();
    m_nameNextPart = -1;
}
