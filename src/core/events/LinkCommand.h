// SPDX-License-Identifier: GPL-3.0-or-later
// The command the Notices page gives for the link going down, or for it
// coming back: a program and its arguments, split as QProcess::splitCommand
// splits them (double quotes around spaces, tripled for a quote of its
// own), run without a shell, the details in its environment only.
//
// One runs at a time. A change while one runs waits for it to end; a later
// one takes the waiting one's place, so the command hears of the newest.
// A run that will not end is stopped after a time. A command that cannot
// start, crashes, ends with a failure or is stopped is told once, again
// only after it succeeded or the setting changed. Nothing here waits.
#pragma once

#include "core/ping/LinkStatus.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QTimer>

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>

class QProcess;

class LinkCommand : public QObject {
    Q_OBJECT
public:
    enum class Event { Down, Up };
    struct Limits {
        // How long a run may take, and how long it has to end after SIGTERM
        // before SIGKILL.
        std::chrono::milliseconds runFor{60000};
        std::chrono::milliseconds endFor{5000};
    };
    using Report = std::function<void(const QString& text)>;
    // Runs in the child between fork and exec: async-signal-safe calls only.
    using ChildSetup = std::function<void()>;

    LinkCommand(Event event, Report report, ChildSetup childSetup, Limits limits);
    // A run still going is killed: it outlives nothing of the program's.
    ~LinkCommand() override;

    // Empty: none. A new command is told of its failures afresh.
    void setCommand(const QString& command);
    // Each echo once link has taken it: runs the command at its change.
    void echoFinished(const QString& host, const LinkStatus& link, LinkStatus::Change change, std::time_t when);

    // "2027-01-01T21:43:07+01:00", in the local time zone.
    static QString isoTime(std::time_t when);

signals:
    // A run ended, as it did or as it was stopped.
    void ended();

private:
    enum class Failure { CannotStart, Overdue, Crashed, ExitCode };
    // The report of a failed run, in the quotes of the user's language.
    QString failureText(Failure failure, const QString& detail) const;
    void start(const QProcessEnvironment& environment);
    void stopOverdue();
    void finish(const std::optional<QString>& failure);
    void tell(const QString& failure);

    const Event m_event;
    const Report m_report;
    const ChildSetup m_childSetup;
    const Limits m_limits;
    QString m_command;
    bool m_told = false;
    QProcess* m_process = nullptr;
    bool m_stopped = false;
    std::optional<QProcessEnvironment> m_waiting;
    QTimer m_overdue;
};
