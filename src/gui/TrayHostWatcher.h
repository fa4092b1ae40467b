// SPDX-License-Identifier: GPL-3.0-or-later
// Tells when a system tray exists, so the tray icon is made only then: Qt
// decides at the first tray icon whether to use the D-Bus tray, for the whole
// run, and a program started at login usually runs before its panel.
//
// A StatusNotifierWatcher with a registered host on the session bus is a
// tray; on X11, so is the owner of the XEmbed tray selection when no D-Bus
// host comes within a short grace.
#pragma once

#include <QDBusServiceWatcher>
#include <QObject>
#include <QTimer>

#include <functional>

class TrayHostWatcher : public QObject {
    Q_OBJECT
public:
    explicit TrayHostWatcher(QObject* parent = nullptr);

    // Looks now, and keeps looking until a tray turns up.
    void start();

signals:
    // Once, when a tray first exists.
    void trayAppeared();

private slots:
    void look();

private:
    void settle();
    bool statusNotifierHostRegistered() const;
    static bool xembedTrayOwned();

    QDBusServiceWatcher m_watcherService;
    QTimer m_pollTimer;
    QTimer m_xembedGraceTimer;
    bool m_found = false;
    int m_polls = 0;
};
