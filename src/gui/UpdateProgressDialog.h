// The progress dialog of the latest-version check. Created hidden at
// start-up, shown by each check and only ever hidden again.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // mainWindow is enabled again whenever the dialog closes. It is not the
    // dialog's parent: disabling it must leave the dialog usable.
    explicit TForm2(QWidget& mainWindow);

    QLabel* FTPStatus;
    QProgressBar* Animate1;
    QPushButton* BitBtn1;

    void BitBtn1Click();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget& MainWindow;
};
