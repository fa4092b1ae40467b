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

std::runtime_error SdlError()
{
    const char* text = SDL_GetError();
    return std::runtime_error(text && *text ? std::string(text) : std::string("Unknown error code"));
}

struct FreeWav {
    void operator()(Uint8* samples) const { SDL_FreeWAV(samples); }
};

}

TCuePlayer::TCuePlayer()
{
    PlayedOut.setInterval(250);
    QObject::connect(&PlayedOut, &QTimer::timeout, [this] { CloseIfPlayedOut(); });
}

TCuePlayer::~TCuePlayer()
{
    Close();
    if (AudioUp)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void TCuePlayer::Close()
{
    PlayedOut.stop();
    if (Device != 0) {
        SDL_CloseAudioDevice(Device);
        Device = 0;
    }
}

// Nothing queued any more: closing lets the device play its last buffer
// and no more.
void TCuePlayer::CloseIfPlayedOut()
{
    if (Device != 0 && SDL_GetQueuedAudioSize(Device) == 0)
        Close();
}

void TCuePlayer::PlayCue(const QString& path)
{
    if (path.isEmpty())
        return;
    Close();
    SDL_ClearError();
    if (!AudioUp) {
        // Without this SDL takes over SIGINT and SIGTERM, and they would no
        // longer end the program.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            throw SdlError();
        AudioUp = true;
    }

    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(QFile::encodeName(ResolveCuePath(path)).constData(), &spec, &data, &length))
        throw SdlError();
    const std::unique_ptr<Uint8, FreeWav> samples(data);

    spec.samples = BufferSamples;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
    if (device == 0)
        throw SdlError();
    Device = device;
    // Once the device is open, a cue that fails to play stays silent.
    SDL_QueueAudio(Device, samples.get(), length);
    SDL_PauseAudioDevice(Device, 0);
    PlayedOut.start();
}
