// SPDX-License-Identifier: GPL-3.0-or-later
// Whole numbers as the settings file holds them and as a number field's
// text holds them: the two rules differ in what they make of "" and "-".
#include "core/UserError.h"
#include "core/settings/WholeNumber.h"

#include <QTest>

#include <limits>
#include <optional>

// Feeds two tables of texts to WholeNumber, one for each entry point. Qt Test runs a _data slot
// first to fill the table, then the slot of the same name once per row, where QFETCH picks the
// cells by column name. Refusal shows differently in the two: parse() returns an empty optional,
// fromFieldText() throws UserError, so each test slot has its own way of checking it. The value
// column counts only in valid rows; refused rows carry 0 as filler.
class TestWholeNumber : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void fromFieldText_data();
    void fromFieldText();
};

void TestWholeNumber::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");

    QTest::newRow("digits") << QByteArray("42") << true << qint64(42);
    QTest::newRow("leading zeros") << QByteArray("007") << true << qint64(7);
    QTest::newRow("leading minus") << QByteArray("-17") << true << qint64(-17);
    QTest::newRow("minus zero") << QByteArray("-0") << true << qint64(0);
    // What an empty or half-typed value in the file reads as.
    QTest::newRow("empty") << QByteArray("") << true << qint64(0);
    QTest::newRow("lone minus") << QByteArray("-") << true << qint64(0);
    QTest::newRow("int64 max") << QByteArray("9223372036854775807") << true << std::numeric_limits<qint64>::max();
    // The magnitude here is one more than int64 max, so collecting the digits as a positive int64
    // and negating at the end would overflow on this valid text.
    QTest::newRow("int64 min") << QByteArray("-9223372036854775808") << true << std::numeric_limits<qint64>::min();

    QTest::newRow("one past int64 max") << QByteArray("9223372036854775808") << false << qint64(0);
    QTest::newRow("one past int64 min") << QByteArray("-9223372036854775809") << false << qint64(0);
    // Too big even for 64 unsigned bits. Wrapped there it would become 7766279631452241919, which
    // lies inside the int64 range, so a range check made after the digits are collected would let
    // it pass.
    QTest::newRow("far past int64") << QByteArray("99999999999999999999") << false << qint64(0);
    QTest::newRow("leading plus") << QByteArray("+5") << false << qint64(0);
    QTest::newRow("decimal point") << QByteArray("12.") << false << qint64(0);
    // The reader takes the spaces out before it parses; parse itself doesn't.
    QTest::newRow("leading space") << QByteArray(" 5") << false << qint64(0);
    QTest::newRow("trailing space") << QByteArray("5 ") << false << qint64(0);
    QTest::newRow("inner space") << QByteArray("1 2") << false << qint64(0);
    // The second character is a capital O, not a zero: a bad character refuses the whole text
    // instead of yielding the 1 before it.
    QTest::newRow("letter") << QByteArray("1O") << false << qint64(0);
    QTest::newRow("hex") << QByteArray("0x1f") << false << qint64(0);
    QTest::newRow("second minus") << QByteArray("--7") << false << qint64(0);
    QTest::newRow("minus behind") << QByteArray("7-") << false << qint64(0);
    QTest::newRow("non-ASCII digit") << QByteArray("\xd9\xa3") << false << qint64(0);
}

void TestWholeNumber::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);

    const std::optional<int64_t> parsed = WholeNumber::parse(text);
    // QCOMPARE leaves the slot on a mismatch, so a valid row that was refused never gets to
    // dereference the empty optional.
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

void TestWholeNumber::fromFieldText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");

    QTest::newRow("digits") << QStringLiteral("42") << true << qint64(42);
    QTest::newRow("leading zeros") << QStringLiteral("007") << true << qint64(7);
    QTest::newRow("leading minus") << QStringLiteral("-17") << true << qint64(-17);
    // Blanks at both ends are dropped here, a tab as well as spaces, whereas parse() refuses " 5".
    // A blank between digits stays an error in both.
    QTest::newRow("spaces around") << QStringLiteral("  12\t") << true << qint64(12);
    QTest::newRow("int64 max") << QStringLiteral("9223372036854775807") << true << std::numeric_limits<qint64>::max();
    QTest::newRow("int64 min") << QStringLiteral("-9223372036854775808") << true << std::numeric_limits<qint64>::min();

    QTest::newRow("empty") << QString() << false << qint64(0);
    QTest::newRow("only spaces") << QStringLiteral("   ") << false << qint64(0);
    QTest::newRow("lone minus") << QStringLiteral("-") << false << qint64(0);
    QTest::newRow("leading plus") << QStringLiteral("+5") << false << qint64(0);
    // Dropping the space leaves "+5", which has to be refused just as it is without the space.
    QTest::newRow("plus behind a space") << QStringLiteral(" +5") << false << qint64(0);
    QTest::newRow("decimal point") << QStringLiteral("12.") << false << qint64(0);
    QTest::newRow("inner space") << QStringLiteral("1 2") << false << qint64(0);
    QTest::newRow("one past int64 max") << QStringLiteral("9223372036854775808") << false << qint64(0);
    QTest::newRow("one past int64 min") << QStringLiteral("-9223372036854775809") << false << qint64(0);
    QTest::newRow("letter") << QStringLiteral("1O") << false << qint64(0);
    QTest::newRow("hex") << QStringLiteral("0x1f") << false << qint64(0);
}

void TestWholeNumber::fromFieldText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);

    QString message;
    qint64 result = 0;
    // Only UserError counts as a refusal. An exception of another type leaves the slot and isn't
    // mistaken for one.
    try {
        result = WholeNumber::fromFieldText(text);
    } catch (const UserError& e) {
        message = QString::fromStdString(e.what());
    }
    // A refused row that throws nothing leaves message empty, which differs from the expected
    // sentence, so a missing exception fails without a check of its own.
    if (valid) {
        // Compared before the result, so an unexpected refusal shows its text rather than a
        // puzzling 0.
        QCOMPARE(message, QString());
        QCOMPARE(result, value);
    } else {
        // The text as typed, untrimmed, is what the user is shown.
        QCOMPARE(message, QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

QTEST_GUILESS_MAIN(TestWholeNumber)
#include "tst_wholenumber.moc"
