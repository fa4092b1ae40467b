// SPDX-License-Identifier: GPL-3.0-or-later
// Decimals for a person: the language's own mark, and never a thousands
// separator, which would change the English texts.
#include "core/status/DecimalText.h"

#include <QLocale>
#include <QTest>

class TestDecimalText : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void asTheLanguageWritesIt_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("C") << "C" << 12.34 << 1 << "12.3";
        QTest::newRow("English, a second and more") << "en_US" << 1234.56 << 1 << "1234.6";
        QTest::newRow("German") << "de_DE" << 12.34 << 1 << "12,3";
        QTest::newRow("German, a second and more") << "de_DE" << 1234.56 << 2 << "1234,56";
        QTest::newRow("French") << "fr_FR" << 99.5 << 0 << "100";
        QTest::newRow("French, a loss under a tenth") << "fr_FR" << 8.333 << 1 << "8,3";
    }
    void asTheLanguageWritesIt()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(DecimalText::of(value, decimals), text);
    }
};

QTEST_GUILESS_MAIN(TestDecimalText)
#include "tst_decimaltext.moc"
