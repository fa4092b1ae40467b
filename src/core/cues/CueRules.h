// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the sound cues around the player: the check of the cue files
// at start-up, and the cue played after a ping.
#pragma once

#include "core/cues/Cue.h"

#include <QString>

#include <array>
#include <functional>

class CueOutput;

namespace CueRules {

// The cues in the order startup, success, error.
using StartupCues = std::array<Cue, 3>;
using ShowMessage = std::function<void(const QString& text)>;

// For each switched-on cue: names a missing file in a message (shown and
// waited for by showError), and plays the startup cue. An empty path gives
// one message. An error of play ends the check and is let through.
void checkAtStartup(const StartupCues& cues, const ShowMessage& showError, CueOutput& output);

// Plays the cue when it is on and its file is there; a missing file is
// passed over in silence, an error of play is let through.
void playIfPresent(const Cue& cue, CueOutput& output);

// What to tell of a cue whose file the sound system refused: which cue, which
// file, why, and what the user can do.
QString cannotPlay(CueRole role, const QString& path, const QString& reason);

}
