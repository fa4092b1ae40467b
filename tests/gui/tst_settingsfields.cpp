// The numeric and lower-case fields, driven by key events as a user types.
#include "gui/LowerCaseLineEdit.h"
#include "gui/WholeNumberLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class TestSettingsFields : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void numericTyping_data();
    void numericTyping();
    void numericProgramTextUnlimited();
    void numericPaste_data();
    void numericPaste();
    void numericLeave_data();
    void numericLeave();
    void numericStaysWhileFocusVisitsElsewhere();

    void lowerCaseTyped();
    void lowerCasePastedAndSet();

private:
    void Focus(QWidget* w);
    void Leave();

    QWidget* Window = nullptr;
    WholeNumberLineEdit* Number = nullptr;
    LowerCaseLineEdit* Path = nullptr;
    QLineEdit* Other = nullptr;
};

void TestSettingsFields::init()
{
    Window = new QWidget;
    auto* layout = new QVBoxLayout(Window);
    Number = new WholeNumberLineEdit;
    Path = new LowerCaseLineEdit;
    Other = new QLineEdit;
    layout->addWidget(Number);
    layout->addWidget(Path);
    layout->addWidget(Other);
    Window->show();
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window));
}

void TestSettingsFields::cleanup() { delete Window; }

void TestSettingsFields::Focus(QWidget* w)
{
    w->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w->hasFocus());
}

void TestSettingsFields::Leave() { Focus(Other); }

void TestSettingsFields::numericTyping_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("refused");
    QTest::addColumn<qint64>("value");
    QTest::newRow("digits") << "123"
                            << "123" << 0 << qint64(123);
    QTest::newRow("leading minus") << "-12"
                                   << "-12" << 0 << qint64(-12);
    QTest::newRow("lone minus stays") << "-"
                                      << "-" << 0 << qint64(0);
    QTest::newRow("minus after a digit") << "1-2"
                                         << "12" << 1 << qint64(12);
    QTest::newRow("second minus") << "--1"
                                  << "-1" << 1 << qint64(-1);
    QTest::newRow("separator, no digit after it") << "12.5"
                                                  << "12." << 1 << qint64(12);
    QTest::newRow("second separator") << "1.."
                                      << "1." << 1 << qint64(1);
    QTest::newRow("letters and space") << "a1 b"
                                       << "1" << 3 << qint64(1);
    QTest::newRow("four characters at most") << "123456"
                                             << "1234" << 2 << qint64(1234);
    QTest::newRow("four with minus") << "-1234"
                                     << "-123" << 1 << qint64(-123);
}

void TestSettingsFields::numericTyping()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, refused);
    QFETCH(qint64, value);

    Focus(Number);
    QSignalSpy typed(Number, &WholeNumberLineEdit::keyTyped);
    QSignalSpy rejected(Number, &QLineEdit::inputRejected);
    QTest::keyClicks(Number, keys);
    QCOMPARE(Number->text(), text);
    QCOMPARE(Number->value(), value);
    QCOMPARE(rejected.count(), refused);
    // Refused keys count as typed too.
    QCOMPARE(typed.count(), keys.size());
    QTest::keyClick(Number, Qt::Key_Backspace);
    QCOMPARE(typed.count(), keys.size() + 1);
}

void TestSettingsFields::numericProgramTextUnlimited()
{
    Number->setText("123456");
    QCOMPARE(Number->text(), QString("123456"));
    QCOMPARE(Number->value(), 123456);
    Focus(Number);
    Number->end(false);
    QSignalSpy rejected(Number, &QLineEdit::inputRejected);
    QTest::keyClick(Number, Qt::Key_7);
    QCOMPARE(Number->text(), QString("123456"));
    QCOMPARE(rejected.count(), 1);
    // Shortening it is an edit like any other.
    QTest::keyClick(Number, Qt::Key_Backspace);
    QCOMPARE(Number->text(), QString("12345"));
    QSignalSpy finished(Number, &QLineEdit::editingFinished);
    Leave();
    QCOMPARE(Number->text(), QString("12345"));
    QCOMPARE(finished.count(), 1);
}

