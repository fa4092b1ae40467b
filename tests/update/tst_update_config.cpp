// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/UpdateServerConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

// Writes update.conf files into a temporary directory and checks what UpdateServerConfig::load()
// makes of them. Each row of load_data() gives a text, the file's permissions, and either a part
// of the expected error or the four expected values. load() turns the row into a real file, since
// the permissions decide the outcome as much as the text does. A separate test loads from an empty
// directory, where the error has to tell which keys to write.
class TestUpdateConfig : public QObject {
    Q_OBJECT
private slots:
    void load_data();
    void load();
    void missingFileNamesItsKeys();
};

namespace {
constexpr QFile::Permissions Private = QFile::ReadOwner | QFile::WriteOwner;
// Mode 0644, against 0600 for Private.
constexpr QFile::Permissions WorldReadable = Private | QFile::ReadGroup | QFile::ReadOther;
}

void TestUpdateConfig::load_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QFile::Permissions>("permissions");
    QTest::addColumn<QString>("error");  // a part of it; empty: loads
    // Rows that expect an error fill these four with blanks and 0, which load() does not compare:
    // a row needs a value for each column.
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("port");

    // The password ends in a space, which must be kept: the first row expects "pa55 word " with
    // it.
    const QByteArray full = "host=ftp.example.org\nuser=kw\npassword=pa55 word \n";
    QTest::newRow("private, port 21 by default") << full << Private << ""
                                                 << "ftp.example.org"
                                                 << "kw"
                                                 << "pa55 word " << 21;
    // Blanks around the host's key and value are dropped, and the CR does not become part of a
    // value: the password is "x".
    QTest::newRow("port, comments, blank lines, CR LF")
        << QByteArray("# update server\r\n\r\n host = ftp.example.org \r\nuser=kw\r\npassword=x\r\nport=2121\r\n")
        << Private << ""
        << "ftp.example.org"
        << "kw"
        << "x" << 2121;
    // The same permissions as in the next row, but with no password in the file there is nothing
    // to protect, and it loads.
    QTest::newRow("readable by others, no password") << QByteArray("host=h\nuser=anonymous\n") << WorldReadable << ""
                                                     << "h"
                                                     << "anonymous"
                                                     << "" << 21;
    // Differs from the first row in its permissions only, so they alone cause the refusal; the
    // error must name the command that cures it.
    QTest::newRow("readable by others, with password") << full << WorldReadable << "chmod 600"
                                                       << ""
                                                       << ""
                                                       << "" << 0;
    QTest::newRow("readable by the group, with password") << full << (Private | QFile::ReadGroup) << "chmod 600"
                                                          << ""
                                                          << ""
                                                          << "" << 0;
    // Write access without read access is refused as well.
    QTest::newRow("writable by the group, with password") << full << (Private | QFile::WriteGroup) << "chmod 600"
                                                          << ""
                                                          << ""
                                                          << "" << 0;
    QTest::newRow("no host") << QByteArray("user=kw\npassword=x\n") << Private << "host="
                             << ""
                             << ""
                             << "" << 0;
    // A user key with nothing after it is refused, while a missing password was accepted above.
    QTest::newRow("empty user") << QByteArray("host=h\nuser=\npassword=x\n") << Private << "user="
                                << ""
                                << ""
                                << "" << 0;
    // 0 and 65536 lie just outside the ports 1 to 65535; in 16 bits, 65536 would wrap round to 0.
    // The error must give the line, here the third.
    QTest::newRow("port 0") << QByteArray("host=h\nuser=kw\nport=0\n") << Private << "line 3: the port"
                            << ""
                            << ""
                            << "" << 0;
    QTest::newRow("port too big") << QByteArray("host=h\nuser=kw\nport=65536\n") << Private << "line 3: the port"
                                  << ""
                                  << ""
                                  << "" << 0;
    // The key begins with the known "host", so keys have to match as a whole.
    QTest::newRow("unknown key") << QByteArray("host=h\nhostname=h\n") << Private << "line 2: unknown key \"hostname\""
                                 << ""
                                 << ""
                                 << "" << 0;
    QTest::newRow("no equals sign") << QByteArray("host h\n") << Private << "line 1: expected"
                                    << ""
                                    << ""
                                    << "" << 0;
}

void TestUpdateConfig::load()
{
    QFETCH(QByteArray, text);
    QFETCH(QFile::Permissions, permissions);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("update.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    // Set once the content is written and closed, so load() meets the file with exactly these
    // permissions.
    QVERIFY(file.setPermissions(permissions));

    try {
        const UpdateServerConfig config = UpdateServerConfig::load(dir.path());
        // Comes before the comparisons, so a row that loads by mistake fails with this message and
        // not on its blank columns.
        QVERIFY2(error.isEmpty(), "loaded although it should not");
        QTEST(config.host, "host");
        QTEST(config.user, "user");
        QTEST(config.password, "password");
        // QTEST needs the type of the column, which is int.
        QTEST(int(config.port), "port");
    } catch (const std::runtime_error& e) {
        const QString shown = QString::fromStdString(e.what());
        // When a row should have loaded, the failure shows the text of the error that stopped it.
        QVERIFY2(!error.isEmpty(), qPrintable(shown));
        QVERIFY2(shown.contains(error), qPrintable(shown));
        QVERIFY2(shown.contains(path), qPrintable(shown));
        // Bites in the rows built on full, whose password contains "pa55": the refusal over
        // permissions must not print it.
        QVERIFY2(!shown.contains(QStringLiteral("pa55")), "the password is in the error");
    }
}

void TestUpdateConfig::missingFileNamesItsKeys()
{
    QTemporaryDir dir;
    try {
        // The directory is empty, so this call has to throw; the result is of no interest.
        UpdateServerConfig::load(dir.path());
        QFAIL("loaded a file that does not exist");
    } catch (const std::runtime_error& e) {
        const QString shown = QString::fromStdString(e.what());
        // The optional password and port must be named along with the two required keys.
        for (const char* part : {"host=", "user=", "password=", "port="})
            QVERIFY2(shown.contains(QLatin1String(part)), qPrintable(shown));
        QVERIFY2(shown.contains(dir.filePath(QStringLiteral("update.conf"))), qPrintable(shown));
    }
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestUpdateConfig)
#include "tst_update_config.moc"
