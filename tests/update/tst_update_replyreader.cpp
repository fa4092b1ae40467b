// SPDX-License-Identifier: GPL-3.0-or-later
// The reply reader on its own: bytes in, replies or a failure out, the same
// however the bytes are cut into pieces.
#include "update/FtpReplyReader.h"

#include <QTest>

#include <limits>

// Pushes hand-written bytes through FtpReplyReader and checks the replies and the status that come
// back, with no socket involved. The rows of replies_data() go through replies(), which feeds each
// of them to fresh readers in several piece sizes by way of append() and take(). The parsers for
// the passive-mode port and the file size take a reply's text directly and need no reader object.
// The declaration here lets a Status travel in a QVariant, as the "end" column of the table
// requires.
Q_DECLARE_METATYPE(FtpReplyReader::Status)

class TestUpdateReplyReader : public QObject {
    Q_OBJECT
private slots:
    void replies_data();
    void replies();
    void passivePort_data();
    void passivePort();
    void fileSize_data();
    void fileSize();
};

namespace {

using Status = FtpReplyReader::Status;

// A long reply of exactly size bytes, and the text it gives.
std::pair<QByteArray, QString> longReply(qsizetype size)
{
    const QByteArray first = "220-start\r\n";
    const QByteArray last = "220 end\r\n";
    QByteArray bytes = first;
    QString text = QStringLiteral("start");
    // The size counts the line ends and the two fixed lines of 11 and 9 bytes. For 65536 bytes
    // that leaves 65516: sixteen filler lines of 4000 bytes and one of 1516.
    qsizetype left = size - first.size() - last.size();
    while (left > 0) {
        // Lines of 4000 bytes stay under the bound of 4096 for one line, so that the reply's bound
        // alone is tested. A remainder of 1 byte would have no room for its CR LF, so the size
        // must not leave one.
        const qsizetype line = std::min<qsizetype>(left, 4000);
        const QByteArray filler(line - 2, 'a');
        bytes += filler + "\r\n";
        text += QLatin1Char('\n') + QString::fromLatin1(filler);
        left -= line;
    }
    return {bytes + last, text + QStringLiteral("\nend")};
}

// The length counts the code and the space but no line end: line(4096) is "220 " and 4092 times x.
QByteArray line(qsizetype length) { return "220 " + QByteArray(length - 4, 'x'); }

}

