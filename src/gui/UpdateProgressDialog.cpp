#include "gui/UpdateProgressDialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

TForm2::TForm2(QWidget& mainWindow)
    : QDialog(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , MainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Keepwire"));

    FTPStatus = new QLabel(QStringLiteral("Connecting to:"));
    FTPStatus->setObjectName(QStringLiteral("FTPStatus"));
    FTPStatus->setWordWrap(true);
    FTPStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the longer of its two texts over two lines.
    const QFontMetrics metrics = FTPStatus->fontMetrics();
    FTPStatus->setFixedSize(std::max(137, metrics.horizontalAdvance(QStringLiteral("Receiving information...")) + 8),
                            std::max(33, 2 * metrics.lineSpacing() + 2));

    // Busy for as long as the dialog shows: a check has no measurable progress.
    Animate1 = new QProgressBar;
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setRange(0, 0);
    Animate1->setTextVisible(false);
    Animate1->setFixedSize(40, 16);

    BitBtn1 = new QPushButton(QStringLiteral("Cancel"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(Animate1, 0, 0, Qt::AlignTop);
    layout->addWidget(FTPStatus, 0, 1);
    layout->addWidget(BitBtn1, 1, 0, 1, 2, Qt::AlignHCenter);
    setFixedSize(sizeHint().expandedTo(QSize(209, 70)));

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm2::BitBtn1Click()
{
    close();
}

void TForm2::FormClose()
{
    MainWindow.setEnabled(true);
}

void TForm2::closeEvent(QCloseEvent* event)
{
    // Accepted, so the dialog is hidden; it is never destroyed by closing.
    FormClose();
    event->accept();
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BitBtn1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
