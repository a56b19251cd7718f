// The SDL audio device: the callback pulls the mix straight from the mixer,
// 44.1 kHz 16-bit stereo in blocks of 512 frames (about 12 ms of latency).
#include <SDL.h>

#include "host/audio.h"
#include "host/audio_mixer.h"

namespace {
SDL_AudioDeviceID gSdlAudioDevice = 0;

void SDLCALL pullMix(void*, Uint8* stream, int length) {
    MIXrender(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 4);
}
}  // namespace

int32_t HOSTsdlAudioOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return AudioErrNoDevice;
    SDL_AudioSpec wanted = {};
    wanted.freq = static_cast<int>(MixOutputRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 512;
    wanted.callback = pullMix;
    SDL_AudioSpec obtained = {};
    gSdlAudioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts if the device differs
    if (gSdlAudioDevice == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return AudioErrNoDevice;
    }
    SDL_PauseAudioDevice(gSdlAudioDevice, 0);
    return AudioOk;
}

void HOSTsdlAudioClose() {
    if (gSdlAudioDevice != 0) {
        SDL_CloseAudioDevice(gSdlAudioDevice);  // waits for a running callback
        gSdlAudioDevice = 0;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
