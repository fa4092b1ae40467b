// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/TrayIcon.h"

#include "gui/TrayPictures.h"

#include <QAction>

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent), m_normalPicture(TrayPictures::normal()), m_greenPicture(TrayPictures::green()),
      m_redPicture(TrayPictures::red())
{
    setObjectName(QStringLiteral("trayIcon"));
    m_activeAction = addItem(QStringLiteral("&Active"), &TrayIcon::activeChosen);
    m_activeAction->setCheckable(true);
    m_menu.addSeparator();
    addItem(QStringLiteral("&Ping"), &TrayIcon::pingChosen);
    addItem(QStringLiteral("&Restore"), &TrayIcon::restoreChosen);
    addItem(QStringLiteral("Check for latest version"), &TrayIcon::checkChosen);
    addItem(QStringLiteral("&History"), &TrayIcon::historyChosen);
    addItem(QStringLiteral("A&bout"), &TrayIcon::aboutChosen);
    m_menu.addSeparator();
    addItem(QStringLiteral("E&xit"), &TrayIcon::exitChosen);

    // Runs from the start, so the first tick puts the resting picture back
    // whatever came before.
    m_flashTimer.setObjectName(QStringLiteral("flashTimer"));
    m_flashTimer.setInterval(1000);
    connect(&m_flashTimer, &QTimer::timeout, this, [this] {
        setPicture(restingPicture());
        m_flashTimer.stop();
    });
    m_flashTimer.start();
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::attach()
{
    if (m_icon)
        return;
    m_icon = std::make_unique<QSystemTrayIcon>();
    m_icon->setToolTip(m_toolTip);
    m_icon->setIcon(*m_picture);
    m_icon->setContextMenu(&m_menu);
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A double click arrives as a click first; it adds nothing.
        if (reason == QSystemTrayIcon::Trigger)
            emit clicked();
    });
    if (m_shown)
        m_icon->show();
}

QAction* TrayIcon::addItem(const QString& caption, void (TrayIcon::*chosen)())
{
    QAction* action = m_menu.addAction(caption);
    connect(action, &QAction::triggered, this, chosen);
    return action;
}

void TrayIcon::show()
{
    m_shown = true;
    if (m_icon)
        m_icon->show();
}

void TrayIcon::hide()
{
    m_shown = false;
    if (m_icon)
        m_icon->hide();
}

void TrayIcon::setPicture(const QIcon& picture)
{
    m_picture = &picture;
    if (m_icon)
        m_icon->setIcon(picture);
}

void TrayIcon::showActive(bool active)
{
    m_active = active;
    m_toolTip = active ? QStringLiteral("Keepwire - Active") : QStringLiteral("Keepwire - Inactive");
    if (m_icon)
        m_icon->setToolTip(m_toolTip);
    setPicture(restingPicture());
    m_activeAction->setChecked(active);
}

void TrayIcon::flash(PingFeedback::Flash flash)
{
    setPicture(flash == PingFeedback::Flash::Green ? m_greenPicture : m_redPicture);
}

void TrayIcon::endFlashSoon()
{
    if (!m_flashTimer.isActive())
        m_flashTimer.start();
}
