// Real process services: the monotonic millisecond clock, sleeping and the beep.
#include <SDL.h>
#include <dirent.h>
#include <sched.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sdl_state.h"
#include "platform/shared/encoding.h"
#include "platform/shared/window_core.h"
#include "platform/system.h"

namespace os {
namespace {

// The beep's own audio device, opened on the first beep, and its chime.
struct Beeper {
    enum class Audio { Untried, Ready, Unavailable } audio = Audio::Untried;
    SDL_AudioDeviceID device = 0;
    std::vector<int16_t> chime;
};
Beeper gBeeper;
// The finer timer period's requests: the timer slack of the main thread before the first one
// narrowed it, and how many are open (the usual slack comes back when the last is given back).
struct TimerPeriod {
    long usualSlack = -1;
    int openRequests = 0;
};
TimerPeriod gTimerPeriod;
constexpr unsigned long kFineTimerSlackNs = 1000;

uint64_t MonotonicNs() {
    timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

void SleepUntil(uint64_t ns) {
    const timespec due{static_cast<time_t>(ns / 1000000000u), static_cast<long>(ns % 1000000000u)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
    }
}

}  // namespace

// Millisecond n of this clock begins at n * 1 000 000 ns of the monotonic clock.
uint32_t TimeGetTime() {
    return static_cast<uint32_t>(MonotonicNs() / 1000000u);
}

uint32_t WaitForClock(uint32_t since, uint32_t span) {
    for (;;) {
        const uint64_t ns = MonotonicNs();
        const uint64_t ms = ns / 1000000u;
        const uint32_t elapsed = static_cast<uint32_t>(ms) - since;
        if (elapsed >= span) return static_cast<uint32_t>(ms);
        const uint64_t due = (ms + (span - elapsed)) * 1000000u;
        SleepUntil(due);
    }
}

// The frame wait sleeps to 3 ms short of the budget and then watches the clock to its end, so the
// sleep ends before the span does: one wake at the later of the two due times serves both.
uint32_t SleepThenWaitForClock(uint32_t ms, uint32_t since, uint32_t span) {
    if (ms == 0) {
        ::sched_yield();
        return WaitForClock(since, span);
    }
    const uint64_t ns = MonotonicNs();
    const uint64_t clockMs = ns / 1000000u;
    const uint32_t elapsed = static_cast<uint32_t>(clockMs) - since;
    uint64_t due = ns + uint64_t{ms} * 1000000u;
    if (elapsed < span) due = std::max(due, (clockMs + (span - elapsed)) * 1000000u);
    SleepUntil(due);
    return WaitForClock(since, span);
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
    return core::NoteCalendarTime(static_cast<uint32_t>(::time(nullptr)));
}

// The clock is read with nanosecond resolution; what a finer timer period buys is sleeps that end
// on time, which here is the thread's timer slack (by default 50 us that the kernel may add to
// every sleep to group wake-ups).
void TimeBeginPeriod(uint32_t) {
    TimerPeriod& t = gTimerPeriod;
    if (t.openRequests++ == 0) t.usualSlack = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    ::prctl(PR_SET_TIMERSLACK, kFineTimerSlackNs, 0, 0, 0);
}

void TimeEndPeriod(uint32_t) {
    TimerPeriod& t = gTimerPeriod;
    if (t.openRequests == 0) return;  // nothing was asked for
    if (--t.openRequests == 0 && t.usualSlack > 0)
        ::prctl(PR_SET_TIMERSLACK, t.usualSlack, 0, 0, 0);
}

void MessageBeep(uint32_t) {
    // The audio is started once, on the first beep, and only where some audio output exists:
    // on a machine without one the sound library would print its complaints on every try.
    using Audio = Beeper::Audio;
    Beeper& b = gBeeper;
    if (b.audio == Audio::Untried) {
        b.audio = Audio::Unavailable;
        if (!sdl::AudioOutputLikely()) return;
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        SDL_AudioSpec want{}, have{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        b.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!b.device) return;
        b.audio = Audio::Ready;
        // A short two-tone chime, faded out so it does not click.
        b.chime.resize(22050 * 15 / 100);
        for (size_t i = 0; i < b.chime.size(); ++i) {
            const double t = static_cast<double>(i) / 22050.0;
            const double f = i < b.chime.size() / 2 ? 880.0 : 660.0;
            const double fade = 1.0 - static_cast<double>(i) / b.chime.size();
            b.chime[i] = static_cast<int16_t>(6000.0 * fade * std::sin(2 * M_PI * f * t));
        }
    }
    if (b.audio != Audio::Ready) return;
    SDL_ClearQueuedAudio(b.device);
    SDL_QueueAudio(b.device, b.chime.data(), static_cast<Uint32>(b.chime.size() * 2));
    SDL_PauseAudioDevice(b.device, 0);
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
