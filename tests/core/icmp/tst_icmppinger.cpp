// The echo component's rules, over a platform the tests set up.
#include "FakeIcmpPlatform.h"
#include "core/icmp/IcmpPinger.h"

#include <QtTest>

#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Fatal {
    QString message;
};

void Throw(const QString& message)
{
    throw Fatal{message};
}

struct ChildEnd {
    int status;
    QString output;
};

// Runs `body` in a child process, for what must end the process; the child
// may write to the descriptor it is given.
ChildEnd RunInChild(const std::function<void(int)>& body)
{
    int out[2];
    if (::pipe(out) != 0)
        qFatal("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        body(out[1]);
        ::_exit(99);
    }
    ::close(out[1]);
    QByteArray output;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {status, QString::fromUtf8(output)};
}

uint32_t Ip(const char* dotted)
{
    return inet_addr(dotted);
}

}

class TestTicmp : public QObject {
    Q_OBJECT

    FakeIcmpPlatform* platform = nullptr;
    Ticmp* ping = nullptr;

    // A platform that knows a few hosts, and a component on it.
    void Make()
    {
        platform = new FakeIcmpPlatform;
        platform->Names.insert(QStringLiteral("alias"), {QStringLiteral("10.0.0.1"), QStringLiteral("canon.example")});
        platform->Names.insert(QStringLiteral("255.255.255.255"), {QStringLiteral("10.0.0.4"), QStringLiteral("all.example")});
        platform->Names.insert(QStringLiteral("bücher.example"), {QStringLiteral("10.0.0.5"), QStringLiteral("xn--bcher-kva.example")});
        platform->Addresses.insert(QStringLiteral("10.0.0.2"), QStringLiteral("two.example"));
        ping = new Ticmp(*platform, Throw);
        platform->Calls.clear();
    }

private slots:
    void init() { Make(); }
    void cleanup()
    {
        delete ping;
        delete platform;
    }

    void setUpFailure_data()
    {
        QTest::addColumn<QString>("failingStep");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("calls");
        const QStringList steps{"OpenSocket", "RegisterAnswers", "SetOptions", "BindEndpoint"};
        QTest::newRow("socket not opened") << "OpenSocket" << "why" << "Error Initializing WinSock Stat:13\nwhy"
                                           << steps.mid(0, 1);
        QTest::newRow("socket not opened, no reason") << "OpenSocket" << "" << "Error Initializing WinSock Stat:13"
                                                      << steps.mid(0, 1);
        QTest::newRow("answers not registered") << "RegisterAnswers" << "why" << "Unable to register icmp.dll\nwhy"
                                                << steps.mid(0, 2) + QStringList{"CloseSocket"};
        QTest::newRow("options not set") << "SetOptions" << "why"
                                         << "Error loading ICMP functions (one or more Nil)\nwhy"
                                         << steps.mid(0, 3) + QStringList{"CloseSocket"};
        QTest::newRow("endpoint not bound") << "BindEndpoint" << "why"
                                            << "ICMPCreateFile failure: INVALID_HANDLE_VALUE\nwhy"
                                            << steps + QStringList{"CloseSocket"};
    }
    void setUpFailure()
    {
        QFETCH(QString, failingStep);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        QFETCH(QStringList, calls);
        FakeIcmpPlatform failing;
        failing.FailureReason = reason;
        failing.OpenResult = failingStep == "OpenSocket" ? 13 : 0;
        failing.RegisterResult = failingStep != "RegisterAnswers";
        failing.OptionsResult = failingStep != "SetOptions";
        failing.BindResult = failingStep != "BindEndpoint";
        failing.CloseResult = 9;  // a close after a failure reports nothing more
        try {
            Ticmp broken(failing, Throw);
            QFAIL("set-up went on");
        } catch (const Fatal& fatal) {
            QCOMPARE(fatal.message, message);
        }
        // Only what was acquired is released.
        QCOMPARE(failing.Calls, calls);
    }

