// SPDX-License-Identifier: GPL-3.0-or-later
// The check against a scripted server: the failures and edge cases a real
// server will not readily produce.
#include "CheckFixture.h"
#include "CoreTestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>

// Runs whole version checks against a scripted server process and judges them by the recorded
// calls of the view, the local copy on disk and the commands the server received. init() builds a
// new CheckFixture for each row and cleanup() destroys it, so no state passes between rows. Most
// tests call serve() with the replies to change, then runCheck(), which gives the error text, then
// complete() for the poll tick that shows the version and removes the copy. Some tests mount over
// folders or cover files in /etc, and so depend on running in namespaces of their own.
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
    void localCopyRemovedOnEveryWayOut_data();
    void localCopyRemovedOnEveryWayOut();
    void localCopyCannotBeDeleted_data();
    void localCopyCannotBeDeleted();
    void readOnlyWorkingFolder();
    void cacheFolder_data();
    void cacheFolder();
    void cacheFolderCannotBeMade_data();
    void cacheFolderCannotBeMade();
    void noConfigFailsAtOnce();
    void lineBreakInAnArgumentIsRefused();

private:
    // The default file is 5 bytes long, which is what the byte counts in the scripts refer to:
    // {send 2} stops short of it and {reset 5} comes after all of it.
    void serve(const Changes& changes = {}, const QByteArray& file = "2.3\r\n") { m_fixture->serve(changes, file); }
    // The pointer is followed unchecked; each test that uses this calls serve() first.
    FtpServerProcess& server() { return *m_fixture->server; }
    std::unique_ptr<CheckFixture> m_fixture;
};

namespace {
const QString Status = QStringLiteral("Connecting to: 127.0.0.1");
const QString Receiving = QStringLiteral("Connected. Receiving information...");
const QString Retr = QStringLiteral("RETR keepwire.ver");
// The pause of 0.6 s leaves the transfer open when the 200 ms timers of the cancel and
// second-check tests fire. The doubled backslash keeps a backslash and an n in the text, which the
// scripted server turns into a line break.
const QString Delayed = QStringLiteral("150 Opening data connection\\n{sleep 0.6}\\n{send}\\n226 Transfer complete");
// The view's calls, as the recording view writes them down.
const QString Started = QStringLiteral("started ") + Status;
// Joined from a constant above it: constants of one file are initialised in the order they are
// defined, so this must stay below Receiving.
const QString ReceivingShown = QStringLiteral("status ") + Receiving;
// The field is emptied before the version is written to it, so a successful check records two
// "latest" calls.
const QString Cleared = QStringLiteral("latest ");
const QString Shown = QStringLiteral("latest 2.3");
const QString Closed = QStringLiteral("close");
const QString Failed = QStringLiteral("failed ");
}

void TestUpdateScripted::init() { m_fixture = std::make_unique<CheckFixture>(); }

void TestUpdateScripted::cleanup() { m_fixture.reset(); }

