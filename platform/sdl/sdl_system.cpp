// Real process services: the monotonic millisecond clock, sleeping, the single-instance lock and
// the raise request between copies (abstract Unix sockets, per user), message boxes and the beep.
#include <SDL.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/un.h>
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

std::string Hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// An abstract socket address: no file on disk, gone when its holder exits.
socklen_t AbstractAddress(const std::string& name, sockaddr_un* addr) {
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    const std::string full = "milterra." + std::to_string(::getuid()) + "." + name;
    const size_t n = std::min(full.size(), sizeof addr->sun_path - 1);
    std::memcpy(addr->sun_path + 1, full.data(), n);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

std::string WindowAddress(const char* className, const char* titleSjis) {
    return "window." + Hex(className ? className : "") + "." + Hex(titleSjis ? titleSjis : "");
}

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

uintptr_t CreateMutex(const char* nameSjis, bool* alreadyExists) {
    *alreadyExists = false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_un addr;
    const socklen_t len = AbstractAddress("lock." + Hex(nameSjis ? nameSjis : ""), &addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        ::close(fd);
        *alreadyExists = errno == EADDRINUSE;
        return *alreadyExists ? 1 : 0;  // 1: a handle that owns nothing
    }
    return static_cast<uintptr_t>(fd) + 2;
}

void ReleaseMutex(uintptr_t mutex) {
    if (mutex >= 2) ::close(static_cast<int>(mutex - 2));
}

uintptr_t FindWindow(const char* className, const char* titleSjis) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_un addr;
    const socklen_t len = AbstractAddress(WindowAddress(className, titleSjis), &addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        ::close(fd);
        return 0;
    }
    return static_cast<uintptr_t>(fd) + 1;
}

void SetForegroundWindow(uintptr_t window) {
    if (window == 0) return;
    const int fd = static_cast<int>(window - 1);
    const char request[] = "raise\n";
    [[maybe_unused]] ssize_t n = ::write(fd, request, sizeof request - 1);
    ::close(fd);
}

namespace sdl {

void ListenForRaiseRequests(const char* className, const char* titleSjis) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_un addr;
    const socklen_t len = AbstractAddress(WindowAddress(className, titleSjis), &addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return;
    }
    gState.windowListener = fd;
}

void StopListening() {
    if (gState.windowListener >= 0) ::close(gState.windowListener);
    gState.windowListener = -1;
}

void ServeRaiseRequests() {
    if (gState.windowListener < 0) return;
    for (;;) {
        const int peer = ::accept4(gState.windowListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) return;
        // The request is one short line; a peer that sends nothing in time is just dropped.
        timeval timeout{0, 100000};
        ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        char buffer[16] = {};
        const ssize_t n = ::read(peer, buffer, sizeof buffer - 1);
        ::close(peer);
        if (n > 0 && std::strncmp(buffer, "raise", 5) == 0 && gState.window) {
            SDL_RestoreWindow(gState.window);
            SDL_RaiseWindow(gState.window);
        }
    }
}

}  // namespace sdl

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
