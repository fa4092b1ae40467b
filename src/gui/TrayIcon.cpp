// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/TrayIcon.h"

#include "core/ping/LinkStatus.h"
#include "core/ping/StatusLine.h"
#include "core/ping/StatusReport.h"
#include "core/status/DecimalText.h"
#include "gui/TrayPictures.h"

#include <QAction>
#include <QDateTime>

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent), m_normalPicture(TrayPictures::normal()), m_greenPicture(TrayPictures::green()),
      m_redPicture(TrayPictures::red()), m_downPicture(TrayPictures::down())
{
    setObjectName(QStringLiteral("trayIcon"));
    m_activeAction = addItem(tr("&Active"), &TrayIcon::activeChosen);
    m_activeAction->setCheckable(true);
    addPauseMenu();
    m_menu.addSeparator();
    addItem(tr("&Ping"), &TrayIcon::pingChosen);
    addItem(tr("&Restore"), &TrayIcon::restoreChosen);
    addItem(tr("Check for latest version"), &TrayIcon::checkChosen);
    addItem(tr("&History"), &TrayIcon::historyChosen);
    addItem(tr("A&bout"), &TrayIcon::aboutChosen);
    m_menu.addSeparator();
    addItem(tr("E&xit"), &TrayIcon::exitChosen);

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

void TrayIcon::addPauseMenu()
{
    struct Length {
        const char* caption;
        int minutes;
    };
    const Length lengths[] = {
        {QT_TR_NOOP("&15 minutes"), 15}, {QT_TR_NOOP("1 &hour"), 60}, {QT_TR_NOOP("&8 hours"), 8 * 60}};
    QMenu* pause = m_menu.addMenu(tr("Pa&use"));
    pause->setObjectName(QStringLiteral("pauseMenu"));
    for (const Length& length : lengths) {
        const int minutes = length.minutes;
        connect(pause->addAction(tr(length.caption)), &QAction::triggered, this,
                [this, minutes] { emit pauseChosen(minutes); });
    }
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

const QIcon& TrayIcon::restingPicture() const
{
    if (!m_active)
        return m_redPicture;
    return m_downSince ? m_downPicture : m_normalPicture;
}

void TrayIcon::updateToolTip()
{
    QString text = m_active ? tr("Keepwire - Active") : tr("Keepwire - Inactive");
    if (m_pausedUntil != 0) {
        text += QLatin1Char('\n') + StatusReport::pausedUntilText(m_pausedUntil, StatusLine::now());
    } else if (m_active && m_downSince) {
        // Told with the down picture only: while pinging is off nobody waits
        // for an answer.
        const QDateTime since = QDateTime::fromSecsSinceEpoch(*m_downSince);
        const bool today = since.date() == QDateTime::fromSecsSinceEpoch(StatusLine::now()).date();
        text += tr("\nNo answer since ")
            + since.toString(today ? QStringLiteral("HH:mm") : QStringLiteral("yyyy-MM-dd HH:mm"));
    } else if (m_active && m_lostLastHour) {
        // Whole per cent, but a loss under a tenth is not shown as none.
        const double percent = *m_lostLastHour * 100;
        const QString lost = DecimalText::of(percent, percent > 0 && percent < 10 ? 1 : 0);
        text += QLatin1Char('\n')
            + (m_lastRoundTripUs ? tr("%1 ms, %2% lost in the last hour")
                                       .arg(DecimalText::of(double(*m_lastRoundTripUs) / 1000.0, 1), lost)
                                 : tr("%1% lost in the last hour").arg(lost));
    }
    // Each echo asks; a tray host is told only of a change.
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    if (m_icon)
        m_icon->setToolTip(m_toolTip);
}

void TrayIcon::showActive(bool active)
{
    m_active = active;
    updateToolTip();
    setPicture(restingPicture());
    m_activeAction->setChecked(active);
}

void TrayIcon::showPausedUntil(std::time_t until)
{
    m_pausedUntil = until;
    updateToolTip();
}

void TrayIcon::showLink(const LinkStatus& link, std::time_t now)
{
    m_downSince = link.downSince();
    m_lastRoundTripUs = link.lastResult() == EchoResult::Replied ? std::optional(link.lastRoundTripUs()) : std::nullopt;
    m_lostLastHour = link.lossLastHour(now);
    // The picture changes when the flash ends; the tool tip at once, and
    // with the date once the outage began on another day.
    updateToolTip();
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
