// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "core/Version.h"
#include "core/ping/PingController.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>

#include <cstdio>
#include <optional>
#include <tuple>

namespace {

// "90", "30m" or "2h", as minutes; 0 for anything else or a length beyond
// the longest pause.
int64_t pauseMinutes(const QString& text)
{
    QString number = text;
    int64_t factor = 1;
    if (text.endsWith(QLatin1Char('h'))) {
        factor = 60;
        number.chop(1);
    } else if (text.endsWith(QLatin1Char('m'))) {
        number.chop(1);
    }
    bool ok = false;
    const qulonglong value = number.toULongLong(&ok);
    // Digits only: no sign, space or "0x".
    for (const QChar c : number)
        ok = ok && c.isDigit();
    if (!ok || value > qulonglong(PingController::MaxPauseMinutes))
        return 0;
    const int64_t minutes = int64_t(value) * factor;
    return minutes <= PingController::MaxPauseMinutes ? minutes : 0;
}

// Qt's own options, which QApplication takes out of the arguments later; a
// session manager restarts the program with -session, for one.
void acceptQtOptions(QCommandLineParser& parser)
{
    const char* const withValue[] = {"platform",
                                     "platformpluginpath",
                                     "platformtheme",
                                     "plugin",
                                     "display",
                                     "session",
                                     "style",
                                     "stylesheet",
                                     "qwindowgeometry",
                                     "geometry",
                                     "qwindowtitle",
                                     "title",
                                     "qwindowicon",
                                     "icon",
                                     "name",
                                     "visual",
                                     "qmljsdebugger"};
    const char* const flags[] = {"reverse", "widgetcount", "sync", "nograb", "dograb"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// "7d" or "12h" back from now, a day (local midnight) or an ISO 8601 time,
// local unless it gives its offset.
std::optional<qint64> instant(const QString& text, qint64 now)
{
    static const QRegularExpression back(QStringLiteral("^([0-9]{1,6})([hd])$"));
    if (const QRegularExpressionMatch match = back.match(text); match.hasMatch()) {
        const qint64 unit = match.captured(2) == QLatin1String("h") ? 3600 : 86400;
        return now - match.captured(1).toLongLong() * unit;
    }
    if (const QDate day = QDate::fromString(text, Qt::ISODate); day.isValid() && text.size() == 10)
        return QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
    if (const QDateTime time = QDateTime::fromString(text, Qt::ISODate); time.isValid())
        return time.toSecsSinceEpoch();
    return std::nullopt;
}

}

CommandLine::CommandLine(const QStringList& arguments, qint64 now)
{
    QCommandLineParser parser;
    // Qt's options take one dash (-style fusion); ours take either.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine",
        "Keeps an idle network link alive: sends an ICMP echo to a host at a set interval,\n"
        "shows how each one went and lives in the system tray."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QCoreApplication::translate("CommandLine", "Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QCoreApplication::translate("CommandLine", "Show the version."));
    const QCommandLineOption minimized(
        QStringLiteral("minimized"),
        QCoreApplication::translate("CommandLine",
                                    "Start in the system tray, as \"Start Minimized.\" does, for this start only."));
    const QCommandLineOption status(
        QStringLiteral("status"),
        QCoreApplication::translate("CommandLine", "Tell how the running Keepwire's link is, in one line."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QCoreApplication::translate("CommandLine", "With --status: as one JSON object, for scripts and panels."));
    const QCommandLineOption ping(QStringLiteral("ping"),
                                  QCoreApplication::translate("CommandLine", "Have the running Keepwire ping now."));
    const QCommandLineOption pause(
        QStringLiteral("pause"),
        QCoreApplication::translate(
            "CommandLine",
            "Pause the running Keepwire's pinging for a time: minutes (90), or 30m or 2h; a week at most."),
        QCoreApplication::translate("CommandLine", "time"));
    const QCommandLineOption resume(QStringLiteral("resume"),
                                    QCoreApplication::translate("CommandLine", "End a pause of the running Keepwire."));
    const QCommandLineOption show(
        QStringLiteral("show"),
        QCoreApplication::translate("CommandLine", "Bring the running Keepwire's window back."));
    const QCommandLineOption history(
        QStringLiteral("history"),
        QCoreApplication::translate("CommandLine",
                                    "Open the History window, in the Keepwire already running if there is one."));
    const QCommandLineOption exportFormat(
        QStringLiteral("export"),
        QCoreApplication::translate("CommandLine",
                                    "Write the recorded echoes to standard output as csv or json, and end."),
        QCoreApplication::translate("CommandLine", "format"));
    const QCommandLineOption since(
        QStringLiteral("since"),
        QCoreApplication::translate("CommandLine",
                                    "Export from this time on: 12h or 7d back, 2027-01-01 or "
                                    "2027-01-01T08:00 (default: all that is kept)."),
        QCoreApplication::translate("CommandLine", "time"));
    const QCommandLineOption until(
        QStringLiteral("until"),
        QCoreApplication::translate("CommandLine", "Export up to this time, given as for --since (default: now)."),
        QCoreApplication::translate("CommandLine", "time"));
    const QCommandLineOption outages(
        QStringLiteral("outages"),
        QCoreApplication::translate("CommandLine", "Export the outages instead of the echoes."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(minimized);
    parser.addOption(history);
    parser.addOption(exportFormat);
    parser.addOption(since);
    parser.addOption(until);
    parser.addOption(outages);
    for (const QCommandLineOption* option : {&status, &json, &ping, &pause, &resume, &show})
        parser.addOption(*option);
    acceptQtOptions(parser);

    if (!parser.parse(arguments)) {
        refuse(parser.errorText());
    } else if (parser.isSet(help)) {
        m_action = Action::ShowHelp;
        // Qt's own first line names the executable only once an application
        // object exists.
        const QString options = parser.helpText();
        m_text = QCoreApplication::translate("CommandLine", "Usage: keepwire [options]")
            + options.mid(options.indexOf(QLatin1Char('\n')))
            + QCoreApplication::translate(
                     "CommandLine",
                     "\nQt's own options, such as -platform, -style, -display and -session, are passed on.\n"
                     "keepwire(1) tells where the settings are kept and what rights sending echoes needs.\n");
    } else if (parser.isSet(version)) {
        m_action = Action::ShowVersion;
        m_text = QStringLiteral("keepwire " KEEPWIRE_VERSION "\n");
    } else if (!parser.positionalArguments().isEmpty()) {
        refuse(QCoreApplication::translate("CommandLine", "Unexpected argument '%1'.")
                   .arg(parser.positionalArguments().constFirst()));
    } else if (parser.isSet(exportFormat)) {
        readExport(parser.value(exportFormat), parser.isSet(since) ? parser.value(since) : QString(),
                   parser.isSet(until) ? parser.value(until) : QString(), parser.isSet(outages), now);
    } else if (parser.isSet(since) || parser.isSet(until) || parser.isSet(outages)) {
        refuse(QCoreApplication::translate("CommandLine", "--since, --until and --outages go with --export."));
    } else {
        readRemote(parser, {&status, &ping, &pause, &resume, &show}, json);
        m_minimized = parser.isSet(minimized);
        m_history = parser.isSet(history);
    }
}

void CommandLine::readRemote(const QCommandLineParser& parser, const std::array<const QCommandLineOption*, 5>& asks,
                             const QCommandLineOption& json)
{
    const RemoteRequest::Kind kinds[] = {RemoteRequest::Kind::Status, RemoteRequest::Kind::Ping,
                                         RemoteRequest::Kind::Pause, RemoteRequest::Kind::Resume,
                                         RemoteRequest::Kind::Show};
    QStringList given;
    for (size_t i = 0; i < asks.size(); ++i) {
        if (parser.isSet(*asks[i])) {
            given << QStringLiteral("--") + asks[i]->names().constFirst();
            m_request.kind = kinds[i];
        }
    }
    if (given.size() > 1)
        return refuse(QCoreApplication::translate("CommandLine", "%1 cannot go together: give one of them.")
                          .arg(given.join(QCoreApplication::translate("CommandLine", " and "))));
    if (parser.isSet(json) && !parser.isSet(*asks[0]))
        return refuse(QCoreApplication::translate("CommandLine", "--json goes with --status only."));
    if (given.isEmpty())
        return;
    m_action = Action::Remote;
    if (m_request.kind == RemoteRequest::Kind::Status && parser.isSet(json))
        m_request.kind = RemoteRequest::Kind::StatusJson;
    if (m_request.kind == RemoteRequest::Kind::Pause) {
        const QString value = parser.value(QStringLiteral("pause"));
        m_request.minutes = pauseMinutes(value);
        if (m_request.minutes == 0)
            refuse(QCoreApplication::translate(
                       "CommandLine",
                       "A pause of '%1' cannot be: give minutes (90), or 30m or 2h, from 1 minute to a "
                       "week.")
                       .arg(value));
    }
}

void CommandLine::readExport(const QString& format, const QString& since, const QString& until, bool outages,
                             qint64 now)
{
    if (format == QLatin1String("csv")) {
        m_export.format = ExportFormat::Csv;
    } else if (format == QLatin1String("json")) {
        m_export.format = ExportFormat::Json;
    } else {
        refuse(QCoreApplication::translate("CommandLine", "Unknown export format '%1': give csv or json.").arg(format));
        return;
    }
    m_export.outages = outages;
    m_export.since = 0;
    m_export.until = now + 1;
    for (const auto& [text, option, value] :
         {std::tuple(since, "since", &m_export.since), std::tuple(until, "until", &m_export.until)}) {
        if (text.isNull())
            continue;
        const std::optional<qint64> time = instant(text, now);
        if (!time) {
            refuse(
                QCoreApplication::translate("CommandLine",
                                            "Cannot read '%1' as a time for --%2: give hours or days back (12h, 7d), a "
                                            "day (2027-01-01) or a time (2027-01-01T08:00).")
                    .arg(text, QLatin1String(option)));
            return;
        }
        *value = *time;
    }
    if (m_export.until <= m_export.since) {
        refuse(QCoreApplication::translate("CommandLine", "The time of --until is not after that of --since."));
        return;
    }
    m_action = Action::Export;
}

void CommandLine::refuse(const QString& why)
{
    m_action = Action::Refuse;
    m_text = QStringLiteral("keepwire: %1 %2\n")
                 .arg(why, QCoreApplication::translate("CommandLine", "Try 'keepwire --help'."));
}

QStringList CommandLine::arguments(int argc, const char* const* argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

int CommandLine::answer() const
{
    const QByteArray bytes = m_text.toLocal8Bit();
    std::FILE* stream = m_action == Action::Refuse ? stderr : stdout;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
    return m_action == Action::Refuse ? UsageError : Answered;
}
