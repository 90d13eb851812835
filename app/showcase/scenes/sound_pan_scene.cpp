// Pan: a looping tone swept smoothly from left to right and back over four seconds, or stepped
// hard left, centre and right once a second.
#include <cmath>
#include <cstdio>

#include "app/showcase/scenes/sound_common.h"
#include "app/showcase/showcase.h"
#include "engine/sound/el_sound.h"

namespace {

struct State {
    float clock = 0;
} state;

void Enter(int) {
    showcaseSound::Quiet();
    state.clock = 0;
    const int hum = showcaseSound::Effects().hum;
    elSound::CenterPan(hum, -1);
    elSound::ResetVolume(hum, -1);
    elSound::ResetFrequency(hum, -1);
    elSound::PlayLoop(hum, 0);
}

void Frame(int variant) {
    const int hum = showcaseSound::Effects().hum;
    state.clock += elSystem::frameTime;
    if (variant == 0) {
        const float pan = std::sin(state.clock * 3.141592f / 2.0f) * 100.0f;  // amounts of 100
        elSound::SetPan(hum, static_cast<int>(pan), 0);
    } else {
        switch (static_cast<int>(state.clock) % 4) {
            case 0:
                elSound::PanLeft(hum, 0);
                break;
            case 2:
                elSound::PanRight(hum, 0);
                break;
            default:
                elSound::CenterPan(hum, 0);
                break;
        }
    }
    showcaseSound::Label(40, 70, 0xFFE0A0,
                         variant == 0 ? "SetPan every frame: a sine sweep"
                                      : "PanLeft, CenterPan, PanRight, CenterPan");
    const int32_t pan = hum >= 0 ? elSound::soundState.sounds[hum].copy[0].pan : 0;
    showcaseSound::Label(40, 120, 0xFFFFFF, "pan %d", pan);
    showcaseSound::Label(40, 160, 0xC0C0C0, "left");
    showcaseSound::Label(720, 160, 0xC0C0C0, "right");
    showcaseSound::DrawPointer(100, 162, 600, showcaseSound::PanFraction(pan));
    showcaseSound::DrawCopy(240, hum, 0);
    showcase.readout[0] = pan;
}

void Status(int, char* line) {
    const int hum = showcaseSound::Effects().hum;
    std::snprintf(line, 120, "hum.wav looping, copy 0 pan %d",
                  hum >= 0 ? elSound::soundState.sounds[hum].copy[0].pan : 0);
}

}  // namespace

extern const ShowcaseScene soundPanScene{
    "sound_pan", "左右の定位（パン）", "Pan: sweep and steps", 2, Enter, Frame, nullptr,
    Status,      [] { state = {}; },
};
