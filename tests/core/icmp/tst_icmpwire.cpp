// Telling answers apart in what a raw socket hands over: anything on the
// network can arrive there, cut short or garbled.
#include "core/icmp/IcmpWire.h"

#include <QtTest>

#include <arpa/inet.h>

using IcmpWire::Answer;

namespace {

const IcmpWire::Request Request{inet_addr("10.0.0.9"), 0x1234, 7};

QByteArray IpHeader(const char* from, const char* to, int payloadSize)
{
    QByteArray header(20, '\0');
    header[0] = 0x45;
    header[2] = char((20 + payloadSize) >> 8);
    header[3] = char(20 + payloadSize);
    header[8] = 64;
    header[9] = 1;
    const uint32_t source = inet_addr(from), target = inet_addr(to);
    memcpy(header.data() + 12, &source, 4);
    memcpy(header.data() + 16, &target, 4);
    return header;
}

QByteArray WithChecksum(QByteArray icmp)
{
    const uint16_t sum = IcmpWire::Checksum(reinterpret_cast<const unsigned char*>(icmp.constData()), icmp.size());
    icmp[2] = char(sum >> 8);
    icmp[3] = char(sum);
    return icmp;
}

QByteArray Echo(char type, uint16_t identifier, uint16_t sequence)
{
    QByteArray icmp(8, '\0');
    icmp[0] = type;
    icmp[4] = char(identifier >> 8);
    icmp[5] = char(identifier);
    icmp[6] = char(sequence >> 8);
    icmp[7] = char(sequence);
    return WithChecksum(icmp + QByteArray(56, '\xaa'));
}

QByteArray Packet(const char* from, const QByteArray& icmp)
{
    return IpHeader(from, "10.0.0.1", icmp.size()) + icmp;
}

QByteArray Unreachable(uint16_t sequence)
{
    const QByteArray request = IpHeader("10.0.0.1", "10.0.0.9", 64) + Echo(8, Request.Identifier, sequence).left(8);
    QByteArray icmp(8, '\0');
    icmp[0] = 3;
    icmp[1] = 1;
    return Packet("10.0.0.254", WithChecksum(icmp + request));
}

Answer Classify(const QByteArray& packet)
{
    const unsigned char* icmp = nullptr;
    size_t icmpSize = 0;
    return IcmpWire::ClassifyPacket(reinterpret_cast<const unsigned char*>(packet.constData()), size_t(packet.size()),
                                    Request, icmp, icmpSize);
}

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
        QTest::newRow("reply") << Packet("10.0.0.9", Echo(0, 0x1234, 7)) << Answer::Reply;
        QTest::newRow("unreachable") << Unreachable(7) << Answer::Error;
    }
    void damagedPackets()
    {
        QFETCH(QByteArray, packet);
        QFETCH(Answer, answer);
        QCOMPARE(Classify(packet), answer);
        for (int size = 0; size < packet.size(); ++size) {
            const QByteArray cut(packet.constData(), size);  // an exact-size copy for the sanitizer
            QCOMPARE(Classify(cut), Answer::Unrelated);
        }
        for (int at = 0; at < packet.size(); ++at)
            for (const char value : {'\0', '\x0f', '\x4f', '\xff'}) {
                QByteArray changed = packet;
                changed[at] = value;
                const Answer got = Classify(changed);
                if (at >= 20 && changed != packet)  // the ICMP message, under its checksum
                    QCOMPARE(got, Answer::Unrelated);
            }
    }
};

QTEST_GUILESS_MAIN(TestIcmpWire)
#include "tst_icmpwire.moc"
