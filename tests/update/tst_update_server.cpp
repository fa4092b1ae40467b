// SPDX-License-Identifier: GPL-3.0-or-later
// The check against a real FTP server (pyftpdlib) on loopback.
#include "CheckFixture.h"
#include "CoreTestMain.h"

#include <QFile>
#include <QTest>

#include <memory>

class TestUpdateServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fetch();
    void variants_data();
    void variants();
    void leftConnectionLoggedOutByNextLogin();

private:
    void start(const QStringList& extra = {}, const QString& password = Password);
    void publish(const QByteArray& content);
    QTemporaryDir m_home;  // the account's directory on the server
    std::unique_ptr<CheckFixture> m_fixture;
    std::unique_ptr<FtpServerProcess> m_server;
};

namespace {
const QString Host = QStringLiteral("updates.keepwire.test");
}

void TestUpdateServer::initTestCase() { NetSandbox::useHostsFile("127.0.0.1 localhost " + Host.toUtf8() + "\n"); }

void TestUpdateServer::init()
{
    m_fixture = std::make_unique<CheckFixture>();
    QFile::remove(m_home.filePath(VersionFetcher::RemoteFile));
}

void TestUpdateServer::cleanup()
{
    m_fixture.reset();
    m_server.reset();
}

void TestUpdateServer::start(const QStringList& extra, const QString& password)
{
    m_server = std::make_unique<FtpServerProcess>(
        "pyftpd.py", QStringList{"--root", m_home.path(), "--user", User, "--password", password} + extra);
    m_fixture->configure(m_server->port(), Host);
}

void TestUpdateServer::publish(const QByteArray& content)
{
    QFile file(m_home.filePath(VersionFetcher::RemoteFile));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void TestUpdateServer::fetch()
{
    publish("2.3\r\nReleased in May\r\n");
    start();

    QCOMPARE(m_fixture->runCheck(), QString());
    QVERIFY(m_fixture->fetcher.versionFetched());
    QCOMPARE(m_fixture->view.status, QStringLiteral("Connected. Receiving information..."));
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("????"));
    m_fixture->complete();
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("2.3"));
    QVERIFY(!m_fixture->view.dialogVisible);
    QVERIFY(m_fixture->view.mainWindowEnabled);
    QVERIFY(!m_fixture->localCopyExists());
    const QStringList expected{"USER kw", "PASS " + Password,  "TYPE I", "SIZE keepwire.ver",
                               "PASV",    "RETR keepwire.ver", "QUIT"};
    QTRY_COMPARE(m_server->commands(), expected);
    QCOMPARE(m_fixture->view.calls,
             (QStringList{"started Connecting to: " + Host, "status Connected. Receiving information...", "latest ",
                          "latest 2.3", "close"}));
}

void TestUpdateServer::variants_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("serverPassword");
    QTest::addColumn<bool>("published");
    QTest::addColumn<QString>("error");  // empty: the field shows "2.3"

    QTest::newRow("long banner, a multi-line greeting")
        << QStringList{"--banner", QString(80, QLatin1Char('b'))} << Password << true << "";
    QTest::newRow("227 names another address") << QStringList{"--masquerade", "10.1.2.3"} << Password << true << "";
    QTest::newRow("wrong password") << QStringList{} << "other" << true << "Authentication failed.";
    QTest::newRow("file missing") << QStringList{} << Password << false << "No such file or directory.";
}

void TestUpdateServer::variants()
{
    QFETCH(QStringList, extra);
    QFETCH(QString, serverPassword);
    QFETCH(bool, published);
    QFETCH(QString, error);
    if (published)
        publish("2.3\r\n");
    start(extra, serverPassword);

    QCOMPARE(m_fixture->runCheck(), error);
    if (error.isEmpty()) {
        m_fixture->complete();
        QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("2.3"));
        return;
    }
    QCOMPARE(m_fixture->view.status, "Connecting to: " + Host);
    QVERIFY(!m_fixture->view.dialogVisible);
    QVERIFY(!m_fixture->fetcher.versionFetched());
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("????"));
    QCOMPARE(m_fixture->view.calls, (QStringList{"started Connecting to: " + Host, "failed " + error}));
}

// A failed check leaves its connection logged in; the next check says
// goodbye on it before it connects anew.
void TestUpdateServer::leftConnectionLoggedOutByNextLogin()
{
    start();
    QVERIFY(!m_fixture->runCheck().isEmpty());
    QVERIFY(m_fixture->fetcher.ftpClient().connected());
    publish("2.4\r\n");
    QCOMPARE(m_fixture->runCheck(), QString());
    m_fixture->complete();
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("2.4"));
    const QStringList commands = m_server->commands();
    QCOMPARE(commands.mid(5, 3), (QStringList{"RETR keepwire.ver", "QUIT", "USER kw"}));
}

KW_ISOLATED_CORE_TEST_MAIN(TestUpdateServer)
#include "tst_update_server.moc"
