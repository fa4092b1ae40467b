// SPDX-License-Identifier: GPL-3.0-or-later
// Where cues are played: the sound device, or a test's recorder.
#pragma once

#include <QString>

#include <stdexcept>

// The sound device cannot be had (no card, no sound server): a fault of the
// machine, not of the cue, and one that every cue meets until it is gone.
class CueDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CueOutput {
public:
    virtual ~CueOutput() = default;
    // Starts the cue's file and returns at once. Throws CueDeviceError when
    // the device is refused, std::runtime_error with the sound system's text
    // when the file is.
    virtual void play(const QString& path) = 0;
};
