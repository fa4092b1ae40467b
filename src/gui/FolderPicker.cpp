// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/FolderPicker.h"

#include "core/files/NearestFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

FolderPicker::FolderPicker(QLineEdit& field, const QString& chooseName) : m_field(field)
{
    setText(QStringLiteral("..."));
    setAccessibleName(chooseName);
    setToolTip(chooseName);
    connect(this, &QToolButton::clicked, this, &FolderPicker::pick);
}

QFileDialog& FolderPicker::dialog()
{
    if (!m_dialog) {
        m_dialog = new QFileDialog(window(), accessibleName());
        m_dialog->setObjectName(objectName() + QStringLiteral("Dialog"));
        m_dialog->setFileMode(QFileDialog::Directory);
        m_dialog->setOption(QFileDialog::ShowDirsOnly);
        m_dialog->setWindowModality(Qt::WindowModal);
        connect(m_dialog, &QFileDialog::fileSelected, this, [this](const QString& folder) {
            const QString text = QDir::toNativeSeparators(folder);
            if (text == m_field.text())
                return;
            m_field.setText(text);
            emit picked();
        });
    }
    return *m_dialog;
}

void FolderPicker::pick()
{
    QFileDialog& d = dialog();
    if (d.isVisible())
        return;
    const QString folder = NearestFolder::of(m_field.text().trimmed());
    d.setDirectory(folder.isEmpty() ? QDir::homePath() : folder);
    d.open();
}
