// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric and lower-case fields, driven by key events as a user types.
#include "gui/LowerCaseLineEdit.h"
#include "gui/WholeNumberLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// Drives a number field and a lower-case field with real key, clipboard and focus events, then
// compares text, value and signal counts with what a user should see. Qt Test runs init() before
// and cleanup() after each test function and each data row, so no text, bounds or undo history
// carries over. Focus decides much of the outcome: keys go to a field that focus() has made
// current, and leave() moves on to a plain third field so that the leaving rules run.
class TestSettingsFields : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Qt Test pairs the two by name: the _data function fills a table, and the function without
    // the suffix runs once per row.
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
    void focus(QWidget* w);
    void leave();

    // Owns the three fields below through Qt's parent-child tree; their pointers are valid only
    // between init() and cleanup().
    QWidget* m_window = nullptr;
    WholeNumberLineEdit* m_numberEdit = nullptr;
    LowerCaseLineEdit* m_pathEdit = nullptr;
    QLineEdit* m_otherEdit = nullptr;
};

void TestSettingsFields::init()
{
    m_window = new QWidget;
    auto* layout = new QVBoxLayout(m_window);
    m_numberEdit = new WholeNumberLineEdit;
    m_pathEdit = new LowerCaseLineEdit;
    m_otherEdit = new QLineEdit;
    layout->addWidget(m_numberEdit);
    layout->addWidget(m_pathEdit);
    layout->addWidget(m_otherEdit);
    m_window->show();
    m_window->activateWindow();
    // A widget reports hasFocus() only in the active window, so without this wait focus() could
    // time out.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

// Adding the fields to the window's layout made them its children, so this one delete frees them
// and the layout too.
void TestSettingsFields::cleanup() { delete m_window; }

void TestSettingsFields::focus(QWidget* w)
{
    // With this reason a QLineEdit selects its whole text, so a test that wants to add to existing
    // text must move the cursor first.
    w->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w->hasFocus());
}

void TestSettingsFields::leave() { focus(m_otherEdit); }

void TestSettingsFields::numericTyping_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    // Number of keys that must raise inputRejected; the other keys change the text.
    QTest::addColumn<int>("refused");
    QTest::addColumn<qint64>("value");
    QTest::newRow("digits") << "123"
                            << "123" << 0 << qint64(123);
    QTest::newRow("leading minus") << "-12"
                                   << "-12" << 0 << qint64(-12);
    QTest::newRow("lone minus stays") << "-"
                                      << "-" << 0 << qint64(0);
    // Only the minus is refused and typing goes on: 1 is taken, - refused, 2 taken, giving 12.
    QTest::newRow("minus after a digit") << "1-2"
                                         << "12" << 1 << qint64(12);
    QTest::newRow("second minus") << "--1"
                                  << "-1" << 1 << qint64(-1);
    // The separator itself is accepted and stays visible, but value() reads only the whole part,
    // 12.
    QTest::newRow("separator, no digit after it") << "12.5"
                                                  << "12." << 1 << qint64(12);
    QTest::newRow("second separator") << "1.."
                                      << "1." << 1 << qint64(1);
    QTest::newRow("letters and space") << "a1 b"
                                       << "1" << 3 << qint64(1);
    QTest::newRow("four characters at most") << "123456"
                                             << "1234" << 2 << qint64(1234);
    // The sign uses up one of the four places, so the 4 is refused and -123 remains.
    QTest::newRow("four with minus") << "-1234"
                                     << "-123" << 1 << qint64(-123);
}

void TestSettingsFields::numericTyping()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, refused);
    QFETCH(qint64, value);

    focus(m_numberEdit);
    // The spies start after the focus change, so they count only what the keys cause.
    QSignalSpy typed(m_numberEdit, &WholeNumberLineEdit::keyTyped);
    QSignalSpy rejected(m_numberEdit, &QLineEdit::inputRejected);
    QTest::keyClicks(m_numberEdit, keys);
    QCOMPARE(m_numberEdit->text(), text);
    QCOMPARE(m_numberEdit->value(), value);
    QCOMPARE(rejected.count(), refused);
    // Refused keys count as typed too.
    QCOMPARE(typed.count(), keys.size());
    // Backspace produces no character, yet it must raise keyTyped as well, hence the one extra.
    QTest::keyClick(m_numberEdit, Qt::Key_Backspace);
    QCOMPARE(typed.count(), keys.size() + 1);
}

