// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ping/PingController.h"

#include "core/UserError.h"
#include "core/cues/CueRules.h"
#include "core/ping/LogFile.h"
#include "core/ping/StatusLine.h"
#include "core/settings/BuiltinHosts.h"
#include "core/settings/WholeNumber.h"

#include <QtGlobal>

#include <algorithm>
#include <exception>

namespace {

// A fault already reported by an earlier ping: it still ends the step, and
// goes to standard error instead of another box.
class AlreadyReported : public UserError {
    using UserError::UserError;
};

}

PingController::PingController(IcmpPlatform& platform, IcmpPinger::FatalHandler fatal, CueOutput& cues)
    : m_pinger(platform, std::move(fatal)), m_cues(cues)
{
    m_pingTimer.setObjectName(QStringLiteral("pingTimer"));
    m_pingTimer.setTimerType(Qt::PreciseTimer);
    m_pingTimer.setInterval(1000);
    connect(&m_pingTimer, &QTimer::timeout, this, &PingController::tickByTimer);
    connect(&m_echoThread, &EchoThread::finished, this, &PingController::echoReturned);
    m_pauseTimer.setSingleShot(true);
    connect(&m_pauseTimer, &QTimer::timeout, this, &PingController::endPauseIfDue);
}

template <class Step>
void PingController::runReportingErrors(Step&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        // A ping the user asked for always says why it came to nothing.
        if (m_userAsked)
            m_feedback->reportActionError(QString::fromStdString(e.what()));
        else if (dynamic_cast<const AlreadyReported*>(&e))
            qWarning("keepwire: %s", e.what());
        else
            m_feedback->reportError(QString::fromStdString(e.what()));
    }
}

void PingController::setSettings(const Settings& settings)
{
    // A log fault is reported again once the log settings change.
    if (settings.logToFile != m_settings.logToFile || settings.logFile != m_settings.logFile)
        m_logFaultReported = false;
    const std::array<bool, CueRoleCount> cueChanged{settings.startupCue != m_settings.startupCue,
                                                    settings.successCue != m_settings.successCue,
                                                    settings.errorCue != m_settings.errorCue};
    for (int role = 0; role < CueRoleCount; ++role)
        if (cueChanged[size_t(role)])
            m_cueFaultReported[size_t(role)] = false;
    const bool cuesChanged = std::find(cueChanged.begin(), cueChanged.end(), true) != cueChanged.end();
    m_settings = settings;
    if (cuesChanged)
        emit cueSettingsChanged();
}

void PingController::setActive(bool active)
{
    const bool wasPinging = pinging();
    const bool wasPaused = m_pausedUntil != 0;
    m_pausedUntil = 0;
    m_pauseTimer.stop();
    m_settings.enabled = active;
    if (active) {
        m_failuresInARow = 0;
        showCounters();
    }
    if (wasPaused || wasPinging != pinging())
        emit pingingChanged();
}

void PingController::pauseUntil(std::time_t until)
{
    m_pausedUntil = until;
    armPauseTimer();
    emit pingingChanged();
}

void PingController::resume()
{
    if (m_pausedUntil == 0)
        return;
    m_pausedUntil = 0;
    m_pauseTimer.stop();
    // Through the window, so that its box, Apply and the tray follow.
    if (!m_settings.enabled)
        m_view->showActive(true);
    emit pingingChanged();
}

// The pause is kept by the real-time clock: after a suspend, or when the
// clock was set, the next tick ends it if the timer has not.
void PingController::endPauseIfDue()
{
    if (m_pausedUntil == 0)
        return;
    if (StatusLine::now() >= m_pausedUntil)
        resume();
    else
        armPauseTimer();
}

void PingController::armPauseTimer()
{
    const int64_t left = std::clamp<int64_t>(int64_t(m_pausedUntil - StatusLine::now()), 0, MaxPauseMinutes * 60);
    m_pauseTimer.start(std::chrono::milliseconds(left * 1000));
}

void PingController::setTimeOutMs(int32_t ms)
{
    m_timeOutMs = ms;
    if (!m_inFlight)
        m_pinger.setTimeOutMs(m_timeOutMs);
}

void PingController::start()
{
    m_pingTimer.setInterval(1000);
    m_pingTimer.start();
}

void PingController::stop()
{
    m_pingTimer.stop();
    if (m_inFlight) {
        m_abandoned = true;
        m_pinger.interrupt();
    }
}

bool PingController::letGoOfPing(std::chrono::milliseconds bound)
{
    stop();
    return m_echoThread.stop(bound);
}

void PingController::pingNow()
{
    if (m_inFlight)
        return;
    m_userAsked = true;
    tick();
}

void PingController::tickByTimer()
{
    if (m_inFlight)
        return;
    m_userAsked = false;
    runReportingErrors([this] { tick(); });
}

void PingController::restartInterval()
{
    m_pingTimer.stop();
    m_pingTimer.start();
}

void PingController::tick()
{
    if (m_inFlight)
        return;
    endPauseIfDue();
    try {
        if (m_settings.randomInterval)
            drawInterval();
        if (pinging())
            pingAndRotate();
    } catch (const std::exception&) {
        emit pingReported(EchoResult::Error, m_settings.host, static_cast<qint64>(StatusLine::now()), 0);
        throw;
    }
}

void PingController::drawInterval()
{
    m_random.randomize();
    do {
        if (WholeNumber::fromFieldText(m_randomMaxEntry) < 2) {
            m_randomMaxEntry = QStringLiteral("2");
            m_view->showRandomMaxEntry(m_randomMaxEntry);
        }
        m_intervalEntry = QString::number(m_random.draw(WholeNumber::fromFieldText(m_randomMaxEntry)));
        m_view->showIntervalEntry(m_intervalEntry);
    } while (m_intervalEntry == QLatin1String("0"));
}

