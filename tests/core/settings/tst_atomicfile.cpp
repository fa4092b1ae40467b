// SPDX-License-Identifier: GPL-3.0-or-later
// What a save leaves on disk: the new file, synced with its directory, and no
// temporary file once a crashed save's leftovers are cleared at start.
#include "TestFiles.h"
#include "core/settings/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Synced {
    QString path;
    bool isDirectory;
    QByteArray targetThen;  // the saved file's content when the sync came
};
QList<Synced> synced;
QString watchedTarget;

}

// Every fsync of the program passes here on its way to the kernel.
extern "C" int fsync(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    struct stat st {};
    ::fstat(fd, &st);
    synced.append({n > 0 ? QString::fromLocal8Bit(target, int(n)) : QString(), S_ISDIR(st.st_mode),
                   TestFiles::read(watchedTarget)});
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

class TestAtomicFile : public QObject {
    Q_OBJECT

private slots:
    // The file's data is synced under its temporary name, then the
    // directory after the rename, so a power loss keeps the new file.
    void saveSyncsFileThenDirectory()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/KEEPWIRE.INI");
        watchedTarget = path;
        synced.clear();
        AtomicFile::write(path, "new");
        QCOMPARE(synced.size(), 2);
        QVERIFY(!synced[0].isDirectory);
        QVERIFY(
            QRegularExpression(QStringLiteral("/KEEPWIRE\\.INI\\.[A-Za-z0-9]{6}$")).match(synced[0].path).hasMatch());
        QCOMPARE(synced[0].targetThen, QByteArray());
        QVERIFY(synced[1].isDirectory);
        QCOMPARE(synced[1].path, QFileInfo(dir.path()).canonicalFilePath());
        QCOMPARE(synced[1].targetThen, QByteArray("new"));
        // A save's own temporary name is one a later start clears away.
        const QString temp = synced[0].path;
        QFile(temp).open(QIODevice::WriteOnly);
        QCOMPARE(AtomicFile::removeLeftovers(path), 1);
        QVERIFY(!QFile::exists(temp));
    }

    void leftovers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("a save's temporary file") << QStringLiteral("KEEPWIRE.INI.a1B2c3") << true;
        QTest::newRow("digits only") << QStringLiteral("KEEPWIRE.INI.123456") << true;
        QTest::newRow("the kept damaged file") << QStringLiteral("KEEPWIRE.INI.bad") << false;
        QTest::newRow("a copy named by a person") << QStringLiteral("KEEPWIRE.INI.backup") << false;
        QTest::newRow("five characters") << QStringLiteral("KEEPWIRE.INI.a1b2c") << false;
        QTest::newRow("seven characters") << QStringLiteral("KEEPWIRE.INI.a1b2c3d") << false;
        QTest::newRow("not a letter or digit") << QStringLiteral("KEEPWIRE.INI.a1b2c_") << false;
        QTest::newRow("another file's") << QStringLiteral("Keepwire.log.a1B2c3") << false;
        QTest::newRow("other case") << QStringLiteral("keepwire.ini.a1B2c3") << false;
        QTest::newRow("the log") << QStringLiteral("Keepwire.log") << false;
    }
    void leftovers()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/KEEPWIRE.INI");
        AtomicFile::write(path, "settings");
        QFile other(dir.path() + QLatin1Char('/') + name);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QCOMPARE(AtomicFile::removeLeftovers(path), removed ? 1 : 0);
        QCOMPARE(QFile::exists(other.fileName()), !removed);
        QCOMPARE(TestFiles::read(path), QByteArray("settings"));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
