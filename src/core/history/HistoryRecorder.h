// SPDX-License-Identifier: GPL-3.0-or-later
// Records the link's history: each echo's outcome and round-trip time, and
// when runs and pinging begin and end, appended to one file a month (UTC) in
// a folder (HistoryMonth, HistoryRecord).
//
// Every record is one write() of whole records on an O_APPEND descriptor,
// with no fsync: a crash loses at most the records the system had not yet
// written back, never the file's order. Nothing on disk is rewritten. An
// echo allocates nothing, except the first of a host in a file, which also
// writes the host's name. Between records the recorder holds the month's
// descriptor and nothing else.
//
// Faults never leave it: a full disk, a folder that cannot be written or a
// file that cannot be opened is reported once, through the report given, and
// recording resumes by itself with the first record that can be written (the
// records in between are lost, and the next one marks the break). A file of
// the month's name that is no history file is kept aside as NAME.bad (or
// NAME.bad.2, ...: none is overwritten) and a new one begun.
//
// Month files older than the retention are removed when the run's first
// record is written, at each change of month, and when the retention is set.
//
// Use: construct with the folder (historyDir()), then beginRun() once the
// settings are known, recordEcho() for each echo as it returns, setPinging()
// and setRecording() as the user switches them, endRun() before exit. A run
// never ended shows in the history as ended at its last record, as after a
// crash.
#pragma once

#include "core/history/EchoOutcome.h"
#include "core/history/HistoryRecord.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

class HistoryClock;

class HistoryRecorder {
public:
    using Report = std::function<void(const QString& text)>;
    static constexpr int DefaultRetentionMonths = 13;

    // The clock must outlive the recorder.
    HistoryRecorder(QString folder, const HistoryClock& clock, Report report);
    ~HistoryRecorder();
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    // The recording switch, on until set: off ends the recorded run and lets
    // go of the file; on again begins a recorded run.
    void setRecording(bool on);
    // Months kept, this one included (1 at least); older month files go now.
    void setRetentionMonths(int months);

    // The program's run, and whether pinging is on at its start.
    void beginRun(bool pinging);
    void endRun();
    // Pinging switched on or off.
    void setPinging(bool on);
    // One echo as it returned; roundTrip counts for Replied only.
    void recordEcho(const QString& host, EchoOutcome outcome, std::chrono::microseconds roundTrip);

private:
    struct KnownHost {
        QString name;
        QByteArray utf8;  // as recorded: at most HistoryRecord::MaxNameBytes
        quint16 id = 0;
        bool named = false;  // its name is in the open file
    };

    bool recordsNow() const { return m_running && m_recording; }
    void appendMarker(HistoryRecord::Kind kind, quint32 value = 0);
    void append(HistoryRecord record, int host);
    int hostFor(const QString& name);
    bool openMonth(int month);
    int openOrCreate(const QString& path);
    bool setAside(const QString& path);
    void removeOldMonths(int month);
    void closeFile();
    void fault(const QString& text);

    const QString m_folder;
    const HistoryClock& m_clock;
    const Report m_report;
    int m_retentionMonths = DefaultRetentionMonths;
    bool m_recording = true;
    bool m_running = false;
    bool m_pinging = true;

    int m_fd = -1;
    int m_month = -1;        // the open file's
    int m_prunedMonth = -1;  // the month old files were last removed for
    qint64 m_lastWallMs = 0;
    qint64 m_lastMonotonicMs = 0;
    bool m_haveLast = false;
    bool m_breakPending = false;  // the next record does not run on from the last
    bool m_faultReported = false;
    std::vector<KnownHost> m_hosts;
    int m_lastHost = -1;
};
