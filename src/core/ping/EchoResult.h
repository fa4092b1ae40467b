// SPDX-License-Identifier: GPL-3.0-or-later
// How one step of the ping cycle ended, as the status and the D-Bus
// interface name it.
#pragma once

#include <QString>

enum class EchoResult {
    Replied,
    NoReply,
    Unresolved,
    Error,  // the step failed before an echo went out
};

// "replied", "no-reply", "unresolved", "error".
QString echoResultName(EchoResult result);