void TestUpdateReplyReader::replies_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("replies");  // "code text"
    QTest::addColumn<Status>("end");

    const Status incomplete = Status::Incomplete;
    QTest::newRow("one line") << QByteArray("220 Hello\r\n") << QStringList{"220 Hello"} << incomplete;
    QTest::newRow("LF alone") << QByteArray("220 Hello\n") << QStringList{"220 Hello"} << incomplete;
    QTest::newRow("spaces trimmed") << QByteArray("220    Hello  \r\n") << QStringList{"220 Hello"} << incomplete;
    // A reply without text still shows a space here, because replies() joins code and text with
    // one.
    QTest::newRow("code alone") << QByteArray("530\r\n") << QStringList{"530 "} << incomplete;
    // The literal is split after \x9f because the e that follows is a hex digit and would be read
    // as part of the escape.
    QTest::newRow("UTF-8") << QByteArray("220 Gr\xc3\xbc\xc3\x9f"
                                         "e\r\n")
                           << QStringList{QStringLiteral("220 Grüße")} << incomplete;
    QTest::newRow("two at once") << QByteArray("331 Password required\r\n230 Logged in\r\n")
                                 << QStringList{"331 Password required", "230 Logged in"} << incomplete;
    QTest::newRow("not whole yet") << QByteArray("220 Hel") << QStringList{} << incomplete;
    QTest::newRow("long reply") << QByteArray("220-Welcome\r\n to the\r\n220 server\r\n")
                                << QStringList{"220 Welcome\nto the\nserver"} << incomplete;
    QTest::newRow("code on every line") << QByteArray("530-No entry\r\n530-today.\r\n530 Go away.\r\n")
                                        << QStringList{"530 No entry\ntoday.\nGo away."} << incomplete;
    // A reply opened by "220-" ends at a line with 220 and a space, or with 220 alone. "230 b" is
    // text and keeps its number.
    QTest::newRow("other codes inside") << QByteArray("220-a\r\n230 b\r\n220 c\r\n") << QStringList{"220 a\n230 b\nc"}
                                        << incomplete;
    QTest::newRow("ends with the bare code") << QByteArray("220-a\r\n220\r\n") << QStringList{"220 a\n"} << incomplete;
    QTest::newRow("long reply not whole") << QByteArray("220-a\r\n b\r\n220-c\r\n") << QStringList{} << incomplete;

    QTest::newRow("not FTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n") << QStringList{} << Status::NotFtp;
    QTest::newRow("not FTP after a reply")
        << QByteArray("220 ok\r\nhello\r\n") << QStringList{"220 ok"} << Status::NotFtp;
    QTest::newRow("two digits") << QByteArray("22 ok\r\n") << QStringList{} << Status::NotFtp;

    QTest::newRow("line of 4 KiB") << line(4096) + "\r\n" << QStringList{"220 " + QString(4092, 'x')} << incomplete;
    QTest::newRow("line of 4 KiB and a byte") << line(4097) + "\r\n" << QStringList{} << Status::TooLong;
    QTest::newRow("line of 4 KiB and a byte, not ended") << line(4097) << QStringList{} << Status::TooLong;
    // The CR may be the first half of the line end, so it does not count yet: 4096 bytes and a CR
    // are kept, while 4097 bytes of text fail at once.
    QTest::newRow("line of 4 KiB, its LF to come") << line(4096) + "\r" << QStringList{} << incomplete;
    QTest::newRow("line without end, flooding") << QByteArray(1 << 20, '9') << QStringList{} << Status::TooLong;
    QTest::newRow("nothing read past a line too long") << line(5000) + "\r\n220 ok\r\n"
                                                       << QStringList{} << Status::TooLong;

    const auto [full, fullText] = longReply(FtpReplyReader::MaxReplySize);
    QTest::newRow("reply of 64 KiB") << full << QStringList{"220 " + fullText} << incomplete;
    QTest::newRow("reply of 64 KiB and a byte")
        << longReply(FtpReplyReader::MaxReplySize + 1).first << QStringList{} << Status::TooLong;
    QTest::newRow("reply of 64 KiB, its LF to come") << full.chopped(1) << QStringList{} << incomplete;
    // As many bytes as the full reply, but the last one is no LF, so nothing that follows could
    // end the reply within its bound.
    QTest::newRow("reply at 64 KiB, not whole") << full.chopped(1) + "x" << QStringList{} << Status::TooLong;
    // 11 bytes and 7000 lines of 10 bytes make 70011: each line is short, the reply is too long.
    QTest::newRow("reply lines without end")
        << "220-start\r\n" + QByteArray("220-more\r\n").repeated(7000) << QStringList{} << Status::TooLong;

    // The bound is each reply's: many small ones are no long one.
    QStringList many;
    for (int i = 0; i < 10000; ++i)
        many << QStringLiteral("120 Service ready in a moment");
    QTest::newRow("many short replies") << QByteArray("120 Service ready in a moment\r\n").repeated(10000) << many
                                        << incomplete;
}

