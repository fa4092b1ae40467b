// The check against a scripted server: the failures and edge cases a real
// server will not readily produce.
#include "CheckFixture.h"
#include "NetSandbox.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTcpServer>
#include <QUdpSocket>
#include <QTimer>
#include <QDir>

#include <memory>

// Replies changed by command, in the usual exchange; an empty reply drops
// that step.
using Changes = QList<QPair<QString, QString>>;

class TestUpdateScripted : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void exchange_data();
    void exchange();
    void versionFile_data();
    void versionFile();
    void unreachable_data();
    void unreachable();
    void silentNameServer();
    void silentServer_data();
    void silentServer();
    void cancelDuringTransfer();
    void programEndsDuringTransfer();
    void secondCheckDuringTransfer();
    void symlinkIsReplacedNotFollowed();
    void localCopyCannotBeWritten();
    void localCopyGoneBeforeCompletion();
    void noConfigFailsAtOnce();
    void lineBreakInAnArgumentIsRefused();

private:
    void Serve(const Changes& changes = {}, const QByteArray& file = "2.3\r\n");
    std::unique_ptr<CheckFixture> F;
    std::unique_ptr<FtpServerProcess> Server;
};


namespace {
const QString Status = QStringLiteral("Connecting to: 127.0.0.1");
const QString Receiving = QStringLiteral("Connected. Receiving information...");
const QString Retr = QStringLiteral("RETR keepwire.ver");
const QString Delayed = QStringLiteral("150 Opening data connection\\n{sleep 0.6}\\n{send}\\n226 Transfer complete");
}

void TestUpdateScripted::init()
{
    F = std::make_unique<CheckFixture>();
}

void TestUpdateScripted::cleanup()
{
    F.reset();
    Server.reset();
}

void TestUpdateScripted::Serve(const Changes& changes, const QByteArray& file)
{
    Changes steps{
        {"CONNECT", "220 Keepwire test server"},
        {"USER kw", "331 Password required"},
        {"PASS " + Password, "230 Logged in"},
        {"TYPE I", "200 Type set to I"},
        {"SIZE keepwire.ver", "213 5"},
        {"PASV", "227 Entering Passive Mode ({pasv})."},
        {Retr, "150 Opening data connection\\n{send}\\n226 Transfer complete"},
        {"QUIT", "221 Bye"},
    };
    for (const auto& [command, reply] : changes) {
        for (auto step = steps.begin(); step != steps.end(); ++step) {
            if (step->first == command) {
                if (reply.isEmpty())
                    steps.erase(step);
                else
                    step->second = reply;
                break;
            }
        }
    }
    QString script;
    for (const auto& [command, reply] : steps)
        script += command + '\t' + reply + '\n';
    QTemporaryDir& dir = F->Settings;
    QFile scriptFile(dir.filePath("script"));
    QVERIFY(scriptFile.open(QIODevice::WriteOnly));
    scriptFile.write(script.toUtf8());
    scriptFile.close();
    QFile dataFile(dir.filePath("data"));
    QVERIFY(dataFile.open(QIODevice::WriteOnly));
    dataFile.write(file);
    dataFile.close();
    Server = std::make_unique<FtpServerProcess>(
        "scripted_ftpd.py", QStringList{"--script", scriptFile.fileName(), "--data", dataFile.fileName()});
    F->Configure(Server->Port());
}