void TestUpdateScripted::exchange_data()
{
    // Each change pairs a whole command line, arguments included, with the reply to give;
    // "CONNECT" stands for the greeting.
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<QString>("error");  // empty: the check succeeds

    QTest::newRow("usual exchange") << Changes{} << "";
    QTest::newRow("long greeting") << Changes{{"CONNECT", "220-Welcome\\n to the test\\n220 server"}} << "";
    // A refused SIZE is no error. The check goes on without knowing the length, and then has to
    // judge the transfer by how it ends.
    QTest::newRow("SIZE refused") << Changes{{"SIZE keepwire.ver", "550 SIZE not allowed in ASCII mode."}} << "";
    // 230 in answer to USER completes the login, so the check must go on without the usual
    // password step.
    QTest::newRow("no password asked") << Changes{{"USER kw", "230 Welcome"}, {"PASS " + Password, ""}} << "";
    QTest::newRow("RETR 125") << Changes{{Retr,
                                          "125 Data connection already open. Transfer starting.\\n{send}\\n226 Done"}}
                              << "";
    // The closing reply and the data travel on two connections, so 226 can come first. The check
    // must still wait for the data.
    QTest::newRow("226 before the data") << Changes{{Retr, "150 Opening\\n226 Transfer complete\\n{send}"}} << "";
    // The check must take just the port from the reply and connect to the server it already talks
    // to; following the address given here would not reach the scripted server.
    QTest::newRow("227 names 10.1.2.3") << Changes{{"PASV", "227 Entering Passive Mode ({pasv 10.1.2.3})"}} << "";
    QTest::newRow("227 names 127.0.0.9") << Changes{{"PASV", "227 Entering Passive Mode ({pasv 127.0.0.9})"}} << "";
    QTest::newRow("227 without parentheses") << Changes{{"PASV", "227 Passive ={pasv}"}} << "";

    QTest::newRow("greeting refused") << Changes{{"CONNECT", "421 Too many connections."}} << "Too many connections.";
    QTest::newRow("login refused") << Changes{{"PASS " + Password, "530 Login incorrect."}} << "Login incorrect.";
    // A long refusal reaches the user whole: its lines are trimmed, the codes are dropped and the
    // line breaks kept.
    QTest::newRow("login refused, long") << Changes{{"USER kw", "530-No entry\\n today.\\n530 Go away."}}
                                         << "No entry\ntoday.\nGo away.";
    QTest::newRow("login refused, long, code on every line")
        << Changes{{"USER kw", "530-No entry\\n530-today.\\n530 Go away."}} << "No entry\ntoday.\nGo away.";
    // With no words from the server to pass on, the message is the program's own and names the
    // code.
    QTest::newRow("refused without text")
        << Changes{{"USER kw", "530"}} << "The update server refused the request with reply 530";
    QTest::newRow("TYPE I refused") << Changes{{"TYPE I", "504 Type not supported."}} << "Type not supported.";
    QTest::newRow("file missing") << Changes{{Retr, "550 keepwire.ver: No such file or directory."}}
                                  << "keepwire.ver: No such file or directory.";
    QTest::newRow("PASV refused") << Changes{{"PASV", "502 Command not implemented."}} << "Command not implemented.";
    // 229 is a positive reply, but the check can use no other than 227 here, so its text is
    // reported like a refusal.
    QTest::newRow("PASV not 227") << Changes{{"PASV", "229 Entering Extended Passive Mode (|||6446|)"}}
                                  << "Entering Extended Passive Mode (|||6446|)";
    QTest::newRow("227 without numbers") << Changes{{"PASV", "227 Passive"}}
                                         << "The update server's passive-mode reply could not be understood: Passive";
    QTest::newRow("transfer aborted") << Changes{{Retr, "150 Opening\\n426 Transfer aborted."}} << "Transfer aborted.";
    const QString cutShort = QStringLiteral("The transfer of the version file was cut short.");
    const QString noSize = QStringLiteral("550 SIZE not allowed");
    // 226 does not outweigh the data connection: a reset counts as a cut transfer whatever the
    // closing reply says.
    QTest::newRow("data reset after 2 bytes")
        << Changes{{Retr, "150 Opening data connection\\n{reset 2}\\n226 Transfer complete"}} << cutShort;
    // With SIZE refused there is no length to compare with, so the reset itself must be noticed.
    QTest::newRow("data reset after 2 bytes, SIZE refused")
        << Changes{{"SIZE keepwire.ver", noSize}, {Retr, "150 Opening data connection\\n{reset 2}\\n226 Done"}}
        << cutShort;
    // All 5 bytes arrive, but the connection is reset and not closed in order. With the length
    // unknown, the check cannot tell that the file is whole and must fail.
    QTest::newRow("data reset after the whole file, SIZE refused")
        << Changes{{"SIZE keepwire.ver", noSize}, {Retr, "150 Opening data connection\\n{reset 5}\\n226 Done"}}
        << cutShort;
    QTest::newRow("data reset after 226")
        << Changes{{Retr, "150 Opening\\n226 Transfer complete\\n{reset 2}"}} << cutShort;
    // No closing reply will come, so the reset alone must end the check; waiting on would give the
    // time-out's message instead.
    QTest::newRow("data reset, no closing reply") << Changes{{Retr, "150 Opening\\n{reset 2}\\n{hold}"}} << cutShort;
    // The data connection closes in order and 226 follows, so the missing 3 bytes show just by
    // comparison with the size the server gave.
    QTest::newRow("2 of 5 bytes, closed")
        << Changes{{Retr, "150 Opening\\n{send 2}\\n226 Transfer complete"}} << cutShort;
    QTest::newRow("not FTP") << Changes{{"CONNECT", "SSH-2.0-OpenSSH_9.2"}}
                             << "The update server sent a reply that is not FTP";
    QTest::newRow("closes the connection")
        << Changes{{"TYPE I", "{close}"}} << "The update server closed the connection";
}

