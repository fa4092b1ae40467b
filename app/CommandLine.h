// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line asks for, read from the arguments alone: the program
// has no display, socket or settings yet when it is parsed.
#pragma once

#include "remote/RemoteRequest.h"

#include <QString>
#include <QStringList>

#include <array>

class QCommandLineOption;
class QCommandLineParser;

class CommandLine {
public:
    enum class Action {
        Start,        // no options of ours: the program runs
        ShowHelp,     // -h, --help
        ShowVersion,  // -v, --version
        Export,       // --export: the history to standard output
        Refuse,       // an unknown option or argument, or a missing value
        Remote,       // --status, --ping, --pause, --resume, --show: asks the running one
    };
    // Exit statuses of a run that ends here.
    static constexpr int Answered = 0;
    static constexpr int UsageError = 2;

    // The arguments with the program's name first, as main() gets them;
    // now: seconds since 1970 UTC, where --since 7d counts back from.
    explicit CommandLine(const QStringList& arguments, qint64 now);
    static QStringList arguments(int argc, const char* const* argv);

    Action action() const { return m_action; }
    // --minimized: this start goes to the tray, as "Start Minimized." does.
    bool startsMinimized() const { return m_minimized; }
    // For Remote: what the running instance is asked.
    const RemoteRequest& request() const { return m_request; }
    // --history: the History window opens, in the running instance if any.
    bool showsHistory() const { return m_history; }

    // What --export asks for.
    enum class ExportFormat { Csv, Json };
    struct ExportRequest {
        ExportFormat format = ExportFormat::Csv;
        qint64 since = 0;  // [since, until) in seconds since 1970 UTC
        qint64 until = 0;
        bool outages = false;  // the outages instead of the echoes
    };
    const ExportRequest& exportRequest() const { return m_export; }
    // The help, the version line or the one-line error, each ending in a
    // new line.
    const QString& text() const { return m_text; }
    // For every action but Start and Export: prints text() to standard output, or the
    // error to standard error, and gives the exit status.
    int answer() const;

private:
    // The options that ask the running instance: --status first.
    void readRemote(const QCommandLineParser& parser, const std::array<const QCommandLineOption*, 5>& asks,
                    const QCommandLineOption& json);
    void readExport(const QString& format, const QString& since, const QString& until, bool outages, qint64 now);
    void refuse(const QString& why);

    Action m_action = Action::Start;
    QString m_text;
    bool m_minimized = false;
    RemoteRequest m_request;
    bool m_history = false;
    ExportRequest m_export;
};
