// The echo component on the real Linux platform: real ICMP on loopback in a
// network namespace of the test's own, over both kinds of socket.
#include "core/icmp/IcmpPinger.h"
#include "core/icmp/LinuxIcmpPlatform.h"
#include "NetSandbox.h"

#include <QElapsedTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <linux/capability.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

const char* const GroupRange = "/proc/sys/net/ipv4/ping_group_range";

void Throw(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

uint32_t Ip(const char* dotted)
{
    return inet_addr(dotted);
}

uint16_t Be16(const QByteArray& bytes, int at)
{
    return static_cast<uint16_t>(uint8_t(bytes[at]) << 8 | uint8_t(bytes[at + 1]));
}

void PutBe16(QByteArray& bytes, int at, uint16_t value)
{
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value);
}

// Written out here rather than taken from the code under test.
uint16_t InternetChecksum(const QByteArray& bytes)
{
    uint32_t sum = 0;
    for (int i = 0; i < bytes.size(); i += 2)
        sum += uint32_t(uint8_t(bytes[i])) << 8 | (i + 1 < bytes.size() ? uint8_t(bytes[i + 1]) : 0);
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return uint16_t(~sum);
}

QByteArray ReadProc(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", path);
    return file.readAll();
}

// Unbuffered, so that the kernel's refusal of a value shows.
bool WriteProc(const char* path, const QByteArray& value)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, value.constData(), size_t(value.size())) == value.size();
    if (fd >= 0)
        ::close(fd);
    return written;
}

// A /proc/sys value of this namespace, set for a scope.
class ProcSetting {
public:
    ProcSetting(const char* path, const QByteArray& value)
        : Path(path), Old(ReadProc(path)), Set(WriteProc(path, value))
    {
    }
    ~ProcSetting()
    {
        if (Set && !WriteProc(Path, Old))
            qFatal("cannot restore %s", Path);
    }
    bool Applied() const { return Set; }

private:
    const char* Path;
    QByteArray Old;
    bool Set;
};

// A user namespace that maps only gid 0 cannot narrow the group range to
// nobody, so there datagram sockets cannot be refused.
bool CanRefuseDatagramSockets()
{
    static const bool can = ProcSetting(GroupRange, "1 0").Applied();
    return can;
}

#define SKIP_UNLESS_DATAGRAM_REFUSABLE()                                                       \
    if (!CanRefuseDatagramSockets())                                                             \
    QSKIP("datagram sockets cannot be refused here (ping_group_range); run the suite as root")

#define FETCH_SOCKET_KIND()                                                                      \
    QFETCH(bool, raw);                                                                           \
    if (raw)                                                                                     \
    SKIP_UNLESS_DATAGRAM_REFUSABLE()

struct IgnoringEcho {
    IgnoringEcho() { NetSandbox::SetIgnoreEcho(true); }
    ~IgnoringEcho() { NetSandbox::SetIgnoreEcho(false); }
};

// This process without CAP_NET_RAW in effect, for a scope.
class WithoutRawSockets {
public:
    WithoutRawSockets()
    {
        if (syscall(SYS_capget, &Header, Data) != 0)
            qFatal("capget");
        Saved = Data[0].effective;
        Data[0].effective &= ~(1u << CAP_NET_RAW);
        if (syscall(SYS_capset, &Header, Data) != 0)
            qFatal("capset");
    }
    ~WithoutRawSockets()
    {
        Data[0].effective = Saved;
        syscall(SYS_capset, &Header, Data);
    }

private:
    __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Data[2]{};
    uint32_t Saved = 0;
};

// The component on a datagram socket, or on the raw socket it falls back to
// when this namespace's group range admits nobody.
struct Pinger {
    explicit Pinger(bool raw)
        : Refusing(raw ? std::make_unique<ProcSetting>(GroupRange, "1 0") : nullptr), ping(platform, Throw)
    {
        Refusing.reset();
    }
    std::unique_ptr<ProcSetting> Refusing;
    LinuxIcmpPlatform platform;
    Ticmp ping;
};

