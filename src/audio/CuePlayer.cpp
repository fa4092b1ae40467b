// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/CuePlayer.h"

#include "audio/SdlLibrary.h"
#include "core/cues/CuePath.h"
#include "core/files/RegularFile.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Closing a device waits for the buffers still in it, so small buffers let a
// new cue cut the last one off at once (about 25 ms instead of 250).
constexpr Uint16 BufferSamples = 512;
// Minutes of CD-quality sound: more than any cue.
constexpr qint64 MaxWaveBytes = 64 << 20;

std::string sdlErrorText()
{
    const char* text = SdlLibrary::get().getError();
    return text && *text ? std::string(text) : std::string("Unknown error code");
}

struct FreeWav {
    void operator()(Uint8* samples) const { SdlLibrary::get().freeWav(samples); }
};

}

CuePlayer::CuePlayer()
{
    m_playedOutTimer.setInterval(250);
    QObject::connect(&m_playedOutTimer, &QTimer::timeout, [this] { closeIfPlayedOut(); });
}

CuePlayer::~CuePlayer()
{
    close();
    quitAudio();
}

void CuePlayer::close()
{
    m_playedOutTimer.stop();
    if (m_device != 0) {
        SdlLibrary::get().closeAudioDevice(m_device);
        m_device = 0;
    }
}

// The sound server's connection and its threads go with the subsystem; the
// next cue sets it up again.
void CuePlayer::quitAudio()
{
    if (!m_audioUp)
        return;
    SdlLibrary::get().quitSubSystem(SDL_INIT_AUDIO);
    m_audioUp = false;
}

// Nothing queued any more: closing lets the device play its last buffer
// and no more.
void CuePlayer::closeIfPlayedOut()
{
    if (m_device != 0 && SdlLibrary::get().getQueuedAudioSize(m_device) == 0) {
        close();
        quitAudio();
    }
}

void CuePlayer::play(const QString& path)
{
    if (path.isEmpty())
        return;
    close();
    const SdlLibrary& sdl = SdlLibrary::get();
    sdl.clearError();
    if (!m_audioUp) {
        // Without this SDL takes over SIGINT and SIGTERM, and they would no
        // longer end the program.
        sdl.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (sdl.initSubSystem(SDL_INIT_AUDIO) != 0)
            throw CueDeviceError(sdlErrorText());
        m_audioUp = true;
    }

    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // Read here, not by SDL, which would wait for good on a named pipe.
    const QString file = CuePath::resolve(path);
    const RegularFile::Contents wave = RegularFile::read(file, MaxWaveBytes);
    if (!wave.isRead())
        throw std::runtime_error(
            QStringLiteral("Cannot read the sound file %1: %2").arg(file, wave.reason()).toStdString());
    if (!sdl.loadWavRw(sdl.rwFromConstMem(wave.bytes.constData(), static_cast<int>(wave.bytes.size())), 1, &spec, &data,
                       &length))
        throw std::runtime_error(sdlErrorText());
    const std::unique_ptr<Uint8, FreeWav> samples(data);

    spec.samples = BufferSamples;
    const SDL_AudioDeviceID device = sdl.openAudioDevice(nullptr, 0, &spec, nullptr, 0);
    if (device == 0)
        throw CueDeviceError(sdlErrorText());
    m_device = device;
    // Once the device is open, a cue that fails to play stays silent.
    sdl.queueAudio(m_device, samples.get(), length);
    sdl.pauseAudioDevice(m_device, 0);
    m_playedOutTimer.start();
}
