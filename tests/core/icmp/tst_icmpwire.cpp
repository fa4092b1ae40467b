// SPDX-License-Identifier: GPL-3.0-or-later
// Telling answers apart in what a raw socket hands over: anything on the
// network can arrive there, cut short or garbled.
#include "core/icmp/IcmpWire.h"

#include <QtTest>

#include <arpa/inet.h>

using IcmpWire::Answer;

namespace {

const QByteArray Payload(56, '\xaa');
const IcmpWire::Request InFlight{inet_addr("10.0.0.9"), 0x1234, 7,
                                 reinterpret_cast<const unsigned char*>(Payload.constData()), size_t(Payload.size())};

constexpr int IpHeaderSize = 20;

QByteArray ipHeader(const char* from, const char* to, int payloadSize)
{
    QByteArray header(IpHeaderSize, '\0');
    header[0] = 0x45;
    header[2] = char((IpHeaderSize + payloadSize) >> 8);
    header[3] = char(IpHeaderSize + payloadSize);
    header[8] = 64;
    header[9] = 1;
    const uint32_t source = inet_addr(from), target = inet_addr(to);
    memcpy(header.data() + 12, &source, 4);
    memcpy(header.data() + 16, &target, 4);
    return header;
}

QByteArray withChecksum(QByteArray icmp)
{
    const uint16_t sum = IcmpWire::checksum(reinterpret_cast<const unsigned char*>(icmp.constData()), icmp.size());
    icmp[2] = char(sum >> 8);
    icmp[3] = char(sum);
    return icmp;
}

// An echo message without its checksum: the same header over IPv4 and IPv6.
QByteArray echoMessage(char type, uint16_t identifier, uint16_t sequence, const QByteArray& data)
{
    QByteArray icmp(8, '\0');
    icmp[0] = type;
    icmp[4] = char(identifier >> 8);
    icmp[5] = char(identifier);
    icmp[6] = char(sequence >> 8);
    icmp[7] = char(sequence);
    return icmp + data;
}

QByteArray echo(char type, uint16_t identifier, uint16_t sequence)
{
    return withChecksum(echoMessage(type, identifier, sequence, QByteArray(56, '\xaa')));
}

QByteArray ipPacket(const char* from, const QByteArray& icmp)
{
    return ipHeader(from, "10.0.0.1", static_cast<int>(icmp.size())) + icmp;
}

QByteArray echoReply() { return ipPacket("10.0.0.9", echo(0, 0x1234, 7)); }

// A router's "host unreachable" about the request.
QByteArray unreachable(uint16_t sequence)
{
    const QByteArray request = ipHeader("10.0.0.1", "10.0.0.9", 64) + echo(8, InFlight.identifier, sequence).left(8);
    QByteArray icmp(8, '\0');
    icmp[0] = 3;
    icmp[1] = 1;
    return ipPacket("10.0.0.254", withChecksum(icmp + request));
}

Answer classify(const QByteArray& packet)
{
    const unsigned char* icmp = nullptr;
    size_t icmpSize = 0;
    return IcmpWire::classifyPacket(reinterpret_cast<const unsigned char*>(packet.constData()), size_t(packet.size()),
                                    InFlight, icmp, icmpSize);
}

// The same over ICMPv6, where both kinds of socket hand over the message
// alone and the kernel has checked its checksum.
IcmpWire::Request6 inFlight6()
{
    IcmpWire::Request6 request{
        {}, 0x1234, 7, reinterpret_cast<const unsigned char*>(Payload.constData()), size_t(Payload.size())};
    inet_pton(AF_INET6, "2001:db8::9", request.address);
    return request;
}

QByteArray ip6(const char* text)
{
    QByteArray address(16, '\0');
    inet_pton(AF_INET6, text, address.data());
    return address;
}

QByteArray echo6(char type, uint16_t identifier, uint16_t sequence, const QByteArray& data = Payload)
{
    return echoMessage(type, identifier, sequence, data);
}

constexpr char EchoRequest6 = char(128);
constexpr char EchoReply6 = char(129);

// An error answer of this type quoting the request's IPv6 header and message.
QByteArray error6(char type, uint16_t sequence, const char* to = "2001:db8::9", char nextHeader = 58)
{
    QByteArray header(40, '\0');
    header[0] = 0x60;
    header[5] = 64;
    header[6] = nextHeader;
    header[7] = 64;
    header.replace(8, 16, ip6("2001:db8::1"));
    header.replace(24, 16, ip6(to));
    QByteArray icmp(8, '\0');
    icmp[0] = type;
    return icmp + header + echo6(EchoRequest6, 0x1234, sequence);
}

Answer classify6(const QByteArray& icmp, const char* source = "2001:db8::9")
{
    const IcmpWire::Request6 request = inFlight6();
    return IcmpWire::classifyMessage6(reinterpret_cast<const unsigned char*>(icmp.constData()), size_t(icmp.size()),
                                      reinterpret_cast<const unsigned char*>(ip6(source).constData()), request);
}

// What a changed byte is set to.
const char ChangedValues[] = {'\0', '\x0f', '\x4f', '\xff'};

}

