// SPDX-License-Identifier: GPL-3.0-or-later
// keepwire.conf: read as the earlier way of saving wrote it, saved without
// ever waiting on a lock file, and never opened in a way that could wait.
#include "core/UserError.h"
#include "core/events/NoticesSetting.h"
#include "core/settings/ConfFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString Key = QStringLiteral("Notices/LinkDownAndUp");

// Runs step on a thread of its own: false when it has not ended in time,
// so a save that waits for good fails the test instead of hanging it.
bool endsInTime(const std::function<void()>& step)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread([step, done] {
        try {
            step();
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    }).detach();
    if (ended.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        return false;
    ended.get();
    return true;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// The link notices' switch, as the program reads and saves it.
bool noticesOn(const QString& dir, const std::function<void(const QString& error)>& report)
{
    const ConfFile::Loaded loaded = ConfFile::load(dir);
    if (!loaded.error.isEmpty())
        report(loaded.error);
    return NoticesSetting::fromConf(loaded.values).linkNotices;
}

void saveNotices(const QString& dir, bool on)
{
    ConfFile::Values values = ConfFile::load(dir).values;
    NoticesSetting setting = NoticesSetting::fromConf(values);
    setting.linkNotices = on;
    setting.intoConf(values);
    ConfFile::save(dir, values);
}

const auto ignoreReport = [](const QString& error) { QFAIL(qPrintable(error)); };

}

class ConfFileTest : public QObject {
    Q_OBJECT

private slots:
    void filesOfTheEarlierWayAreReadAndKept()
    {
        QTemporaryDir dir;
        {
            QSettings earlier(ConfFile::path(dir.path()), QSettings::IniFormat);
            earlier.setValue(Key, true);
            earlier.setValue(QStringLiteral("Later/Kept"), 7);
        }
        QVERIFY(noticesOn(dir.path(), ignoreReport));
        saveNotices(dir.path(), false);
        QVERIFY(!noticesOn(dir.path(), ignoreReport));
        const QSettings after(ConfFile::path(dir.path()), QSettings::IniFormat);
        QCOMPARE(after.value(QStringLiteral("Later/Kept")).toInt(), 7);
        QCOMPARE(after.value(Key).toBool(), false);
    }

    // Locks the earlier way of saving left: one naming a process that lives,
    // one nobody may read (a killed run as another user), and the chain of
    // ".rmlock" files that kills during a lock's removal built.
    void saveNeverWaitsOnALock_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::newRow("held by a live process") << "live";
        QTest::newRow("unreadable, of another user") << "foreign";
        QTest::newRow("a deep .rmlock chain") << "chain";
    }
    void saveNeverWaitsOnALock()
    {
        QFETCH(QString, lock);
        QTemporaryDir dir;
        const QString lockPath = ConfFile::path(dir.path()) + QStringLiteral(".lock");
        QStringList left{lockPath};
        if (lock == "chain") {
            QString link = lockPath;
            for (int level = 0; level < 33; ++level) {
                link += QStringLiteral(".rmlock");
                left << link;
            }
        }
        const QByteArray live = QByteArray::number(qint64(::getpid())) + "\n"
            + QCoreApplication::applicationName().toUtf8() + "\n" + QSysInfo::machineHostName().toUtf8() + "\n";
        for (const QString& path : left)
            writeFile(path, live);
        if (lock == "foreign") {
            QVERIFY(::chmod(QFile::encodeName(lockPath).constData(), 0) == 0);
            // Only root may give a file away; the mode alone locks a user out too.
            [[maybe_unused]] const int given = ::chown(QFile::encodeName(lockPath).constData(), 65534, 65534);
        }
        writeFile(ConfFile::path(dir.path()) + QStringLiteral(".backup"), "a person's copy");

        QVERIFY2(endsInTime([&] { saveNotices(dir.path(), true); }), "the save waited on the lock");
        QVERIFY(noticesOn(dir.path(), ignoreReport));
        ConfFile::removeLeftovers(dir.path());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"keepwire.conf", "keepwire.conf.backup"}));
    }

    void notAFileIsReportedNotWaitedOn_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("a named pipe nobody writes") << true;
        QTest::newRow("a folder") << false;
    }
    void notAFileIsReportedNotWaitedOn()
    {
        QFETCH(bool, pipe);
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(ConfFile::path(dir.path()));
        QVERIFY(pipe ? ::mkfifo(path.constData(), 0600) == 0 : ::mkdir(path.constData(), 0700) == 0);
        QStringList reports;
        bool on = true;
        QVERIFY(endsInTime([&] { on = noticesOn(dir.path(), [&](const QString& e) { reports << e; }); }));
        QVERIFY(!on);
        QCOMPARE(
            reports,
            QStringList{QStringLiteral("Cannot read %1: it is not a regular file").arg(ConfFile::path(dir.path()))});
        // A save puts a file in the pipe's place; a folder is left to the user.
        if (pipe) {
            QVERIFY(endsInTime([&] { saveNotices(dir.path(), true); }));
            QVERIFY(noticesOn(dir.path(), ignoreReport));
        } else {
            QVERIFY_THROWS_EXCEPTION(UserError, saveNotices(dir.path(), true));
        }
    }
};

QTEST_GUILESS_MAIN(ConfFileTest)
#include "tst_conffile.moc"
