// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "core/Version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdio>

namespace {

const QString Hint = QStringLiteral("Try 'keepwire --help'.");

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

}

CommandLine::CommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's options take one dash (-style fusion); ours take either.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Keeps an idle network link alive: sends an ICMP echo to a host at a set interval,\n"
                       "shows how each one went and lives in the system tray."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    const QCommandLineOption minimized(
        QStringLiteral("minimized"),
        QStringLiteral("Start in the system tray, as \"Start Minimized.\" does, for this start only."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(minimized);
    acceptQtOptions(parser);

    if (!parser.parse(arguments)) {
        m_action = Action::Refuse;
        m_text = QStringLiteral("keepwire: %1 %2\n").arg(parser.errorText(), Hint);
    } else if (parser.isSet(help)) {
        m_action = Action::ShowHelp;
        // Qt's own first line names the executable only once an application
        // object exists.
        const QString options = parser.helpText();
        m_text = QStringLiteral("Usage: keepwire [options]") + options.mid(options.indexOf(QLatin1Char('\n')))
            + QStringLiteral("\nQt's own options, such as -platform, -style, -display and -session, are passed on.\n"
                             "keepwire(1) tells where the settings are kept and what rights sending echoes needs.\n");
    } else if (parser.isSet(version)) {
        m_action = Action::ShowVersion;
        m_text = QStringLiteral("keepwire " KEEPWIRE_VERSION "\n");
    } else if (!parser.positionalArguments().isEmpty()) {
        m_action = Action::Refuse;
        m_text = QStringLiteral("keepwire: Unexpected argument '%1'. %2\n")
                     .arg(parser.positionalArguments().constFirst(), Hint);
    } else {
        m_minimized = parser.isSet(minimized);
    }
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
