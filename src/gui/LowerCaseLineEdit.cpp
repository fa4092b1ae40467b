// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/LowerCaseLineEdit.h"

#include "gui/TypedKeys.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

namespace {

// Every change of the text passes here, setText() included; the cursor stays
// where the edit left it.
class LowerCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        input = input.toLower();
        pos = static_cast<int>(std::min<qsizetype>(pos, input.size()));
        return Acceptable;
    }
};

}

LowerCaseLineEdit::LowerCaseLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new LowerCaseValidator(this));
}

void LowerCaseLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (!TypedKeys::bringsCharacter(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Typed letters go in as lower case, so the edit stays one undo step.
    QKeyEvent lower(event->type(), event->key(), event->modifiers(), event->text().toLower(), event->isAutoRepeat(),
                    event->count());
    QLineEdit::keyPressEvent(&lower);
    event->setAccepted(lower.isAccepted());
    emit keyTyped();
}
