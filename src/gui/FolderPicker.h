// SPDX-License-Identifier: GPL-3.0-or-later
// The "..." button beside a folder's field: a folder picked in its dialog
// becomes the field's text. The dialog is made at the first pick (it costs
// megabytes and a thread), window-modal and answered by signal, so no nested
// event loop holds the ping cycle while the user looks.
#pragma once

#include <QToolButton>

class QFileDialog;
class QLineEdit;

class FolderPicker : public QToolButton {
    Q_OBJECT
public:
    // chooseName: what the button does, for a screen reader.
    FolderPicker(QLineEdit& field, const QString& chooseName);

signals:
    // The field holds another folder, picked.
    void picked();

private:
    QFileDialog& dialog();
    void pick();

    QLineEdit& m_field;
    QFileDialog* m_dialog = nullptr;
};
