// SPDX-License-Identifier: GPL-3.0-or-later
// Hours of pinging 127.0.0.1 at one ping a minute, in faked time: the real
// program's pieces (KeepwireApp, the real echo platform) under the offscreen
// platform, the ping timer's timeout driven directly while the status clock
// moves on a minute each time. Every hour the log directory vanishes for ten
// minutes, and there is no sound device all along, with the cues on.
// Reports the echoes sent against those expected, the longest gap between
// them, the log lines written, what was reported, and resident memory; exits
// non-zero when an echo or a log line went missing. Run by scripts/soak
// inside a network sandbox.
//
// keepwire_soak [HOURS]   (default 10; a fraction is fine)
#include "app/KeepwireApp.h"
#include "core/icmp/LinuxIcmpPlatform.h"
#include "core/ping/StatusLine.h"
#include "core/settings/SettingsFile.h"
#include "gui/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int TicksPerHour = 60;
constexpr int TickSeconds = 60;
// The log directory is missing for ticks 20 to 29 of an hour, so a full hour should leave 50 log
// lines for 60 pings.
constexpr int LogGoneAtMinute = 20;
constexpr int LogBackAtMinute = 30;
constexpr const char* Host = "127.0.0.1";
// Monday 5 January 2026, 08:00 UTC.
constexpr std::time_t FakedStart = 1767600000;

// Shared between the loop in main, which moves it on before a ping, the status clock, and
// sendEcho, which stamps echoes with it.
std::time_t fakedNow = FakedStart;
FILE* out = stdout;
FILE* err = stderr;  // the real standard error; the program's own goes to a file

// The real platform, counting each echo and when in faked time it went out.
class CountingPlatform final : public IcmpPlatform {
public:
    int openSocket() override { return m_platform.openSocket(); }
    bool registerAnswers() override { return m_platform.registerAnswers(); }
    bool setOptions(const IpOptions& options) override { return m_platform.setOptions(options); }
    bool bindEndpoint() override { return m_platform.bindEndpoint(); }
    int closeSocket() override { return m_platform.closeSocket(); }
    QString reason() const override { return m_platform.reason(); }
    bool lookupName(const char* name, uint32_t& address, QString& canonicalName) override
    {
        return m_platform.lookupName(name, address, canonicalName);
    }
    bool lookupAddress(uint32_t address, QString& name) override { return m_platform.lookupAddress(address, name); }

    // Counts an echo before passing it on, so one that fails or gets no reply still counts as
    // sent. The return value is added to the answered count separately, and main compares the two
    // at the end.
    int sendEcho(uint32_t address, const unsigned char* data, int dataSize, unsigned char* reply, int replySize,
                 int32_t timeoutMs) override
    {
        // Loopback only, whatever the settings came to say.
        if (ntohl(address) >> 24 != 127) {
            std::fprintf(err, "keepwire_soak: an echo to a host off loopback; stopped\n");
            std::_Exit(2);
        }
        // The first echo has no predecessor. Without this test the gap would be measured from zero
        // and come out as the whole of FakedStart.
        if (m_sent > 0)
            m_longestGap = std::max(m_longestGap, fakedNow - m_lastSentAt);
        m_lastSentAt = fakedNow;
        ++m_sent;
        const int replies = m_platform.sendEcho(address, data, dataSize, reply, replySize, timeoutMs);
        m_answered += replies;
        return replies;
    }

    int64_t sent() const { return m_sent; }
    int64_t answered() const { return m_answered; }
    std::time_t longestGap() const { return m_longestGap; }

private:
    LinuxIcmpPlatform m_platform;
    int64_t m_sent = 0;
    int64_t m_answered = 0;
    std::time_t m_lastSentAt = 0;
    std::time_t m_longestGap = 0;
};

// Resident and peak resident memory, in KiB.
struct Memory {
    long rss = 0;
    long peak = 0;
};