void TestSettingsFields::numericProgramTextUnlimited()
{
    // The four-character limit binds the user's input, not setText(), so six digits go in whole.
    m_numberEdit->setText("123456");
    QCOMPARE(m_numberEdit->text(), QString("123456"));
    QCOMPARE(m_numberEdit->value(), 123456);
    focus(m_numberEdit);
    // Drops the selection that focus() made; otherwise the 7 would replace all six digits and be
    // accepted as a short text.
    m_numberEdit->end(false);
    QSignalSpy rejected(m_numberEdit, &QLineEdit::inputRejected);
    QTest::keyClick(m_numberEdit, Qt::Key_7);
    QCOMPARE(m_numberEdit->text(), QString("123456"));
    QCOMPARE(rejected.count(), 1);
    // Shortening it is an edit like any other.
    QTest::keyClick(m_numberEdit, Qt::Key_Backspace);
    QCOMPARE(m_numberEdit->text(), QString("12345"));
    // Five characters are still over the typing limit, but leaving must neither cut them nor hold
    // back editingFinished.
    QSignalSpy finished(m_numberEdit, &QLineEdit::editingFinished);
    leave();
    QCOMPARE(m_numberEdit->text(), QString("12345"));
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
    // A paste is taken whole or not at all: five characters are refused, not cut to 1234.
    QTest::newRow("too long") << ""
                              << "12345"
                              << "";
    // The limit applies to the resulting text: 3 + 2 characters make five, so nothing is added.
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

    m_numberEdit->setText(before);
    focus(m_numberEdit);
    // Puts the cursor behind the text and clears the selection, so that "2." joins the "1" to make
    // "12." and does not replace it.
    m_numberEdit->end(false);
    QApplication::clipboard()->setText(clip);
    QSignalSpy rejected(m_numberEdit, &QLineEdit::inputRejected);
    QTest::keySequence(m_numberEdit, QKeySequence::Paste);
    QCOMPARE(m_numberEdit->text(), after);
    // An unchanged text stands for a refused paste, which raises exactly one inputRejected. An
    // accepted paste in a new row must therefore change the text.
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
    // Sign, zero and separator reduce to a plain 0, with no "-0" left over.
    QTest::newRow("minus zero") << "-0." << false << "0";
    QTest::newRow("negative unbounded") << "-5" << false << "-5";
    // With bounds 0 to 60, 75 comes down to 60 and, in the next row, -3 goes up to 0.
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
        m_numberEdit->setBounds(0, 60);
    focus(m_numberEdit);
    QTest::keyClicks(m_numberEdit, keys);
    // Nothing is tidied or bounded during typing; 75 stays 75 until the field is left.
    QCOMPARE(m_numberEdit->text(), keys);
    leave();
    QCOMPARE(m_numberEdit->text(), shown);
    QCOMPARE(m_numberEdit->value(), shown.toLongLong());
}

void TestSettingsFields::numericStaysWhileFocusVisitsElsewhere()
{
    focus(m_numberEdit);
    QTest::keyClicks(m_numberEdit, "007");
    // Opening a menu or switching windows does not leave the field.
    for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        // The event is sent straight to the field, so only its reason differs from a real leave,
        // which would turn 007 into 7.
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(m_numberEdit, &out);
        QCOMPARE(m_numberEdit->text(), QString("007"));
    }
}

void TestSettingsFields::lowerCaseTyped()
{
    focus(m_pathEdit);
    QSignalSpy typed(m_pathEdit, &LowerCaseLineEdit::keyTyped);
    QTest::keyClicks(m_pathEdit, "Sounds/Start.WAV");
    QCOMPARE(m_pathEdit->text(), QString("sounds/start.wav"));
    QCOMPARE(typed.count(), 16);
    // Position 6 is just behind "sounds", so the next key lands in the middle; the cursor must end
    // at 7, not jump to the end of the text.
    m_pathEdit->setCursorPosition(6);
    QTest::keyClicks(m_pathEdit, "X");
    QCOMPARE(m_pathEdit->text(), QString("soundsx/start.wav"));
    QCOMPARE(m_pathEdit->cursorPosition(), 7);
    // Typing lower case keeps the edit undoable.
    QTest::keySequence(m_pathEdit, QKeySequence::Undo);
    // Undo takes back the x alone. Lowering the text through setText() would have cleared the undo
    // history.
    QCOMPARE(m_pathEdit->text(), QString("sounds/start.wav"));
}

void TestSettingsFields::lowerCasePastedAndSet()
{
    m_pathEdit->setText("/Home/Ann/Startup.WAV");
    QCOMPARE(m_pathEdit->text(), QString("/home/ann/startup.wav"));

    focus(m_pathEdit);
    // "/home/" is six characters and the pasted "music/" six more, so the cursor must end at 12.
    m_pathEdit->setCursorPosition(6);
    QApplication::clipboard()->setText("MUSIC/");
    QTest::keySequence(m_pathEdit, QKeySequence::Paste);
    QCOMPARE(m_pathEdit->text(), QString("/home/music/ann/startup.wav"));
    QCOMPARE(m_pathEdit->cursorPosition(), 12);
}

// Supplies main() with a QApplication; the moc include after it is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestSettingsFields)
#include "tst_settingsfields.moc"
