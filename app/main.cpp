// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/HistoryExportCommand.h"
#include "app/KeepwireApp.h"
#include "app/Privileges.h"
#include "app/QuitOnSignals.h"
#include "app/Translations.h"
#include "core/Version.h"
#include "core/history/HistoryDir.h"
#include "core/icmp/LinuxIcmpPlatform.h"
#include "gui/MessageBoxes.h"
#include "remote/RemoteClient.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

int main(int argc, char** argv)
{
    // One malloc arena for every thread: the few the program runs allocate
    // little, and an arena each would keep its own pages for the whole run.
    mallopt(M_ARENA_MAX, 1);
    QuitOnSignals::surviveClosedPipes();

    // Until the rights the program may have been given are gone, nothing but
    // the arguments is read: no settings, display, plugin or name lookup,
    // and no second thread exists to keep them.
    const CommandLine command(CommandLine::arguments(argc, argv), QDateTime::currentSecsSinceEpoch());
    LinuxIcmpPlatform::Opened socket;
    if (command.action() == CommandLine::Action::Start)
        socket = LinuxIcmpPlatform::open();
    if (const int error = Privileges::dropAll()) {
        std::fprintf(stderr, "keepwire: cannot give up its capabilities: %s\n", std::strerror(error));
        return EXIT_FAILURE;
    }
    if (command.action() == CommandLine::Action::Remote) {
        // No display: the session bus is all it needs.
        const QCoreApplication app(argc, argv);
        const int code = RemoteClient::run(command.request());
        // Qt D-Bus's thread may still be at the bus's last messages while the
        // application and the type registry go, and then warns of "invalid
        // type"s on standard error, which scripts read (seen once in some
        // hundred calls). The answer is out: nothing is left to tear down.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(code);
    }
    if (command.action() == CommandLine::Action::Export)
        return HistoryExportCommand::run(command.exportRequest(), historyDir());
    if (command.action() == CommandLine::Action::ShowHelp || command.action() == CommandLine::Action::Refuse) {
        // In the user's language, read now that the rights are gone.
        const QCoreApplication app(argc, argv);
        Translations translations;
        translations.load(QLocale::system().uiLanguages());
        return CommandLine(CommandLine::arguments(argc, argv), QDateTime::currentSecsSinceEpoch()).answer();
    }
    if (command.action() != CommandLine::Action::Start)
        return command.answer();

    Privileges::raiseDescriptorLimit();

    // The name the tray shows for the item; window titles stay as they are.
    QApplication::setApplicationName(QStringLiteral("Keepwire"));
    QApplication::setApplicationVersion(QStringLiteral(KEEPWIRE_VERSION));
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("keepwire"));
    Translations translations;
    translations.load(QLocale::system().uiLanguages());
    // The main window's close ends the program, also while it sits hidden
    // in the tray.
    app.setQuitOnLastWindowClosed(false);
    LinuxIcmpPlatform platform(std::move(socket));
    KeepwireApp keepwire(platform);
    const QuitOnSignals quitOnSignals;
    if (!keepwire.start(command.startsMinimized(), command.showsHistory())) {
        MessageBoxes::waitForOpenBoxes();
        return keepwire.endCode();
    }
    const int code = app.exec();
    MessageBoxes::waitForLastReports();
    // Everything is saved and logged by now. A ping held up in a name lookup
    // cannot be cut short, so the program ends without waiting for it.
    if (!keepwire.controller().letGoOfPing(std::chrono::milliseconds(200))) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
