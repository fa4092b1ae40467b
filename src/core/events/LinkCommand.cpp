// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/events/LinkCommand.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>

#include <csignal>
#include <linux/close_range.h>
#include <unistd.h>
#include <utility>

LinkCommand::LinkCommand(Event event, Report report, ChildSetup childSetup, Limits limits)
    : m_event(event), m_report(std::move(report)), m_childSetup(std::move(childSetup)), m_limits(limits)
{
    m_overdue.setSingleShot(true);
    connect(&m_overdue, &QTimer::timeout, this, [this] { stopOverdue(); });
}

LinkCommand::~LinkCommand()
{
    if (!m_process)
        return;
    m_process->disconnect(this);
    m_process->kill();
    m_process->waitForFinished();
}

void LinkCommand::setCommand(const QString& command)
{
    if (command != m_command)
        m_told = false;
    m_command = command;
}

QString LinkCommand::isoTime(std::time_t when)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(when);
    const int offset = at.offsetFromUtc();
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QStringLiteral("%1%2:%3")
              .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
              .arg(minutes / 60, 2, 10, QLatin1Char('0'))
              .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

void LinkCommand::echoFinished(const QString& host, const LinkStatus& link, LinkStatus::Change change, std::time_t when)
{
    const LinkStatus::Change mine = m_event == Event::Down ? LinkStatus::Change::WentDown : LinkStatus::Change::CameUp;
    if (change != mine || m_command.trimmed().isEmpty())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const LinkStatus::Outage& outage = link.outage();
    environment.insert(QStringLiteral("KEEPWIRE_EVENT"),
                       m_event == Event::Down ? QStringLiteral("down") : QStringLiteral("up"));
    environment.insert(QStringLiteral("KEEPWIRE_HOST"), host);
    environment.insert(QStringLiteral("KEEPWIRE_SINCE"), isoTime(outage.since));
    environment.insert(QStringLiteral("KEEPWIRE_FAILURES"), QString::number(outage.failures));
    if (m_event == Event::Up)
        environment.insert(QStringLiteral("KEEPWIRE_OUTAGE_SECONDS"), QString::number(when - outage.since));
    else
        environment.remove(QStringLiteral("KEEPWIRE_OUTAGE_SECONDS"));
    if (m_process)
        m_waiting = std::move(environment);
    else
        start(environment);
}

QString LinkCommand::failureText(Failure failure, const QString& detail) const
{
    // Whole sentences, so each language can put the command where it goes.
    const bool down = m_event == Event::Down;
    switch (failure) {
    case Failure::CannotStart:
        return (down ? QCoreApplication::translate("LinkCommand",
                                                   "The command when the link goes down, \u201c%1\u201d, cannot be "
                                                   "started: %2. Check the program's name and that it may be run, on "
                                                   "the Notices page.")
                     : QCoreApplication::translate("LinkCommand",
                                                   "The command when the link comes back, \u201c%1\u201d, cannot be "
                                                   "started: %2. Check the program's name and that it may be run, on "
                                                   "the Notices page."))
            .arg(m_command, detail);
    case Failure::Overdue:
        return (down ? QCoreApplication::translate("LinkCommand",
                                                   "The command when the link goes down, \u201c%1\u201d, did not end "
                                                   "within %2 s and was stopped. Make it end sooner, or have it start "
                                                   "what takes long and return.")
                     : QCoreApplication::translate("LinkCommand",
                                                   "The command when the link comes back, \u201c%1\u201d, did not "
                                                   "end within %2 s and was stopped. Make it end sooner, or have it "
                                                   "start what takes long and return."))
            .arg(m_command, detail);
    case Failure::Crashed:
        return (down ? QCoreApplication::translate("LinkCommand",
                                                   "The command when the link goes down, \u201c%1\u201d, crashed. Run "
                                                   "it in a terminal to see why, or change it on the Notices page.")
                     : QCoreApplication::translate("LinkCommand",
                                                   "The command when the link comes back, \u201c%1\u201d, crashed. "
                                                   "Run it in a terminal to see why, or change it on the Notices "
                                                   "page."))
            .arg(m_command);
    case Failure::ExitCode:
        break;
    }
    return (down ? QCoreApplication::translate("LinkCommand",
                                               "The command when the link goes down, \u201c%1\u201d, ended with exit "
                                               "code %2. Run it in a terminal to see why, or change it on the Notices "
                                               "page.")
                 : QCoreApplication::translate("LinkCommand",
                                               "The command when the link comes back, \u201c%1\u201d, ended with "
                                               "exit code %2. Run it in a terminal to see why, or change it on the "
                                               "Notices page."))
        .arg(m_command, detail);
}

void LinkCommand::start(const QProcessEnvironment& environment)
{
    QStringList arguments = QProcess::splitCommand(m_command);
    if (arguments.isEmpty())
        return;
    const QString program = arguments.takeFirst();
    m_process = new QProcess(this);
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setProcessEnvironment(environment);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setChildProcessModifier([setup = m_childSetup] {
        // Its output is the program's standard error, and a closed pipe
        // ends it as it would end any program.
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        std::signal(SIGPIPE, SIG_DFL);
        // Nothing the program was handed by its own parent goes further;
        // what QProcess needs until exec is closed by exec as well.
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        if (setup)
            setup();
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(failureText(Failure::CannotStart, m_process->errorString()));
    });
    connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        if (m_stopped)
            finish(failureText(
                Failure::Overdue,
                QString::number(std::chrono::duration_cast<std::chrono::seconds>(m_limits.runFor).count())));
        else if (status == QProcess::CrashExit)
            finish(failureText(Failure::Crashed, QString()));
        else if (exitCode != 0)
            finish(failureText(Failure::ExitCode, QString::number(exitCode)));
        else
            finish(std::nullopt);
    });
    m_stopped = false;
    m_overdue.start(m_limits.runFor);
    m_process->start();
}

void LinkCommand::stopOverdue()
{
    if (!m_process)
        return;
    if (!m_stopped) {
        m_stopped = true;
        m_process->terminate();
        m_overdue.start(m_limits.endFor);
        return;
    }
    m_process->kill();
}

void LinkCommand::finish(const std::optional<QString>& failure)
{
    m_overdue.stop();
    m_process->disconnect(this);
    m_process->deleteLater();
    m_process = nullptr;
    if (failure)
        tell(*failure);
    else
        m_told = false;
    emit ended();
    if (std::optional<QProcessEnvironment> next = std::exchange(m_waiting, std::nullopt))
        start(*next);
}

void LinkCommand::tell(const QString& failure)
{
    if (m_told)
        return;
    m_told = true;
    m_report(failure);
}
