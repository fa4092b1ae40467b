// Where cues are played: the sound device, or a test's recorder.
#pragma once

#include <QString>

class CueOutput {
public:
    virtual ~CueOutput() = default;
    // Starts the cue's file and returns at once; throws std::runtime_error
    // with the sound system's text when the file or the device is refused.
    virtual void play(const QString& path) = 0;
};