void PingController::pingAndRotate()
{
    m_pinger.setHostName(m_settings.host);
    if (!m_intervalEntry.isEmpty()) {
        const int64_t minutes = WholeNumber::fromFieldText(m_intervalEntry);
        if (minutes > 0) {
            const int ms = PingRules::intervalMs(minutes);
            // Qt restarts a running timer on every setInterval; only a new
            // value may restart the count.
            if (m_pingTimer.interval() != ms)
                m_pingTimer.setInterval(ms);
            m_pinger.setTimeOutMs(m_timeOutMs);
            m_inFlight = true;
            m_abandoned = false;
            m_echoThread.start();
            return;
        }
    }
    finishStep();
}

// After the echo's report, or at once when the tick sent none.
void PingController::finishStep()
{
    if (m_settings.hostCycle)
        rotateHost();
    m_feedback->endFlashSoon();
}

void PingController::echoReturned(bool replied)
{
    m_inFlight = false;
    if (m_abandoned)
        return;
    // An error here ends the step, as one before the echo does.
    runReportingErrors([this, replied] {
        report(replied);
        finishStep();
    });
}

void PingController::rotateHost()
{
    const PingRules::HostStep step =
        PingRules::nextHost(static_cast<int>(m_settings.hosts.size()), m_settings.randomInterval,
                            m_settings.randomHosts, m_hostIndex, m_random);
    switch (step.kind) {
    case PingRules::HostStep::Kind::Unchanged:
        return;
    case PingRules::HostStep::Kind::Fallback:
        m_settings.host = BuiltinHosts::FallbackHost;
        break;
    case PingRules::HostStep::Kind::Entry:
        m_settings.host = m_settings.hosts.at(step.entry);
        break;
    }
    m_view->showHost(m_settings.host);
}

void PingController::report(bool replied)
{
    const std::time_t now = StatusLine::now();
    const EchoResult result = replied                   ? EchoResult::Replied
        : m_pinger.failure() == EchoFailure::Unresolved ? EchoResult::Unresolved
                                                        : EchoResult::NoReply;
    emit pingReported(result, m_pinger.hostName(), static_cast<qint64>(now),
                      replied ? static_cast<qint64>(m_pinger.roundTripTime().count()) : 0);
    if (replied) {
        addLine(StatusLine::format(StatusLine::Outcome::Sent, m_pinger.hostName(), now), PingView::LineKind::Normal);
        m_failuresInARow = 0;
        showCounters();
        pingSucceeded();
    } else {
        const StatusLine::Outcome outcome =
            result == EchoResult::Unresolved ? StatusLine::Outcome::CantResolve : StatusLine::Outcome::NoResponse;
        addLine(StatusLine::format(outcome, m_pinger.hostName(), now), PingView::LineKind::Failure);
        pingFailed();
    }
    appendStepLogLine();
}

// A log that fails at every ping is reported once, and again after a line
// went in or the log settings changed.
void PingController::appendStepLogLine()
{
    try {
        appendLogLine();
        m_logFaultReported = false;
    } catch (const UserError& e) {
        if (m_logFaultReported)
            throw AlreadyReported(QString::fromStdString(e.what()));
        m_logFaultReported = true;
        throw;
    }
}

void PingController::pingSucceeded()
{
    playCue(CueRole::Success, m_settings.successCue);
    m_feedback->flashTray(PingFeedback::Flash::Green);
    ++m_sentCount;
    showCounters();
}

void PingController::pingFailed()
{
    playCue(CueRole::Error, m_settings.errorCue);
    m_feedback->flashTray(PingFeedback::Flash::Red);
    ++m_failuresInARow;
    showCounters();
    if (m_settings.restoreOnFailure)
        m_feedback->restoreWindow();
    if (m_failuresInARow == 10 && m_settings.actOnTenFailures)
        actOnTenFailures();
}

void PingController::actOnTenFailures()
{
    if (m_settings.tenFailuresAction == TenFailuresAction::Disable) {
        setActive(false);
        m_view->showActive(false);
        addLine(StatusLine::Disabling, PingView::LineKind::Normal);
        emit pingingSwitchedOff(m_pinger.hostName(), static_cast<qint64>(StatusLine::now()));
    } else {
        addLine(StatusLine::Quiting, PingView::LineKind::Normal);
        m_view->quit();
    }
}

void PingController::playCue(CueRole role, const Cue& cue)
{
    bool& reported = m_cueFaultReported[static_cast<size_t>(role)];
    try {
        CueRules::playIfPresent(cue, m_cues);
        reported = false;
    } catch (const std::exception& e) {
        const QString fault = CueRules::cannotPlay(role, cue.path, QString::fromUtf8(e.what()));
        if (reported) {
            qWarning("keepwire: %s", qUtf8Printable(fault));
            return;
        }
        reported = true;
        m_feedback->reportError(fault);
    }
}

QString PingController::writeClosingRule()
{
    if (!m_settings.logToFile)
        return {};
    addLine(StatusLine::rule(), PingView::LineKind::Normal);
    try {
        appendLogLine();
    } catch (const UserError& e) {
        qWarning("keepwire: %s", e.what());
        if (!m_logFaultReported)
            return QString::fromUtf8(e.what());
    }
    return {};
}

void PingController::addLine(const QString& line, PingView::LineKind kind)
{
    m_lastLine = line;
    m_view->showStatusLine(line, kind);
}

// The log takes the newest line of the status window.
void PingController::appendLogLine()
{
    if (m_settings.logToFile)
        LogFile::append(m_settings.logFile, m_lastLine);
}

void PingController::showCounters() { m_view->showCounters(m_sentCount, m_failuresInARow); }
