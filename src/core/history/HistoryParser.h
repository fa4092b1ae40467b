// SPDX-License-Identifier: GPL-3.0-or-later
// Builds HistoryData from the bytes of history files, given in the order of
// their months. Whatever the bytes, it never fails: a record that is torn or
// damaged is skipped and the next whole one read (they are found again by
// their checksums), a file without the magic is left out with a fault.
//
// What came before the range counts: the files begin where a run was going,
// and an outage that began before the range is in it from the range's start.
#pragma once

#include "core/history/HistoryData.h"
#include "core/history/OutageTracker.h"

#include <QHash>

#include <vector>

struct HistoryRecord;

class HistoryParser {
public:
    // The range, in seconds since 1970 UTC: [from, to).
    HistoryParser(qint64 from, qint64 to);

    // Room for the echoes of files of this many bytes in all, to come.
    void reserve(qint64 bytes);
    // path names the file in a fault.
    void addFile(const char* bytes, qsizetype size, const QString& path);
    void addFault(const QString& text) { m_data.faults.append(text); }
    HistoryData finish();

private:
    void take(const HistoryRecord& record);
    void takeNamePart(const HistoryRecord& record);
    void takeEcho(const HistoryRecord& record);
    void openSpan(HistoryData::SpanKind kind, qint64 timeMs);
    void closeSpan(qint64 timeMs);
    quint16 hostIndex(quint16 id);
    void forgetFileHosts();

    HistoryData m_data;
    qint64 m_fromMs;
    qint64 m_toMs;
    OutageTracker m_outages;

    bool m_spanOpen = false;
    HistoryData::SpanKind m_spanKind = HistoryData::SpanKind::Pinging;
    qint64 m_spanStartMs = 0;
    qint64 m_lastMs = -1;  // the last record's time; -1 before the first

    // Host ids are the file's: each id's name and its index in m_data.hosts
    // plus one (0: not looked up yet).
    QHash<quint16, QString> m_names;
    std::vector<int> m_indexOfId;
    std::vector<quint16> m_idsLookedUp;
    QHash<QString, int> m_indexOfName;
    // The name whose parts are coming in.
    quint16 m_nameId = 0;
    int m_nameLength = 0;
    int m_nameNextPart = -1;  // -1: none coming
    QByteArray m_name;
};
