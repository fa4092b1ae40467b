// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QuitOnSignals.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A closed terminal (SIGHUP) ends the session as a log-out does.
constexpr int QuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may only write to a descriptor; the event loop reads it.
int signalFds[2] = {-1, -1};

void onSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalFds[0], &byte, 1);
    errno = savedErrno;
}

void doNothing(int) {}

// Started under nohup, a hang-up stays ignored as asked.
bool ignoredAtStart(int signal)
{
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}

void QuitOnSignals::surviveClosedPipes()
{
    // A handler that does nothing, not SIG_IGN, which programs started from
    // here would inherit: a write to a pipe nobody reads then fails with
    // EPIPE, and is reported as any failed write is.
    struct sigaction action {};
    action.sa_handler = doNothing;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGPIPE, &action, nullptr) != 0)
        std::fprintf(stderr, "keepwire: cannot catch SIGPIPE: %s\n", std::strerror(errno));
}

QuitOnSignals::QuitOnSignals(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalFds) != 0) {
        // The program still runs; a signal then ends it the default way.
        std::fprintf(stderr, "keepwire: cannot watch for SIGTERM: %s\n", std::strerror(errno));
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(signalFds[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [] {
        char bytes[16];
        while (::read(signalFds[1], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : QuitSignals)
        if (!ignoredAtStart(signal) && ::sigaction(signal, &action, nullptr) != 0)
            std::fprintf(stderr, "keepwire: cannot watch for signal %d: %s\n", signal, std::strerror(errno));
}

QuitOnSignals::~QuitOnSignals()
{
    if (!m_notifier)
        return;
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (const int signal : QuitSignals)
        ::sigaction(signal, &defaults, nullptr);
    m_notifier.reset();
    ::close(signalFds[0]);
    ::close(signalFds[1]);
    signalFds[0] = signalFds[1] = -1;
}
