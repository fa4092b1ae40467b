// The tray icon and its menu. It shows what it is told and reports what the
// user chose; the program decides what that means.
#pragma once

#include "core/ping/PingView.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

class QAction;

class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);

    void show() { m_icon.show(); }
    void hide() { m_icon.hide(); }
    // Picture, tool tip and the menu's check together.
    void showActive(bool active);
    // The green or red picture after a ping; the resting one (normal while
    // active, red while not) comes back about a second after endFlashSoon(),
    // which does not restart a flash under way.
    void flash(PingView::Flash flash);
    void endFlashSoon();

    const QSystemTrayIcon& icon() const { return m_icon; }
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
    void restoreChosen();
    void checkChosen();
    void aboutChosen();
    void exitChosen();

private:
    QAction* addItem(const QString& caption, void (TrayIcon::*chosen)());
    const QIcon& restingPicture() const { return m_active ? m_normalPicture : m_redPicture; }

    QIcon m_normalPicture;
    QIcon m_greenPicture;
    QIcon m_redPicture;
    QSystemTrayIcon m_icon;
    QMenu m_menu;
    QAction* m_activeAction;
    QTimer m_flashTimer;
    bool m_active = true;
};
