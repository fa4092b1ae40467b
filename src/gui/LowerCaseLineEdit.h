// SPDX-License-Identifier: GPL-3.0-or-later
// A text field that holds its text in lower case, however the text got there.
#pragma once

#include <QLineEdit>

class LowerCaseLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LowerCaseLineEdit(QWidget* parent = nullptr);

signals:
    // Every character key typed.
    void keyTyped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
