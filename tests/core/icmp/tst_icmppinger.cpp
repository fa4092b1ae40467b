// SPDX-License-Identifier: GPL-3.0-or-later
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

void throwFatal(const QString& message) { throw Fatal{message}; }

struct ChildEnd {
    int status;
    QString output;
};

// Runs `body` in a child process, for what must end the process; the child
// may write to the descriptor it is given.
ChildEnd runInChild(const std::function<void(int)>& body)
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

uint32_t ip(const char* dotted) { return inet_addr(dotted); }

}

class TestIcmpPinger : public QObject {
    Q_OBJECT

    FakeIcmpPlatform* m_platform = nullptr;
    IcmpPinger* m_pinger = nullptr;

    // A platform that knows a few hosts, and a component on it.
    void make()
    {
        m_platform = new FakeIcmpPlatform;
        m_platform->names.insert(QStringLiteral("alias"),
                                 {QStringLiteral("10.0.0.1"), QStringLiteral("canon.example")});
        m_platform->names.insert(QStringLiteral("255.255.255.255"),
                                 {QStringLiteral("10.0.0.4"), QStringLiteral("all.example")});
        m_platform->names.insert(QStringLiteral("bücher.example"),
                                 {QStringLiteral("10.0.0.5"), QStringLiteral("xn--bcher-kva.example")});
        m_platform->addresses.insert(QStringLiteral("10.0.0.2"), QStringLiteral("two.example"));
        m_platform->names6.insert(QStringLiteral("six"),
                                  {QStringLiteral("2001:db8::6"), QStringLiteral("six.example")});
        m_platform->names6.insert(QStringLiteral("alias"),
                                  {QStringLiteral("2001:db8::1"), QStringLiteral("canon.example")});
        m_platform->addresses6.insert(QStringLiteral("2001:db8::6"), QStringLiteral("six.example"));
        m_pinger = new IcmpPinger(*m_platform, throwFatal);
        m_platform->calls.clear();
    }

private slots:
    void init() { make(); }
    void cleanup()
    {
        delete m_pinger;
        delete m_platform;
    }

    void setUpFailure_data()
    {
        QTest::addColumn<QString>("failingStep");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("calls");
        const QStringList steps{"openSocket", "registerAnswers", "setOptions", "bindEndpoint"};
        QTest::newRow("socket not opened") << "openSocket"
                                           << "why"
                                           << "Error Initializing WinSock Stat:13\nwhy" << steps.mid(0, 1);
        QTest::newRow("socket not opened, no reason") << "openSocket"
                                                      << ""
                                                      << "Error Initializing WinSock Stat:13" << steps.mid(0, 1);
        QTest::newRow("answers not registered")
            << "registerAnswers"
            << "why"
            << "Unable to register icmp.dll\nwhy" << steps.mid(0, 2) + QStringList{"closeSocket"};
        QTest::newRow("options not set") << "setOptions"
                                         << "why"
                                         << "Error loading ICMP functions (one or more Nil)\nwhy"
                                         << steps.mid(0, 3) + QStringList{"closeSocket"};
        QTest::newRow("endpoint not bound")
            << "bindEndpoint"
            << "why"
            << "ICMPCreateFile failure: INVALID_HANDLE_VALUE\nwhy" << steps + QStringList{"closeSocket"};
    }
    void setUpFailure()
    {
        QFETCH(QString, failingStep);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        QFETCH(QStringList, calls);
        FakeIcmpPlatform failing;
        failing.failureReason = reason;
        failing.openResult = failingStep == "openSocket" ? 13 : 0;
        failing.registerResult = failingStep != "registerAnswers";
        failing.optionsResult = failingStep != "setOptions";
        failing.bindResult = failingStep != "bindEndpoint";
        failing.closeResult = 9;  // a close after a failure reports nothing more
        try {
            IcmpPinger broken(failing, throwFatal);
            QFAIL("set-up went on");
        } catch (const Fatal& fatal) {
            QCOMPARE(fatal.message, message);
        }
        // Only what was acquired is released.
        QCOMPARE(failing.calls, calls);
    }

