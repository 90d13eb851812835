// A streamed tune: twelve seconds from the showcase's sound pack, played through a four-second
// buffer that is refilled every frame; it loops from its loop point four seconds in, or plays
// once and ends on the silence written after it.
#include <cstdio>

#include "app/showcase/scenes/sound_common.h"
#include "app/showcase/showcase.h"
#include "engine/sound/el_sound.h"

namespace {

constexpr int kLoopStart = 4 * 22050 * 4;  // four seconds of 22050 Hz stereo 16-bit frames
struct State {
    int stream = -1;
    int passes = 0;
    uint32_t lastConsumed = 0;
} state;

void Start(int variant) {
    if (state.stream < 0) {
        elSound::SetPackFile("showcase\\music.pak");
        state.stream = elSound::LoadStream("track.wav", kLoopStart);
    }
    if (variant == 0)
        elSound::PlayLoop(state.stream, 0);
    else
        elSound::Play(state.stream, 0);
    state.passes = 1;
    state.lastConsumed = 0;
}

void Enter(int variant) {
    showcaseSound::Quiet();
    Start(variant);
}

void Frame(int variant) {
    elSound::Streaming();
    const elSound::StreamRecord& r =
        elSound::soundState.sounds[state.stream < 0 ? 0 : state.stream].streamRecord;
    if (r.consumed < state.lastConsumed) ++state.passes;
    state.lastConsumed = r.consumed;
    const float bytesPerSecond = static_cast<float>(r.bufferSize) / 4.0f;
    const bool playing = showcaseSound::CopyPlaying(state.stream, 0);
    showcaseSound::Label(40, 70, 0xFFE0A0, "%s the stream of track.wav (music.pak)",
                         variant == 0 ? "PlayLoop: loops from 4.0 s," : "Play: once,");
    showcaseSound::Label(40, 110, playing ? 0x80FF80 : 0xA0A0A0, "%s, pass %d",
                         playing ? "playing" : "stopped", state.passes);
    if (r.bufferSize == 0) return;
    const float cursor = showcaseSound::CursorFraction(state.stream, 0);
    showcaseSound::Label(40, 150, 0xFFFFFF, "buffer (4 s): cursor %d  refill at %u  next %u",
                         elSound::GetPosition(state.stream), r.trigger, r.writeOffset);
    showcaseSound::DrawPointer(40, 180, 720, cursor < 0 ? 0 : cursor);
    showcaseSound::DrawMeter(40, 210, 720, static_cast<float>(r.trigger) / r.bufferSize);
    showcaseSound::Label(40, 250, 0xFFFFFF, "record: %.1f s of %.1f s delivered, loop point %.1f s",
                         r.consumed / bytesPerSecond, r.totalSize / bytesPerSecond,
                         r.loopStart / bytesPerSecond);
    showcaseSound::DrawMeter(40, 280, 720, static_cast<float>(r.consumed) / r.totalSize);
    showcaseSound::DrawCopy(330, state.stream, 0);
    showcase.readout[0] = elSound::GetPosition(state.stream);
    showcase.readout[1] = static_cast<int32_t>(r.consumed);
    showcase.readout[2] = static_cast<int32_t>(r.totalSize);
    showcase.readout[3] = state.passes;
    showcase.readout[4] = playing ? 1 : 0;
}

void Run(int variant) {
    Start(variant);
}

void Status(int, char* line) {
    const elSound::StreamRecord& r =
        elSound::soundState.sounds[state.stream < 0 ? 0 : state.stream].streamRecord;
    std::snprintf(line, 120, "stream: cursor %d, delivered %u of %u bytes, pass %d",
                  elSound::GetPosition(state.stream), r.consumed, r.totalSize, state.passes);
}

}  // namespace

extern const ShowcaseScene soundStreamScene{
    "sound_stream",
    "ストリーミング再生（ループ位置つき）",
    "Streaming with a loop point",
    2,
    Enter,
    Frame,
    Run,
    Status,
    [] { state = {}; },
};
