// Real process services: the monotonic millisecond clock, sleeping, message boxes and the beep.
#include <SDL.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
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

int MessageBox(const char* textSjis, const char* captionSjis, uint32_t type) {
    const std::string text = os::SjisToUtf8(textSjis ? textSjis : "");
    const std::string caption = os::SjisToUtf8(captionSjis ? captionSjis : "");
    const bool yesNo = (type & 0xF) == MB_YESNO;
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    if (yesNo) {
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "はい"};
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "いいえ"};
    } else {
        buttons[count++] = {
            SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
            "OK"};
    }
    const Uint32 icon =
        (type & 0xF0) == MB_ICONQUESTION ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
    const SDL_MessageBoxData data{
        icon, sdl::gState.window, caption.c_str(), text.c_str(), count, buttons, nullptr};
    int pressed = yesNo ? IDNO : IDOK;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return yesNo ? IDNO : IDOK;
    }
    if (pressed < 0) pressed = yesNo ? IDNO : IDOK;  // closed without a button
    return pressed;
}

void MessageBeep(uint32_t) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (!gBeepDevice) {
        SDL_AudioSpec want{}, have{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        gBeepDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!gBeepDevice) return;
    }
    // A short two-tone chime, faded out so it does not click.
    std::vector<int16_t> samples(22050 * 15 / 100);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / 22050.0;
        const double f = i < samples.size() / 2 ? 880.0 : 660.0;
        const double fade = 1.0 - static_cast<double>(i) / samples.size();
        samples[i] = static_cast<int16_t>(6000.0 * fade * std::sin(2 * M_PI * f * t));
    }
    SDL_ClearQueuedAudio(gBeepDevice);
    SDL_QueueAudio(gBeepDevice, samples.data(), static_cast<Uint32>(samples.size() * 2));
    SDL_PauseAudioDevice(gBeepDevice, 0);
}

}  // namespace os
