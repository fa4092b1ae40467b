// SPDX-License-Identifier: GPL-3.0-or-later
// What each status line costs the window as the log grows: resident and heap
// bytes per line, and the time of one append with the window hidden and shown.
// Run under QT_QPA_PLATFORM=offscreen:
//   bench_status_view [hidden|shown|both] [largest line count, 1000000 by default]
#include "core/ping/StatusLine.h"
#include "gui/StatusWindow.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

size_t heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Lines as a day of pinging leaves them: a few hosts, now and then a failure.
struct LineSource {
    const QString hosts[3] = {QStringLiteral("localhost"), QStringLiteral("gateway.example.org"),
                              QStringLiteral("127.0.0.2")};
    std::time_t when = 882712987;
    long n = 0;

    void addTo(StatusWindow& window)
    {
        when += 60 + n % 7;
        const bool failed = n % 10 == 9;
        const QString line = StatusLine::format(failed ? StatusLine::Outcome::NoResponse : StatusLine::Outcome::Sent,
                                                hosts[n % 3], when);
        if (failed)
            window.addLine(line, Qt::red, StatusWindow::Emphasis::Strong);
        else
            window.addLine(line, Qt::black);
        ++n;
    }
};

void run(bool shown, long largest)
{
    constexpr long Timed = 1000;
    StatusWindow window;
    window.resize(560, 260);
    if (shown) {
        window.show();
        QCoreApplication::processEvents();
    }
    LineSource source;
    std::printf("%-6s %9s %10s %10s %10s\n", shown ? "shown" : "hidden", "lines", "RSS B/ln", "heap B/ln", "us/append");
    malloc_trim(0);
    const long rss0 = residentKiB();
    const size_t heap0 = heapBytes();
    for (long size = 1000; size <= largest; size *= 10) {
        // Fill to the size untimed, then time the next appends: the cost at that size.
        while (source.n < size - Timed) {
            source.addTo(window);
            if (source.n % 64 == 0)
                QCoreApplication::processEvents();
        }
        // The append alone, and the events it leaves (shown, the painting).
        QElapsedTimer timer;
        qint64 appending = 0;
        qint64 handling = 0;
        while (source.n < size) {
            timer.start();
            source.addTo(window);
            appending += timer.nsecsElapsed();
            timer.start();
            QCoreApplication::processEvents();
            handling += timer.nsecsElapsed();
        }
        QCoreApplication::processEvents();
        const double rssPerLine = (residentKiB() - rss0) * 1024.0 / size;
        const double heapPerLine = (double(heapBytes()) - double(heap0)) / size;
        std::printf("%-6s %9ld %10.1f %10.1f %10.2f %10.2f\n", shown ? "shown" : "hidden", size, rssPerLine,
                    heapPerLine, appending / 1e3 / Timed, handling / 1e3 / Timed);
        std::fflush(stdout);
    }
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "both";
    const long largest = argc > 2 ? std::atol(argv[2]) : 1000000;
    if (std::strcmp(mode, "shown") != 0)
        run(false, largest);
    if (std::strcmp(mode, "hidden") != 0)
        run(true, largest);
    return 0;
}
