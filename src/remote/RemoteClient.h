// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's side: one call to the running instance over the
// session bus, its answer on standard output.
#pragma once

#include "remote/RemoteRequest.h"

namespace RemoteClient {

// Exit statuses beyond 0 (done) and the command line's 2 (bad argument).
constexpr int Failed = 1;
constexpr int NotRunning = 3;

// Needs a QCoreApplication, no display.
int run(const RemoteRequest& request);

}