    void construction()
    {
        QCOMPARE(ping->Address(), -1);
        QCOMPARE(ping->HostName(), QString());
        QCOMPARE(ping->TimeOut, 3000);
        QCOMPARE(ping->HostIP, QString());
        QCOMPARE(ping->status, 0);
        QCOMPARE(ping->AlwaysResolve, false);
        QCOMPARE(platform->Options.Ttl, 64);
        QCOMPARE(platform->Options.Tos, 0);
        QCOMPARE(platform->Options.Flags, 0);

        ping->setHostName(QStringLiteral("10.0.0.2"));
        ping->TimeOut = 1234;
        const unsigned char* reply = ping->Ping();
        QVERIFY(reply);
        QCOMPARE(reply[0], 0x5a);  // the buffer the platform filled
        QCOMPARE(platform->SentData, QByteArray(56, '\xaa'));
        QCOMPARE(platform->SentReplySize, 84);
        QCOMPARE(platform->SentTimeOut, 1234);
        QCOMPARE(platform->Calls, QStringList({"LookupAddress 10.0.0.2", "SendEcho 10.0.0.2"}));

        // Every ping reuses the same buffer.
        QCOMPARE(ping->Ping(), reply);
        platform->Calls.clear();
        delete ping;
        ping = nullptr;
        QCOMPARE(platform->Calls, QStringList({"CloseSocket"}));
    }

    void tearDownFailure()
    {
        const ChildEnd end = RunInChild([](int out) {
            FakeIcmpPlatform failing;
            failing.CloseResult = 5;
            failing.FailureReason = QStringLiteral("Cannot close the ICMP socket: Input/output error");
            auto* broken = new Ticmp(failing, [out](const QString& message) {
                const QByteArray text = message.toUtf8();
                if (::write(out, text.constData(), text.size()) != text.size())
                    ::_exit(98);
                ::_exit(7);
            });
            delete broken;
        });
        QVERIFY(WIFEXITED(end.status));
        QCOMPARE(WEXITSTATUS(end.status), 7);
        QCOMPARE(end.output, QStringLiteral("Error freeing winsock\nCannot close the ICMP socket: Input/output error"));
    }

