// SPDX-License-Identifier: GPL-3.0-or-later
// A recorder on a clock the test moves, writing to a folder of its own, and
// what it reported.
#pragma once

#include "core/history/HistoryClock.h"
#include "core/history/HistoryReader.h"
#include "core/history/HistoryRecorder.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

class FakeClock final : public HistoryClock {
public:
    qint64 wallMs() const override { return m_wallMs; }
    qint64 monotonicMs() const override { return m_monotonicMs; }

    void setWall(qint64 ms) { m_wallMs = ms; }
    // Time passing: both clocks move alike.
    void advance(qint64 ms)
    {
        m_wallMs += ms;
        m_monotonicMs += ms;
    }
    // A step of the wall clock alone (NTP), or a suspend of that long.
    void stepWall(qint64 ms) { m_wallMs += ms; }

private:
    qint64 m_wallMs = 0;
    qint64 m_monotonicMs = 1'000'000;
};

// Milliseconds since 1970 of "2027-01-31T23:59:00Z".
inline qint64 msAt(const char* isoUtc)
{
    return QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate).toMSecsSinceEpoch();
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Recording {
    // Into folder, or into a folder of its own.
    explicit Recording(qint64 startMs, const QString& folder = QString())
        : m_folder(folder.isEmpty() ? m_dir.path() + QStringLiteral("/history") : folder)
    {
        clock.setWall(startMs);
        remake();
    }

    QString folder() const { return m_folder; }
    QString file(const char* month) const { return folder() + QLatin1Char('/') + QLatin1String(month) + ".history"; }

    // A new recorder on the same folder: the program started again.
    void remake()
    {
        recorder.reset();
        recorder =
            std::make_unique<HistoryRecorder>(folder(), clock, [this](const QString& text) { reports.append(text); });
    }
    void replied(const QString& host, qint64 us)
    {
        recorder->recordEcho(host, EchoOutcome::Replied, std::chrono::microseconds(us));
    }
    void failed(const QString& host, EchoOutcome outcome = EchoOutcome::NoReply)
    {
        recorder->recordEcho(host, outcome, std::chrono::microseconds(0));
    }
    HistoryData read(qint64 fromMs = 0, qint64 toMs = msAt("2100-01-01T00:00:00Z")) const
    {
        return HistoryReader(folder()).load(fromMs / 1000, toMs / 1000);
    }

    QTemporaryDir m_dir;
    QString m_folder;
    FakeClock clock;
    QStringList reports;
    std::unique_ptr<HistoryRecorder> recorder;
};
