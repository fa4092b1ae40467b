// SPDX-License-Identifier: GPL-3.0-or-later
// The log on a disk that fills up: a line goes in whole or not at all.
#include "CoreTestMain.h"
#include "TestFiles.h"
#include "core/UserError.h"
#include "core/ping/LogFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/mount.h>

namespace {

// Writes until the file system is full; true when it got there.
bool fillUp(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(512, 'x');
    while (f.write(block) == block.size() && f.flush()) {
    }
    return f.error() != QFileDevice::NoError;
}

}

class TestLogFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_mount;

private slots:
    void init()
    {
        // Two pages: the log's own, and one for the filler to take.
        m_mount = m_dir.path() + QStringLiteral("/disk");
        QVERIFY(QDir().mkpath(m_mount));
        QVERIFY2(::mount("tmpfs", QFile::encodeName(m_mount).constData(), "tmpfs", 0, "size=8k") == 0,
                 std::strerror(errno));
    }
    void cleanup() { QVERIFY(::umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH) == 0); }

    // The disk takes only the first part of a line: the part is cut off
    // again, the fault is reported, and once there is room the next line
    // starts where the last whole one ended.
    void partLineIsCutBack()
    {
        const QString log = m_mount + QStringLiteral("/Keepwire.log");
        LogFile::append(log, QStringLiteral("first"));
        const QByteArray before = TestFiles::read(log);
        QVERIFY(before.endsWith("first\r\n"));
        QVERIFY(fillUp(m_mount + QStringLiteral("/filler")));

        // Longer than what is left of the log's page, so the write is short.
        const QString longLine(4096 - int(before.size()) + 20, QLatin1Char('y'));
        try {
            LogFile::append(log, longLine);
            QFAIL("a line that did not fit was taken as written");
        } catch (const UserError& e) {
            QCOMPARE(QString::fromLocal8Bit(e.what()),
                     QStringLiteral("Cannot write to log file %1: No space left on device").arg(log));
        }
        QCOMPARE(TestFiles::read(log), before);

        QVERIFY(QFile::remove(m_mount + QStringLiteral("/filler")));
        LogFile::append(log, QStringLiteral("second"));
        QCOMPARE(TestFiles::read(log), before + "second\r\n");
    }

    // A log created on a full disk that cannot take its header is not left
    // behind without one.
    void headerThatDoesNotFitLeavesNoLog()
    {
        const QString log = m_mount + QStringLiteral("/Keepwire.log");
        QVERIFY(fillUp(m_mount + QStringLiteral("/filler")));
        QVERIFY_THROWS_EXCEPTION(UserError, LogFile::append(log, QStringLiteral("first")));
        QVERIFY(!QFile::exists(log));
        QVERIFY(QFile::remove(m_mount + QStringLiteral("/filler")));
        LogFile::append(log, QStringLiteral("first"));
        QVERIFY(TestFiles::read(log).startsWith("Keepwire\r\n"));
    }
};

KW_ISOLATED_CORE_TEST_MAIN(TestLogFile)
#include "tst_logfile.moc"
