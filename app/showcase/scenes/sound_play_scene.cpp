// Playing a sound: Enter plays the chime on its next copy, loops it, stops every copy or pauses
// and resumes them, by the variant chosen; each copy's cursor, volume and pan are shown.
#include <cstdio>

#include "app/showcase/scenes/sound_common.h"
#include "app/showcase/showcase.h"
#include "engine/sound/el_sound.h"

namespace {

const char* const kActions[] = {"Play on the next copy", "PlayLoop on copy 0",
                                "Stop every copy (rewinds)", "Pause / resume every copy"};

void Run(int variant) {
    const int chime = showcaseSound::Effects().chime;
    switch (variant) {
        case 0:
            elSound::Play(chime, -1);
            break;
        case 1:
            elSound::PlayLoop(chime, 0);
            break;
        case 2:
            elSound::Stop(chime, -1);
            break;
        default:
            elSound::Pause(chime, -1);
            break;
    }
}

void Enter(int variant) {
    showcaseSound::Quiet();
    showcaseSound::Effects();
    if (variant == 0) Run(0);
}

void Frame(int variant) {
    const int chime = showcaseSound::Effects().chime;
    showcaseSound::Label(40, 70, 0xFFE0A0, "Enter: %s", kActions[variant]);
    showcaseSound::Label(40, 92, 0xC0C0C0, "chime.wav, six copies; the next play takes copy %d",
                         chime >= 0 ? elSound::soundState.sounds[chime].nextCopy : 0);
    for (int c = 0; c < 6; ++c) showcaseSound::DrawCopy(130 + c * 70, chime, c);
    int playing = 0;
    for (int c = 0; c < 6; ++c) playing += showcaseSound::CopyPlaying(chime, c);
    showcase.readout[0] = playing;
    showcase.readout[1] = chime >= 0 ? elSound::soundState.sounds[chime].nextCopy : 0;
    showcase.readout[2] = chime >= 0 ? elSound::soundState.sounds[chime].looping : 0;
    showcase.readout[3] = elSound::GetPosition(chime);
}

void Status(int variant, char* line) {
    const int chime = showcaseSound::Effects().chime;
    int playing = 0;
    for (int c = 0; c < 6; ++c) playing += showcaseSound::CopyPlaying(chime, c);
    std::snprintf(line, 120, "%s: %d of 6 copies playing, looping %d", kActions[variant], playing,
                  chime >= 0 ? elSound::soundState.sounds[chime].looping : 0);
}

}  // namespace

extern const ShowcaseScene soundPlayScene{
    "sound_play",
    "効果音の再生・ループ・停止・一時停止",
    "Sound objects: play, loop, stop, pause",
    4,
    Enter,
    Frame,
    Run,
    Status,
    nullptr,
};