// One whole check: the status, the field and the dialog as a user sees
// them after success (at the next poll tick) and after each failure, which
// closes the dialog as it is reported.
void TestUpdateScripted::exchange()
{
    QFETCH(Changes, changes);
    QFETCH(QString, error);
    serve(changes);

    QCOMPARE(m_fixture->runCheck(), error);
    if (!error.isEmpty()) {
        // The status moves on to "Connected. Receiving information..." once the file has arrived,
        // so a check that fails during login or transfer still shows the connecting text.
        QCOMPARE(m_fixture->view.status, Status);
        QVERIFY(!m_fixture->fetcher.versionFetched());
        QVERIFY(!m_fixture->fetcher.checking());
        // A poll tick after a failure must find nothing to show; the list of calls below would
        // reveal it if it did.
        m_fixture->fetcher.completeIfFetched();
        QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("????"));
        QVERIFY(!m_fixture->view.dialogVisible);
        QVERIFY(m_fixture->view.mainWindowEnabled);
        QVERIFY(!m_fixture->localCopyExists());
        QCOMPARE(m_fixture->view.calls, (QStringList{Started, Failed + error}));
        return;
    }
    // The file is here, but the dialog stays open and the field unchanged until the poll tick.
    // complete() brings that tick.
    QVERIFY(m_fixture->view.dialogVisible);
    QVERIFY(!m_fixture->view.mainWindowEnabled);
    QCOMPARE(m_fixture->view.status, Receiving);
    QVERIFY(m_fixture->fetcher.versionFetched());
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("????"));
    m_fixture->complete();
    QVERIFY(!m_fixture->fetcher.versionFetched());
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("2.3"));
    QVERIFY(!m_fixture->view.dialogVisible);
    QVERIFY(m_fixture->view.mainWindowEnabled);
    QVERIFY(!m_fixture->localCopyExists());
    // The server is a process of its own and may note the command a little later, so the
    // comparison is retried. value() gives an empty string for index -1, so an empty list does no
    // harm.
    QTRY_COMPARE(server().commands().value(server().commands().size() - 1), QStringLiteral("QUIT"));
    QVERIFY(!m_fixture->fetcher.ftpClient().connected());
    QCOMPARE(m_fixture->view.calls, (QStringList{Started, ReceivingShown, Cleared, Shown, Closed}));
}

void TestUpdateScripted::versionFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one line") << QByteArray("2.3\r\n") << "2.3";
    QTest::newRow("two lines") << QByteArray("2.3\r\nReleased in May\r\n") << "2.3";
    QTest::newRow("no CR") << QByteArray("2.3 beta") << "2.3 beta";
    QTest::newRow("LF line ends") << QByteArray("2.3\nReleased in May\n") << "2.3";
    // 4 + 9999 * 5 = 49999 bytes, still below the 64 KiB a version file may have.
    QTest::newRow("10 000 LF lines") << "2.3\n" + QByteArray("more\n").repeated(9999) << "2.3";
    QTest::newRow("LF before CR") << QByteArray("2.3\nnotes\r\n") << "2.3";
    // The version is whatever stands before the first CR or LF, here nothing. The check does not
    // go looking for the next line with text.
    QTest::newRow("starts with LF") << QByteArray("\n2.3\n") << "";
    QTest::newRow("starts with CR") << QByteArray("\r\n2.3\r\n") << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestUpdateScripted::versionFile()
{
    QFETCH(QByteArray, file);
    serve({}, file);
    QCOMPARE(m_fixture->runCheck(), QString());
    QFile local(m_fixture->localCopy());
    QVERIFY(local.open(QIODevice::ReadOnly));
    // Cutting the file down to its first line is left to the poll tick; the copy on disk must
    // match what was sent, line ends included.
    QCOMPARE(local.readAll(), file);  // every byte, as received
    local.close();
    m_fixture->complete();
    QTEST(m_fixture->view.latestVersion, "shown");
    QVERIFY(!m_fixture->localCopyExists());
}

void TestUpdateScripted::unreachable_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("error");
    // The contract's words, then what was tried and what to check.
    QTest::newRow("nothing listens") << "127.0.0.1"
                                     << "Error creating socket.\nNo connection to 127.0.0.1 (127.0.0.1) port %port: "
                                        "Connection refused. Check host= and port= in update.conf, and that the "
                                        "server runs";
    // The top-level domain .invalid is reserved and does not resolve.
    QTest::newRow("unknown name") << "no-such-host.invalid"
                                  << "Couldn't resolve hostname no-such-host.invalid";
}

