// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line asks of the running instance.
#pragma once

#include <cstdint>

struct RemoteRequest {
    enum class Kind { Status, StatusJson, Ping, Pause, Resume, Show };
    Kind kind = Kind::Status;
    int64_t minutes = 0;  // Pause only
};