    void fatalErrorNeverReturns()
    {
        const ChildEnd end = RunInChild([](int) {
            ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);  // its last word is expected
            FakeIcmpPlatform fake;
            Ticmp component(fake, [](const QString&) {});
            component.FatalError(QStringLiteral("handled"));
        });
        QVERIFY(WIFSIGNALED(end.status));
        QCOMPARE(WTERMSIG(end.status), SIGABRT);
    }

    void assignments_data()
    {
        QTest::addColumn<QVariant>("value");  // a host name or an address
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("hostIP");
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("lookup");
        QTest::newRow("host name") << QVariant("alias") << "alias" << "" << -1 << "LookupName alias";
        QTest::newRow("empty host name") << QVariant("") << "" << "" << -1 << "LookupName ";
        QTest::newRow("address") << QVariant(int(Ip("10.0.0.2"))) << "10.0.0.2" << "10.0.0.2" << int(Ip("10.0.0.2"))
                                 << "LookupAddress 10.0.0.2";
        // Its dotted form parses to "no address", so it is looked up as a name.
        QTest::newRow("all-ones address") << QVariant(-1) << "255.255.255.255" << "255.255.255.255" << -1
                                          << "LookupName 255.255.255.255";
    }
    void assignments()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, hostName);
        QFETCH(QString, hostIP);
        QFETCH(int, address);
        QFETCH(QString, lookup);
        // From a resolved state, so that every field has something to lose.
        ping->setHostName(QStringLiteral("alias"));
        QVERIFY(ping->ResolveHost());
        platform->Calls.clear();

        if (value.typeId() == QMetaType::QString)
            ping->setHostName(value.toString());
        else
            ping->setAddress(value.toInt());
        QCOMPARE(ping->HostName(), hostName);
        QCOMPARE(ping->HostIP, hostIP);
        QCOMPARE(ping->Address(), address);
        // The assignment asks for a new resolution.
        ping->ResolveHost();
        QCOMPARE(platform->Calls, QStringList{lookup});
    }

    void resolveHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("resolved");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("hostIP");
        QTest::addColumn<QString>("lookup");
        QTest::newRow("name to canonical name") << "alias" << true << "canon.example" << "10.0.0.1" << "LookupName alias";
        QTest::newRow("unknown name") << "nowhere" << false << "nowhere" << "" << "LookupName nowhere";
        QTest::newRow("empty name") << "" << false << "" << "" << "LookupName ";
        QTest::newRow("name as UTF-8") << "bücher.example" << true << "xn--bcher-kva.example" << "10.0.0.5"
                                       << "LookupName bücher.example";
        QTest::newRow("all-ones text is a name") << "255.255.255.255" << true << "all.example" << "10.0.0.4"
                                                 << "LookupName 255.255.255.255";
        QTest::newRow("address with reverse name") << "10.0.0.2" << true << "two.example" << "10.0.0.2"
                                                   << "LookupAddress 10.0.0.2";
        QTest::newRow("address without reverse name") << "10.0.0.3" << true << "Name unavailable" << "10.0.0.3"
                                                      << "LookupAddress 10.0.0.3";
        QTest::newRow("address in inet_addr's short form") << "10.2" << true << "two.example" << "10.0.0.2"
                                                           << "LookupAddress 10.0.0.2";
    }
    void resolveHost()
    {
        QFETCH(QString, host);
        QFETCH(bool, resolved);
        QFETCH(QString, hostName);
        QFETCH(QString, hostIP);
        QFETCH(QString, lookup);
        ping->setHostName(host);
        QCOMPARE(ping->ResolveHost(), resolved);
        QCOMPARE(ping->HostName(), hostName);
        QCOMPARE(ping->HostIP, hostIP);
        QCOMPARE(ping->Address(), resolved ? int(Ip(hostIP.toLatin1().constData())) : -1);
        QCOMPARE(platform->Calls, QStringList{lookup});

        // Ping resolves the same way and sends only to a resolved host.
        ping->setHostName(host);
        platform->Calls.clear();
        QCOMPARE(ping->Ping() != nullptr, resolved);
        QCOMPARE(ping->status, resolved ? 0 : 2);
        const QStringList calls = resolved ? QStringList{lookup, "SendEcho " + hostIP} : QStringList{lookup};
        QCOMPARE(platform->Calls, calls);
    }

    void emptyNameAndZeroAddress()
    {
        platform->Names.insert(QStringLiteral("zero"), {QStringLiteral("0.0.0.0"), QString()});
        ping->setHostName(QStringLiteral("zero"));
        QVERIFY(ping->ResolveHost());
        QCOMPARE(ping->HostName(), QString());
        QCOMPARE(ping->Address(), 0);
        ping->AlwaysResolve = true;
        platform->Calls.clear();
        QVERIFY(!ping->ResolveHost());
        QVERIFY(!ping->Ping());
        QCOMPARE(ping->status, 2);
        QCOMPARE(platform->Calls, QStringList());
    }

    void repeatedPing_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("alwaysResolve");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("resolved name") << "alias" << false << QStringList{"SendEcho 10.0.0.1"};
        QTest::newRow("resolved name, always resolve")
            << "alias" << true << QStringList{"LookupName canon.example"};  // the canonical name is unknown here
        QTest::newRow("address without reverse name") << "10.0.0.3" << false << QStringList{"SendEcho 10.0.0.3"};
        QTest::newRow("unresolved name") << "nowhere" << false << QStringList{"LookupName nowhere"};
    }
    void repeatedPing()
    {
        QFETCH(QString, host);
        QFETCH(bool, alwaysResolve);
        QFETCH(QStringList, calls);
        ping->AlwaysResolve = alwaysResolve;
        ping->setHostName(host);
        ping->Ping();
        platform->Calls.clear();
        ping->Ping();
        QCOMPARE(platform->Calls, calls);
    }

    void statusOutlivesSuccess()
    {
        ping->setHostName(QStringLiteral("nowhere"));
        QVERIFY(!ping->Ping());
        QCOMPARE(ping->status, 2);
        ping->setHostName(QStringLiteral("alias"));
        QVERIFY(ping->Ping());
        QCOMPARE(ping->status, 2);
        platform->Replies = 0;
        QVERIFY(!ping->Ping());
        QCOMPARE(ping->status, 1);
        platform->Replies = 1;
        QVERIFY(ping->Ping());
        QCOMPARE(ping->status, 1);
    }
};

QTEST_GUILESS_MAIN(TestTicmp)
#include "tst_icmppinger.moc"
