// The real sound output: one SDL audio device whose thread asks the shared output for samples.
// It is opened paused and runs from the first sound on, so a program that plays nothing costs no
// audio thread time.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/sdl/sdl_state.h"
#include "platform/shared/backend.h"
#include "platform/shared/sound_output.h"

namespace os::backend {
namespace {

// The device while the shared output has it open.
struct SoundDevice {
    SDL_AudioDeviceID id = 0;
    uint32_t frameBytes = 4;
    bool running = false;
};
SoundDevice gDevice;

void TakeSamples(void*, Uint8* stream, int bytes) {
    sound::Render(stream, static_cast<uint32_t>(bytes) / gDevice.frameBytes);
}

// Some audio libraries report every device they fail to find on stderr; the program says why
// it has no sound in one line of its own instead.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }

  private:
    int saved_ = -1;
};

// About ten milliseconds of frames, a power of two as devices prefer.
Uint16 PeriodFor(uint32_t rate) {
    Uint16 frames = 64;
    while (frames < 4096 && frames * 2u <= rate / 100) frames = static_cast<Uint16>(frames * 2);
    return frames;
}

}  // namespace

bool OpenSoundOutput(const sound::OutputFormat& format, uint32_t* periodFrames, std::string* why) {
    // Where no sound server or card can be seen, SDL's drivers are not even loaded to look.
    if (!sdl::AudioOutputLikely()) {
        *why = "no sound server and no sound card";
        return false;
    }
    QuietStderr quiet;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = static_cast<int>(format.rate);
    want.format = format.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = PeriodFor(format.rate);
    want.callback = TakeSamples;
    gDevice.frameBytes = format.FrameBytes();
    // Any conversion the hardware needs is SDL's: the callback always gets this format.
    gDevice.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!gDevice.id) {
        *why = SDL_GetError();
        return false;
    }
    gDevice.running = false;
    *periodFrames = have.samples;
    return true;
}

void CloseSoundOutput() {
    if (gDevice.id) SDL_CloseAudioDevice(gDevice.id);
    gDevice.id = 0;
    gDevice.running = false;
}

void RunSoundOutput() {
    if (!gDevice.id || gDevice.running) return;
    SDL_PauseAudioDevice(gDevice.id, 0);
    gDevice.running = true;
}

void CatchUpSoundOutput() {}

}  // namespace os::backend
