// The rules of the sound cues around the player: the check of the cue files
// at start-up, and the cue played after a ping.
#pragma once

#include <QString>

#include <functional>

namespace CueCheck {

struct Cue {
    bool On;
    QString Path;
};

using ShowMessage = std::function<void(const QString& text)>;
using Player = std::function<void(const QString& path)>;

// The cues, by index in the order startup, success, error.
constexpr int CueCount = 3;

// For each switched-on cue: names a missing file in a message (shown and
// waited for by showError), and plays the startup cue. An empty path gives
// one message. An error of play ends the check and is let through.
void AtStartup(const std::function<Cue(int index)>& cue, const ShowMessage& showError, const Player& play);

// Plays the cue when it is on and its file is there; a missing file is
// passed over in silence, an error of play is let through.
void PlayIfPresent(bool on, const QString& path, const Player& play);

}
