// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/CuePlayer.h"

#include "core/cues/CuePath.h"

#include <QFile>

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Closing a device waits for the buffers still in it, so small buffers let a
// new cue cut the last one off at once (about 25 ms instead of 250).
constexpr Uint16 BufferSamples = 512;

std::string sdlErrorText()
{
    const char* text = SDL_GetError();
    return text && *text ? std::string(text) : std::string("Unknown error code");
}

struct FreeWav {
    void operator()(Uint8* samples) const { SDL_FreeWAV(samples); }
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
    if (m_audioUp)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void CuePlayer::close()
{
    m_playedOutTimer.stop();
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
}

// Nothing queued any more: closing lets the device play its last buffer
// and no more.
void CuePlayer::closeIfPlayedOut()
{
    if (m_device != 0 && SDL_GetQueuedAudioSize(m_device) == 0)
        close();
}

void CuePlayer::play(const QString& path)
{
    if (path.isEmpty())
        return;
    close();
    SDL_ClearError();
    if (!m_audioUp) {
        // Without this SDL takes over SIGINT and SIGTERM, and they would no
        // longer end the program.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            throw CueDeviceError(sdlErrorText());
        m_audioUp = true;
    }

    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(QFile::encodeName(CuePath::resolve(path)).constData(), &spec, &data, &length))
        throw std::runtime_error(sdlErrorText());
    const std::unique_ptr<Uint8, FreeWav> samples(data);

    spec.samples = BufferSamples;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
    if (device == 0)
        throw CueDeviceError(sdlErrorText());
    m_device = device;
    // Once the device is open, a cue that fails to play stays silent.
    SDL_QueueAudio(m_device, samples.get(), length);
    SDL_PauseAudioDevice(m_device, 0);
    m_playedOutTimer.start();
}