// Whole, a byte at a time and in pieces of 1000: the same replies.
void TestUpdateReplyReader::replies()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, replies);
    QFETCH(Status, end);
    for (const qsizetype piece : {bytes.size(), qsizetype(1), qsizetype(1000)}) {
        FtpReplyReader reader;
        QStringList taken;
        Status status = Status::Incomplete;
        // A failure ends the loop, so the pieces after it are not appended.
        for (qsizetype at = 0; at < bytes.size() && status == Status::Incomplete; at += piece) {
            reader.append(bytes.mid(at, piece));
            FtpReplyReader::Reply reply;
            // One piece can hold many replies, so take() is repeated until it has no whole one
            // left. The status it ends with also steers the outer loop.
            while ((status = reader.take(reply)) == Status::Complete)
                taken << QString::number(reply.code) + QLatin1Char(' ') + reply.text;
            // Never more held than one reply at its bound and the piece just read.
            QVERIFY(reader.bufferedSize() <= FtpReplyReader::MaxReplySize + piece);
        }
        QCOMPARE(taken, replies);
        QCOMPARE(status, end);
        FtpReplyReader::Reply reply;
        QCOMPARE(reader.take(reply), end);  // a failure stays
        // A reader that has failed must also have let go of its bytes.
        if (end != Status::Incomplete)
            QCOMPARE(reader.bufferedSize(), 0);
    }
}

void TestUpdateReplyReader::passivePort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");  // -1: none
    QTest::newRow("usual") << "Entering Passive Mode (127,0,0,1,4,1)." << 1025;
    QTest::newRow("no parentheses") << "Passive =127,0,0,1,0,21" << 21;
    // The address has no part in the result: the last two numbers alone make the port, 200 * 256 +
    // 10 = 51210.
    QTest::newRow("another address") << "Entering Passive Mode (10,1,2,3,200,10)" << 51210;
    QTest::newRow("highest port") << "(127,0,0,1,255,255)" << 65535;
    QTest::newRow("first six win") << "(10,1,2,3,0,21) (10,1,2,3,0,22)" << 21;
    QTest::newRow("seven numbers") << "1,2,3,4,5,6,7" << 5 * 256 + 6;
    // The match begins inside 1234, at 234, and the port is 8 * 256 + 9 = 2057.
    QTest::newRow("four digits: the last three count") << "(1234,5,6,7,8,9)" << 8 * 256 + 9;
    QTest::newRow("no numbers") << "Passive" << -1;
    QTest::newRow("five numbers") << "(127,0,0,1,4)" << -1;
    QTest::newRow("part over 255") << "(127,0,0,1,256,1)" << -1;
    QTest::newRow("port 0") << "(127,0,0,1,0,0)" << -1;
    // The first number is in Arabic-Indic digits, which must not count. That leaves five numbers,
    // one too few.
    QTest::newRow("other digits") << QStringLiteral("(١٢٧,0,0,1,4,1)") << -1;
}

void TestUpdateReplyReader::passivePort()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    // No quint16 can be -1, so a missing port cannot be mistaken for a found one.
    const std::optional<quint16> found = FtpReplyReader::passivePort(text);
    QCOMPARE(found ? int(*found) : -1, port);
}

void TestUpdateReplyReader::fileSize_data()
{
    constexpr quint64 largest = std::numeric_limits<quint64>::max();
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint64>("size");
    QTest::newRow("small") << "5" << true << quint64(5);
    QTest::newRow("64 KiB") << "65536" << true << quint64(65536);
    QTest::newRow("64 MiB") << "67108864" << true << quint64(67108864);
    QTest::newRow("largest") << "18446744073709551615" << true << largest;
    // A number beyond 64 bits is pinned to the largest value and stays valid, so a caller that
    // compares it with a limit still finds it too large.
    QTest::newRow("larger still") << "99999999999999999999999" << true << largest;
    QTest::newRow("empty") << "" << false << quint64(0);
    QTest::newRow("words after") << "12 bytes" << false << quint64(0);
    QTest::newRow("negative") << "-5" << false << quint64(0);
}

void TestUpdateReplyReader::fileSize()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(quint64, size);
    const std::optional<quint64> found = FtpReplyReader::fileSize(text);
    QCOMPARE(found.has_value(), valid);
    if (valid)
        QCOMPARE(*found, size);
}

QTEST_APPLESS_MAIN(TestUpdateReplyReader)
#include "tst_update_replyreader.moc"
