// SPDX-License-Identifier: GPL-3.0-or-later
// The progress dialog of the latest-version check. Created hidden at
// start-up, shown by each check and only ever hidden again.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class UpdateProgressDialog : public QDialog {
    Q_OBJECT
public:
    // mainWindow is enabled again whenever the dialog closes. It is not the
    // dialog's parent: disabling it must leave the dialog usable.
    explicit UpdateProgressDialog(QWidget& mainWindow);

    void setStatus(const QString& status);
    QString status() const;

    // For tests: the parts a user sees and clicks.
    QLabel& statusLabel() { return *m_statusLabel; }
    QProgressBar& busyIndicator() { return *m_busyIndicator; }
    QPushButton& cancelButton() { return *m_cancelButton; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget& m_mainWindow;
    QLabel* m_statusLabel;
    QProgressBar* m_busyIndicator;
    QPushButton* m_cancelButton;
};