// A raw ICMP socket of the test's own: it sees every ICMP packet on
// loopback, IP header included, and sends what the test makes up.
class Tap {
public:
    explicit Tap(uint32_t source = INADDR_ANY) : Fd(::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP))
    {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = source;
        if (Fd < 0 || ::bind(Fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            qFatal("tap: %s", std::strerror(errno));
    }
    ~Tap() { ::close(Fd); }

    // The next echo request to `target` (any with INADDR_ANY) as an IPv4
    // packet, or nothing within the time.
    QByteArray NextRequest(uint32_t target, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        for (int left = timeoutMs; left >= 0; left = timeoutMs - int(clock.elapsed())) {
            pollfd ready{Fd, POLLIN, 0};
            if (::poll(&ready, 1, left) <= 0)
                continue;
            char buffer[1500];
            const ssize_t size = ::recv(Fd, buffer, sizeof buffer, 0);
            if (size < 28)
                continue;
            const QByteArray packet(buffer, int(size));
            uint32_t to;
            std::memcpy(&to, buffer + 16, 4);
            if (packet[20] == char(8) && (target == INADDR_ANY || to == target))
                return packet;
        }
        return {};
    }

    void Send(uint32_t to, QByteArray icmp)
    {
        PutBe16(icmp, 2, 0);
        PutBe16(icmp, 2, InternetChecksum(icmp));
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_addr.s_addr = to;
        ::sendto(Fd, icmp.constData(), size_t(icmp.size()), 0, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    }

private:
    int Fd;
};

enum class Forge {
    Reply,
    ReplyOtherIdentifier,  // another program's
    ReplyEarlierSequence,  // a late one to the ping before
    ReplyOtherSource,
    Unreachable,
    TimeExceeded,
    UnreachableEarlierSequence,
};

const uint32_t Target = Ip("127.0.0.9");
const uint32_t Stranger = Ip("127.0.0.10");

// Waits for the component's request to Target and answers it as told,
// 50 ms later; optionally interrupts the waiting thread with signals first.
class Forger {
public:
    Forger(Forge kind, pthread_t interrupt = 0) : Kind(kind), Interrupt(interrupt), Worker([this] { Run(); }) {}
    ~Forger()
    {
        if (Worker.joinable())
            Worker.join();
    }
    Forger(const Forger&) = delete;
    Forger& operator=(const Forger&) = delete;

    // Whether the request turned up and was answered.
    bool Finish()
    {
        Worker.join();
        return Sent;
    }

private:
    void Run()
    {
        const QByteArray request = Capture.NextRequest(Target, 2000);
        if (request.isEmpty())
            return;
        for (int i = 0; Interrupt && i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            pthread_kill(Interrupt, SIGUSR1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const QByteArray icmp = request.mid(20);
        const uint16_t identifier = Be16(icmp, 4);
        const uint16_t sequence = Be16(icmp, 6);
        uint32_t requester;
        std::memcpy(&requester, request.constData() + 12, 4);
        QByteArray answer;
        bool fromTarget = true;
        switch (Kind) {
        case Forge::Reply:
        case Forge::ReplyOtherSource:
            answer = Reply(icmp, identifier, sequence);
            fromTarget = Kind == Forge::Reply;
            break;
        case Forge::ReplyOtherIdentifier:
            answer = Reply(icmp, identifier ^ 0x5a5a, sequence);
            break;
        case Forge::ReplyEarlierSequence:
            answer = Reply(icmp, identifier, sequence - 1);
            break;
        case Forge::Unreachable:
            answer = ErrorAbout(request, 3, 1);
            fromTarget = false;
            break;
        case Forge::TimeExceeded:
            answer = ErrorAbout(request, 11, 0);
            fromTarget = false;
            break;
        case Forge::UnreachableEarlierSequence: {
            QByteArray earlier = request;
            PutBe16(earlier, 26, sequence - 1);
            answer = ErrorAbout(earlier, 3, 1);
            fromTarget = false;
            break;
        }
        }
        Tap(fromTarget ? Target : Stranger).Send(requester, answer);
        Sent = true;
    }

    static QByteArray Reply(QByteArray icmp, uint16_t identifier, uint16_t sequence)
    {
        icmp[0] = 0;
        PutBe16(icmp, 4, identifier);
        PutBe16(icmp, 6, sequence);
        return icmp;
    }

    // A router's error answer, quoting the request's IP header and the
    // start of its ICMP message.
    static QByteArray ErrorAbout(const QByteArray& request, char type, char code)
    {
        QByteArray icmp(8, '\0');
        icmp[0] = type;
        icmp[1] = code;
        return icmp + request.left(20 + 8);
    }

    Forge Kind;
    pthread_t Interrupt;
    bool Sent = false;
    Tap Capture;
    std::thread Worker;
};

void OnSignal(int) {}

}

Q_DECLARE_METATYPE(Forge)

class TestLinuxIcmp : public QObject {
    Q_OBJECT

    static void AddKinds()
    {
        QTest::addColumn<bool>("raw");
        QTest::newRow("datagram socket") << false;
        QTest::newRow("raw socket") << true;
    }

private slots:
    void initTestCase()
    {
        NetSandbox::UseHostsFile("127.0.0.1 localhost\n"
                                 "127.0.0.2 canon.test alias.test\n"
                                 "127.0.0.7 255.255.255.255\n");
    }

    void reply_data() { AddKinds(); }
    void reply()
    {
        FETCH_SOCKET_KIND();
        Pinger p(raw);
        QCOMPARE(p.platform.RawSocket(), raw);
        for (int i = 0; i < 3; ++i) {
            p.ping.setHostName(QStringLiteral("127.0.0.1"));
            const unsigned char* reply = p.ping.Ping();
            QVERIFY(reply);
            QCOMPARE(p.ping.HostName(), QStringLiteral("localhost"));
            QCOMPARE(p.ping.HostIP, QStringLiteral("127.0.0.1"));
            QCOMPARE(p.ping.status, 0);
            IcmpEchoReply record;
            std::memcpy(&record, reply, sizeof record);
            QCOMPARE(record.Address, Ip("127.0.0.1"));
            QCOMPARE(record.DataSize, 56);
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(reply) + record.DataOffset, record.DataSize),
                     QByteArray(56, '\xaa'));
        }
    }

    void unanswered_data() { AddKinds(); }
    void unanswered()
    {
        FETCH_SOCKET_KIND();
        Pinger p(raw);
        IgnoringEcho ignoring;
        p.ping.TimeOut = 300;
        p.ping.setHostName(QStringLiteral("127.0.0.1"));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!p.ping.Ping());
        const qint64 waited = clock.elapsed();
        QCOMPARE(p.ping.status, 1);
        QVERIFY2(waited >= 300 && waited < 1000, qPrintable(QString::number(waited)));
    }

    void unresolvableName()
    {
        Pinger p(false);
        Tap tap;
        p.ping.setHostName(QStringLiteral("nowhere.test"));
        QVERIFY(!p.ping.Ping());
        QCOMPARE(p.ping.status, 2);
        QCOMPARE(p.ping.HostName(), QStringLiteral("nowhere.test"));
        QCOMPARE(p.ping.Address(), -1);
        QCOMPARE(p.ping.HostIP, QString());
        QVERIFY(tap.NextRequest(INADDR_ANY, 100).isEmpty());
    }

    void names_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("hostIP");
        QTest::addColumn<bool>("replied");
        QTest::newRow("address without reverse entry") << "127.0.0.3" << "Name unavailable" << "127.0.0.3" << true;
        QTest::newRow("address with reverse entry") << "127.0.0.2" << "canon.test" << "127.0.0.2" << true;
        QTest::newRow("alias") << "alias.test" << "canon.test" << "127.0.0.2" << true;
        // The resolver reads dotted text itself, ahead of the hosts file, and
        // the limited broadcast is refused without a packet sent.
        QTest::newRow("all-ones text") << "255.255.255.255" << "255.255.255.255" << "255.255.255.255" << false;
    }
    void names()
    {
        QFETCH(QString, host);
        QFETCH(QString, hostName);
        QFETCH(QString, hostIP);
        QFETCH(bool, replied);
        Pinger p(false);
        p.ping.TimeOut = 300;
        p.ping.setHostName(host);
        QCOMPARE(p.ping.Ping() != nullptr, replied);
        QCOMPARE(p.ping.HostName(), hostName);
        QCOMPARE(p.ping.HostIP, hostIP);
        QCOMPARE(p.ping.Address(), int(Ip(hostIP.toLatin1().constData())));
    }

    void requestOnTheWire_data() { AddKinds(); }
    void requestOnTheWire()
    {
        FETCH_SOCKET_KIND();
        Pinger p(raw);
        const ProcSetting ttl("/proc/sys/net/ipv4/ip_default_ttl", "99");  // ours must win
        QVERIFY(ttl.Applied());
        Tap tap;
        QList<uint16_t> sequences;
        for (int i = 0; i < 2; ++i) {
            p.ping.setHostName(QStringLiteral("127.0.0.1"));
            QVERIFY(p.ping.Ping());
            const QByteArray packet = tap.NextRequest(Ip("127.0.0.1"), 1000);
            QCOMPARE(packet.size(), 20 + 64);
            QCOMPARE(uint8_t(packet[0]), 0x45);  // IPv4, 20-byte header: no options
            QCOMPARE(uint8_t(packet[1]), 0);     // type of service
            QCOMPARE(Be16(packet, 2), 84);
            QCOMPARE(Be16(packet, 6) & 0x4000, 0);  // don't-fragment clear
            QCOMPARE(uint8_t(packet[8]), 64);
            QCOMPARE(uint8_t(packet[9]), IPPROTO_ICMP);
            const QByteArray icmp = packet.mid(20);
            QCOMPARE(uint8_t(icmp[0]), 8);
            QCOMPARE(uint8_t(icmp[1]), 0);
            QCOMPARE(InternetChecksum(icmp), 0);
            QCOMPARE(icmp.mid(8), QByteArray(56, '\xaa'));
            sequences << Be16(icmp, 6);
        }
        QVERIFY(sequences[0] != sequences[1]);
    }

    void foreignAnswers_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::addColumn<Forge>("forge");
        QTest::addColumn<bool>("replied");
        QTest::addColumn<bool>("endsEarly");
        const struct {
            const char* name;
            Forge forge;
            bool replied;
            bool endsEarly;
        } cases[] = {
            {"its reply", Forge::Reply, true, true},
            {"another program's reply", Forge::ReplyOtherIdentifier, false, false},
            {"late reply to the ping before", Forge::ReplyEarlierSequence, false, false},
            {"reply from another host", Forge::ReplyOtherSource, false, false},
            {"host unreachable", Forge::Unreachable, false, true},
            {"time exceeded", Forge::TimeExceeded, false, true},
            {"unreachable for the ping before", Forge::UnreachableEarlierSequence, false, false},
        };
        for (const bool raw : {false, true})
            for (const auto& c : cases)
                QTest::addRow("%s: %s", raw ? "raw socket" : "datagram socket", c.name)
                    << raw << c.forge << c.replied << c.endsEarly;
    }
    void foreignAnswers()
    {
        FETCH_SOCKET_KIND();
        QFETCH(Forge, forge);
        QFETCH(bool, replied);
        QFETCH(bool, endsEarly);
        Pinger p(raw);
        IgnoringEcho ignoring;
        p.ping.TimeOut = 50;
        p.ping.setHostName(QStringLiteral("127.0.0.9"));
        p.ping.Ping();  // so that there is a ping before
        // Long where the wait must end early, so that a slow machine cannot
        // pass for a wait that went on.
        p.ping.TimeOut = endsEarly ? 3000 : 500;
        Forger forger(forge);
        QElapsedTimer clock;
        clock.start();
        const unsigned char* reply = p.ping.Ping();
        const qint64 waited = clock.elapsed();
        QVERIFY(forger.Finish());
        QCOMPARE(reply != nullptr, replied);
        QCOMPARE(p.ping.status, 1);
        if (endsEarly)
            QVERIFY2(waited < 1500, qPrintable(QString::number(waited)));
        else
            QVERIFY2(waited >= 500, qPrintable(QString::number(waited)));
    }

    // An error answer that comes after its ping gave up (a failed neighbour
    // lookup says "host unreachable" after about 3 s) must not cost the next one.
    void lateErrorDoesNotStopTheNextEcho_data() { AddKinds(); }
    void lateErrorDoesNotStopTheNextEcho()
    {
        FETCH_SOCKET_KIND();
        Pinger p(raw);
        {
            IgnoringEcho ignoring;
            p.ping.TimeOut = 10;
            p.ping.setHostName(QStringLiteral("127.0.0.9"));
            Forger forger(Forge::Unreachable);
            QVERIFY(!p.ping.Ping());
            QVERIFY(forger.Finish());
        }
        p.ping.TimeOut = 2000;
        p.ping.setHostName(QStringLiteral("127.0.0.1"));
        QVERIFY(p.ping.Ping());
    }

    void interruptedWait_data() { AddKinds(); }
    void interruptedWait()
    {
        FETCH_SOCKET_KIND();
        struct sigaction handler {};
        handler.sa_handler = OnSignal;  // no SA_RESTART: the wait sees EINTR
        struct sigaction old {};
        sigaction(SIGUSR1, &handler, &old);
        Pinger p(raw);
        IgnoringEcho ignoring;
        p.ping.TimeOut = 2000;
        p.ping.setHostName(QStringLiteral("127.0.0.9"));
        Forger forger(Forge::Reply, pthread_self());
        const unsigned char* reply = p.ping.Ping();
        const bool answered = forger.Finish();
        sigaction(SIGUSR1, &old, nullptr);
        QVERIFY(answered);
        QVERIFY(reply);
    }

    void socketsRefused()
    {
        SKIP_UNLESS_DATAGRAM_REFUSABLE();
        const ProcSetting refusing(GroupRange, "1 0");
        WithoutRawSockets unprivileged;
        LinuxIcmpPlatform platform;
        try {
            Ticmp ping(platform, Throw);
            QFAIL("set-up went on");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     "Error Initializing WinSock Stat:1\n"
                     "Neither ICMP datagram sockets nor raw sockets are allowed (Operation not permitted). "
                     "As root, allow datagram sockets with sysctl -w net.ipv4.ping_group_range=\"0 2147483647\" "
                     "or raw sockets with setcap cap_net_raw+ep "
                         + QCoreApplication::applicationFilePath());
        }
    }
};

KW_ISOLATED_TEST_MAIN(TestLinuxIcmp)
#include "tst_linuxicmp.moc"