void TestUpdateScripted::unreachable()
{
    QFETCH(QString, host);
    // Names must resolve from this file and not from whatever the machine has in its own hosts
    // file.
    NetSandbox::useHostsFile("127.0.0.1 localhost\n");
    QTcpServer probe;  // a port that is free once it closes
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    // The system chose the port. It must be closed again before the check starts, or the
    // connection would be accepted instead of refused.
    probe.close();
    m_fixture->configure(port, host);

    QFETCH(QString, error);
    // The port is known only at run time, so the expected text carries a mark for it. The row for
    // the unknown name has no such mark and is compared as it stands.
    QCOMPARE(m_fixture->runCheck(), error.replace(QStringLiteral("%port"), QString::number(port)));
    QCOMPARE(m_fixture->view.status, "Connecting to: " + host);
    QVERIFY(!m_fixture->view.dialogVisible);
    QVERIFY(m_fixture->view.mainWindowEnabled);
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("????"));
}

// Mends the resolver's own patience: with its defaults a name server that
// never answers would hold the check for well over the time-out. The lookup
// holds up nothing else meanwhile.
void TestUpdateScripted::silentNameServer()
{
    // Nothing reads from this socket, so a question stays pending and can still be found at the
    // end of the test.
    QUdpSocket nameServer;  // takes the questions and answers none
    QVERIFY(nameServer.bind(QHostAddress::LocalHost, 53));
    NetSandbox::useHostsFile("127.0.0.1 localhost\n");
    // Only the files and the name server below: a lookup module that talks to
    // a daemon outside this namespace could carry the name out.
    if (!NetSandbox::useEtcFile("nsswitch.conf", "hosts: files dns\n")
        || !NetSandbox::useEtcFile("resolv.conf", "nameserver 127.0.0.1\noptions timeout:10 attempts:2\n"))
        QSKIP("this system has no /etc/nsswitch.conf or /etc/resolv.conf to cover");
    m_fixture->configure(21, QStringLiteral("update.example"));
    // Far below the resolver's own patience set above, 2 attempts of 10 s each, so that an end
    // after half a second can only come from the client's time-out.
    m_fixture->fetcher.ftpClient().setTimeOut(std::chrono::milliseconds(500));
    const StallProbe probe;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(m_fixture->runCheck(), QStringLiteral("The update server did not answer within 0.5 seconds"));
    // Leaves room for a slow machine, yet stays well below the 10 s of the resolver's first
    // attempt.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    // A lookup made on the event loop's own thread would hold the loop for as long as the resolver
    // waits, and the probe would report it.
    QVERIFY2(probe.worstLateness() < 50, qPrintable(QString::number(probe.worstLateness())));
    QTRY_VERIFY(nameServer.hasPendingDatagrams());  // the question did go out
}

void TestUpdateScripted::silentServer_data()
{
    // The rows go silent at five successive stages: the greeting, the login, the opening of the
    // data connection, the transfer and the closing reply.
    QTest::addColumn<Changes>("changes");
    QTest::newRow("no greeting") << Changes{{"CONNECT", "{hold}"}};
    QTest::newRow("no answer to PASS") << Changes{{"PASS " + Password, "{hold}"}};
    QTest::newRow("data connection not accepted") << Changes{{"PASV", "227 Entering Passive Mode ({pasv}).\\n{hold}"}};
    QTest::newRow("transfer stalls") << Changes{{Retr, "150 Opening\\n{hold}"}};
    // The whole file has arrived, but without its closing reply the transfer does not count as
    // done and the check still fails.
    QTest::newRow("no closing reply") << Changes{{Retr, "150 Opening\\n{send}\\n{hold}"}};
}

// A server that stops answering ends the check within the time-out, and
// holds up nothing else meanwhile.
void TestUpdateScripted::silentServer()
{
    QFETCH(Changes, changes);
    serve(changes);
    // Short, to keep the test quick. The limit applies to each wait for the server, not to the
    // check as a whole.
    m_fixture->fetcher.ftpClient().setTimeOut(std::chrono::milliseconds(400));
    const StallProbe probe;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(m_fixture->runCheck(), QStringLiteral("The update server did not answer within 0.4 seconds"));
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(probe.worstLateness() < 50, qPrintable(QString::number(probe.worstLateness())));
    QVERIFY(!m_fixture->fetcher.ftpClient().connected());  // a late reply must not pass for the next one
    QVERIFY(!m_fixture->fetcher.ftpClient().busy());
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("????"));
}

