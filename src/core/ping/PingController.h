// SPDX-License-Identifier: GPL-3.0-or-later
// The ping cycle: on each tick of its timer, or on "ping now", one echo to
// the current host, its line, counters, cue, tray flash and log line, the
// ten-failure action, and the next host.
//
// Settings are live: the window hands over every change as it happens. The
// echo time-out is the exception and changes only through setTimeOut() or
// setTimeOutMs().
#pragma once

#include "core/icmp/EchoThread.h"
#include "core/icmp/IcmpPinger.h"
#include "core/ping/EchoResult.h"
#include "core/ping/PingFeedback.h"
#include "core/ping/PingRules.h"
#include "core/ping/PingView.h"
#include "core/ping/StatusLine.h"
#include "core/settings/Settings.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <ctime>

class CueOutput;
class IcmpPlatform;

class PingController : public QObject {
    Q_OBJECT
public:
    PingController(IcmpPlatform& platform, IcmpPinger::FatalHandler fatal, CueOutput& cues);

    // Set once, before the first tick.
    void setView(PingView& view, PingFeedback& feedback)
    {
        m_view = &view;
        m_feedback = &feedback;
    }

    // The settings as the window holds them.
    void setSettings(const Settings& settings);
    // The two number fields the cycle reads, as the user left them: a text
    // that is no whole number yet ("-", "12.") fails the tick that reads it.
    void setIntervalEntry(const QString& minutes) { m_intervalEntry = minutes; }
    void setRandomMaxEntry(const QString& minutes) { m_randomMaxEntry = minutes; }
    // Switching pinging on starts the count of failures afresh; either way a
    // pause ends.
    void setActive(bool active);
    // Pinging stops until the time (Unix time), then starts again by itself.
    // A pause is no setting: active() keeps what the settings say.
    void pauseUntil(std::time_t until);
    void pauseFor(int64_t minutes) { pauseUntil(StatusLine::now() + minutes * 60); }
    // Ends a pause now: pinging is on.
    void resume();
    static constexpr int64_t MaxPauseMinutes = int64_t{7} * 24 * 60;
    void setTimeOut(int64_t seconds) { setTimeOutMs(static_cast<int32_t>(seconds * 1000)); }
    // The echoes from the next one on wait this long for their reply.
    void setTimeOutMs(int32_t ms);

    // First tick a second from now, then at the interval.
    void start();
    // No tick from now on, and a ping under way is dropped without a line.
    void stop();
    // One tick now, as the timer's; errors of what happens before the echo
    // goes out are let through to the caller. The echo runs on a thread of
    // its own: its line, counters, cue, log and the rest follow when it is
    // back. A tick that comes while a ping runs is skipped.
    void pingNow();
    // One tick as the timer runs it: skipped while a ping runs, and what
    // goes wrong is reported, never let through.
    void tickByTimer();
    bool pingInFlight() const { return m_inFlight; }
    // For the program's end: stops, and waits up to `bound` for a ping under
    // way to let go; false when it would not (a name lookup cannot be cut).
    bool letGoOfPing(std::chrono::milliseconds bound);
    // The interval counts from now.
    void restartInterval();

    // The line the program ends with in the status window and the log.
    // Returns a log fault not reported before, for the program's last
    // report; the end goes on whatever it is.
    QString writeClosingRule();

    bool active() const { return m_settings.enabled; }
    // 0 when not paused.
    std::time_t pausedUntil() const { return m_pausedUntil; }
    // Whether the ticks ping: active and not paused.
    bool pinging() const { return m_settings.enabled && m_pausedUntil == 0; }
    const QString& host() const { return m_settings.host; }
    const QString& lastLine() const { return m_lastLine; }
    int64_t sentCount() const { return m_sentCount; }
    int64_t failuresInARow() const { return m_failuresInARow; }
    int hostIndex() const { return m_hostIndex; }
    const QTimer& pingTimer() const { return m_pingTimer; }

signals:
    // A cue was switched or given another file.
    void cueSettingsChanged();
    // Each echo's outcome as it comes back, before its line and the rest;
    // a step that failed before its echo went out, as an error. The
    // round-trip time is 0 without a reply.
    void pingReported(EchoResult result, const QString& host, qint64 when, qint64 roundTripUs);
    // pinging() or pausedUntil() changed.
    void pingingChanged();
    // Ten failures in a row switched pinging off.
    void pingingSwitchedOff(const QString& host, qint64 when);

private:
    void tick();
    void endPauseIfDue();
    void armPauseTimer();
    void drawInterval();
    void pingAndRotate();
    void finishStep();
    template <class Step>
    void runReportingErrors(Step&& step);
    void echoReturned(bool replied);
    void report(bool replied);
    void pingSucceeded();
    void pingFailed();
    void actOnTenFailures();
    // A cue that cannot be played never ends the step: it is reported once,
    // and again after its setting changed or it played.
    void playCue(CueRole role, const Cue& cue);
    void rotateHost();
    void addLine(const QString& line, PingView::LineKind kind);
    void appendLogLine();
    void appendStepLogLine();
    void showCounters();

    IcmpPinger m_pinger;
    EchoThread m_echoThread{m_pinger};
    CueOutput& m_cues;
    PingView* m_view = nullptr;
    PingFeedback* m_feedback = nullptr;
    Settings m_settings;
    QString m_intervalEntry;
    QString m_randomMaxEntry;
    QTimer m_pingTimer;
    QTimer m_pauseTimer;
    std::time_t m_pausedUntil = 0;
    PingRules::RandomNumbers m_random;

    int64_t m_sentCount = 0;
    int64_t m_failuresInARow = 0;
    int m_hostIndex = 1;
    QString m_lastLine;
    bool m_logFaultReported = false;
    std::array<bool, CueRoleCount> m_cueFaultReported{};
    bool m_inFlight = false;
    bool m_abandoned = false;
    bool m_userAsked = false;  // the ping in flight came from pingNow()
    // Applied to the pinger between pings only: it is the echo thread's while one runs.
    int32_t m_timeOutMs = 3000;
};