    void construction()
    {
        QCOMPARE(m_pinger->address(), -1);
        QCOMPARE(m_pinger->hostName(), QString());
        QCOMPARE(m_pinger->timeOutMs(), 3000);
        QCOMPARE(m_pinger->hostIp(), QString());
        QCOMPARE(m_pinger->failure(), EchoFailure::None);
        QCOMPARE(m_platform->options.ttl, 64);
        QCOMPARE(m_platform->options.tos, 0);
        QCOMPARE(m_platform->options.flags, 0);

        m_pinger->setHostName(QStringLiteral("10.0.0.2"));
        m_pinger->setTimeOutMs(1234);
        const unsigned char* reply = m_pinger->ping();
        QVERIFY(reply);
        QCOMPARE(reply[0], 0x5a);  // the buffer the platform filled
        QCOMPARE(m_platform->sentData, QByteArray(56, '\xaa'));
        QCOMPARE(m_platform->sentReplySize, 84);
        QCOMPARE(m_platform->sentTimeOut, 1234);
        QCOMPARE(m_platform->calls, QStringList({"lookupAddress 10.0.0.2", "sendEcho 10.0.0.2"}));

        // Every ping reuses the same buffer; by default a resolved host is
        // not resolved again.
        m_platform->calls.clear();
        QCOMPARE(m_pinger->ping(), reply);
        QCOMPARE(m_platform->calls, QStringList({"sendEcho 10.0.0.2"}));
        m_platform->calls.clear();
        delete m_pinger;
        m_pinger = nullptr;
        QCOMPARE(m_platform->calls, QStringList({"closeSocket"}));
    }

    void tearDownFailure()
    {
        const ChildEnd end = runInChild([](int out) {
            FakeIcmpPlatform failing;
            failing.closeResult = 5;
            failing.failureReason = QStringLiteral("Cannot close the ICMP socket: Input/output error");
            auto* broken = new IcmpPinger(failing, [out](const QString& message) {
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
        const ChildEnd end = runInChild([](int) {
            ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);  // its last word is expected
            FakeIcmpPlatform fake;
            IcmpPinger component(fake, [](const QString&) {});
            component.fatalError(QStringLiteral("handled"));
        });
        QVERIFY(WIFSIGNALED(end.status));
        QCOMPARE(WTERMSIG(end.status), SIGABRT);
    }

    void assignments_data()
    {
        QTest::addColumn<QVariant>("value");  // a host name or an address
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("hostIp");
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("lookup");
        QTest::newRow("host name") << QVariant("alias") << "alias"
                                   << "" << -1 << "lookupName alias";
        QTest::newRow("empty host name") << QVariant("") << ""
                                         << "" << -1 << "lookupName ";
        QTest::newRow("address") << QVariant(int(ip("10.0.0.2"))) << "10.0.0.2"
                                 << "10.0.0.2" << int(ip("10.0.0.2")) << "lookupAddress 10.0.0.2";
        // Its dotted form parses to "no address", so it is looked up as a name.
        QTest::newRow("all-ones address") << QVariant(-1) << "255.255.255.255"
                                          << "255.255.255.255" << -1 << "lookupName 255.255.255.255";
    }
    void assignments()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, hostName);
        QFETCH(QString, hostIp);
        QFETCH(int, address);
        QFETCH(QString, lookup);
        // From a resolved state, so that every field has something to lose.
        m_pinger->setHostName(QStringLiteral("alias"));
        QVERIFY(m_pinger->resolveHost());
        m_platform->calls.clear();

        if (value.typeId() == QMetaType::QString)
            m_pinger->setHostName(value.toString());
        else
            m_pinger->setAddress(value.toInt());
        QCOMPARE(m_pinger->hostName(), hostName);
        QCOMPARE(m_pinger->hostIp(), hostIp);
        QCOMPARE(m_pinger->address(), address);
        // The assignment asks for a new resolution (a name that IPv4 does not
        // find is then tried over IPv6: resolveHost()).
        m_pinger->resolveHost();
        QCOMPARE(m_platform->calls.value(0), lookup);
    }

    void resolveHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("resolved");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("hostIp");
        QTest::addColumn<QString>("lookup");
        QTest::newRow("name to canonical name") << "alias" << true << "canon.example"
                                                << "10.0.0.1"
                                                << "lookupName alias";
        QTest::newRow("unknown name") << "nowhere" << false << "nowhere"
                                      << ""
                                      << "lookupName nowhere";
        QTest::newRow("empty name") << "" << false << ""
                                    << ""
                                    << "lookupName ";
        QTest::newRow("name as UTF-8") << "bücher.example" << true << "xn--bcher-kva.example"
                                       << "10.0.0.5"
                                       << "lookupName bücher.example";
        QTest::newRow("all-ones text is a name") << "255.255.255.255" << true << "all.example"
                                                 << "10.0.0.4"
                                                 << "lookupName 255.255.255.255";
        QTest::newRow("address with reverse name") << "10.0.0.2" << true << "two.example"
                                                   << "10.0.0.2"
                                                   << "lookupAddress 10.0.0.2";
        QTest::newRow("address without reverse name") << "10.0.0.3" << true << "Name unavailable"
                                                      << "10.0.0.3"
                                                      << "lookupAddress 10.0.0.3";
        QTest::newRow("address in inet_addr's short form") << "10.2" << true << "two.example"
                                                           << "10.0.0.2"
                                                           << "lookupAddress 10.0.0.2";
    }
    void resolveHost()
    {
        QFETCH(QString, host);
        QFETCH(bool, resolved);
        QFETCH(QString, hostName);
        QFETCH(QString, hostIp);
        QFETCH(QString, lookup);
        m_pinger->setHostName(host);
        QCOMPARE(m_pinger->resolveHost(), resolved);
        QCOMPARE(m_pinger->hostName(), hostName);
        QCOMPARE(m_pinger->hostIp(), hostIp);
        QCOMPARE(m_pinger->address(), resolved ? int(ip(hostIp.toLatin1().constData())) : -1);
        QVERIFY(!m_pinger->usesIpv6());
        // A name without an IPv4 address is looked up once more, for IPv6.
        const QStringList lookups = resolved ? QStringList{lookup} : QStringList{lookup, "lookupName6 " + host};
        QCOMPARE(m_platform->calls, lookups);

        // Ping resolves the same way and sends only to a resolved host.
        m_pinger->setHostName(host);
        m_platform->calls.clear();
        QCOMPARE(m_pinger->ping() != nullptr, resolved);
        QCOMPARE(m_pinger->failure(), resolved ? EchoFailure::None : EchoFailure::Unresolved);
        const QStringList calls = resolved ? QStringList{lookup, "sendEcho " + hostIp} : lookups;
        QCOMPARE(m_platform->calls, calls);
    }

