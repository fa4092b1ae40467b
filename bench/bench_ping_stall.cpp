// SPDX-License-Identifier: GPL-3.0-or-later
// How long the event loop stalls while a ping runs: a 10 ms probe timer's
// worst lateness during a ping to a host that never answers (time-out 5 s),
// and during one whose name goes to a name server that never answers.
// Run inside scripts/sandbox: it silences echoes and covers /etc files in
// the sandbox's own namespaces.
#include "NetSandbox.h"
#include "core/cues/CueOutput.h"
#include "core/icmp/LinuxIcmpPlatform.h"
#include "core/ping/PingController.h"
#include "core/ping/PingFeedback.h"
#include "core/ping/PingView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUdpSocket>

#include <cstdio>
#include <stdexcept>

namespace {

struct SilentView : PingView, PingFeedback {
    void showStatusLine(const QString&, LineKind) override {}
    void showCounters(int64_t, int64_t) override {}
    void showHost(const QString&) override {}
    void showIntervalEntry(const QString&) override {}
    void showRandomMaxEntry(const QString&) override {}
    void showActive(bool) override {}
    void flashTray(Flash) override {}
    void endFlashSoon() override {}
    void restoreWindow() override {}
    void quit() override {}
    void reportError(const QString&) override {}
    void reportActionError(const QString&) override {}
};

struct NoCues : CueOutput {
    void play(const QString&) override {}
};

// Worst lateness of a 10 ms timer, in ms, while one ping to `host` runs.
qint64 worstStall(PingController& controller, const QString& host, qint64& took)
{
    Settings s;
    s.host = host;
    s.hostCycle = false;
    s.startupCue.on = s.successCue.on = s.errorCue.on = false;
    s.actOnTenFailures = false;
    s.restoreOnFailure = false;
    controller.setSettings(s);
    QElapsedTimer clock;
    qint64 worst = 0;
    qint64 last = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = std::max(worst, now - last - 10);
        last = now;
    });
    clock.start();
    probe.start();
    controller.pingNow();
    while (controller.pingInFlight())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    took = clock.elapsed();
    return worst;
}

}

int main(int argc, char** argv)
{
    NetSandbox::isolate();
    QCoreApplication app(argc, argv);
    LinuxIcmpPlatform platform;
    NoCues cues;
    SilentView view;
    PingController controller(
        platform, [](const QString& m) { throw std::runtime_error(m.toStdString()); }, cues);
    controller.setView(view, view);
    controller.setIntervalEntry(QStringLiteral("10"));
    controller.setTimeOut(5);

    NetSandbox::setIgnoreEcho(true);
    qint64 took = 0;
    const qint64 silentHost = worstStall(controller, QStringLiteral("127.0.0.1"), took);
    std::printf("silent host (time-out 5 s):  worst stall %lld ms, ping took %lld ms\n",
                static_cast<long long>(silentHost), static_cast<long long>(took));
    NetSandbox::setIgnoreEcho(false);

    QUdpSocket silentNameServer;  // takes queries and never answers
    if (!silentNameServer.bind(QHostAddress::LocalHost, 53)
        || !NetSandbox::useEtcFile("nsswitch.conf", "hosts: files dns\n")
        || !NetSandbox::useEtcFile("resolv.conf", "nameserver 127.0.0.1\noptions timeout:2 attempts:1\n")) {
        std::printf("silent name server: cannot be staged here\n");
        return 1;
    }
    const qint64 silentLookup = worstStall(controller, QStringLiteral("nowhere.test"), took);
    std::printf("silent name server:          worst stall %lld ms, ping took %lld ms\n",
                static_cast<long long>(silentLookup), static_cast<long long>(took));
    return 0;
}
