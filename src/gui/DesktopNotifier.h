// SPDX-License-Identifier: GPL-3.0-or-later
// Link notices through the desktop's notification server on the session
// bus. Every call is asynchronous: with no server, or no bus, nothing waits
// and nothing shows.
#pragma once

#include "core/ping/LinkNotices.h"

#include <QObject>

class DesktopNotifier : public QObject, public NoticeSender {
    Q_OBJECT
public:
    explicit DesktopNotifier(QObject* parent = nullptr) : QObject(parent) {}

    void send(const LinkNotice& notice, Shown shown) override;
    // The program ends: the notice it showed last goes with it.
    void closeShown();

signals:
    // The user clicked the notice (its default action).
    void windowRequested();

private slots:
    void actionInvoked(uint id, const QString& action);

private:
    void reportOnce(const QString& error);
    void listenForActions();

    bool m_errorReported = false;
    bool m_listening = false;
    uint32_t m_lastId = 0;
};
