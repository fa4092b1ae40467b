// SPDX-License-Identifier: GPL-3.0-or-later
// One instance per settings directory, on real files and real sockets: what
// a lock left behind may look like, where the socket may lie, callers that
// say nothing or cannot be taken, and starts that come at the same moment.
#include "NetSandbox.h"
#include "core/instance/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char ClaimerVariable[] = "KW_INSTANCE_CLAIMER";

// What a start does, as a process of its own: claims the directory and
// serves until its input closes, or asks the one that has it.
int runClaimer(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SingleInstance instance(qEnvironmentVariable(ClaimerVariable));
    if (!instance.claim()) {
        std::printf(instance.askRunningToShow() ? "answered\n" : "unanswered\n");
        return 0;
    }
    std::printf("claimed\n");
    std::fflush(stdout);
    QObject::connect(&instance, &SingleInstance::showRequested, [] {
        std::printf("shown\n");
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    return app.exec();
}

QStringList entriesOfType(const QString& dir, mode_t type)
{
    QStringList found;
    for (const QString& name : QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(dir + QLatin1Char('/') + name).constData(), &st) == 0
            && (st.st_mode & S_IFMT) == type)
            found << name;
    }
    return found;
}

// This process's descriptors, not counting the listing's own.
QSet<int> openDescriptors()
{
    QSet<int> fds;
    DIR* listing = ::opendir("/proc/self/fd");
    while (const dirent* entry = ::readdir(listing)) {
        const int fd = std::atoi(entry->d_name);
        if (entry->d_name[0] != '.' && fd != ::dirfd(listing))
            fds.insert(fd);
    }
    ::closedir(listing);
    return fds;
}

// The one socket a claimed directory listens on, wherever it lies.
QString listeningSocket(const QStringList& dirs)
{
    QStringList found;
    for (const QString& dir : dirs)
        for (const QString& name : entriesOfType(dir, S_IFSOCK))
            found << dir + QLatin1Char('/') + name;
    return found.size() == 1 ? found.constFirst() : QString();
}

// A caller of a few lines: connected without waiting; -1 when the queue is full.
int connectIdle(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    ::close(fd);
    return -1;
}

// True once the peer has closed the connection.
bool closedByPeer(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) != 1)
        return false;
    char byte;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

double threadSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QStringList warnings;
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        warnings << text;
}

// Standard error of this process while it lives, read back after.
class StandardError {
public:
    StandardError() : m_saved(::dup(STDERR_FILENO))
    {
        QVERIFY(m_file.open());
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardError() { restore(); }
    QString text()
    {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    int m_saved;
    QTemporaryFile m_file;
};

}

class TestSingleInstance : public QObject {
    Q_OBJECT

    QString lockIn(const QTemporaryDir& dir) const { return dir.path() + QStringLiteral("/keepwire.lock"); }

    // A later start's call, on a thread of its own while this one serves.
    static bool askFromAnotherStart(const QString& dir, SingleInstance& running)
    {
        SingleInstance later(dir);
        QSignalSpy shown(&running, &SingleInstance::showRequested);
        std::future<bool> answer = std::async(std::launch::async, [&later] { return later.askRunningToShow(); });
        if (!shown.wait(10000))
            return false;
        return answer.get();
    }

private slots:
    void init() { qunsetenv("XDG_RUNTIME_DIR"); }

    // No running Keepwire holds the lock: whatever it holds, this start takes it over.
    void lockNobodyHoldsIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("directory");
        // An older Keepwire's lock from another machine (a copied home, a restored
        // backup), naming a process that runs here.
        const QByteArray elsewhere =
            QByteArray::number(qint64(::getpid())) + "\nkeepwire\nsomewhere-else\n0123456789abcdef0123456789abcdef\n";
        QTest::newRow("another machine's") << elsewhere << 0644 << false;
        QTest::newRow("empty (a power cut)") << QByteArray() << 0644 << false;
        QByteArray noise(200, '\0');
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        QTest::newRow("random bytes") << noise << 0644 << false;
        QTest::newRow("mode 000, another machine's") << elsewhere << 0 << false;
        QTest::newRow("an empty directory") << QByteArray() << 0755 << true;
    }
    void lockNobodyHoldsIsTakenOver()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        QFETCH(bool, directory);
        QTemporaryDir dir;
        if (directory) {
            QVERIFY(QDir().mkdir(lockIn(dir)));
        } else {
            QFile lock(lockIn(dir));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(content);
        }
        QCOMPARE(::chmod(QFile::encodeName(lockIn(dir)).constData(), mode_t(mode)), 0);