// Fields stay 0 when the file cannot be opened or a line is absent. The report relies on this: an
// rss of 0 in afterHour means no reading was taken.
Memory memory()
{
    Memory m;
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // A line such as "VmRSS:   20480 kB" becomes "20480 kB" after mid and trimmed, and the
        // first piece split at the space is the number.
        if (line.startsWith("VmRSS:"))
            m.rss = line.mid(6).trimmed().split(' ').value(0).toLong();
        else if (line.startsWith("VmHWM:"))
            m.peak = line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return m;
}

double mib(long kib) { return kib / 1024.0; }

// A tenth of a second of 8-bit silence.
QByteArray silentWave()
{
    // At 8000 samples a second a tenth is 800 samples of one byte each, so the file is a 44-byte
    // header and 800 bytes of data.
    const quint32 rate = 8000;
    const quint32 samples = rate / 10;
    QByteArray wave;
    // WAVE numbers are little-endian, so the low byte goes first whatever the host's order: 800,
    // or 0x320, is written as 20 03 00 00.
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wave.append(char(v >> (8 * i)));
    };
    auto u16 = [&](quint16 v) { wave.append(char(v)).append(char(v >> 8)); };
    wave.append("RIFF");
    // The RIFF size leaves out its own 8-byte chunk header: 36 + 800 = 836 for a file of 844
    // bytes.
    u32(36 + samples);
    wave.append("WAVEfmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, equal to the sample rate because a mono 8-bit sample is one byte. The
    // block size of 1 and the 8 bits per sample that follow have to agree with it.
    u32(rate);
    u16(1);
    u16(8);
    wave.append("data");
    u32(samples);
    // 8-bit PCM is unsigned, so silence is the midpoint 0x80. Zero bytes would hold the wave at
    // its lowest level.
    wave.append(QByteArray(int(samples), char(0x80)));
    return wave;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The ping lines in the log; its header does not count.
int64_t logLines(const QString& path)
{
    // A missing file counts as no lines, which is right for a run that ends while the directory is
    // gone.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int64_t count = 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        count += line.startsWith('[');
    return count;
}

// What the program printed, each distinct line once with its count.
QMap<QString, int> countLines(const QString& path)
{
    QMap<QString, int> lines;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty())
                ++lines[QString::fromLocal8Bit(line)];
    return lines;
}

// The total comes first, then the distinct texts in the map's sorted order, each cut to 110
// characters for display.
void printCounts(const char* what, const QMap<QString, int>& counts)
{
    int total = 0;
    for (const int n : counts)
        total += n;
    std::fprintf(out, "%-16s %d\n", what, total);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        std::fprintf(out, "  %5d x %s\n", it.value(), qPrintable(it.key().left(110)));
}

}

