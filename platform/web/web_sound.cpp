// The sound output on the page's audio: the shared mixer renders on the program's own thread a
// little ahead of what the audio worklet has played, and hands the samples to it once per frame.
// The page's audio runs once something plays, as a device starts taking samples then; browsers
// start it only after the user's first key or click, and until then nothing is taken.
#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/shared/backend.h"
#include "platform/shared/sound_output.h"
#include "platform/web/web_state.h"

namespace os {
namespace web {
namespace {

EM_JS(int, OpenAudio, (int rate, int channels, int bits),
      { return Module.milterraPage.openSound(rate, channels, bits) ? 1 : 0; });
EM_JS(void, RunAudio, (), { Module.milterraPage.runSound(); });
EM_JS(void, CloseAudio, (), { Module.milterraPage.closeSound(); });
// Frames the worklet holds that it has not played yet; -1 while the audio is not running.
EM_JS(int, QueuedAudioFrames, (), { return Module.milterraPage.queuedSoundFrames(); });
EM_JS(void, QueueAudio, (const uint8_t* bytes, int count),
      { Module.milterraPage.queueSound(HEAPU8.slice(bytes, bytes + count)); });

// One frame's worth at the highest rate with some to spare: filled and handed over each frame.
constexpr uint32_t kChunkFrames = 8192;

// The page's audio while the shared output has it open.
struct PageSound {
    bool open = false, running = false;
    sound::OutputFormat format;
    uint32_t aheadFrames = 0;
    uint8_t chunk[kChunkFrames * 4] = {};
};
PageSound gSound;

}  // namespace

// Tops the worklet's queue up to `gSound.aheadFrames`.
void FeedSound() {
    if (!gSound.open || !gSound.running) return;
    const int queued = QueuedAudioFrames();
    if (queued < 0) return;
    const uint32_t ahead = gSound.aheadFrames;
    uint32_t want = ahead > static_cast<uint32_t>(queued) ? ahead - queued : 0;
    while (want > 0) {
        const uint32_t n = std::min(want, kChunkFrames);
        sound::Render(gSound.chunk, n);
        QueueAudio(gSound.chunk, static_cast<int>(n * gSound.format.FrameBytes()));
        want -= n;
    }
}

}  // namespace web

namespace backend {

bool OpenSoundOutput(const sound::OutputFormat& format, uint32_t* periodFrames, std::string* why) {
    if (!web::OpenAudio(static_cast<int>(format.rate), format.channels, format.bits)) {
        *why = "the browser offers no audio worklet";
        return false;
    }
    web::gSound.open = true;
    web::gSound.running = false;
    web::gSound.format = format;
    // About four frames of the display ahead: a late frame does not starve the worklet.
    web::gSound.aheadFrames = std::min(format.rate / 15, web::kChunkFrames);
    *periodFrames = format.rate / 60;
    return true;
}

void CloseSoundOutput() {
    if (web::gSound.open) web::CloseAudio();
    web::gSound.open = false;
    web::gSound.running = false;
}

void RunSoundOutput() {
    if (web::gSound.open && !web::gSound.running) web::RunAudio();
    web::gSound.running = web::gSound.open;
}

void CatchUpSoundOutput() {}

}  // namespace backend
}  // namespace os
