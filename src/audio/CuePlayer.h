// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a sound cue's wave file on the sound device without waiting for it
// to end. One device at a time: a new cue cuts off the one still sounding.
#pragma once

#include "core/cues/CueOutput.h"

#include <QString>
#include <QTimer>

#include <cstdint>

class CuePlayer final : public CueOutput {
public:
    CuePlayer();
    ~CuePlayer() override;
    CuePlayer(const CuePlayer&) = delete;
    CuePlayer& operator=(const CuePlayer&) = delete;

    // Stops the last cue and starts this one, found as CuePath::resolve finds
    // it; returns at once. An empty path plays nothing and stops nothing.
    // Throws std::runtime_error with the sound system's text when the file or
    // the device is refused; a failure once playing is not reported.
    void play(const QString& path) override;
    // Whether a cue still holds the sound device.
    bool playing() const { return m_device != 0; }

private:
    void close();
    void quitAudio();
    void closeIfPlayedOut();

    bool m_audioUp = false;
    std::uint32_t m_device = 0;  // SDL_AudioDeviceID, 0 while closed
    // An open device plays silence once the cue is out: a thread that wakes
    // every few milliseconds, and a sound server kept from going idle. So the
    // device is closed once its cue has played out.
    QTimer m_playedOutTimer;
};
