// SPDX-License-Identifier: GPL-3.0-or-later
// One sound cue as the settings hold it: switched on or off, and its file.
#pragma once

#include <QString>

// Which of the three cues; the order of the Options page.
enum class CueRole { Startup, Success, Error };
inline constexpr int CueRoleCount = 3;

struct Cue {
    bool on = false;
    QString path;

    bool operator==(const Cue& other) const { return on == other.on && path == other.path; }
    bool operator!=(const Cue& other) const { return !(*this == other); }
};
