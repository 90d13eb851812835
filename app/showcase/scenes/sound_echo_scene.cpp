// The echo: the chime starts an echo every three seconds (or on Enter); five repeats 300 ms apart,
// each 5 dB quieter, on the chime's other copies; with wandering, the repeats move between left
// and right.
#include <cstdio>

#include "app/showcase/scenes/sound_common.h"
#include "app/showcase/showcase.h"
#include "engine/sound/el_sound.h"

namespace {

constexpr int kDelayMs = 300, kRepeats = 5, kStepDb = 5, kPanSpeed = 15;
struct State {
    float sinceStart = 0;
} state;

void Start() {
    elSound::Play(showcaseSound::Effects().chime, -2);
    state.sinceStart = 0;
}

void Enter(int) {
    showcaseSound::Quiet();
    Start();
}

void Frame(int variant) {
    const int chime = showcaseSound::Effects().chime;
    state.sinceStart += elSystem::frameTime;
    if (state.sinceStart >= 3.0f) Start();
    if (variant == 0)
        elSound::Echo(chime, kDelayMs, kRepeats, kStepDb);
    else
        elSound::EchoPan(chime, kDelayMs, kRepeats, kStepDb, kPanSpeed);
    const elSound::SoundObject& o = elSound::soundState.sounds[chime < 0 ? 0 : chime];
    showcaseSound::Label(40, 70, 0xFFE0A0, "%s(chime, %d ms, %d repeats, %d dB%s)",
                         variant == 0 ? "Echo" : "EchoPan", kDelayMs, kRepeats, kStepDb,
                         variant == 0 ? "" : ", pan speed 15");
    showcaseSound::Label(40, 92, 0xC0C0C0, "echo counter %d, timer %.0f ms, echo pan %.1f",
                         o.echoCounter, o.echoTimer, o.echoPan);
    for (int c = 0; c < 6; ++c) showcaseSound::DrawCopy(130 + c * 70, chime, c);
    showcase.readout[0] = o.echoCounter;
    for (int c = 0; c < 6 && c + 1 < 8; ++c) showcase.readout[c + 1] = o.copy[c].volume;
}

void Run(int) {
    Start();
}

void Status(int variant, char* line) {
    const int chime = showcaseSound::Effects().chime;
    std::snprintf(line, 120, "%s: repeat %d of %d", variant == 0 ? "echo" : "wandering echo",
                  chime >= 0 ? elSound::soundState.sounds[chime].echoCounter : 0, kRepeats);
}

}  // namespace

extern const ShowcaseScene soundEchoScene{
    "sound_echo",
    "エコー（定位の揺れあり・なし）",
    "Echo, steady and wandering",
    2,
    Enter,
    Frame,
    Run,
    Status,
    [] { state = {}; },
};