Q_DECLARE_METATYPE(Answer)

class TestIcmpWire : public QObject {
    Q_OBJECT

private slots:
    // Cut or garbled, an answer never counts, and under AddressSanitizer
    // nothing is read outside what was received.
    void damagedPackets_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("reply") << echoReply() << Answer::Reply;
        QTest::newRow("unreachable") << unreachable(7) << Answer::Error;
    }
    void damagedPackets()
    {
        QFETCH(QByteArray, packet);
        QFETCH(Answer, answer);
        QCOMPARE(classify(packet), answer);
        for (int size = 0; size < packet.size(); ++size) {
            const QByteArray cut(packet.constData(), size);  // an exact-size copy for the sanitizer
            QCOMPARE(classify(cut), Answer::Unrelated);
        }
        // The IP header's bytes have their own rules: changedIpHeader().
        for (int at = IpHeaderSize; at < packet.size(); ++at)
            for (const char value : ChangedValues) {
                QByteArray changed = packet;
                changed[at] = value;
                if (changed != packet)  // the ICMP message, under its checksum
                    QCOMPARE(classify(changed), Answer::Unrelated);
            }
    }

    // The kernel has checked the IP header's checksum before a raw socket
    // sees the packet, and has put fragments together. What is left to check
    // is whether the header is an ICMP packet's, where its message ends and,
    // for a reply, that it comes from the host pinged; an error answer may
    // come from any router on the way. The other fields (and the destination:
    // the kernel delivered it to us) leave the answer as it was.
    void changedIpHeader_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("size");
        QTest::addColumn<Answer>("answer");  // with any of the field's bytes changed
        const struct {
            const char* name;
            int from;
            int size;
            bool decidesReply;
            bool decidesError;
        } fields[] = {
            {"version and header length", 0, 1, true, true},
            {"type of service", 1, 1, false, false},
            {"total length", 2, 2, true, true},
            {"identification", 4, 2, false, false},
            {"flags and fragment offset", 6, 2, false, false},
            {"time to live", 8, 1, false, false},
            {"protocol", 9, 1, true, true},
            {"header checksum", 10, 2, false, false},
            {"source", 12, 4, true, false},
            {"destination", 16, 4, false, false},
        };
        for (const auto& field : fields) {
            QTest::addRow("reply: %s", field.name)
                << echoReply() << field.from << field.size << (field.decidesReply ? Answer::Unrelated : Answer::Reply);
            QTest::addRow("unreachable: %s", field.name) << unreachable(7) << field.from << field.size
                                                         << (field.decidesError ? Answer::Unrelated : Answer::Error);
        }
    }
    void changedIpHeader()
    {
        QFETCH(QByteArray, packet);
        QFETCH(int, from);
        QFETCH(int, size);
        QFETCH(Answer, answer);
        for (int at = from; at < from + size; ++at)
            for (const char value : ChangedValues) {
                QByteArray changed = packet;
                changed[at] = value;
                if (changed != packet)
                    QVERIFY2(classify(changed) == answer,
                             qPrintable(QStringLiteral("byte %1 set to %2").arg(at).arg(uint8_t(value))));
            }
    }

    // A forger who knows the identifier, the sequence and the source, and
    // sends a correct checksum, still has to echo the very data sent.
    void replyData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<Answer>("answer");
        QByteArray changed = Payload;
        changed[55] = '\x55';
        QTest::newRow("the data sent") << Payload << Answer::Reply;
        QTest::newRow("one byte changed") << changed << Answer::Unrelated;
        QTest::newRow("cut short") << Payload.left(55) << Answer::Unrelated;
        QTest::newRow("one byte more") << Payload + '\xaa' << Answer::Unrelated;
        QTest::newRow("none") << QByteArray() << Answer::Unrelated;
    }
    void replyData()
    {
        QFETCH(QByteArray, data);
        QFETCH(Answer, answer);
        QByteArray reply = echo(0, InFlight.identifier, InFlight.sequence).left(8) + data;
        reply[2] = reply[3] = '\0';
        reply = withChecksum(reply);
        // As a datagram socket hands it over, and as a raw socket does.
        QCOMPARE(IcmpWire::classifyMessage(reinterpret_cast<const unsigned char*>(reply.constData()),
                                           size_t(reply.size()), InFlight.address, InFlight),
                 answer);
        QCOMPARE(classify(ipPacket("10.0.0.9", reply)), answer);
    }

    void messages6_data()
    {
        QTest::addColumn<QByteArray>("icmp");
        QTest::addColumn<QString>("source");
        QTest::addColumn<Answer>("answer");
        const QString pinged = QStringLiteral("2001:db8::9");
        const QString router = QStringLiteral("2001:db8::fe");
        QByteArray changed = Payload;
        changed[55] = '\x55';
        QByteArray coded = echo6(EchoReply6, 0x1234, 7);
        coded[1] = 1;
        QTest::newRow("its reply") << echo6(EchoReply6, 0x1234, 7) << pinged << Answer::Reply;
        QTest::newRow("reply from another host") << echo6(EchoReply6, 0x1234, 7) << router << Answer::Unrelated;
        QTest::newRow("another program's reply") << echo6(EchoReply6, 0x4321, 7) << pinged << Answer::Unrelated;
        QTest::newRow("late reply to the ping before") << echo6(EchoReply6, 0x1234, 6) << pinged << Answer::Unrelated;
        QTest::newRow("reply with a code") << coded << pinged << Answer::Unrelated;
        QTest::newRow("reply, one data byte changed")
            << echo6(EchoReply6, 0x1234, 7, changed) << pinged << Answer::Unrelated;
        QTest::newRow("reply, data cut short")
            << echo6(EchoReply6, 0x1234, 7, Payload.left(55)) << pinged << Answer::Unrelated;
        QTest::newRow("reply, one data byte more")
            << echo6(EchoReply6, 0x1234, 7, Payload + '\xaa') << pinged << Answer::Unrelated;
        QTest::newRow("our own request on loopback") << echo6(EchoRequest6, 0x1234, 7) << pinged << Answer::Unrelated;
        QTest::newRow("neighbour solicitation") << echo6(char(135), 0x1234, 7) << pinged << Answer::Unrelated;
        QTest::newRow("unreachable") << error6(1, 7) << router << Answer::Error;
        QTest::newRow("packet too big") << error6(2, 7) << router << Answer::Error;
        QTest::newRow("time exceeded") << error6(3, 7) << router << Answer::Error;
        QTest::newRow("parameter problem") << error6(4, 7) << router << Answer::Error;
        QTest::newRow("unreachable for the ping before") << error6(1, 6) << router << Answer::Unrelated;
        QTest::newRow("unreachable for another host") << error6(1, 7, "2001:db8::8") << router << Answer::Unrelated;
        QTest::newRow("unreachable for a UDP packet") << error6(1, 7, "2001:db8::9", 17) << router << Answer::Unrelated;
        QByteArray quotingIpv4 = error6(1, 7);
        quotingIpv4[8] = 0x45;
        QTest::newRow("unreachable quoting no IPv6 header") << quotingIpv4 << router << Answer::Unrelated;
    }
    void messages6()
    {
        QFETCH(QByteArray, icmp);
        QFETCH(QString, source);
        QFETCH(Answer, answer);
        QCOMPARE(classify6(icmp, source.toLatin1().constData()), answer);
    }

    // A reply cut anywhere never counts; an error answer counts while it
    // still quotes the request's headers. Nothing past the end is read.
    void cutMessages6_data()
    {
        QTest::addColumn<QByteArray>("icmp");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("needed");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("reply") << echo6(EchoReply6, 0x1234, 7) << "2001:db8::9" << 64 << Answer::Reply;
        QTest::newRow("unreachable") << error6(1, 7) << "2001:db8::fe" << 8 + 40 + 8 << Answer::Error;
    }
    void cutMessages6()
    {
        QFETCH(QByteArray, icmp);
        QFETCH(QString, source);
        QFETCH(int, needed);
        QFETCH(Answer, answer);
        for (int size = 0; size <= icmp.size(); ++size) {
            const QByteArray cut(icmp.constData(), size);
            QCOMPARE(classify6(cut, source.toLatin1().constData()), size < needed ? Answer::Unrelated : answer);
        }
    }

    void requestHeader6()
    {
        unsigned char header[IcmpWire::HeaderSize];
        std::memset(header, 0xff, sizeof header);
        IcmpWire::writeRequestHeader6(header, inFlight6());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(header), sizeof header),
                 echo6(EchoRequest6, 0x1234, 7).left(8));
        QVERIFY(IcmpWire::quotesRequest6(header, sizeof header, inFlight6()));
    }
};

QTEST_GUILESS_MAIN(TestIcmpWire)
#include "tst_icmpwire.moc"
