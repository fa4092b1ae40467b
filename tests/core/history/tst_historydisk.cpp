// SPDX-License-Identifier: GPL-3.0-or-later
// Recording on a disk that fills up or cannot be written: told once, never
// thrown, and resumed by itself once there is room.
#include "CoreTestMain.h"
#include "HistoryFixture.h"
#include "HistoryLines.h"
#include "core/history/HistoryRecord.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace {

const qint64 T0 = msAt("2027-03-10T12:00:00Z");
constexpr qint64 Minute = 60'000;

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

bool mountTmpfs(const QString& at, unsigned long flags)
{
    return ::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", flags, "size=64k") == 0;
}

}

class TestHistoryDisk : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_mount;

private slots:
    void init()
    {
        m_mount = m_dir.path() + QStringLiteral("/disk");
        QVERIFY(QDir().mkpath(m_mount));
    }
    void cleanup() { ::umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH); }

    // The month's file fills its last page and the disk has no more: one
    // report, echoes go on being handed over unrecorded, and once there is
    // room recording resumes after a break, every record whole.
    void fullDiskWhileAppending()
    {
        QVERIFY2(mountTmpfs(m_mount, 0), std::strerror(errno));
        const QString folder = m_mount + QStringLiteral("/history");
        Recording r(T0, folder);
        r.recorder->beginRun(true);
        r.clock.advance(Minute);
        r.replied(QStringLiteral("a"), 1);
        QVERIFY(fillUp(m_mount + QStringLiteral("/filler")));

        int recorded = 1;
        while (r.reports.isEmpty() && recorded < 1000) {
            r.clock.advance(Minute);
            r.replied(QStringLiteral("a"), 2);
            ++recorded;
        }
        --recorded;  // the one that did not fit
        const QString path = folder + QStringLiteral("/2027-03.history");
        QCOMPARE(r.reports,
                 QStringList{QStringLiteral("Cannot write to history file %1: No space left on device. "
                                            "Free some space on that disk: recording resumes by itself, "
                                            "and pinging goes on meanwhile.")
                                 .arg(path)});
        for (int i = 0; i < 5; ++i) {
            r.clock.advance(Minute);
            r.failed(QStringLiteral("a"));
        }
        QCOMPARE(r.reports.size(), 1);

        QVERIFY(QFile::remove(m_mount + QStringLiteral("/filler")));
        r.clock.advance(Minute);
        r.replied(QStringLiteral("a"), 3);
        r.clock.advance(Minute);
        r.recorder->endRun();
        QCOMPARE(r.reports.size(), 1);

        const HistoryData data = r.read();
        QCOMPARE(int(data.echoes.size()), recorded + 1);
        QCOMPARE(data.echoes.back().roundTripUs, 3u);
        // The lost echoes are no data: the span before them ends at the last
        // record that went in.
        QCOMPARE(data.spans.size(), size_t(2));
        QCOMPARE(data.spans[0].end, T0 / 1000 + 60LL * recorded);
        QCOMPARE(data.spans[1].start, T0 / 1000 + 60LL * (recorded + 7));
        QCOMPARE(fileBytes(path).size() % HistoryRecord::Size, 0);
    }

    // A month's file cannot be begun on a full disk: none is left without
    // its magic, and the first record once there is room begins it.
    void fullDiskAtANewMonth()
    {
        QVERIFY2(mountTmpfs(m_mount, 0), std::strerror(errno));
        const QString folder = m_mount + QStringLiteral("/history");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(fillUp(m_mount + QStringLiteral("/filler")));
        Recording r(T0, folder);
        r.recorder->beginRun(true);
        r.clock.advance(Minute);
        r.replied(QStringLiteral("a"), 1);
        const QString path = folder + QStringLiteral("/2027-03.history");
        QCOMPARE(r.reports.size(), 1);
        QVERIFY(r.reports[0].startsWith(QStringLiteral("Cannot write to history file %1: No space").arg(path)));
        QVERIFY(!QFile::exists(path));

        QVERIFY(QFile::remove(m_mount + QStringLiteral("/filler")));
        r.clock.advance(Minute);
        r.replied(QStringLiteral("a"), 2);
        QVERIFY(fileBytes(path).startsWith(HistoryRecord::Magic));
        QCOMPARE(echoLines(r.read(), T0), QStringList{"120 a replied 2"});
        QCOMPARE(r.reports.size(), 1);
    }

    void unwritableFolder_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("report");
        QTest::newRow("a read-only disk")
            << true
            << "Cannot make the history folder %1: Read-only file system. Make the folder writable: recording "
               "resumes by itself, and pinging goes on meanwhile.";
        QTest::newRow("a file in its place")
            << false
            << "Cannot make the history folder %1: Not a directory. Move away the file that stands in the folder's "
               "way: recording resumes by itself, and pinging goes on meanwhile.";
    }
    // The folder cannot be made: told once, then recorded as soon as it can.
    void unwritableFolder()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, report);
        const QString folder = m_mount + QStringLiteral("/history");
        if (readOnly)
            QVERIFY2(mountTmpfs(m_mount, MS_RDONLY), std::strerror(errno));
        else
            QVERIFY(QFile(folder).open(QIODevice::WriteOnly));
        Recording r(T0, folder);
        r.recorder->beginRun(true);
        for (int i = 0; i < 3; ++i) {
            r.clock.advance(Minute);
            r.replied(QStringLiteral("a"), 1);
        }
        QCOMPARE(r.reports, QStringList{report.arg(folder)});

        if (readOnly)
            QVERIFY2(mountTmpfs(m_mount, MS_REMOUNT), std::strerror(errno));
        else
            QVERIFY(QFile::remove(folder));
        r.clock.advance(Minute);
        r.replied(QStringLiteral("a"), 2);
        QCOMPARE(echoLines(r.read(), T0), QStringList{"240 a replied 2"});
        QCOMPARE(r.reports.size(), 1);
    }
};

KW_ISOLATED_CORE_TEST_MAIN(TestHistoryDisk)
#include "tst_historydisk.moc"
