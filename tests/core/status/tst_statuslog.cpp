// SPDX-License-Identifier: GPL-3.0-or-later
// The status log keeps a line as its digits and a shape shared with lines like
// it, or as written when that cannot hold it: whatever goes in comes back, and
// offsets into the joined text find their lines however many lines there are.
#include "core/status/StatusLog.h"

#include <QHash>
#include <QTest>

#include <algorithm>
#include <limits>

namespace {

const QString Sent = QStringLiteral("[12/21/97 - 14:03:07] Sent to host. (localhost)");

// Lines as the window adds them; their styles are numbered in turn.
void fill(StatusLog& log, const QStringList& lines)
{
    for (int i = 0; i < lines.size(); ++i)
        log.append(lines[i], static_cast<quint16>(i * 7919));
}

// A day's lines: time stamps counting up, now and then one of another length.
QStringList manyLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        if (i % 97 == 5)
            lines << QString();
        else if (i % 13 == 0)
            lines << QStringLiteral("[12/21/97 - 14:%1] No response. (gateway.example.org)").arg(i);
        else if (i % 31 == 0)
            lines << QStringLiteral("%1, more digits than a record holds").arg(QString::number(i).repeated(20));
        else
            lines << QStringLiteral("[12/21/97 - 14:%1:07] Sent to host. (localhost)")
                         .arg(i % 60, 2, 10, QLatin1Char('0'));
    }
    return lines;
}

}

class TestStatusLog : public QObject {
    Q_OBJECT
private slots:
    void linesComeBackAsAdded_data();
    void linesComeBackAsAdded();
    void offsetsFindTheirLines_data();
    void offsetsFindTheirLines();
    void offsetsPastTheEnds_data();
    void offsetsPastTheEnds();
    void aClearedLogStartsAfresh();
    void linesAlikeShareAShape();
};

void TestStatusLog::linesComeBackAsAdded_data()
{
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("status lines") << QStringList{Sent,
                                                 QStringLiteral("[12/21/97 - 14:04:08] Sent to host. (localhost)"),
                                                 QStringLiteral("[01/01/98 - 00:00:00] Sent to host. (localhost)")};
    QTest::newRow("leading zeros") << QStringList{QStringLiteral("[01/02/03 - 00:00:09] Sent to host. (10.0.0.1)"),
                                                  QStringLiteral("0000000000000000001"), QStringLiteral("007")};
    QTest::newRow("nineteen digits, the most a record holds")
        << QStringList{QStringLiteral("9999999999999999999"), QStringLiteral("99999 99999 99999 9999"),
                       QStringLiteral("1844674407370955161")};
    QTest::newRow("twenty digits and more, kept as written")
        << QStringList{QStringLiteral("18446744073709551616"), QStringLiteral("99999999999999999999"),
                       QStringLiteral("12345678901234567890123 and 0042"),
                       QStringLiteral("[12/21/97 - 14:03:07] 1234567890123 of them")};
    QTest::newRow("one shape, nineteen digits and twenty")
        << QStringList{QStringLiteral("n 1234567890123456789"), QStringLiteral("n 12345678901234567890"),
                       QStringLiteral("n 9876543210987654321"), QStringLiteral("n 98765432109876543210")};
    QTest::newRow("noncharacter, kept as written")
        << QStringList{QStringLiteral("a\uFDD0b 12"), QStringLiteral("a\uFDD0b 13"), QStringLiteral("a\uFDD0b 12")};
    QTest::newRow("noncharacter after digits") << QStringList{QStringLiteral("12 \uFDD0"), QStringLiteral("34 \uFDD0")};
    // A digit's shape and a line of the character that marks a digit look alike.
    QTest::newRow("a digit and its mark")
        << QStringList{QStringLiteral("0"), QStringLiteral("\uFDD0"), QStringLiteral("7"), QStringLiteral("\uFDD0")};
    QTest::newRow("other scripts' digits") << QStringList{QStringLiteral("[\u0661\u0662/\u0662\u0661] \u00e9t\u00e9 9"),
                                                          QStringLiteral("\uff11\uff12 full width 3")};
    QTest::newRow("beyond the first plane")
        << QStringList{QStringLiteral("\U0001F4E1 1 \U0001F4E1 2"), QStringLiteral("\U0001F4E1 3 \U0001F4E1 4")};
    QTest::newRow("empty lines") << QStringList{QString(), QString(), QStringLiteral("x"), QString()};
    QTest::newRow("one empty line") << QStringList{QString()};
    QTest::newRow("markup") << QStringList{QStringLiteral("<b>1</b> &amp; 2"), QStringLiteral("a\r\tb\n3")};
    QTest::newRow("many lines") << manyLines(700);
}

void TestStatusLog::linesComeBackAsAdded()
{
    QFETCH(QStringList, lines);
    StatusLog log;
    fill(log, lines);

    const QString all = lines.join(QLatin1Char('\n'));
    QCOMPARE(log.lineCount(), lines.size());
    QCOMPARE(log.lines(), lines);
    QCOMPARE(log.characterCount(), all.size());
    QCOMPARE(log.text(0, log.characterCount()), all);
    qint64 start = 0;
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(log.line(i), lines[i]);
        QCOMPARE(log.style(i), static_cast<quint16>(i * 7919));
        QCOMPARE(log.lineStart(i), start);
        QCOMPARE(log.text(start, start + lines[i].size()), lines[i]);
        start += lines[i].size() + 1;
    }
}

void TestStatusLog::offsetsFindTheirLines_data()
{
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("lines of one length") << QStringList(900, Sent);
    QTest::newRow("lines of many lengths") << manyLines(1500);
    QTest::newRow("empty lines") << QStringList(600, QString());
    QTest::newRow("one line") << QStringList{Sent};
}

