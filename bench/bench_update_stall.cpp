// SPDX-License-Identifier: GPL-3.0-or-later
// bench_update_stall: how long the event loop is held up at worst while a
// latest-version check runs, against a silent server, one that trickles
// every reply at a byte a second, and one that answers at once. A 10 ms
// timer measures it: its worst lateness is the longest stall. The goal is
// under 50 ms for each server.
//
// The servers run on a thread of their own with blocking sockets on
// 127.0.0.1, so nothing they do is counted against the check. By default
// the check has the program's own limits (30 s a reply, 60 s in all), so
// the silent and the trickling server take a minute and a half together;
// --quick cuts them to 3 s and 6 s.
//
//   cmake --build BUILD --target bench_update_stall
//   scripts/sandbox BUILD/bin/bench_update_stall [--quick] [--checks N]
#include "core/update/VersionView.h"
#include "update/UpdateServerConfig.h"
#include "update/VersionFetcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

enum class Behaviour { Silent, Trickle, Normal };

int listenOnLoopback(quint16& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, 4) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::perror("bench_update_stall: listen");
        std::exit(1);
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Waits for fd to be readable, or for stop; false on stop.
bool waitReadable(int fd, const std::atomic<bool>& stop)
{
    while (!stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0)
            return true;
    }
    return false;
}

// An FTP server of one behaviour, one session at a time.
class Server {
public:
    explicit Server(Behaviour behaviour) : m_behaviour(behaviour)
    {
        m_listener = listenOnLoopback(m_port);
        m_thread = std::thread([this] { run(); });
    }
    ~Server()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    quint16 port() const { return m_port; }

private:
    void run()
    {
        while (waitReadable(m_listener, m_stop)) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            // Each reply goes out as written: with Nagle's wait a reply sent
            // right after another waits for the client's delayed ACK, 40 ms
            // that belong to neither side's code.
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            session(fd);
            ::close(fd);
        }
    }

    bool reply(int fd, const std::string& text)
    {
        const std::string line = text + "\r\n";
        if (m_behaviour != Behaviour::Trickle)
            return ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == ssize_t(line.size());
        for (const char c : line) {
            if (::send(fd, &c, 1, MSG_NOSIGNAL) != 1)
                return false;
            for (int i = 0; i < 20 && !m_stop; ++i)
                std::this_thread::sleep_for(50ms);
        }
        return !m_stop;
    }

    // The next command, or nothing when the client has gone.
    bool command(int fd, std::string& pending, std::string& line)
    {
        for (;;) {
            const std::size_t end = pending.find('\n');
            if (end != std::string::npos) {
                line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                return true;
            }
            if (!waitReadable(fd, m_stop))
                return false;
            char buffer[512];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                return false;
            pending.append(buffer, std::size_t(got));
        }
    }

    void session(int fd)
    {
        if (m_behaviour == Behaviour::Silent) {
            char buffer[512];
            while (waitReadable(fd, m_stop) && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
            }
            return;
        }
        std::string pending;
        std::string line;
        int data = -1;
        bool open = reply(fd, "220 Keepwire bench server");
        while (open && command(fd, pending, line)) {
            const std::string verb = line.substr(0, 4);
            if (verb == "USER") {
                open = reply(fd, "331 Password required");
            } else if (verb == "PASS") {
                open = reply(fd, "230 Logged in");
            } else if (verb == "TYPE") {
                open = reply(fd, "200 Type set to I");
            } else if (verb == "SIZE") {
                open = reply(fd, "213 5");
            } else if (verb == "PASV") {
                quint16 port = 0;
                if (data >= 0)
                    ::close(data);
                data = listenOnLoopback(port);
                open = reply(fd,
                             "227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + ","
                                 + std::to_string(port % 256) + ")");
            } else if (verb == "RETR" && data >= 0) {
                open = reply(fd, "150 Opening data connection");
                if (open && waitReadable(data, m_stop)) {
                    const int transfer = ::accept4(data, nullptr, nullptr, SOCK_CLOEXEC);
                    if (transfer >= 0) {
                        ::send(transfer, "2.3\r\n", 5, MSG_NOSIGNAL);
                        ::close(transfer);
                    }
                }
                open = open && reply(fd, "226 Transfer complete");
            } else if (verb == "QUIT") {
                reply(fd, "221 Bye");
                break;
            } else {
                open = reply(fd, "500 Unexpected");
            }
        }
        if (data >= 0)
            ::close(data);
    }

    Behaviour m_behaviour;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class QuietView : public VersionView {
public:
    void showCheckStarted(const QString&) override {}
    void showCheckStatus(const QString&) override {}
    void showLatestVersion(const QString& text) override { latest = text; }
    void closeCheck() override {}
    void showCheckFailed(const QString& text) override { error = text; }
    QString latest;
    QString error;
};