void TestUpdateScripted::exchange_data()
{
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<QString>("error");  // empty: the check succeeds

    QTest::newRow("usual exchange") << Changes{} << "";
    QTest::newRow("long greeting") << Changes{{"CONNECT", "220-Welcome\\n to the test\\n220 server"}} << "";
    QTest::newRow("SIZE refused") << Changes{{"SIZE keepwire.ver", "550 SIZE not allowed in ASCII mode."}} << "";
    QTest::newRow("no password asked") << Changes{{"USER kw", "230 Welcome"}, {"PASS " + Password, ""}} << "";
    QTest::newRow("RETR 125") << Changes{{Retr, "125 Data connection already open. Transfer starting.\\n{send}\\n226 Done"}}
                              << "";
    QTest::newRow("227 names 10.1.2.3") << Changes{{"PASV", "227 Entering Passive Mode ({pasv 10.1.2.3})"}} << "";
    QTest::newRow("227 names 127.0.0.9") << Changes{{"PASV", "227 Entering Passive Mode ({pasv 127.0.0.9})"}} << "";
    QTest::newRow("227 without parentheses") << Changes{{"PASV", "227 Passive ={pasv}"}} << "";

    QTest::newRow("greeting refused") << Changes{{"CONNECT", "421 Too many connections."}} << "Too many connections.";
    QTest::newRow("login refused") << Changes{{"PASS " + Password, "530 Login incorrect."}} << "Login incorrect.";
    QTest::newRow("login refused, long") << Changes{{"USER kw", "530-No entry\\n today.\\n530 Go away."}}
                                         << "No entry\ntoday.\nGo away.";
    QTest::newRow("login refused, long, code on every line")
        << Changes{{"USER kw", "530-No entry\\n530-today.\\n530 Go away."}} << "No entry\ntoday.\nGo away.";
    QTest::newRow("refused without text") << Changes{{"USER kw", "530"}}
                                          << "The update server refused the request with reply 530";
    QTest::newRow("TYPE I refused") << Changes{{"TYPE I", "504 Type not supported."}} << "Type not supported.";
    QTest::newRow("file missing") << Changes{{Retr, "550 keepwire.ver: No such file or directory."}}
                                  << "keepwire.ver: No such file or directory.";
    QTest::newRow("PASV refused") << Changes{{"PASV", "502 Command not implemented."}} << "Command not implemented.";
    QTest::newRow("PASV not 227") << Changes{{"PASV", "229 Entering Extended Passive Mode (|||6446|)"}}
                                  << "Entering Extended Passive Mode (|||6446|)";
    QTest::newRow("227 without numbers") << Changes{{"PASV", "227 Passive"}}
                                         << "The update server's passive-mode reply could not be understood: Passive";
    QTest::newRow("transfer aborted") << Changes{{Retr, "150 Opening\\n426 Transfer aborted."}} << "Transfer aborted.";
    QTest::newRow("not FTP") << Changes{{"CONNECT", "SSH-2.0-OpenSSH_9.2"}} << "The update server sent a reply that is not FTP";
    QTest::newRow("closes the connection") << Changes{{"TYPE I", "{close}"}} << "The update server closed the connection";
}

// One whole check: the status, the field and the dialog as a user sees
// them after success (at the next poll tick) and after each failure.
void TestUpdateScripted::exchange()
{
    QFETCH(Changes, changes);
    QFETCH(QString, error);
    Serve(changes);

    QCOMPARE(ErrorOf([this] { F->Check.Check_btnClick(); }), error);
    QVERIFY(F->Form2.isVisible());
    QVERIFY(!F->MainWindow.isEnabled());
    if (!error.isEmpty()) {
        QCOMPARE(F->Form2.FTPStatus->text(), Status);
        QVERIFY(!F->Check.VersionFetched);
        F->Check.CompleteIfFetched();
        QCOMPARE(F->LatestVer.text(), QStringLiteral("????"));
        QVERIFY(F->Form2.isVisible());
        QVERIFY(!F->LocalCopyExists());
        return;
    }
    QCOMPARE(F->Form2.FTPStatus->text(), Receiving);
    QVERIFY(F->Check.VersionFetched);
    QCOMPARE(F->LatestVer.text(), QStringLiteral("????"));
    F->Check.CompleteIfFetched();
    QVERIFY(!F->Check.VersionFetched);
    QCOMPARE(F->LatestVer.text(), QStringLiteral("2.3"));
    QVERIFY(!F->Form2.isVisible());
    QVERIFY(F->MainWindow.isEnabled());
    QVERIFY(!F->LocalCopyExists());
    QTRY_COMPARE(Server->Commands().value(Server->Commands().size() - 1), QStringLiteral("QUIT"));
    QVERIFY(!F->Check.UpdateFtp.Connected());
}

void TestUpdateScripted::versionFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one line") << QByteArray("2.3\r\n") << "2.3";
    QTest::newRow("two lines") << QByteArray("2.3\r\nReleased in May\r\n") << "2.3";
    QTest::newRow("no CR") << QByteArray("2.3 beta") << "2.3 beta";
    QTest::newRow("starts with CR") << QByteArray("\r\n2.3\r\n") << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestUpdateScripted::versionFile()
{
    QFETCH(QByteArray, file);
    Serve({}, file);
    F->Check.Check_btnClick();
    QFile local(TVersionCheck::LocalFile);
    QVERIFY(local.open(QIODevice::ReadOnly));
    QCOMPARE(local.readAll(), file);  // every byte, as received
    local.close();
    F->Check.CompleteIfFetched();
    QTEST(F->LatestVer.text(), "shown");
    QVERIFY(!F->LocalCopyExists());
}

