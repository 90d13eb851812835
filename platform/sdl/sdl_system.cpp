// Real process services: the monotonic millisecond clock, sleeping and the beep.
#include <SDL.h>
#include <dirent.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/encoding.h"
#include "platform/sdl/sdl_state.h"
#include "platform/system.h"

namespace os {
namespace {

SDL_AudioDeviceID gBeepDevice = 0;

}  // namespace

uint32_t TimeGetTime() {
    timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint32_t>(static_cast<uint64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

void Sleep(uint32_t ms) {
    if (ms == 0) {
        ::sched_yield();
        return;
    }
    timespec t{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&t, &t) != 0) {
    }
}

uint32_t CalendarTime() {
    return static_cast<uint32_t>(::time(nullptr));
}

// The clock is read directly with nanosecond resolution, so there is no period to raise.
void TimeBeginPeriod(uint32_t) {}
void TimeEndPeriod(uint32_t) {}

void MessageBeep(uint32_t) {
    // The audio is started once, on the first beep, and only where some audio output exists:
    // on a machine without one the sound library would print its complaints on every try.
    enum class Audio { Untried, Ready, Unavailable };
    static Audio audio = Audio::Untried;
    if (audio == Audio::Untried) {
        audio = Audio::Unavailable;
        if (!sdl::AudioOutputLikely()) return;
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        SDL_AudioSpec want{}, have{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        gBeepDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!gBeepDevice) return;
        audio = Audio::Ready;
    }
    if (audio != Audio::Ready) return;
    // A short two-tone chime, faded out so it does not click.
    static std::vector<int16_t> samples = [] {
        std::vector<int16_t> chime(22050 * 15 / 100);
        for (size_t i = 0; i < chime.size(); ++i) {
            const double t = static_cast<double>(i) / 22050.0;
            const double f = i < chime.size() / 2 ? 880.0 : 660.0;
            const double fade = 1.0 - static_cast<double>(i) / chime.size();
            chime[i] = static_cast<int16_t>(6000.0 * fade * std::sin(2 * M_PI * f * t));
        }
        return chime;
    }();
    SDL_ClearQueuedAudio(gBeepDevice);
    SDL_QueueAudio(gBeepDevice, samples.data(), static_cast<Uint32>(samples.size() * 2));
    SDL_PauseAudioDevice(gBeepDevice, 0);
}

namespace sdl {

bool AudioOutputLikely() {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (::access((std::string(runtime) + socket).c_str(), F_OK) == 0) return true;
    }
    // A sound card's playback device.
    if (DIR* d = ::opendir("/dev/snd")) {
        bool found = false;
        while (dirent* e = ::readdir(d))
            if (std::strncmp(e->d_name, "pcmC", 4) == 0 &&
                e->d_name[std::strlen(e->d_name) - 1] == 'p')
                found = true;
        ::closedir(d);
        if (found) return true;
    }
    return false;
}

}  // namespace sdl

}  // namespace os
