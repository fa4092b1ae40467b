// The check against a real FTP server (pyftpdlib) on loopback.
#include "CheckFixture.h"
#include "NetSandbox.h"

#include <QFile>
#include <QLabel>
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
    void Start(const QStringList& extra = {}, const QString& password = Password);
    void Publish(const QByteArray& content);
    QTemporaryDir Home;  // the account's directory on the server
    std::unique_ptr<CheckFixture> F;
    std::unique_ptr<FtpServerProcess> Server;
};

namespace {
const QString Host = QStringLiteral("updates.keepwire.test");
}

void TestUpdateServer::initTestCase()
{
    NetSandbox::UseHostsFile("127.0.0.1 localhost " + Host.toUtf8() + "\n");
}

void TestUpdateServer::init()
{
    F = std::make_unique<CheckFixture>();
    QFile::remove(Home.filePath(TVersionCheck::RemoteFile));
}

void TestUpdateServer::cleanup()
{
    F.reset();
    Server.reset();
}

void TestUpdateServer::Start(const QStringList& extra, const QString& password)
{
    Server = std::make_unique<FtpServerProcess>(
        "pyftpd.py", QStringList{"--root", Home.path(), "--user", User, "--password", password} + extra);
    F->Configure(Server->Port(), Host);
}

void TestUpdateServer::Publish(const QByteArray& content)
{
    QFile file(Home.filePath(TVersionCheck::RemoteFile));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void TestUpdateServer::fetch()
{
    Publish("2.3\r\nReleased in May\r\n");
    Start();

    F->Check.Check_btnClick();
    QVERIFY(F->Check.VersionFetched);
    QCOMPARE(F->Form2.FTPStatus->text(), QStringLiteral("Connected. Receiving information..."));
    QCOMPARE(F->LatestVer.text(), QStringLiteral("????"));
    F->Check.CompleteIfFetched();
    QCOMPARE(F->LatestVer.text(), QStringLiteral("2.3"));
    QVERIFY(!F->Form2.isVisible());
    QVERIFY(F->MainWindow.isEnabled());
    QVERIFY(!F->LocalCopyExists());
    const QStringList expected{"USER kw", "PASS " + Password, "TYPE I", "SIZE keepwire.ver", "PASV",
                               "RETR keepwire.ver", "QUIT"};
    QTRY_COMPARE(Server->Commands(), expected);
}

void TestUpdateServer::variants_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("serverPassword");
    QTest::addColumn<bool>("published");
    QTest::addColumn<QString>("error");  // empty: LatestVer shows "2.3"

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
        Publish("2.3\r\n");
    Start(extra, serverPassword);

    QCOMPARE(ErrorOf([this] { F->Check.Check_btnClick(); }), error);
    if (error.isEmpty()) {
        F->Check.CompleteIfFetched();
        QCOMPARE(F->LatestVer.text(), QStringLiteral("2.3"));
        return;
    }
    QCOMPARE(F->Form2.FTPStatus->text(), "Connecting to: " + Host);
    QVERIFY(F->Form2.isVisible());
    QVERIFY(!F->Check.VersionFetched);
    QCOMPARE(F->LatestVer.text(), QStringLiteral("????"));
}

// A failed check leaves its connection logged in; the next check says
// goodbye on it before it connects anew.
void TestUpdateServer::leftConnectionLoggedOutByNextLogin()
{
    Start();
    QVERIFY(!ErrorOf([this] { F->Check.Check_btnClick(); }).isEmpty());
    QVERIFY(F->Check.UpdateFtp.Connected());
    Publish("2.4\r\n");
    F->Check.Check_btnClick();
    F->Check.CompleteIfFetched();
    QCOMPARE(F->LatestVer.text(), QStringLiteral("2.4"));
    const QStringList commands = Server->Commands();
    QCOMPARE(commands.mid(5, 3), (QStringList{"RETR keepwire.ver", "QUIT", "USER kw"}));
}

KW_ISOLATED_TEST_MAIN(TestUpdateServer)
#include "tst_update_server.moc"