void TestUpdateScripted::unreachable_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing listens") << "127.0.0.1" << "Error creating socket";
    QTest::newRow("unknown name") << "no-such-host.invalid" << "Couldn't resolve hostname no-such-host.invalid";
}

void TestUpdateScripted::unreachable()
{
    QFETCH(QString, host);
    NetSandbox::UseHostsFile("127.0.0.1 localhost\n");
    QTcpServer probe;  // a port that is free once it closes
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    F->Configure(port, host);

    QTEST(ErrorOf([this] { F->Check.Check_btnClick(); }), "error");
    QCOMPARE(F->Form2.FTPStatus->text(), "Connecting to: " + host);
    QVERIFY(F->Form2.isVisible());
    QVERIFY(!F->MainWindow.isEnabled());
    QCOMPARE(F->LatestVer.text(), QStringLiteral("????"));
}

// Mends the resolver's own patience: with its defaults a name server that
// never answers would hold the program for well over the time-out.
void TestUpdateScripted::silentNameServer()
{
    QUdpSocket nameServer;  // takes the questions and answers none
    QVERIFY(nameServer.bind(QHostAddress::LocalHost, 53));
    NetSandbox::UseHostsFile("127.0.0.1 localhost\n");
    // Only the files and the name server below: a lookup module that talks to
    // a daemon outside this namespace could carry the name out.
    if (!NetSandbox::UseEtcFile("nsswitch.conf", "hosts: files dns\n")
        || !NetSandbox::UseEtcFile("resolv.conf", "nameserver 127.0.0.1\noptions timeout:10 attempts:2\n"))
        QSKIP("this system has no /etc/nsswitch.conf or /etc/resolv.conf to cover");
    F->Configure(21, QStringLiteral("update.example"));
    F->Check.UpdateFtp.TimeOut = std::chrono::milliseconds(500);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ErrorOf([this] { F->Check.Check_btnClick(); }),
             QStringLiteral("The update server did not answer within 0.5 seconds"));
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY(nameServer.hasPendingDatagrams());  // the question did go out
}

void TestUpdateScripted::silentServer_data()
{
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<bool>("dispatches");
    QTest::newRow("no greeting") << Changes{{"CONNECT", "{hold}"}} << false;
    QTest::newRow("no answer to PASS") << Changes{{"PASS " + Password, "{hold}"}} << false;
    QTest::newRow("transfer stalls") << Changes{{Retr, "150 Opening\\n{hold}"}} << true;
    QTest::newRow("no closing reply") << Changes{{Retr, "150 Opening\\n{send}\\n{hold}"}} << true;
}

// A server that stops answering ends the check within the time-out. Only
// the wait for the transfer lets the program's timers run meanwhile.
void TestUpdateScripted::silentServer()
{
    QFETCH(Changes, changes);
    QFETCH(bool, dispatches);
    Serve(changes);
    F->Check.UpdateFtp.TimeOut = std::chrono::milliseconds(400);
    int ticks = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&ticks] { ++ticks; });
    poll.start(20);

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ErrorOf([this] { F->Check.Check_btnClick(); }),
             QStringLiteral("The update server did not answer within 0.4 seconds"));
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(ticks > 0, dispatches);
    QVERIFY(!F->Check.UpdateFtp.Connected());  // a late reply must not pass for the next one
    QVERIFY(!F->Check.UpdateFtp.Busy());
    QCOMPARE(F->LatestVer.text(), QStringLiteral("????"));
}

void TestUpdateScripted::cancelDuringTransfer()
{
    Serve({{Retr, Delayed}});
    bool shownBefore = false;
    bool shownAfter = true;
    bool mainEnabled = false;
    QTimer::singleShot(200, [&] {
        shownBefore = F->Form2.isVisible();
        QTest::mouseClick(F->Form2.BitBtn1, Qt::LeftButton);
        shownAfter = F->Form2.isVisible();
        mainEnabled = F->MainWindow.isEnabled();
    });
    F->Check.Check_btnClick();
    QVERIFY(shownBefore);
    QVERIFY(!shownAfter);
    QVERIFY(mainEnabled);
    QVERIFY(F->Check.VersionFetched);  // the check went on
    F->Check.CompleteIfFetched();
    QCOMPARE(F->LatestVer.text(), QStringLiteral("2.3"));
    QVERIFY(!F->Form2.isVisible());
    QVERIFY(!F->LocalCopyExists());
}

