// SPDX-License-Identifier: GPL-3.0-or-later
// A field for a whole number. As typed it takes only text that is on its way
// to a number, at most four characters; on leaving it shows the number.
#pragma once

#include <QLineEdit>

#include <cstdint>
#include <optional>
#include <utility>

class WholeNumberLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit WholeNumberLineEdit(QWidget* parent = nullptr);

    // Text the user may produce: an optional leading "-", digits, and a
    // decimal separator with no digit after it; at most MaxTyped characters.
    static bool isTypeable(const QString& text);
    static constexpr int MaxTyped = 4;

    // The whole number of the current text; 0 when it is none.
    int64_t value() const { return valueOf(text()); }
    // The same of any text the field could hold.
    static int64_t valueOf(const QString& text);
    // The number the field shows once left: value() pulled into the bounds.
    int64_t shownValue() const;
    // The range the value is pulled into when the field is left.
    void setBounds(int64_t lo, int64_t hi);

signals:
    // Every character key typed, including the ones refused.
    void keyTyped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class WholeNumberValidator;
    // Whether an edit by the user may turn the text held into after.
    bool allowsEdit(const QString& after) const;
    void showValue();

    // The text as of the last change; while an edit is being validated,
    // text() already returns the edited text.
    QString m_held;

    std::optional<std::pair<int64_t, int64_t>> m_bounds;
};
