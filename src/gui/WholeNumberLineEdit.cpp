#include "gui/WholeNumberLineEdit.h"

#include "core/settings/WholeNumber.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QValidator>

#include <algorithm>

namespace {

bool IsNumberText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("\\A-?[0-9]*\\.?\\z"));
    return number.match(text).hasMatch();
}

bool IsCharacter(const QKeyEvent* event)
{
    return !event->text().isEmpty();
}

// A key whose character goes into the text, as opposed to a shortcut such
// as Ctrl+V, whose event may carry the plain letter.
bool InsertsCharacter(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return IsCharacter(event) && event->text().at(0).isPrint() && mods != Qt::ControlModifier;
}

}

// Holds pasted and dropped text to the typing rule. The program's own
// setText() is not judged: it clears the edit history, which is how it is
// told apart from an edit.
class TNumberValidator : public QValidator {
public:
    explicit TNumberValidator(TNumericEdit* edit)
        : QValidator(edit)
        , Edit(edit)
    {
    }
    State validate(QString& input, int&) const override
    {
        const bool ok =
            !Edit->isUndoAvailable() || input == Edit->Held || Edit->AllowsEdit(input);
        return ok ? Acceptable : Invalid;
    }

private:
    TNumericEdit* Edit;
};

TNumericEdit::TNumericEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new TNumberValidator(this));
    // Qt reports the edits the validator refuses, and this field its refused keys.
    connect(this, &QLineEdit::inputRejected, this, &QApplication::beep);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) { Held = now; });
}

bool TNumericEdit::IsTypeable(const QString& text)
{
    return text.size() <= MaxTyped && IsNumberText(text);
}

bool TNumericEdit::AllowsEdit(const QString& after) const
{
    // Shortening a longer number the program put there is always allowed.
    return IsTypeable(after) || (IsNumberText(after) && after.size() < Held.size());
}

int64_t TNumericEdit::Value() const
{
    QString digits = text();
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    return WholeNumber::Parse(digits.toLatin1()).value_or(0);
}

int64_t TNumericEdit::ShownValue() const
{
    return Bounds ? std::clamp(Value(), Bounds->first, Bounds->second) : Value();
}

void TNumericEdit::setBounds(int64_t lo, int64_t hi)
{
    Bounds = std::make_pair(lo, hi);
}

void TNumericEdit::keyPressEvent(QKeyEvent* event)
{
    if (InsertsCharacter(event)) {
        QString after = text();
        int at = cursorPosition();
        if (hasSelectedText()) {
            at = selectionStart();
            after.remove(at, selectedText().size());
        }
        after.insert(at, event->text());
        if (!AllowsEdit(after)) {
            event->accept();
            emit inputRejected();
            emit keyTyped();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
    if (IsCharacter(event))
        emit keyTyped();
}

void TNumericEdit::focusOutEvent(QFocusEvent* event)
{
    // A context menu or another window taking the focus does not leave the field.
    if (event->reason() != Qt::PopupFocusReason
        && event->reason() != Qt::ActiveWindowFocusReason)
        ShowValue();
    QLineEdit::focusOutEvent(event);
}

void TNumericEdit::ShowValue()
{
    const QString shown = QString::number(ShownValue());
    if (shown != text())
        setText(shown);
}