void TestUpdateScripted::cancelDuringTransfer()
{
    serve({{Retr, Delayed}});
    // Each flag starts with the value the test does not want, so a timer that fails to fire cannot
    // pass for success.
    bool shownBefore = false;
    bool shownAfter = true;
    bool mainEnabled = false;
    // Runs from the event loop while runCheck() waits. The results are stored and checked
    // afterwards, because a failed QVERIFY in here would leave just the lambda and not the test.
    QTimer::singleShot(200, [&] {
        shownBefore = m_fixture->view.dialogVisible;
        m_fixture->view.closeByUser();
        shownAfter = m_fixture->view.dialogVisible;
        mainEnabled = m_fixture->view.mainWindowEnabled;
    });
    QCOMPARE(m_fixture->runCheck(), QString());
    QVERIFY(shownBefore);
    QVERIFY(!shownAfter);
    QVERIFY(mainEnabled);
    QVERIFY(m_fixture->fetcher.versionFetched());  // the check went on
    m_fixture->complete();
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("2.3"));
    QVERIFY(!m_fixture->view.dialogVisible);
    QVERIFY(!m_fixture->localCopyExists());
    // The user's closing comes before the transfer ends. Completion then closes the view once
    // more, although the dialog is already gone.
    QCOMPARE(m_fixture->view.calls,
             (QStringList{Started, QStringLiteral("closed by user"), ReceivingShown, Cleared, Shown, Closed}));
}

// The tray's Exit and the ten-failures Quit can come while the transfer
// runs: the program then ends at once, not when the server is done.
void TestUpdateScripted::programEndsDuringTransfer()
{
    // The server pauses for 20 s, so ending within the 5 s checked below shows that abort() did
    // not wait for it.
    serve({{Retr, QStringLiteral("150 Opening data connection\\n{sleep 20}\\n{send}\\n226 Transfer complete")}});
    QTimer::singleShot(200, [this] { m_fixture->fetcher.abort(); });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(m_fixture->runCheck(), QString());
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!m_fixture->fetcher.versionFetched());
    QVERIFY(!m_fixture->fetcher.ftpClient().connected());
    QVERIFY(!m_fixture->view.dialogVisible);
    QVERIFY(!m_fixture->localCopyExists());
    // After abort() a poll tick that still comes must change nothing.
    m_fixture->fetcher.completeIfFetched();
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("????"));
    // Ending the program closes the view without reporting a failure to the user.
    QCOMPARE(m_fixture->view.calls, (QStringList{Started, Closed}));
}

// The main window is usable during the check; a second check then is
// refused and leaves the first one alone.
void TestUpdateScripted::secondCheckDuringTransfer()
{
    serve({{Retr, Delayed}});
    QString second;
    QTimer::singleShot(200, [&] {
        // The second check fails inside the call itself, and errorOf() gives its text. An error
        // that got out of this timer's lambda would go into the event loop of the first check.
        second = errorOf([this] { m_fixture->fetcher.check(); });
        m_fixture->fetcher.completeIfFetched();  // a poll tick meanwhile
    });
    QCOMPARE(m_fixture->runCheck(), QString());
    QCOMPARE(second, QStringLiteral("Protocol busy"));
    QCOMPARE(m_fixture->view.status, Receiving);
    m_fixture->complete();
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("2.3"));
    const QStringList commands = server().commands();
    // A single login shows that the second check was turned away before it sent anything to the
    // server.
    QCOMPARE(commands.count(QStringLiteral("USER kw")), 1);
    // The same calls as for an undisturbed check: the refused one did not touch the view.
    QCOMPARE(m_fixture->view.calls, (QStringList{Started, ReceivingShown, Cleared, Shown, Closed}));
}

void TestUpdateScripted::symlinkIsReplacedNotFollowed()
{
    QFile precious(m_fixture->work.filePath("precious.txt"));
    QVERIFY(precious.open(QIODevice::WriteOnly));
    precious.write("keep me");
    precious.close();
    // The check would make this folder itself, but the link has to be in place before it runs.
    QVERIFY(QDir(m_fixture->cache.path()).mkdir(QStringLiteral("keepwire")));
    QVERIFY(QFile::link(precious.fileName(), m_fixture->localCopy()));
    serve();

    QCOMPARE(m_fixture->runCheck(), QString());
    const QFileInfo local(m_fixture->localCopy());
    // Writing through the link would leave it standing and put the version into precious.txt. A
    // plain file here shows that the link itself was replaced.
    QVERIFY(!local.isSymLink());
    QVERIFY(local.isFile());
    QVERIFY(precious.open(QIODevice::ReadOnly));
    QCOMPARE(precious.readAll(), QByteArray("keep me"));
    precious.close();
    m_fixture->complete();
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("2.3"));
    QVERIFY(!m_fixture->localCopyExists());
    // Removing the copy must not reach the link's former target either.
    QVERIFY(precious.exists());
}

