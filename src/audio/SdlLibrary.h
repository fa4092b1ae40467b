// SPDX-License-Identifier: GPL-3.0-or-later
// SDL's audio calls, loaded when the first cue plays. Linked, SDL would load
// some thirty libraries (the sound server's, every codec) at every start,
// also for a program with all its cues off.
#pragma once

#include <SDL.h>

class SdlLibrary {
public:
    // The loaded library; throws CueDeviceError when it cannot be loaded.
    static const SdlLibrary& get();

    decltype(&SDL_GetError) getError = nullptr;
    decltype(&SDL_ClearError) clearError = nullptr;
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_RWFromConstMem) rwFromConstMem = nullptr;
    decltype(&SDL_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&SDL_FreeWAV) freeWav = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    decltype(&SDL_QueueAudio) queueAudio = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_GetQueuedAudioSize) getQueuedAudioSize = nullptr;

private:
    SdlLibrary() = default;
};
