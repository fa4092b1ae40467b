// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the main window and the tray: keeps every call in order as
// plain text ("line normal <text>", "counters 1 0", "flash green", ...), and
// the lines and reports on their own for the checks that only read those.
#pragma once

#include "core/ping/PingFeedback.h"
#include "core/ping/PingView.h"

#include <QStringList>

class RecordingPingView : public PingView, public PingFeedback {
public:
    void showStatusLine(const QString& line, LineKind kind) override
    {
        calls << (kind == LineKind::Failure ? QStringLiteral("line failure ") : QStringLiteral("line normal ")) + line;
        lines << line;
    }
    void showCounters(int64_t sentCount, int64_t failuresInARow) override
    {
        calls << QStringLiteral("counters %1 %2").arg(sentCount).arg(failuresInARow);
    }
    void showHost(const QString& host) override
    {
        calls << QStringLiteral("host ") + host;
        hosts << host;
    }
    void showIntervalEntry(const QString& minutes) override
    {
        calls << QStringLiteral("interval ") + minutes;
        intervalEntries << minutes;
    }
    void showRandomMaxEntry(const QString& minutes) override { calls << QStringLiteral("random max ") + minutes; }
    void showActive(bool active) override
    {
        calls << (active ? QStringLiteral("active on") : QStringLiteral("active off"));
    }
    void flashTray(Flash flash) override
    {
        calls << (flash == Flash::Green ? QStringLiteral("flash green") : QStringLiteral("flash red"));
    }
    void endFlashSoon() override { calls << QStringLiteral("end flash"); }
    void restoreWindow() override { calls << QStringLiteral("restore"); }
    void quit() override { calls << QStringLiteral("quit"); }
    void reportError(const QString& text) override
    {
        calls << QStringLiteral("report ") + text;
        reports << text;
    }
    void reportActionError(const QString& text) override
    {
        calls << QStringLiteral("action report ") + text;
        reports << text;
    }

    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }
    void clear()
    {
        for (QStringList* list : {&calls, &lines, &hosts, &intervalEntries, &reports})
            list->clear();
    }

    QStringList calls;
    QStringList lines;
    QStringList hosts;
    QStringList intervalEntries;
    QStringList reports;
};