void TestUpdateScripted::localCopyCannotBeWritten()
{
    // Makes a folder at the very path of the file. A file cannot be renamed over a folder, not
    // even by root, so the failure does not depend on the user's rights.
    QVERIFY(QDir().mkpath(m_fixture->localCopy()));  // no file can replace it
    serve();
    const QString error = QStringLiteral("Cannot create file ") + m_fixture->localCopy();
    QCOMPARE(m_fixture->runCheck(), error);
    QVERIFY(!m_fixture->fetcher.versionFetched());
    QVERIFY(!m_fixture->view.dialogVisible);
    QCOMPARE(QFileInfo(m_fixture->localCopy()).dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{VersionFetcher::LocalFile});  // nothing half-written left beside it
    // The copy is written after the transfer, so the user has seen the receiving status by the
    // time this failure comes.
    QCOMPARE(m_fixture->view.calls, (QStringList{Started, ReceivingShown, Failed + error}));
}

void TestUpdateScripted::localCopyGoneBeforeCompletion()
{
    serve();
    QCOMPARE(m_fixture->runCheck(), QString());
    // Takes the copy away between the transfer and the poll tick, as a cleaner of cache folders
    // might.
    QVERIFY(QFile::remove(m_fixture->localCopy()));
    m_fixture->complete();
    QVERIFY(!m_fixture->fetcher.versionFetched());
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("????"));
    QVERIFY(!m_fixture->view.dialogVisible);
    QTRY_VERIFY(server().commands().contains(QStringLiteral("QUIT")));  // logged out all the same
    // A missing copy is not reported as a failure: the dialog closes and the field is neither
    // emptied nor filled.
    QCOMPARE(m_fixture->view.calls, (QStringList{Started, ReceivingShown, Closed}));
}

void TestUpdateScripted::localCopyRemovedOnEveryWayOut_data()
{
    QTest::addColumn<bool>("quitSent");    // the poll tick has come: QUIT waits for its answer
    QTest::addColumn<bool>("byDeadline");  // else the program ends (the tray's Exit, say)
    QTest::newRow("program ends before the poll tick") << false << false;
    QTest::newRow("program ends while QUIT waits") << true << false;
    QTest::newRow("deadline before the poll tick") << false << true;
    QTest::newRow("deadline while QUIT waits") << true << true;
}

// The copy lives from its transfer to its showing; however the check ends
// before that, it goes with it.
void TestUpdateScripted::localCopyRemovedOnEveryWayOut()
{
    QFETCH(bool, quitSent);
    QFETCH(bool, byDeadline);
    // An answered QUIT would let the check finish by itself, before abort() or the deadline could
    // end it.
    serve({{"QUIT", "{hold}"}});
    // The deadline goes on running after runCheck() returns, so it also covers the wait for the
    // poll tick and for the answer to QUIT.
    m_fixture->fetcher.setDeadline(std::chrono::milliseconds(1500));
    QCOMPARE(m_fixture->runCheck(), QString());
    QVERIFY(m_fixture->localCopyExists());
    if (quitSent) {
        m_fixture->fetcher.completeIfFetched();
        // Makes sure that QUIT has gone out before the check is ended; otherwise these rows could
        // repeat the ones without it.
        QTRY_VERIFY(server().commands().contains(QStringLiteral("QUIT")));
    }
    // QTRY_VERIFY waits up to 5 s by default, enough for the deadline of 1.5 s to pass.
    if (byDeadline)
        QTRY_VERIFY(!m_fixture->fetcher.checking());
    else
        m_fixture->fetcher.abort();
    QVERIFY(!m_fixture->fetcher.checking());
    QVERIFY(!m_fixture->localCopyExists());
    // Holds for the rows with QUIT sent as well: the version is shown once the logout is over, not
    // at the tick itself.
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("????"));
}

void TestUpdateScripted::localCopyCannotBeDeleted_data()
{
    QTest::addColumn<bool>("programEnds");  // else the poll tick shows the version
    QTest::newRow("version shown") << false;
    QTest::newRow("program ends") << true;
}