// A 10 ms timer's worst lateness, in microseconds.
class StallProbe {
public:
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            m_worst = std::max(m_worst, m_clock.nsecsElapsed() / 1000 - 10000);
            m_clock.restart();
        });
        m_clock.start();
        m_timer.start(10);
    }
    qint64 worst() const { return m_worst; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_worst = 0;
};

void runUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    if (!done())
        loop.exec();
}

struct Result {
    qint64 worstStallUs = 0;
    std::vector<qint64> durationsMs;
    QString outcome;
};

Result measure(Behaviour behaviour, int checks, std::chrono::milliseconds timeOut, std::chrono::milliseconds deadline)
{
    const Server server(behaviour);
    QTemporaryDir settings;
    QFile conf(settings.filePath(UpdateServerConfig::FileName));
    if (!conf.open(QIODevice::WriteOnly)
        || conf.write(QStringLiteral("host=127.0.0.1\nuser=kw\npassword=pw\nport=%1\n").arg(server.port()).toUtf8())
            < 0)
        std::exit(1);
    conf.close();
    conf.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    QuietView view;
    VersionFetcher fetcher(view, settings.path());
    fetcher.ftpClient().setTimeOut(timeOut);
    fetcher.setDeadline(deadline);
    Result result;
    for (int i = 0; i < checks; ++i) {
        view.error.clear();
        view.latest.clear();
        const StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        fetcher.check();
        runUntil([&] { return !fetcher.checking() || fetcher.versionFetched(); });
        fetcher.completeIfFetched();  // the poll tick, at once
        runUntil([&] { return !fetcher.checking(); });
        result.durationsMs.push_back(clock.elapsed());
        result.worstStallUs = std::max(result.worstStallUs, probe.worst());
        result.outcome = view.error.isEmpty() ? QStringLiteral("latest version ") + view.latest : view.error;
    }
    return result;
}

void report(const char* name, const Result& result)
{
    std::vector<qint64> sorted = result.durationsMs;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%-10s longest stall %6.2f ms %s | %zu check(s), median %lld ms, longest %lld ms | %s\n", name,
                double(result.worstStallUs) / 1000.0, result.worstStallUs < 50000 ? "(goal met)  " : "(over 50 ms)",
                sorted.size(), static_cast<long long>(sorted[sorted.size() / 2]), static_cast<long long>(sorted.back()),
                qPrintable(result.outcome));
    std::fflush(stdout);
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool quick = args.contains(QStringLiteral("--quick"));
    const qsizetype checksAt = args.indexOf(QStringLiteral("--checks"));
    const int checks = checksAt > 0 ? args.value(checksAt + 1).toInt() : 200;
    const std::chrono::milliseconds timeOut = quick ? 3000ms : 30000ms;
    const std::chrono::milliseconds deadline = quick ? 6000ms : VersionFetcher::Deadline;

    QTemporaryDir work;  // the local copies, never in the user's cache
    qputenv("XDG_CACHE_HOME", QFile::encodeName(work.path()));
    std::printf("reply time-out %lld s, deadline %lld s\n", static_cast<long long>(timeOut.count() / 1000),
                static_cast<long long>(deadline.count() / 1000));
    report("normal", measure(Behaviour::Normal, std::max(checks, 1), timeOut, deadline));
    report("silent", measure(Behaviour::Silent, 1, timeOut, deadline));
    report("trickling", measure(Behaviour::Trickle, 1, timeOut, deadline));
    return 0;
}