// The tray's Exit and the ten-failures Quit can come from inside the
// transfer's wait: the program then ends at once, not when the server is done.
void TestUpdateScripted::programEndsDuringTransfer()
{
    Serve({{Retr, QStringLiteral("150 Opening data connection\\n{sleep 20}\\n{send}\\n226 Transfer complete")}});
    QTimer::singleShot(200, [this] { F->Check.Abort(); });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ErrorOf([this] { F->Check.Check_btnClick(); }), QString());
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!F->Check.VersionFetched);
    QVERIFY(!F->Form2.isVisible());
    QVERIFY(!F->LocalCopyExists());
    F->Check.CompleteIfFetched();
    QCOMPARE(F->LatestVer.text(), QStringLiteral("????"));
}

// The main window is usable during the transfer; a second check then is
// refused and leaves the first one alone.
void TestUpdateScripted::secondCheckDuringTransfer()
{
    Serve({{Retr, Delayed}});
    QString second;
    QTimer::singleShot(200, [&] {
        second = ErrorOf([this] { F->Check.Check_btnClick(); });
        F->Check.CompleteIfFetched();  // a poll tick meanwhile
    });
    F->Check.Check_btnClick();
    QCOMPARE(second, QStringLiteral("Protocol busy"));
    QCOMPARE(F->Form2.FTPStatus->text(), Receiving);
    F->Check.CompleteIfFetched();
    QCOMPARE(F->LatestVer.text(), QStringLiteral("2.3"));
    const QStringList commands = Server->Commands();
    QCOMPARE(commands.count(QStringLiteral("USER kw")), 1);
}

void TestUpdateScripted::symlinkIsReplacedNotFollowed()
{
    QFile precious(F->Work.filePath("precious.txt"));
    QVERIFY(precious.open(QIODevice::WriteOnly));
    precious.write("keep me");
    precious.close();
    QVERIFY(QFile::link("precious.txt", TVersionCheck::LocalFile));
    Serve();

    F->Check.Check_btnClick();
    const QFileInfo local(TVersionCheck::LocalFile);
    QVERIFY(!local.isSymLink());
    QVERIFY(local.isFile());
    QVERIFY(precious.open(QIODevice::ReadOnly));
    QCOMPARE(precious.readAll(), QByteArray("keep me"));
    precious.close();
    F->Check.CompleteIfFetched();
    QCOMPARE(F->LatestVer.text(), QStringLiteral("2.3"));
    QVERIFY(!F->LocalCopyExists());
    QVERIFY(precious.exists());
}

void TestUpdateScripted::localCopyCannotBeWritten()
{
    QVERIFY(QDir(F->Work.path()).mkdir(TVersionCheck::LocalFile));  // no file can replace it
    Serve();
    QCOMPARE(ErrorOf([this] { F->Check.Check_btnClick(); }), QStringLiteral("Cannot create file keepwire.ver"));
    QVERIFY(!F->Check.VersionFetched);
    QVERIFY(F->Form2.isVisible());
    QCOMPARE(QDir(F->Work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{TVersionCheck::LocalFile});  // nothing half-written left beside it
}

void TestUpdateScripted::localCopyGoneBeforeCompletion()
{
    Serve();
    F->Check.Check_btnClick();
    QVERIFY(QFile::remove(TVersionCheck::LocalFile));
    F->Check.CompleteIfFetched();
    QVERIFY(!F->Check.VersionFetched);
    QCOMPARE(F->LatestVer.text(), QStringLiteral("????"));
    QVERIFY(F->Form2.isVisible());
    QTRY_VERIFY(Server->Commands().contains(QStringLiteral("QUIT")));  // logged out all the same
}

void TestUpdateScripted::noConfigFailsAtOnce()
{
    const QString error = ErrorOf([this] { F->Check.Check_btnClick(); });
    QVERIFY2(error.contains(F->Settings.filePath("update.conf")), qPrintable(error));
    QVERIFY(!F->Form2.isVisible());
    QVERIFY(F->MainWindow.isEnabled());
}

// A CR inside a value of update.conf would end the command there and send
// the rest as a command of its own.
void TestUpdateScripted::lineBreakInAnArgumentIsRefused()
{
    Serve();
    F->WriteConfig(QStringLiteral("host=127.0.0.1\nuser=kw\rDELE keepwire.ver\npassword=%1\nport=%2\n")
                       .arg(Password)
                       .arg(Server->Port())
                       .toUtf8());
    QCOMPARE(ErrorOf([this] { F->Check.Check_btnClick(); }),
             QStringLiteral("The update server's settings must not contain line breaks"));
    QCOMPARE(Server->Commands().filter(QStringLiteral("DELE")), QStringList());
}

KW_ISOLATED_TEST_MAIN(TestUpdateScripted)
#include "tst_update_scripted.moc"
