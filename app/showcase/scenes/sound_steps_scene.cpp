// Volume and frequency in steps: the looping tone drops 3 dB each half second down to -30 dB,
// or rises by 2200 Hz each half second for eight steps, then starts again. Enter resets it.
#include <cstdio>

#include "app/showcase/scenes/sound_common.h"
#include "app/showcase/showcase.h"
#include "engine/sound/el_sound.h"

namespace {

struct State {
    float sinceStep = 0;
    int steps = 0;
} state;

void Reset() {
    const int hum = showcaseSound::Effects().hum;
    elSound::ResetVolume(hum, 0);
    elSound::ResetFrequency(hum, 0);
    elSound::CenterPan(hum, 0);
    state.sinceStep = 0;
    state.steps = 0;
}

void Enter(int) {
    showcaseSound::Quiet();
    Reset();
    elSound::PlayLoop(showcaseSound::Effects().hum, 0);
}

void Frame(int variant) {
    const int hum = showcaseSound::Effects().hum;
    state.sinceStep += elSystem::frameTime;
    if (state.sinceStep >= 0.5f) {
        state.sinceStep = 0;
        if (++state.steps > 10) {
            Reset();
        } else if (variant == 0) {
            elSound::AddVolume(hum, -3, 0);
        } else if (state.steps <= 8) {
            elSound::AddFrequency(hum, 22, 0);
        }
    }
    const elSound::SoundCopy& c = elSound::soundState.sounds[hum < 0 ? 0 : hum].copy[0];
    showcaseSound::Label(40, 70, 0xFFE0A0,
                         variant == 0 ? "AddVolume -3 (dB) each half second, to -30 dB"
                                      : "AddFrequency +22 (x100 Hz) each half second, 8 steps");
    showcaseSound::Label(40, 120, 0xFFFFFF, "volume %d (hundredths of a dB)", c.volume);
    showcaseSound::DrawMeter(40, 150, 600, showcaseSound::VolumeFraction(c.volume));
    showcaseSound::Label(40, 190, 0xFFFFFF, "frequency %d Hz (base %d Hz)", c.frequency,
                         hum >= 0 ? elSound::soundState.sounds[hum].baseFrequency : 0);
    showcaseSound::DrawMeter(40, 220, 600, static_cast<float>(c.frequency) / 44100.0f);
    showcaseSound::DrawCopy(280, hum, 0);
    showcase.readout[0] = c.volume;
    showcase.readout[1] = c.frequency;
    showcase.readout[2] = state.steps;
}

void Run(int) {
    Reset();
}

void Status(int variant, char* line) {
    const int hum = showcaseSound::Effects().hum;
    const elSound::SoundCopy& c = elSound::soundState.sounds[hum < 0 ? 0 : hum].copy[0];
    std::snprintf(line, 120, "%s step %d: volume %d, frequency %d Hz",
                  variant == 0 ? "volume" : "frequency", state.steps, c.volume, c.frequency);
}

}  // namespace

extern const ShowcaseScene soundStepsScene{
    "sound_steps", "音量と再生周波数の段階変化", "Volume and frequency steps", 2, Enter, Frame, Run,
    Status,        [] { state = {}; },
};