        SingleInstance first(dir.path());
        QVERIFY(first.claim());
        SingleInstance second(dir.path());
        QVERIFY(!second.claim());
        QVERIFY(askFromAnotherStart(dir.path(), first));
    }

    // A lock whose holder was killed: the kernel let go of it, the file stays.
    void lockOfAKilledInstanceIsTakenOver()
    {
        QTemporaryDir dir;
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const QByteArray path = QFile::encodeName(lockIn(dir));
        const pid_t holder = ::fork();
        if (holder == 0) {
            const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0644);
            ::flock(fd, LOCK_EX);
            (void)!::write(ready[1], "x", 1);
            ::pause();
            ::_exit(0);
        }
        char byte;
        QCOMPARE(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        SingleInstance whileAlive(dir.path());
        QVERIFY(!whileAlive.claim());
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        QVERIFY(QFile::exists(lockIn(dir)));

        SingleInstance next(dir.path());
        QVERIFY(next.claim());
        SingleInstance later(dir.path());
        QVERIFY(!later.claim());
    }

    // A directory with something in it is never emptied: the program runs without a lock and says so.
    void lockThatCannotBeReplacedRunsWithoutIt()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkdir(lockIn(dir)));
        QFile kept(lockIn(dir) + QStringLiteral("/notes.txt"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        StandardError errors;
        SingleInstance first(dir.path());
        QVERIFY(first.claim());
        const QString told = errors.text();
        QVERIFY2(told.contains(lockIn(dir)) && told.contains(QStringLiteral("running without it")), qPrintable(told));
        QVERIFY(kept.exists());
    }

    // The lock goes with a clean end, so nothing is left for the next start to doubt.
    void lockAndSocketGoAtTheEnd()
    {
        QTemporaryDir dir;
        {
            SingleInstance first(dir.path());
            QVERIFY(first.claim());
            QVERIFY(QFile::exists(lockIn(dir)));
            QVERIFY(!listeningSocket({dir.path()}).isEmpty());
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
    }

    // The socket lies in the runtime directory only when it is this user's alone.
    void socketOnlyInAPrivateRuntimeDirectory_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherOwner");
        QTest::addColumn<bool>("used");
        QTest::newRow("0700, the user's") << 0700 << false << true;
        QTest::newRow("0711, the user's") << 0711 << false << true;
        QTest::newRow("1777, shared and sticky") << 01777 << false << false;
        QTest::newRow("0777, the user's") << 0777 << false << false;
        QTest::newRow("0750, group may list") << 0750 << false << false;
        QTest::newRow("0720, group may write") << 0720 << false << false;
        QTest::newRow("0700, another user's") << 0700 << true << false;
    }
    void socketOnlyInAPrivateRuntimeDirectory()
    {
        QFETCH(int, mode);
        QFETCH(bool, otherOwner);
        QFETCH(bool, used);
        QTemporaryDir settings;
        QTemporaryDir runtime;
        QCOMPARE(::chmod(QFile::encodeName(runtime.path()).constData(), mode_t(mode)), 0);
        if (otherOwner && ::chown(QFile::encodeName(runtime.path()).constData(), 65534, 65534) != 0)
            QSKIP("another owner needs root");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());

        SingleInstance first(settings.path());
        QVERIFY(first.claim());
        QCOMPARE(entriesOfType(runtime.path(), S_IFSOCK).size(), used ? 1 : 0);
        QCOMPARE(entriesOfType(settings.path(), S_IFSOCK).size(), used ? 0 : 1);
        QVERIFY(askFromAnotherStart(settings.path(), first));
    }

    // keepwire --history: the running one is asked for its History window,
    // not its main window, and says it showed it.
    void laterStartAsksForTheHistory()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.claim());
        SingleInstance later(dir.path());
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        QSignalSpy history(&first, &SingleInstance::historyRequested);
        std::future<bool> answer = std::async(
            std::launch::async, [&later] { return later.askRunningToShow(SingleInstance::Request::ShowHistory); });
        QVERIFY(history.wait(10000));
        QVERIFY(answer.get());
        QCOMPARE(shown.count(), 0);
    }

    // A running one that never answers (stopped, hung): every later start
    // ends within seconds, also once its queue is full, and none takes
    // silence for an answer.
    void unansweredCallsEndWithinSeconds()
    {
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        QVERIFY(running.claim());
        // This thread never returns to its event loop while they wait.
        std::vector<std::unique_ptr<SingleInstance>> later;
        std::vector<std::future<bool>> answers;
        for (int i = 0; i < 8; ++i) {
            later.push_back(std::make_unique<SingleInstance>(dir.path()));
            answers.push_back(
                std::async(std::launch::async, [&start = *later.back()] { return start.askRunningToShow(); }));
        }
        QElapsedTimer clock;
        clock.start();
        for (std::future<bool>& answer : answers) {
            QVERIFY2(answer.wait_for(std::chrono::seconds(15)) == std::future_status::ready, "a start hangs");
            QVERIFY(!answer.get());
        }
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }

    // Callers that connect and say nothing: a handful at a time holds a
    // descriptor, each for a second or two; then a real start gets through.
    void idleCallersAreFewAndDropped()
    {
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        QVERIFY(running.claim());
        const QString socket = listeningSocket({dir.path()});
        const QSet<int> before = openDescriptors();
        QSet<int> idle;
        auto heldByServer = [&] { return (openDescriptors() - before - idle).size(); };
        qsizetype mostHeld = 0;
        QElapsedTimer flooding;
        flooding.start();
        while (idle.size() < 1000 && flooding.elapsed() < 3000) {
            const int fd = connectIdle(socket);
            if (fd >= 0)
                idle.insert(fd);
            QCoreApplication::processEvents();
            mostHeld = std::max(mostHeld, heldByServer());
        }
        QVERIFY2(mostHeld <= 8, qPrintable(QString::number(mostHeld)));
        // Each one taken is let go of; the rest wait in the queue for their turn.
        QTRY_COMPARE_WITH_TIMEOUT(heldByServer(), 0, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(idle.cbegin(), idle.cend(), closedByPeer), 15000);
        QVERIFY(askFromAnotherStart(dir.path(), running));
        for (const int fd : idle)
            ::close(fd);
    }

    // With no descriptor left to accept a caller with, the instance says so
    // and pauses instead of spinning; the caller is served once one is free.
    void acceptWithoutDescriptorsBacksOff()
    {
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        QVERIFY(running.claim());
        const int caller = connectIdle(listeningSocket({dir.path()}));
        QVERIFY(caller >= 0);
        QCOMPARE(::send(caller, "show\n", 5, MSG_NOSIGNAL), 5);
        QSignalSpy shown(&running, &SingleInstance::showRequested);

        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const rlim_t usual = limit.rlim_cur;
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(lowestFree);
        limit.rlim_cur = rlim_t(lowestFree);
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        bool told = QTest::qWaitFor([] { return !warnings.isEmpty(); }, 5000);
        const double cpuFrom = threadSeconds();
        QElapsedTimer wall;
        wall.start();
        limit.rlim_cur = usual;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        qInstallMessageHandler(previous);
        QVERIFY2(told, "a failed accept went untold");
        QVERIFY2(warnings.constFirst().contains(QStringLiteral("Too many open files")),
                 qPrintable(warnings.constFirst()));

        QVERIFY(shown.wait(5000));
        const double cpu = threadSeconds() - cpuFrom;
        QVERIFY2(cpu < 0.5 * double(wall.elapsed()) / 1000,
                 qPrintable(QStringLiteral("%1 s of CPU in %2 ms").arg(cpu).arg(wall.elapsed())));
        char answer[16] = {};
        pollfd readable{caller, POLLIN, 0};
        QCOMPARE(::poll(&readable, 1, 5000), 1);
        QCOMPARE(QByteArray(answer, int(::recv(caller, answer, sizeof answer, 0))), QByteArray("shown\n"));
        ::close(caller);
    }

    // Fifty directories, each started twice at the same moment: one start
    // holds each, the other hands over to it and is answered.
    void simultaneousStartsGiveOneInstanceEach()
    {
        QTemporaryDir root;
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int pair = 0; pair < 50; ++pair) {
            const QString dir = root.path() + QStringLiteral("/%1").arg(pair);
            QVERIFY(QDir().mkpath(dir));
            for (int twice = 0; twice < 2; ++twice) {
                auto start = std::make_unique<QProcess>();
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(QString::fromLatin1(ClaimerVariable), dir);
                start->setProcessEnvironment(env);
                start->setProgram(QCoreApplication::applicationFilePath());
                starts.push_back(std::move(start));
            }
        }
        for (auto& start : starts)
            start->start();
        for (std::size_t pair = 0; pair < starts.size(); pair += 2) {
            QProcess& a = *starts[pair];
            QProcess& b = *starts[pair + 1];
            // Two instances would both run on: neither ends.
            QTRY_VERIFY_WITH_TIMEOUT(a.state() == QProcess::NotRunning || b.state() == QProcess::NotRunning, 30000);
            QProcess& asker = a.state() == QProcess::NotRunning ? a : b;
            QProcess& holder = &asker == &a ? b : a;
            QCOMPARE(asker.readAllStandardOutput(), QByteArray("answered\n"));
            const QByteArray served = "claimed\nshown\n";
            QTRY_VERIFY_WITH_TIMEOUT(holder.bytesAvailable() >= served.size(), 10000);
            QCOMPARE(holder.readAllStandardOutput(), served);
            QCOMPARE(holder.state(), QProcess::Running);
        }
        for (auto& start : starts)
            start->closeWriteChannel();
        for (auto& start : starts) {
            QVERIFY(start->state() == QProcess::NotRunning || start->waitForFinished(10000));
            QCOMPARE(start->exitCode(), 0);
        }
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(ClaimerVariable))
        return runClaimer(argc, argv);
    NetSandbox::isolate();
    QCoreApplication app(argc, argv);
    TestSingleInstance tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_singleinstance.moc"
