// SPDX-License-Identifier: GPL-3.0-or-later
// One instance per settings directory, on real files and real sockets: what
// a lock left behind may look like, where the socket may lie, a running one
// that does not answer, and starts that come at the same moment.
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
#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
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

// The one socket a claimed directory listens on, wherever it lies.
QString listeningSocket(const QStringList& dirs)
{
    QStringList found;
    for (const QString& dir : dirs)
        for (const QString& name : entriesOfType(dir, S_IFSOCK))
            found << dir + QLatin1Char('/') + name;
    return found.size() == 1 ? found.constFirst() : QString();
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
