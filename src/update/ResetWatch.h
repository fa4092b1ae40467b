// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the peer of a TCP connection reset it rather than closing it.
//
// Qt reports a reset as the same remote close as an orderly end, and closes
// its descriptor before anyone can ask. A second descriptor of the
// connection, kept here, outlives that one, and the kernel's state of the
// connection then tells the two apart: after the peer's FIN it waits for
// this side to close, after a reset (or an error) it is closed already.
#pragma once

#include <QtGlobal>

class ResetWatch {
public:
    ResetWatch() = default;
    ResetWatch(const ResetWatch&) = delete;
    ResetWatch& operator=(const ResetWatch&) = delete;
    ~ResetWatch() { release(); }

    // Watches the connection of this socket descriptor; false when no second
    // descriptor can be had.
    bool watch(qintptr socketDescriptor);
    // True once the connection watched has been reset or broken off; false
    // while it is open or after the peer closed it in order.
    bool wasReset() const;
    void release();

private:
    int m_descriptor = -1;
};