void TestUpdateScripted::localCopyCannotBeDeleted()
{
    QFETCH(bool, programEnds);
    serve();
    // The copy must be written before the folder turns read-only, so the mounts come after the
    // transfer.
    QCOMPARE(m_fixture->runCheck(), QString());
    // Read-only even for root, in this test's own mount namespace.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_fixture->localCopy()).path());
    // Binds the folder to itself to make it a mount point, which can then be read-only without the
    // file system around it. Linux ignores MS_RDONLY in the first bind call, hence the second call
    // with MS_REMOUNT.
    QVERIFY2(::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) == 0, std::strerror(errno));
    // Set up between the two mounts, so that the folder is released even if the second one fails.
    // MNT_DETACH lets that work while something still has the folder open. The guard refers to
    // folder, which must be declared before it to outlive it.
    const auto unmount = qScopeGuard([&folder] { ::umount2(folder.constData(), MNT_DETACH); });
    QVERIFY2(::mount(nullptr, folder.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0,
             std::strerror(errno));
    if (programEnds)
        m_fixture->fetcher.abort();
    else
        m_fixture->complete();
    const QString error = QStringLiteral("Cannot delete file ") + m_fixture->localCopy();
    QCOMPARE(m_fixture->view.error, error);
    // Failing to delete the copy does not cost the user the answer: after a poll tick the version
    // is shown along with the error.
    QCOMPARE(m_fixture->view.latestVersion, programEnds ? QStringLiteral("????") : QStringLiteral("2.3"));
    QVERIFY(!m_fixture->fetcher.checking());
}

// Started from a folder the user cannot write (/, say): the check does not
// use it.
void TestUpdateScripted::readOnlyWorkingFolder()
{
    // Read-only even for root, in this test's own mount namespace.
    const QByteArray work = QFile::encodeName(m_fixture->work.path());
    QVERIFY2(::mount(work.constData(), work.constData(), nullptr, MS_BIND, nullptr) == 0, std::strerror(errno));
    const auto unmount = qScopeGuard([&work] { ::umount2(work.constData(), MNT_DETACH); });
    QVERIFY2(::mount(nullptr, work.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0,
             std::strerror(errno));
    // Proves that the mount took effect. Without this, a check that writes to the working folder
    // would pass the test unnoticed.
    QVERIFY(!QFile(m_fixture->work.filePath("probe")).open(QIODevice::WriteOnly));
    serve();
    QCOMPARE(m_fixture->runCheck(), QString());
    m_fixture->complete();
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("2.3"));
    QCOMPARE(m_fixture->view.calls, (QStringList{Started, ReceivingShown, Cleared, Shown, Closed}));
}

void TestUpdateScripted::cacheFolder_data()
{
    // Paths in the temporary cache directory, which also stands in as $HOME.
    QTest::addColumn<QString>("xdgCacheHome");  // "{cache}" is that directory; "-": unset
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("made");  // the folders the check makes
    QTest::newRow("XDG_CACHE_HOME") << "{cache}/xdg"
                                    << "xdg/keepwire" << QStringList{"xdg/keepwire"};
    // Neither "new" nor "new/cache" exists, so the check must make each missing parent, and each
    // with the same narrow rights.
    QTest::newRow("XDG_CACHE_HOME missing")
        << "{cache}/new/cache"
        << "new/cache/keepwire" << QStringList{"new", "new/cache", "new/cache/keepwire"};
    QTest::newRow("no XDG_CACHE_HOME") << "-"
                                       << ".cache/keepwire" << QStringList{".cache", ".cache/keepwire"};
    // A folder xdg does exist in the cache directory, but a relative value must count as unset, so
    // the copy goes below $HOME.
    QTest::newRow("relative XDG_CACHE_HOME ignored") << "xdg"
                                                     << ".cache/keepwire" << QStringList{".cache", ".cache/keepwire"};
}