    // IPv6 only where IPv4 finds nothing: literals, and names without an
    // IPv4 address.
    void resolveHost6_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("hostIp");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("name with only IPv6")
            << "six"
            << "six.example"
            << "2001:db8::6" << QStringList{"lookupName six", "lookupName6 six", "sendEcho6 2001:db8::6"};
        QTest::newRow("name with both: IPv4") << "alias"
                                              << "canon.example"
                                              << "10.0.0.1" << QStringList{"lookupName alias", "sendEcho 10.0.0.1"};
        QTest::newRow("literal with reverse name")
            << "2001:db8::6"
            << "six.example"
            << "2001:db8::6" << QStringList{"lookupAddress6 2001:db8::6", "sendEcho6 2001:db8::6"};
        QTest::newRow("literal without reverse name") << "::1"
                                                      << "Name unavailable"
                                                      << "::1" << QStringList{"lookupAddress6 ::1", "sendEcho6 ::1"};
        QTest::newRow("literal written out")
            << "2001:db8:0:0:0:0:0:6"
            << "six.example"
            << "2001:db8::6" << QStringList{"lookupAddress6 2001:db8::6", "sendEcho6 2001:db8::6"};
    }
    void resolveHost6()
    {
        QFETCH(QString, host);
        QFETCH(QString, hostName);
        QFETCH(QString, hostIp);
        QFETCH(QStringList, calls);
        for (int i = 0; i < 2; ++i) {
            m_pinger->setHostName(host);
            m_platform->calls.clear();
            QVERIFY(m_pinger->ping());
            QCOMPARE(m_pinger->failure(), EchoFailure::None);
            QCOMPARE(m_pinger->hostName(), hostName);
            QCOMPARE(m_pinger->hostIp(), hostIp);
            QCOMPARE(m_pinger->usesIpv6(), calls.last().startsWith("sendEcho6"));
            QCOMPARE(m_platform->calls, calls);
            QCOMPARE(m_platform->sentData, QByteArray(56, '\xaa'));
        }
        // Resolved once, the host is pinged again without a lookup.
        m_platform->calls.clear();
        QVERIFY(m_pinger->ping());
        QCOMPARE(m_platform->calls, QStringList{calls.last()});
        // An IPv4 address given next is IPv4 again.
        m_pinger->setAddress(int32_t(ip("10.0.0.2")));
        m_platform->calls.clear();
        QVERIFY(m_pinger->ping());
        QVERIFY(!m_pinger->usesIpv6());
        QCOMPARE(m_platform->calls.last(), QStringLiteral("sendEcho 10.0.0.2"));
    }

    void emptyNameAndZeroAddress()
    {
        m_platform->names.insert(QStringLiteral("zero"), {QStringLiteral("0.0.0.0"), QString()});
        m_pinger->setHostName(QStringLiteral("zero"));
        QVERIFY(m_pinger->resolveHost());
        QCOMPARE(m_pinger->hostName(), QString());
        QCOMPARE(m_pinger->address(), 0);
        m_pinger->setAlwaysResolve(true);
        m_platform->calls.clear();
        QVERIFY(!m_pinger->resolveHost());
        QVERIFY(!m_pinger->ping());
        QCOMPARE(m_pinger->failure(), EchoFailure::Unresolved);
        QCOMPARE(m_platform->calls, QStringList());
    }

    void repeatedPing_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("alwaysResolve");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("resolved name") << "alias" << false << QStringList{"sendEcho 10.0.0.1"};
        QTest::newRow("resolved name, always resolve")
            << "alias" << true
            << QStringList{"lookupName canon.example",
                           "lookupName6 canon.example"};  // the canonical name is unknown here
        QTest::newRow("address without reverse name") << "10.0.0.3" << false << QStringList{"sendEcho 10.0.0.3"};
        QTest::newRow("unresolved name") << "nowhere" << false
                                         << QStringList{"lookupName nowhere", "lookupName6 nowhere"};
    }
    void repeatedPing()
    {
        QFETCH(QString, host);
        QFETCH(bool, alwaysResolve);
        QFETCH(QStringList, calls);
        m_pinger->setAlwaysResolve(alwaysResolve);
        m_pinger->setHostName(host);
        m_pinger->ping();
        m_platform->calls.clear();
        m_pinger->ping();
        QCOMPARE(m_platform->calls, calls);
    }

    // Each ping's outcome replaces the one before, a reply's included, and
    // its round-trip time with it.
    void failureFollowsLastPing()
    {
        using std::chrono::microseconds;
        m_platform->roundTripMicroseconds = 3000000000u;  // beyond 32-bit signed
        m_pinger->setHostName(QStringLiteral("nowhere"));
        QVERIFY(!m_pinger->ping());
        QCOMPARE(m_pinger->failure(), EchoFailure::Unresolved);
        QCOMPARE(m_pinger->roundTripTime(), microseconds(0));
        m_pinger->setHostName(QStringLiteral("alias"));
        QVERIFY(m_pinger->ping());
        QCOMPARE(m_pinger->failure(), EchoFailure::None);
        QCOMPARE(m_pinger->roundTripTime(), microseconds(3000000000));
        m_platform->replies = 0;
        QVERIFY(!m_pinger->ping());
        QCOMPARE(m_pinger->failure(), EchoFailure::NoReply);
        QCOMPARE(m_pinger->roundTripTime(), microseconds(0));
        m_platform->replies = 1;
        m_platform->roundTripMicroseconds = 17;
        QVERIFY(m_pinger->ping());
        QCOMPARE(m_pinger->failure(), EchoFailure::None);
        QCOMPARE(m_pinger->roundTripTime(), microseconds(17));
    }
};

QTEST_GUILESS_MAIN(TestIcmpPinger)
#include "tst_icmppinger.moc"
