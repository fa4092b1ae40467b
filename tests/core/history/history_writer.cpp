// SPDX-License-Identifier: GPL-3.0-or-later
// history_writer FOLDER: records echoes into FOLDER as fast as it can, one a
// minute on its own clock from 10 March 2027, until it is killed; after each
// hundred it prints how many. The child tst_historycrash kills.
#include "HistoryFixture.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: history_writer FOLDER\n");
        return 2;
    }
    FakeClock clock;
    clock.setWall(msAt("2027-03-10T12:00:00Z"));
    HistoryRecorder recorder(QString::fromLocal8Bit(argv[1]), clock, [](const QString& text) {
        std::fprintf(stderr, "history_writer: %s\n", qUtf8Printable(text));
        std::exit(1);
    });
    const QString hosts[] = {QStringLiteral("a"), QStringLiteral("bücher.example"),
                             QStringLiteral("a-rather-longer-name.example.org")};
    recorder.beginRun(true);
    for (long long i = 1;; ++i) {
        clock.advance(60'000);
        if (i % 7 == 0)
            recorder.recordEcho(hosts[i % 3], EchoOutcome::NoReply, std::chrono::microseconds(0));
        else
            recorder.recordEcho(hosts[i % 3], EchoOutcome::Replied, std::chrono::microseconds(1000 + i % 5000));
        if (i % 100 == 0) {
            std::printf("%lld\n", i);
            std::fflush(stdout);
        }
    }
}
