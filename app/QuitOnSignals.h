// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM (a log-out, a service manager, kill), SIGINT (Ctrl+C in a
// terminal) and SIGHUP (the terminal closed) end the program as the end of a
// session does: through the event loop, so the ping stops cleanly and the
// instance lock is let go of.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

class QuitOnSignals : public QObject {
public:
    // A standard error or log that is a pipe whose reader has gone must not
    // end the program; called first thing, before anything is written.
    static void surviveClosedPipes();

    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};
