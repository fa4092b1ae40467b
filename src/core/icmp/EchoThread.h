// SPDX-License-Identifier: GPL-3.0-or-later
// Runs each ping (lookups, request, the wait for its reply) on a thread of its
// own, so the thread that asks for it goes on painting and ticking; the
// outcome comes back through the asker's event loop.
#pragma once

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class IcmpPinger;

class EchoThread : public QObject {
    Q_OBJECT
public:
    explicit EchoThread(IcmpPinger& pinger);
    ~EchoThread() override;
    EchoThread(const EchoThread&) = delete;
    EchoThread& operator=(const EchoThread&) = delete;

    // Starts one ping of the pinger as it is set up. The pinger is the
    // thread's until finished() arrives: the asker leaves it alone till then.
    void start();
    // Ends a wait for a reply at once and waits up to `bound` for the thread
    // to be free; false when it is still busy (a name lookup cannot be cut).
    bool stop(std::chrono::milliseconds bound);

signals:
    // On the asker's thread; `replied` as IcmpPinger::ping() came back.
    void finished(bool replied);

private:
    void run();

    IcmpPinger& m_pinger;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_job = false;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread;
};
