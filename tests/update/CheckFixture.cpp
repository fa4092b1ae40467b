// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckFixture.h"

#include "update/UpdateServerConfig.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <stdexcept>

// Runs a scripted FTP server as a child process and drives a VersionFetcher against it, recording
// what the fetcher tells its view. serve() writes the script and data, starts the server and
// passes the port it reports to configure(), which puts it into update.conf in the fetcher's
// settings directory. runCheck() and then complete() take a check through its two halves on a
// local event loop. Broken test set-up ends the process through qFatal, while errors of the check
// come back as text.
const QString User = QStringLiteral("kw");
// With a space in it, the password must pass whole through update.conf and the PASS step of
// serve().
const QString Password = QStringLiteral("s3cret word");

FtpServerProcess::FtpServerProcess(const QString& script, QStringList args)
{
    args.prepend(QStringLiteral(KW_UPDATE_TESTS_DIR "/") + script);
    args << QStringLiteral("--log") << m_files.filePath(QStringLiteral("commands.log"));
    // Only stderr is forwarded to the test's own output; stdout stays readable here, because the
    // port arrives on it.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(10000))
        qFatal("cannot start %s", qPrintable(script));
    // The line may come in pieces, so this waits until it is whole. The loop also ends after 10 s
    // without output or when the child exits; an empty line then fails the PORT test below.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("PORT "))
        qFatal("%s did not start listening", qPrintable(script));
    // "PORT 40123" gives 40123: the number starts after five characters.
    m_listenPort = quint16(line.mid(5).toUInt());
}

FtpServerProcess::~FtpServerProcess()
{
    // The child is ended and waited for before the members go, so that m_files does not delete the
    // log's directory under a running server.
    m_process.kill();
    m_process.waitForFinished(5000);
}

