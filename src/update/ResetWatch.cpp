// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/ResetWatch.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

bool ResetWatch::watch(qintptr socketDescriptor)
{
    release();
    m_descriptor = ::fcntl(int(socketDescriptor), F_DUPFD_CLOEXEC, 0);
    return m_descriptor >= 0;
}

bool ResetWatch::wasReset() const
{
    if (m_descriptor < 0)
        return false;
    tcp_info info{};
    socklen_t size = sizeof info;
    // A connection whose state cannot be read is not taken for whole.
    if (::getsockopt(m_descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return true;
    return info.tcpi_state == TCP_CLOSE;
}

void ResetWatch::release()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}
