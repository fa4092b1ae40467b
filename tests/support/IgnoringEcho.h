// SPDX-License-Identifier: GPL-3.0-or-later
// While it lives, loopback answers no IPv4 echo in the test's namespace.
#pragma once

#include "NetSandbox.h"

class IgnoringEcho {
public:
    IgnoringEcho() { NetSandbox::setIgnoreEcho(true); }
    ~IgnoringEcho() { NetSandbox::setIgnoreEcho(false); }
    IgnoringEcho(const IgnoringEcho&) = delete;
    IgnoringEcho& operator=(const IgnoringEcho&) = delete;
};
