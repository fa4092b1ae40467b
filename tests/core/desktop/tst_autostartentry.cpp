// SPDX-License-Identifier: GPL-3.0-or-later
// Start at login as the desktop sees it: the autostart entry written, read
// back and removed, in a configuration folder of the test's own.
#include "TestFiles.h"
#include "core/desktop/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class AutostartEntryTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void init()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        QFile::remove(AutostartEntry::path());
    }

    void writtenReadAndRemoved_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("exec");
        QTest::newRow("installed") << QStringLiteral("keepwire") << QByteArray("Exec=keepwire --minimized\n");
        QTest::newRow("a build") << QStringLiteral("/home/a/src/keepwire/build/bin/keepwire")
                                 << QByteArray("Exec=/home/a/src/keepwire/build/bin/keepwire --minimized\n");
        QTest::newRow("a path with a space and a quote")
            << QStringLiteral("/home/a/my \"kw\"/keepwire")
            << QByteArray("Exec=\"/home/a/my \\\\\"kw\\\\\"/keepwire\" --minimized\n");
    }
    void writtenReadAndRemoved()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, exec);
        QVERIFY(!AutostartEntry::isEnabled());
        AutostartEntry::setEnabled(true, program);
        QCOMPARE(AutostartEntry::path(), m_config.path() + QStringLiteral("/autostart/keepwire.desktop"));
        const QByteArray entry = TestFiles::read(AutostartEntry::path());
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        QVERIFY2(entry.contains(exec), entry.constData());
        for (const char* key : {"X-GNOME-Autostart-enabled=true\n", "X-KDE-autostart-after=panel\n",
                                "X-LXQt-Need-Tray=true\n", "Type=Application\n"})
            QVERIFY2(entry.contains(key), key);
        QVERIFY(AutostartEntry::isEnabled());
        const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (!validate.isEmpty()) {
            QProcess check;
            check.start(validate, {AutostartEntry::path()});
            QVERIFY(check.waitForFinished());
            QCOMPARE(check.readAllStandardOutput() + check.readAllStandardError(), QByteArray());
            QCOMPARE(check.exitCode(), 0);
        }
        AutostartEntry::setEnabled(false, program);
        QVERIFY(!QFile::exists(AutostartEntry::path()));
        QVERIFY(!AutostartEntry::isEnabled());
    }

    // The desktop's own settings switch an entry off by hiding it.
    void hiddenByTheDesktopIsOff()
    {
        AutostartEntry::setEnabled(true, QStringLiteral("keepwire"));
        QFile f(AutostartEntry::path());
        QVERIFY(f.open(QIODevice::Append));
        f.write("Hidden=true\n");
        f.close();
        QVERIFY(!AutostartEntry::isEnabled());
    }

    void programOnThePathIsNamedByName()
    {
        QCOMPARE(AutostartEntry::programToStart(QStringLiteral("/nonexistent/bin/keepwire")),
                 QStringLiteral("/nonexistent/bin/keepwire"));
    }
};

QTEST_GUILESS_MAIN(AutostartEntryTest)
#include "tst_autostartentry.moc"
