// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/WholeNumberLineEdit.h"

#include "core/settings/WholeNumber.h"
#include "gui/TypedKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

namespace {

// An optional minus, digits, and at most one point after them. Plain code,
// not a regular expression: that engine costs half a megabyte to load.
bool isNumberText(const QString& text)
{
    auto c = text.cbegin();
    if (c != text.cend() && *c == u'-')
        ++c;
    while (c != text.cend() && *c >= u'0' && *c <= u'9')
        ++c;
    if (c != text.cend() && *c == u'.')
        ++c;
    return c == text.cend();
}

// A key whose character goes into the text, as opposed to a shortcut such
// as Ctrl+V, whose event may carry the plain letter.
bool insertsCharacter(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return TypedKeys::bringsCharacter(event) && event->text().at(0).isPrint() && mods != Qt::ControlModifier;
}

}

// Holds pasted and dropped text to the typing rule. The program's own
// setText() is not judged: it clears the edit history, which is how it is
// told apart from an edit.
class WholeNumberValidator : public QValidator {
public:
    explicit WholeNumberValidator(WholeNumberLineEdit* edit) : QValidator(edit), m_edit(edit) {}
    State validate(QString& input, int&) const override
    {
        const bool ok = !m_edit->isUndoAvailable() || input == m_edit->m_held || m_edit->allowsEdit(input);
        return ok ? Acceptable : Invalid;
    }

private:
    WholeNumberLineEdit* m_edit;
};

WholeNumberLineEdit::WholeNumberLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new WholeNumberValidator(this));
    // Qt reports the edits the validator refuses, and this field its refused keys.
    connect(this, &QLineEdit::inputRejected, this, &QApplication::beep);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) { m_held = now; });
}

bool WholeNumberLineEdit::isTypeable(const QString& text) { return text.size() <= MaxTyped && isNumberText(text); }

bool WholeNumberLineEdit::allowsEdit(const QString& after) const
{
    // Shortening a longer number the program put there is always allowed.
    return isTypeable(after) || (isNumberText(after) && after.size() < m_held.size());
}

int64_t WholeNumberLineEdit::valueOf(const QString& text)
{
    QString digits = text;
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    return WholeNumber::parse(digits.toLatin1()).value_or(0);
}

int64_t WholeNumberLineEdit::shownValue() const
{
    return m_bounds ? std::clamp(value(), m_bounds->first, m_bounds->second) : value();
}

void WholeNumberLineEdit::setBounds(int64_t lo, int64_t hi) { m_bounds = std::make_pair(lo, hi); }

void WholeNumberLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (insertsCharacter(event)) {
        QString after = text();
        int at = cursorPosition();
        if (hasSelectedText()) {
            at = selectionStart();
            after.remove(at, selectedText().size());
        }
        after.insert(at, event->text());
        if (!allowsEdit(after)) {
            event->accept();
            emit inputRejected();
            emit keyTyped();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
    if (TypedKeys::bringsCharacter(event))
        emit keyTyped();
}

void WholeNumberLineEdit::focusOutEvent(QFocusEvent* event)
{
    // A context menu or another window taking the focus does not leave the field.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        showValue();
    QLineEdit::focusOutEvent(event);
}

void WholeNumberLineEdit::showValue()
{
    const QString shown = QString::number(shownValue());
    if (shown != text())
        setText(shown);
}