// Every offset, the line breaks among them, finds its line; any span reads as
// the joined lines read there.
void TestStatusLog::offsetsFindTheirLines()
{
    QFETCH(QStringList, lines);
    StatusLog log;
    fill(log, lines);
    const QString all = lines.join(QLatin1Char('\n'));

    int expected = 0;
    qint64 start = 0;
    for (qint64 offset = 0; offset <= all.size(); ++offset) {
        if (offset > start + lines[expected].size()) {
            start += lines[expected].size() + 1;
            ++expected;
        }
        QCOMPARE(log.lineAt(offset), expected);
    }
    QCOMPARE(expected, lines.size() - 1);
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(log.lineAt(log.lineStart(i)), i);

    const qint64 spans[] = {1, 2, 57, 300, 4000, 40000};
    for (const qint64 length : spans)
        for (qint64 from = 0; from < all.size(); from += 211)
            QCOMPARE(log.text(from, from + length), all.mid(from, length));
}

void TestStatusLog::offsetsPastTheEnds_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lineAtFrom");

    constexpr qint64 Far = std::numeric_limits<qint64>::max();
    const QStringList three{QStringLiteral("ab"), QString(), QStringLiteral("cde")};
    QTest::newRow("before the start") << three << qint64(-5) << qint64(4) << QStringLiteral("ab\n\n") << 0;
    QTest::newRow("far before the start")
        << three << std::numeric_limits<qint64>::min() << qint64(1) << QStringLiteral("a") << 0;
    QTest::newRow("past the end") << three << qint64(5) << qint64(9) << QStringLiteral("de") << 2;
    QTest::newRow("far past the end") << three << Far << Far << QString() << 2;
    QTest::newRow("the whole text") << three << qint64(-1) << Far << QStringLiteral("ab\n\ncde") << 0;
    QTest::newRow("backwards") << three << qint64(5) << qint64(2) << QString() << 2;
    QTest::newRow("at a line break") << three << qint64(2) << qint64(3) << QStringLiteral("\n") << 0;
    QTest::newRow("an empty line's break") << three << qint64(3) << qint64(4) << QStringLiteral("\n") << 1;
    QTest::newRow("nothing") << three << qint64(4) << qint64(4) << QString() << 2;
    QTest::newRow("an empty log") << QStringList() << qint64(0) << qint64(10) << QString() << 0;
    QTest::newRow("an empty log, past its end") << QStringList() << qint64(7) << Far << QString() << 0;
}

void TestStatusLog::offsetsPastTheEnds()
{
    QFETCH(QStringList, lines);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(QString, text);
    QFETCH(int, lineAtFrom);
    StatusLog log;
    fill(log, lines);

    QCOMPARE(log.text(from, to), text);
    QCOMPARE(log.lineAt(from), lineAtFrom);
    // Lines past either end: none to read, and their start the nearest line's.
    const int last = std::max(0, log.lineCount() - 1);
    QCOMPARE(log.line(-1), QString());
    QCOMPARE(log.line(log.lineCount()), QString());
    QCOMPARE(log.lineStart(-1), qint64(0));
    QCOMPARE(log.lineStart(log.lineCount()), log.lineStart(last));
    QCOMPARE(log.lineStart(std::numeric_limits<int>::max()), log.lineStart(last));
}

// Cleared, then filled again: the new lines start at offset 0 and read as
// added, however the old lines were kept.
void TestStatusLog::aClearedLogStartsAfresh()
{
    StatusLog log;
    fill(log, manyLines(1000));
    log.clear();
    QCOMPARE(log.lineCount(), 0);
    QCOMPARE(log.characterCount(), qint64(0));
    QCOMPARE(log.lines(), QStringList());
    QCOMPARE(log.text(0, 100), QString());

    const QStringList again{QStringLiteral("\uFDD0 9"), Sent, QStringLiteral("12345678901234567890"), QString()};
    fill(log, again);
    QCOMPARE(log.lines(), again);
    QCOMPARE(log.text(0, log.characterCount()), again.join(QLatin1Char('\n')));
    QCOMPARE(log.lineStart(1), qint64(again[0].size() + 1));
    QCOMPARE(log.lineAt(log.characterCount()), 3);
}

// A window measures one line of each shape for all of its lines: lines that
// differ in their digits share it, and it reads as each of them with its
// varying digits all alike; lines that differ otherwise have shapes apart.
void TestStatusLog::linesAlikeShareAShape()
{
    StatusLog log;
    const QStringList lines = manyLines(700);
    fill(log, lines);
    const auto sameDigits = [](QString line) {
        for (QChar& c : line)
            if (c >= u'0' && c <= u'9')
                c = u'8';
        return line;
    };
    QHash<QString, quint32> shapeOf;
    for (int i = 0; i < lines.size(); ++i) {
        const QString shaped = log.shapeLine(log.shape(i), u'8');
        QVERIFY2(shaped == sameDigits(lines[i]) || shaped == lines[i], qPrintable(lines[i]));
        // One shape for each line alike, and no two alike lines apart.
        const auto known = shapeOf.constFind(shaped);
        if (known != shapeOf.constEnd())
            QCOMPARE(log.shape(i), *known);
        else
            QVERIFY2(!shapeOf.values().contains(log.shape(i)), qPrintable(lines[i]));
        shapeOf.insert(shaped, log.shape(i));
    }
    QCOMPARE(log.shapeLine(log.shape(1), u'0'), QStringLiteral("[00/00/00 - 00:00:00] Sent to host. (localhost)"));
}

QTEST_GUILESS_MAIN(TestStatusLog)
#include "tst_statuslog.moc"