// The copy goes to the user's cache folder, which is made when first
// needed, for the user alone.
void TestUpdateScripted::cacheFolder()
{
    QFETCH(QString, xdgCacheHome);
    QFETCH(QString, folder);
    QFETCH(QStringList, made);
    QDir cache(m_fixture->cache.path());
    QVERIFY(cache.mkdir(QStringLiteral("xdg")));
    const QByteArray oldHome = qgetenv("HOME");
    // Refers to oldHome, which is declared first and so still exists when the guard runs, even if
    // a QVERIFY leaves the test early.
    const auto restoreHome = qScopeGuard([&oldHome] { qputenv("HOME", oldHome); });
    // Sends the fallback to .cache into the temporary directory, away from the real home folder.
    qputenv("HOME", QFile::encodeName(cache.path()));
    if (xdgCacheHome == QStringLiteral("-"))
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", QFile::encodeName(xdgCacheHome.replace(QStringLiteral("{cache}"), cache.path())));
    serve();

    QCOMPARE(m_fixture->runCheck(), QString());
    QVERIFY(QFileInfo(cache.filePath(folder + QStringLiteral("/keepwire.ver"))).isFile());
    for (const QString& dir : made) {
        // The word struct is needed: the function stat() hides the type of the same name.
        struct stat status {};
        QVERIFY2(::stat(QFile::encodeName(cache.filePath(dir)).constData(), &status) == 0, qPrintable(dir));
        // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file
        // type, so 0700 means the owner's rights and nothing else.
        QCOMPARE(status.st_mode & 07777, mode_t(0700));
    }
    // The working folder must stay empty, which would also show up a relative path resolved
    // against it.
    QCOMPARE(QDir(m_fixture->work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    m_fixture->complete();
    QCOMPARE(m_fixture->view.latestVersion, QStringLiteral("2.3"));
    QVERIFY(!QFileInfo::exists(cache.filePath(folder + QStringLiteral("/keepwire.ver"))));
}

void TestUpdateScripted::cacheFolderCannotBeMade_data()
{
    QTest::addColumn<QString>("file");  // a file where a folder should be, in the cache directory
    QTest::addColumn<QString>("base");  // what $XDG_CACHE_HOME names there
    // The blocker is the base folder itself, so the path already fails above keepwire.
    QTest::newRow("XDG_CACHE_HOME is a file") << "file"
                                              << "file";
    // The blocker has the name of the folder to be made, so here the last part of the path is the
    // one that fails.
    QTest::newRow("keepwire is a file") << "keepwire"
                                        << "";
}

void TestUpdateScripted::cacheFolderCannotBeMade()
{
    QFETCH(QString, file);
    QFETCH(QString, base);
    QFile blocker(m_fixture->cache.filePath(file));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString cacheHome = QDir::cleanPath(m_fixture->cache.filePath(base));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
    serve();

    // Both rows expect ENOTDIR, although mkdir() on a path that is already a file gives EEXIST.
    // The system's own text is asked for, not spelled out, as it can differ by locale. The
    // two-argument arg() fills %1 in both places in one pass and leaves percent signs in the path
    // alone.
    const QString error =
        QStringLiteral("Cannot create the folder %1/keepwire for the version check: %2. Check that %1 "
                       "is a folder you can write to.")
            .arg(cacheHome, QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    QCOMPARE(m_fixture->runCheck(), error);
    // The folder is made after the transfer, so the receiving status comes before the failure.
    QCOMPARE(m_fixture->view.calls, (QStringList{Started, ReceivingShown, Failed + error}));
    QVERIFY(!m_fixture->localCopyExists());
    // A failed cache folder must not make the check fall back to the working folder.
    QCOMPARE(QDir(m_fixture->work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestUpdateScripted::noConfigFailsAtOnce()
{
    // check() is called directly, without runCheck(), because the failure must come out of the
    // call itself and not from the event loop later.
    const QString error = errorOf([this] { m_fixture->fetcher.check(); });
    QVERIFY2(error.contains(m_fixture->settings.filePath("update.conf")), qPrintable(error));
    QVERIFY(!m_fixture->view.dialogVisible);
    QVERIFY(m_fixture->view.mainWindowEnabled);
    // The settings are read before the view is told of a start, so there is no dialog to close
    // again.
    QCOMPARE(m_fixture->view.calls, QStringList());
}

// A CR inside a value of update.conf would end the command there and send
// the rest as a command of its own.
void TestUpdateScripted::lineBreakInAnArgumentIsRefused()
{
    serve();
    // Replaces the settings that serve() wrote. The file's lines end with LF, so the CR stays
    // inside the value of user.
    m_fixture->writeConfig(QStringLiteral("host=127.0.0.1\nuser=kw\rDELE keepwire.ver\npassword=%1\nport=%2\n")
                               .arg(Password)
                               .arg(server().port())
                               .toUtf8());
    QCOMPARE(m_fixture->runCheck(), QStringLiteral("The update server's settings must not contain line breaks"));
    // filter() looks for DELE anywhere in a command, so it would also be found as part of the USER
    // line.
    QCOMPARE(server().commands().filter(QStringLiteral("DELE")), QStringList());
}

// Binding port 53, covering files in /etc and mounting folders read-only need the isolation of
// this main function; the tests are not meant for a plain QTEST_MAIN.
KW_ISOLATED_CORE_TEST_MAIN(TestUpdateScripted)
#include "tst_update_scripted.moc"
