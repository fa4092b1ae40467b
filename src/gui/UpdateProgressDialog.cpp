// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/UpdateProgressDialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

UpdateProgressDialog::UpdateProgressDialog(QWidget& mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow)
{
    setWindowTitle(QStringLiteral("Keepwire"));

    m_statusLabel = new QLabel(tr("Connecting to:"));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the longer of its two texts over two lines.
    const QFontMetrics metrics = m_statusLabel->fontMetrics();
    m_statusLabel->setFixedSize(std::max(137, metrics.horizontalAdvance(tr("Receiving information...")) + 8),
                                std::max(33, 2 * metrics.lineSpacing() + 2));

    // Busy for as long as the dialog shows: a check has no measurable progress.
    m_busyIndicator = new QProgressBar;
    m_busyIndicator->setRange(0, 0);
    m_busyIndicator->setTextVisible(false);
    m_busyIndicator->setFixedSize(40, 16);

    m_cancelButton = new QPushButton(tr("Cancel"));
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_busyIndicator, 0, 0, Qt::AlignTop);
    layout->addWidget(m_statusLabel, 0, 1);
    layout->addWidget(m_cancelButton, 1, 0, 1, 2, Qt::AlignHCenter);
    setFixedSize(sizeHint().expandedTo(QSize(209, 70)));

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void UpdateProgressDialog::setStatus(const QString& status) { m_statusLabel->setText(status); }

QString UpdateProgressDialog::status() const { return m_statusLabel->text(); }

void UpdateProgressDialog::closeEvent(QCloseEvent* event)
{
    // Accepted, so the dialog is hidden; it is never destroyed by closing.
    m_mainWindow.setEnabled(true);
    event->accept();
}

void UpdateProgressDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
