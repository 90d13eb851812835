// The headless sound output: no device, but the same mix, rendered whenever the engine looks at
// a voice or the tests look at the samples, up to the virtual clock. Silence costs nothing: with
// nothing playing, the rendered count just moves on.
#include <algorithm>

#include "platform/headless/headless_state.h"
#include "platform/shared/backend.h"
#include "platform/shared/sound_output.h"

namespace {

using headless::detail::gClockUs;
using headless::detail::gState;

constexpr uint32_t kPeriodFrames = 512;
constexpr size_t kMaxCaptureBytes = size_t{1} << 27;  // about 12 minutes of 44.1 kHz stereo

void Keep(const uint8_t* bytes, size_t n) {
    auto& c = gState.sound.capture;
    if (!gState.sound.capturing) return;
    n = std::min(n, kMaxCaptureBytes - std::min(kMaxCaptureBytes, c.bytes.size()));
    c.bytes.insert(c.bytes.end(), bytes, bytes + n);
}

void StartCapture() {
    const os::sound::OutputFormat& f = os::sound::Format();
    gState.sound.capture = headless::SoundCapture{f.rate, f.channels, f.bits, {}};
}

}  // namespace

namespace headless {

void SetSoundOutputAvailable(bool available) {
    gState.sound.available = available;
}

bool SoundOutputOpen() {
    return gState.sound.open;
}

void CaptureSound(bool on) {
    os::sound::CatchUp();
    gState.sound.capturing = on;
    if (on) StartCapture();
}

const SoundCapture& CapturedSound() {
    os::sound::CatchUp();
    return gState.sound.capture;
}

}  // namespace headless

namespace os::backend {

bool OpenSoundOutput(const sound::OutputFormat& format, uint32_t* periodFrames, std::string* why) {
    auto& s = gState.sound;
    if (!s.available) {
        *why = "the headless backend has been told there is no audio device";
        return false;
    }
    s.open = true;
    s.startUs = gClockUs;
    s.rendered = 0;
    *periodFrames = kPeriodFrames;
    // Kept samples go on across a close and reopen in the same format.
    const auto& c = s.capture;
    if (s.capturing &&
        (c.rate != format.rate || c.channels != format.channels || c.bits != format.bits))
        StartCapture();
    return true;
}

void CloseSoundOutput() {
    gState.sound.open = false;
}

void RunSoundOutput() {}

void CatchUpSoundOutput() {
    auto& s = gState.sound;
    if (!s.open) return;
    const sound::OutputFormat& f = sound::Format();
    const uint64_t target = (gClockUs - s.startUs) * f.rate / 1000000;
    if (target <= s.rendered) return;
    uint64_t frames = target - s.rendered;
    static uint8_t block[4096 * 4];
    const uint32_t blockFrames = sizeof block / f.FrameBytes();
    if (!sound::Busy()) {
        std::fill(block, block + sizeof block, f.bits == 8 ? 0x80 : 0);
        for (uint64_t left = frames; left > 0 && s.capturing;) {
            const uint64_t n = std::min<uint64_t>(left, blockFrames);
            Keep(block, n * f.FrameBytes());
            left -= n;
        }
        s.rendered = target;
        return;
    }
    while (frames > 0) {
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(frames, blockFrames));
        sound::Render(block, n);
        Keep(block, size_t{n} * f.FrameBytes());
        s.rendered += n;
        frames -= n;
    }
}

}  // namespace os::backend