int main(int argc, char** argv)
{
    const double hours = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (argc > 2 || !(hours > 0) || hours > 10000) {
        std::fprintf(stderr, "usage: keepwire_soak [HOURS]   (default 10)\n");
        return 2;
    }
    const int64_t ticks = std::max<int64_t>(1, static_cast<int64_t>(hours * TicksPerHour + 0.5));

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "keepwire_soak: no temporary directory\n");
        return 1;
    }
    const QString configDir = dir.filePath(QStringLiteral("config"));
    const QString logDir = dir.filePath(QStringLiteral("logs"));
    const QString logPath = logDir + QStringLiteral("/keepwire.log");
    const QString soundDir = dir.filePath(QStringLiteral("sounds"));
    const QString stderrPath = dir.filePath(QStringLiteral("stderr.txt"));
    qputenv("XDG_CONFIG_HOME", configDir.toUtf8());
    const QString runtimeDir = dir.filePath(QStringLiteral("runtime"));
    if (QDir().mkpath(runtimeDir)
        && QFile::setPermissions(runtimeDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        qputenv("XDG_RUNTIME_DIR", runtimeDir.toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // SDL's file "device", told to write where nothing can be created: the
    // driver is there, and opening it fails every time.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", dir.filePath(QStringLiteral("no-such-dir/cue.raw")).toUtf8());

    // The program's own messages (hundreds in a long run) go to a file,
    // counted at the end.
    const int realStderr = ::dup(STDERR_FILENO);
    const int stderrFile = ::open(QFile::encodeName(stderrPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (realStderr < 0 || stderrFile < 0 || ::dup2(stderrFile, STDERR_FILENO) < 0) {
        std::perror("keepwire_soak: standard error");
        return 1;
    }
    ::close(stderrFile);
    err = ::fdopen(realStderr, "w");
    std::setvbuf(err, nullptr, _IONBF, 0);

    QApplication::setApplicationName(QStringLiteral("keepwire"));
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    Settings s = Settings::defaults(configDir + QStringLiteral("/keepwire"));
    s.host = QString::fromLatin1(Host);
    s.hosts = QStringList{s.host};
    s.hostCycle = false;
    s.pingInterval = 1;
    s.logToFile = true;
    s.logFile = logPath;
    s.startupCue = {true, soundDir + QStringLiteral("/startup.wav")};
    s.successCue = {true, soundDir + QStringLiteral("/success.wav")};
    s.errorCue = {true, soundDir + QStringLiteral("/error.wav")};
    const bool written = QDir().mkpath(configDir + QStringLiteral("/keepwire")) && QDir().mkpath(logDir)
        && QDir().mkpath(soundDir)
        && writeFile(configDir + QStringLiteral("/keepwire/") + SettingsFile::FileName, SettingsFile::saveBytes(s))
        && writeFile(s.startupCue.path, silentWave()) && writeFile(s.successCue.path, silentWave())
        && writeFile(s.errorCue.path, silentWave());
    if (!written) {
        std::fprintf(err, "keepwire_soak: cannot write the settings or the cues in %s\n", qPrintable(dir.path()));
        return 1;
    }

    QMap<QString, int> reports;
    MessageBoxes::setHook([&](const MessageBoxes::Shown& box) {
        if (box.kind == MessageBoxes::Kind::IcmpError) {
            // The program would end here; the soak cannot go on either.
            std::fprintf(err, "keepwire_soak: ICMP ERROR: %s\n", qPrintable(box.text));
            std::_Exit(1);
        }
        ++reports[box.text];
    });
    StatusLine::setClock([] { return fakedNow; });

    CountingPlatform platform;
    KeepwireApp keepwire(platform);
    QList<int> endRequests;
    keepwire.mainWindow().setEndApplication([&](int code) { endRequests << code; });
    if (!keepwire.start()) {
        std::fprintf(err, "keepwire_soak: the program ended at start-up\n");
        return 1;
    }
    const QTimer* timer = &keepwire.controller().pingTimer();
    // The ticks the soak gives plus any the real timer fires in between.
    int64_t timeouts = 0;
    QObject::connect(timer, &QTimer::timeout, [&] { ++timeouts; });
    int64_t reported = 0;
    QObject::connect(&keepwire.controller(), &PingController::pingReported, [&] { ++reported; });

    const auto began = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration longestTick{};
    int64_t timerStopped = 0;
    int64_t expectedLogLines = 0;
    int64_t writtenLogLines = 0;
    bool logThere = true;
    Memory atStart;
    Memory afterHour;
    for (int64_t i = 0; i < ticks; ++i) {
        const int64_t minute = i % TicksPerHour;
        if (minute == LogGoneAtMinute) {
            writtenLogLines += logLines(logPath);
            QDir(logDir).removeRecursively();
            logThere = false;
        } else if (minute == LogBackAtMinute) {
            QDir().mkpath(logDir);
            logThere = true;
        }
        expectedLogLines += logThere;
        fakedNow = FakedStart + i * TickSeconds;

        const auto tickStart = std::chrono::steady_clock::now();
        ++timeouts;
        const int64_t reportedBefore = reported;
        keepwire.controller().tickByTimer();
        longestTick = std::max(longestTick, std::chrono::steady_clock::now() - tickStart);
        // The echo comes back from its thread; a minute would pass before
        // the next tick, so the soak waits for its report.
        const QDeadlineTimer echoDeadline(5000);
        while (reported == reportedBefore && !echoDeadline.hasExpired())
            app.processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The real program would stop pinging with its timer.
        if (!timer->isActive() || timer->interval() != TickSeconds * 1000)
            ++timerStopped;
        app.processEvents();
        if (i == 0)
            atStart = memory();
        if (i == TicksPerHour - 1)
            afterHour = memory();
    }
    writtenLogLines += logLines(logPath);
    const Memory atEnd = memory();
    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const int64_t sentCounter = keepwire.controller().sentCount();
    StatusLine::setClock(nullptr);
    std::fflush(stderr);

    // The interval may also pass in real time during a long run: that tick
    // counts as well.
    const int64_t realTimeTicks = timeouts - ticks;
    std::fprintf(out, "soak: %.4g faked hours, one ping a minute to %s: %lld ticks driven", hours, Host,
                 static_cast<long long>(ticks));
    if (realTimeTicks > 0)
        std::fprintf(out, " (+%lld by the timer in real time)", static_cast<long long>(realTimeTicks));
    std::fprintf(out, ", %.1f s real\n", realSeconds);
    std::fprintf(out,
                 "faults:          log directory gone minutes %d-%d of every hour; no sound device (SDL disk "
                 "driver, nowhere to write), cues on\n",
                 LogGoneAtMinute, LogBackAtMinute - 1);
    std::fprintf(out, "echoes sent:     %lld of %lld expected, %lld answered; the window's sent count %lld\n",
                 static_cast<long long>(platform.sent()), static_cast<long long>(timeouts),
                 static_cast<long long>(platform.answered()), static_cast<long long>(sentCounter));
    std::fprintf(out, "longest gap:     %lld s of faked time between two echoes; longest tick %.1f ms real\n",
                 static_cast<long long>(platform.longestGap()),
                 std::chrono::duration<double, std::milli>(longestTick).count());
    std::fprintf(out, "log lines:       %lld of %lld expected\n", static_cast<long long>(writtenLogLines),
                 static_cast<long long>(expectedLogLines));
    printCounts("reports shown:", reports);
    printCounts("stderr lines:", countLines(stderrPath));
    std::fprintf(out,
                 "VmRSS:           %.1f MiB after the first ping, %.1f MiB after an hour, %.1f MiB at the end "
                 "(peak %.1f MiB)\n",
                 mib(atStart.rss), mib(afterHour.rss ? afterHour.rss : atEnd.rss), mib(atEnd.rss), mib(atEnd.peak));

    QStringList failures;
    if (platform.sent() != timeouts)
        failures << QStringLiteral("%1 ticks sent no echo").arg(timeouts - platform.sent());
    if (platform.answered() != platform.sent())
        failures << QStringLiteral("%1 echoes unanswered").arg(platform.sent() - platform.answered());
    if (sentCounter != platform.answered())
        failures << QStringLiteral("the sent count shows %1 of %2 replies").arg(sentCounter).arg(platform.answered());
    if (ticks > 1 && platform.longestGap() != TickSeconds)
        failures << QStringLiteral("a gap of %1 s between echoes").arg(platform.longestGap());
    if (writtenLogLines != expectedLogLines)
        failures << QStringLiteral("%1 of %2 log lines written").arg(writtenLogLines).arg(expectedLogLines);
    if (timerStopped > 0)
        failures << QStringLiteral("the ping timer was stopped or off its interval after %1 ticks").arg(timerStopped);
    if (!endRequests.isEmpty())
        failures << QStringLiteral("the program asked to end %1 times").arg(endRequests.size());
    for (const QString& failure : failures)
        std::fprintf(out, "FAILED: %s\n", qPrintable(failure));
    std::fprintf(out, "soak: %s\n", failures.isEmpty() ? "passed" : "failed");
    MessageBoxes::setHook(nullptr);
    return failures.isEmpty() ? 0 : 1;
}
