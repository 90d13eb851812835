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

bool gOpen = false, gRunning = false;
sound::OutputFormat gFormat;
uint32_t gAheadFrames = 0;
// One frame's worth at the highest rate with some to spare: filled and handed over each frame.
constexpr uint32_t kChunkFrames = 8192;
uint8_t gChunk[kChunkFrames * 4];

}  // namespace

// Tops the worklet's queue up to `gAheadFrames`.
void FeedSound() {
    if (!gOpen || !gRunning) return;
    const int queued = QueuedAudioFrames();
    if (queued < 0) return;
    uint32_t want = gAheadFrames > static_cast<uint32_t>(queued) ? gAheadFrames - queued : 0;
    while (want > 0) {
        const uint32_t n = std::min(want, kChunkFrames);
        sound::Render(gChunk, n);
        QueueAudio(gChunk, static_cast<int>(n * gFormat.FrameBytes()));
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
    web::gOpen = true;
    web::gRunning = false;
    web::gFormat = format;
    // About four frames of the display ahead: a late frame does not starve the worklet.
    web::gAheadFrames = std::min(format.rate / 15, web::kChunkFrames);
    *periodFrames = format.rate / 60;
    return true;
}

void CloseSoundOutput() {
    if (web::gOpen) web::CloseAudio();
    web::gOpen = false;
    web::gRunning = false;
}

void RunSoundOutput() {
    if (web::gOpen && !web::gRunning) web::RunAudio();
    web::gRunning = web::gOpen;
}

void CatchUpSoundOutput() {}

}  // namespace backend
}  // namespace os