void TestSettingsFields::numericPaste_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("after");
    QTest::newRow("number") << ""
                            << "-12"
                            << "-12";
    QTest::newRow("behind digits") << "1"
                                   << "2."
                                   << "12.";
    QTest::newRow("too long") << ""
                              << "12345"
                              << "";
    QTest::newRow("too long together") << "123"
                                       << "45"
                                       << "123";
    QTest::newRow("letters") << "1"
                             << "x"
                             << "1";
    QTest::newRow("digit after separator") << "1."
                                           << "5"
                                           << "1.";
    QTest::newRow("into long program text") << "123456"
                                            << "7"
                                            << "123456";
}

void TestSettingsFields::numericPaste()
{
    QFETCH(QString, before);
    QFETCH(QString, clip);
    QFETCH(QString, after);

    Number->setText(before);
    Focus(Number);
    Number->end(false);
    QApplication::clipboard()->setText(clip);
    QSignalSpy rejected(Number, &QLineEdit::inputRejected);
    QTest::keySequence(Number, QKeySequence::Paste);
    QCOMPARE(Number->text(), after);
    QCOMPARE(rejected.count(), after == before ? 1 : 0);
}

void TestSettingsFields::numericLeave_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("bounded");
    QTest::addColumn<QString>("shown");
    QTest::newRow("leading zeros") << "007" << false << "7";
    QTest::newRow("separator dropped") << "12." << false << "12";
    QTest::newRow("lone minus") << "-" << false << "0";
    QTest::newRow("empty") << "" << false << "0";
    QTest::newRow("minus zero") << "-0." << false << "0";
    QTest::newRow("negative unbounded") << "-5" << false << "-5";
    QTest::newRow("above the bound") << "75" << true << "60";
    QTest::newRow("below the bound") << "-3" << true << "0";
    QTest::newRow("inside the bounds") << "060" << true << "60";
}

void TestSettingsFields::numericLeave()
{
    QFETCH(QString, keys);
    QFETCH(bool, bounded);
    QFETCH(QString, shown);

    if (bounded)
        Number->setBounds(0, 60);
    Focus(Number);
    QTest::keyClicks(Number, keys);
    QCOMPARE(Number->text(), keys);
    Leave();
    QCOMPARE(Number->text(), shown);
    QCOMPARE(Number->value(), shown.toLongLong());
}

void TestSettingsFields::numericStaysWhileFocusVisitsElsewhere()
{
    Focus(Number);
    QTest::keyClicks(Number, "007");
    // Opening a menu or switching windows does not leave the field.
    for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(Number, &out);
        QCOMPARE(Number->text(), QString("007"));
    }
}

void TestSettingsFields::lowerCaseTyped()
{
    Focus(Path);
    QSignalSpy typed(Path, &LowerCaseLineEdit::keyTyped);
    QTest::keyClicks(Path, "Sounds/Start.WAV");
    QCOMPARE(Path->text(), QString("sounds/start.wav"));
    QCOMPARE(typed.count(), 16);
    Path->setCursorPosition(6);
    QTest::keyClicks(Path, "X");
    QCOMPARE(Path->text(), QString("soundsx/start.wav"));
    QCOMPARE(Path->cursorPosition(), 7);
    // Typing lower case keeps the edit undoable.
    QTest::keySequence(Path, QKeySequence::Undo);
    QCOMPARE(Path->text(), QString("sounds/start.wav"));
}

void TestSettingsFields::lowerCasePastedAndSet()
{
    Path->setText("/Home/Ann/Startup.WAV");
    QCOMPARE(Path->text(), QString("/home/ann/startup.wav"));

    Focus(Path);
    Path->setCursorPosition(6);
    QApplication::clipboard()->setText("MUSIC/");
    QTest::keySequence(Path, QKeySequence::Paste);
    QCOMPARE(Path->text(), QString("/home/music/ann/startup.wav"));
    QCOMPARE(Path->cursorPosition(), 12);
}

QTEST_MAIN(TestSettingsFields)
#include "tst_settingsfields.moc"
