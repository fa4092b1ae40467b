// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/icmp/EchoThread.h"

#include "core/icmp/IcmpPinger.h"

EchoThread::EchoThread(IcmpPinger& pinger) : m_pinger(pinger), m_thread([this] { run(); }) {}

EchoThread::~EchoThread()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_pinger.interrupt();
    m_changed.notify_all();
    m_thread.join();
}

void EchoThread::start()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_job = true;
        m_busy = true;
    }
    m_changed.notify_all();
}

bool EchoThread::stop(std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_busy)
        return true;
    m_pinger.interrupt();
    return m_changed.wait_for(lock, bound, [this] { return !m_busy; });
}

void EchoThread::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_job || m_quit; });
        if (m_quit)
            return;
        m_job = false;
        lock.unlock();
        const bool replied = m_pinger.ping() != nullptr;
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
        emit finished(replied);
    }
}
