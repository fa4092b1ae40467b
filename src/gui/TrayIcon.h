// SPDX-License-Identifier: GPL-3.0-or-later
// The tray icon and its menu. It shows what it is told and reports what the
// user chose; the program decides what that means.
//
// The icon itself is made only once a tray exists (attach()): until then its
// picture, tool tip and visibility are kept and put on it when it is made.
#pragma once

#include "core/ping/PingFeedback.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <ctime>
#include <memory>
#include <optional>

class LinkStatus;
class QAction;

class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // A tray exists: the icon is made, as it stands.
    void attach();
    bool attached() const { return m_icon != nullptr; }

    void show();
    void hide();
    // Whether the icon is meant to be on show; it is, once attached.
    bool isShown() const { return m_shown; }
    // Picture, tool tip and the menu's check together.
    void showActive(bool active);
    // A second line in the tool tip while pinging is paused; 0: none.
    void showPausedUntil(std::time_t until);
    // The green or red picture after a ping; the resting one (normal or down
    // while active, red while not) comes back about a second after
    // endFlashSoon(), which does not restart a flash under way.
    void flash(PingFeedback::Flash flash);
    void endFlashSoon();
    // The link as LinkStatus tells it after an echo at now. While it is
    // down the resting picture when active is the down one, and the tool
    // tip tells since when; otherwise, while active and not paused, the
    // tool tip tells the last round trip and the last hour's loss.
    void showLink(const LinkStatus& link, std::time_t now);

    const QIcon& picture() const { return *m_picture; }
    const QString& toolTip() const { return m_toolTip; }
    QMenu& menu() { return m_menu; }
    QAction* activeAction() const { return m_activeAction; }
    QTimer& flashTimer() { return m_flashTimer; }

    // The picture shown while no ping flashes: the program's own icon.
    const QIcon& normalPicture() const { return m_normalPicture; }
    const QIcon& greenPicture() const { return m_greenPicture; }
    const QIcon& redPicture() const { return m_redPicture; }

signals:
    void clicked();
    void activeChosen();
    void pingChosen();
    void pauseChosen(int minutes);
    void restoreChosen();
    void checkChosen();
    void historyChosen();
    void aboutChosen();
    void exitChosen();

private:
    QAction* addItem(const QString& caption, void (TrayIcon::*chosen)());
    const QIcon& restingPicture() const;
    void setPicture(const QIcon& picture);
    void addPauseMenu();
    void updateToolTip();

    QIcon m_normalPicture;
    QIcon m_greenPicture;
    QIcon m_redPicture;
    QIcon m_downPicture;
    const QIcon* m_picture = &m_normalPicture;
    QString m_toolTip = QStringLiteral("Keepwire");
    std::time_t m_pausedUntil = 0;
    bool m_shown = false;
    bool m_active = true;
    // The first failed echo after the last answer, while no answer came since.
    std::optional<std::time_t> m_downSince;
    // Of the last echo, when it was answered, and of the last hour's.
    std::optional<int64_t> m_lastRoundTripUs;
    std::optional<double> m_lostLastHour;
    QMenu m_menu;
    QAction* m_activeAction;
    QTimer m_flashTimer;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};
