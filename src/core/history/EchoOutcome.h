// SPDX-License-Identifier: GPL-3.0-or-later
// What became of one echo, as the history keeps it.
#pragma once

#include <QtGlobal>

enum class EchoOutcome : quint8 {
    Replied,
    NoReply,     // no reply in time, an error answer instead, or the send refused
    Unresolved,  // the host's name could not be resolved, so nothing was sent
    Error,       // the echo could not be tried at all
};