QStringList FtpServerProcess::commands() const
{
    // The log is read anew at each call, so the list grows with the exchange; a log that cannot be
    // opened gives an empty list.
    QFile log(m_files.filePath(QStringLiteral("commands.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// As the main window wires it: the status goes to the dialog, which then
// shows while the main window is disabled; closing the dialog, by the check
// or by the user, enables the main window again.
void RecordingView::showCheckStarted(const QString& text)
{
    calls << QStringLiteral("started ") + text;
    status = text;
    mainWindowEnabled = false;
    dialogVisible = true;
}

void RecordingView::showCheckStatus(const QString& text)
{
    // Changes the label only: a status that arrives after the dialog was closed does not bring it
    // back.
    calls << QStringLiteral("status ") + text;
    status = text;
}

void RecordingView::showLatestVersion(const QString& text)
{
    calls << QStringLiteral("latest ") + text;
    latestVersion = text;
}

void RecordingView::closeCheck()
{
    calls << QStringLiteral("close");
    dialogVisible = false;
    mainWindowEnabled = true;
}

void RecordingView::showCheckFailed(const QString& text)
{
    calls << QStringLiteral("failed ") + text;
    error = text;
    dialogVisible = false;
    mainWindowEnabled = true;
}

// Leaves the same state as closeCheck(); only the entry in calls tells the two apart. The fetcher
// is not called from here.
void RecordingView::closeByUser()
{
    calls << QStringLiteral("closed by user");
    dialogVisible = false;
    mainWindowEnabled = true;
}

// The old directory and cache setting are saved in the initialisers, before the body changes
// either.
CheckFixture::CheckFixture() : oldCurrent(QDir::currentPath()), oldCache(qgetenv("XDG_CACHE_HOME"))
{
    QDir::setCurrent(work.path());
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    // 5 s lies far below the 120 s of runUntil(), so a time-out can be reported as the check's
    // error before that limit aborts the test.
    fetcher.ftpClient().setTimeOut(std::chrono::milliseconds(5000));
}

CheckFixture::~CheckFixture()
{
    // Leaves the work directory before the members' destructors remove it.
    QDir::setCurrent(oldCurrent);
    // A null value means the variable was not set, so it is removed again rather than left empty.
    if (oldCache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", oldCache);
}

void CheckFixture::writeConfig(const QByteArray& text)
{
    QFile file(settings.filePath(UpdateServerConfig::FileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write update.conf");
    // The file holds a password, and UpdateServerConfig refuses such a file when the group or
    // others can read it.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// A change must repeat the step's command exactly, arguments included; one that matches no step
// has no effect. On a second call the new server is already running when the old one is destroyed.
void CheckFixture::serve(const Changes& changes, const QByteArray& file)
{
    // The default file of 5 bytes makes the SIZE reply "213 5". Line breaks inside a reply are
    // written as a backslash and an n, which keeps each step on one line of the script.
    Changes steps{
        {"CONNECT", "220 Keepwire test server"},
        {"USER kw", "331 Password required"},
        {"PASS " + Password, "230 Logged in"},
        {"TYPE I", "200 Type set to I"},
        {"SIZE keepwire.ver", "213 " + QString::number(file.size())},
        {"PASV", "227 Entering Passive Mode ({pasv})."},
        {"RETR keepwire.ver", "150 Opening data connection\\n{send}\\n226 Transfer complete"},
        {"QUIT", "221 Bye"},
    };
    for (const auto& [command, reply] : changes) {
        for (auto step = steps.begin(); step != steps.end(); ++step) {
            if (step->first == command) {
                if (reply.isEmpty())
                    steps.erase(step);
                else
                    step->second = reply;
                // Needed after erase(), which leaves step invalid.
                break;
            }
        }
    }
    QString script;
    for (const auto& [command, reply] : steps)
        script += command + '\t' + reply + '\n';
    QFile scriptFile(settings.filePath("script"));
    QFile dataFile(settings.filePath("data"));
    // The child opens both files by name while they are still open here, so their content must be
    // flushed out of QFile's buffers first.
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(script.toUtf8()) < 0 || !scriptFile.flush()
        || !dataFile.open(QIODevice::WriteOnly) || dataFile.write(file) != file.size() || !dataFile.flush())
        qFatal("cannot write the server's script");
    server = std::make_unique<FtpServerProcess>(
        "scripted_ftpd.py", QStringList{"--script", scriptFile.fileName(), "--data", dataFile.fileName()});
    configure(server->port());
}

void CheckFixture::configure(quint16 port, const QString& host)
{
    writeConfig(
        QStringLiteral("host=%1\nuser=%2\npassword=%3\nport=%4\n").arg(host, User, Password).arg(port).toUtf8());
}

QString CheckFixture::localCopy() const
{
    return cache.filePath(QStringLiteral("keepwire/") + VersionFetcher::LocalFile);
}

bool CheckFixture::localCopyExists() const
{
    // exists() follows links and is false for a dangling one, so links are asked for separately.
    for (const QFileInfo& copy : {QFileInfo(localCopy()), QFileInfo(work.filePath(VersionFetcher::LocalFile))}) {
        if (copy.exists() || copy.isSymLink())
            return true;
    }
    return false;
}

namespace {

// Runs the event loop until done() holds; QTest::qWaitFor would sleep 10 ms
// between its rounds, each step of the exchange.
void runUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer limit;
    // Aborts with a message where a check that never ends would hang the test run.
    QObject::connect(&limit, &QTimer::timeout, &loop, [] { qFatal("the check did not end"); });
    poll.start(1);
    limit.start(120000);
    // A check that ended within the call itself needs no loop at all.
    if (!done())
        loop.exec();
}

}

// An empty result means either that the file was fetched, with the check still open until
// complete(), or that the check ended without an error.
QString CheckFixture::runCheck()
{
    // Otherwise the error of an earlier check would be returned as this one's.
    view.error.clear();
    QString thrown = errorOf([this] { fetcher.check(); });
    if (!thrown.isEmpty())
        return thrown;
    runUntil([this] { return !fetcher.checking() || fetcher.versionFetched(); });
    return view.error;
}

void CheckFixture::complete()
{
    fetcher.completeIfFetched();
    runUntil([this] { return !fetcher.checking(); });
}

StallProbe::StallProbe()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(10);
    // A tick that comes 35 ms after the last one counts as 25 ms late. A stall is counted only
    // when the loop runs again and delivers the tick.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer,
                     [this] { m_worst = std::max(m_worst, m_clock.restart() - 10); });
    m_clock.start();
    m_timer.start();
}

qint64 peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/status");
    for (const QByteArray& line : status.readAll().split('\n')) {
        // "VmHWM:   12345 kB" gives 12345: the label's six characters are cut, then the blanks,
        // then the unit.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    qFatal("no VmHWM in /proc/self/status");
}

void resetPeakMemory()
{
    // Linux resets VmHWM when a 5 is written to clear_refs.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        qFatal("cannot reset the peak memory");
}

QString errorOf(const std::function<void()>& call)
{
    // Exceptions of other types pass through to the caller.
    try {
        call();
    } catch (const std::runtime_error& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}
