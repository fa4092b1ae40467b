// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/SdlLibrary.h"

#include "core/cues/CueOutput.h"

#include <QLibrary>

#include <string>

namespace {

// The library's run-time name, as its Debian package installs it.
const char* const SdlSoname = "libSDL2-2.0.so.0";

template <typename Function>
bool resolve(QLibrary& library, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

}

const SdlLibrary& SdlLibrary::get()
{
    // Loaded once and kept: unloading SDL under a live sound server
    // connection is not safe.
    static QLibrary library(QString::fromLatin1(SdlSoname));
    static SdlLibrary sdl;
    static bool loaded = false;
    if (loaded)
        return sdl;
    if (!library.load())
        throw CueDeviceError("The sound library " + std::string(SdlSoname)
                             + " cannot be loaded: " + library.errorString().toStdString());
    const bool all = resolve(library, sdl.getError, "SDL_GetError")
        && resolve(library, sdl.clearError, "SDL_ClearError") && resolve(library, sdl.setHint, "SDL_SetHint")
        && resolve(library, sdl.initSubSystem, "SDL_InitSubSystem")
        && resolve(library, sdl.quitSubSystem, "SDL_QuitSubSystem")
        && resolve(library, sdl.rwFromConstMem, "SDL_RWFromConstMem")
        && resolve(library, sdl.loadWavRw, "SDL_LoadWAV_RW") && resolve(library, sdl.freeWav, "SDL_FreeWAV")
        && resolve(library, sdl.openAudioDevice, "SDL_OpenAudioDevice")
        && resolve(library, sdl.closeAudioDevice, "SDL_CloseAudioDevice")
        && resolve(library, sdl.queueAudio, "SDL_QueueAudio")
        && resolve(library, sdl.pauseAudioDevice, "SDL_PauseAudioDevice")
        && resolve(library, sdl.getQueuedAudioSize, "SDL_GetQueuedAudioSize");
    if (!all)
        throw CueDeviceError("The sound library " + std::string(SdlSoname)
                             + " lacks a call it needs: " + library.errorString().toStdString());
    loaded = true;
    return sdl;
}
