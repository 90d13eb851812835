#include "app/showcase/showcase.h"

#include <cstdio>

#include "app/showcase/scenes/sound_common.h"
#include "engine/draw/el_draw.h"

ShowcaseState showcase{};

namespace {

constexpr int kKeys[5] = {os::VK_LEFT, os::VK_RIGHT, os::VK_UP, os::VK_DOWN, os::VK_RETURN};
// What the navigation keeps from frame to frame.
struct Navigation {
    KeyState keys[5] = {};
    bool downWhileHeld[5] = {};     // keys down at the last read that input had gone elsewhere
    bool padDownWhileHeld[4] = {};  // the same for joystick 0's buttons 1 … 4
} navigation;

const ShowcaseScene& Current() {
    return *showcaseScenes[showcase.scene];
}

bool InputHeld() {
    return elDraw::draw.fadeLevel != 0 || elDraw::draw.scrollActive != 0 ||
           elSystem::systemState.inputDiverted != 0;
}

void EnterVariant(int variant) {
    const int variants = Current().variants > 0 ? Current().variants : 1;
    showcase.variant = (variant + variants) % variants;
    showcase.runs = 0;
    for (int32_t& r : showcase.readout) r = 0;
    if (Current().enter) Current().enter(showcase.variant);
}

// A scene change is a wipe through black: the Screen sprite (which transitions draw from) is
// made black, a fade-out of type 11 covers the old scene from the left, and the new scene's
// fade-in of type 12 uncovers it towards the right. (The tile fade covers only 640 x 480.)
void Blacken() {
    elDraw::Clear();
    elDraw::CopyScreen(1, 0, 0, elDraw::draw.screenWidth, elDraw::draw.screenHeight);
    elDraw::draw.transitionSteps = 10;
}

// The first frame of a scene: it starts at variant 0 and is uncovered. The main loop has ended a
// running wipe on the change of scene but keeps a closed picture closed; a scene starts whole.
void Arrive() {
    if (elDraw::draw.wipeState < 0) {
        elDraw::draw.clipRect = elDraw::draw.savedClipRect;
        elDraw::draw.wipeState = 0;
    }
    const int number = elSystem::scene - 1;
    showcase.scene = number >= 0 && number < showcaseSceneCount ? number : 0;
    EnterVariant(0);
    Blacken();
    elDraw::draw.transitionType = 12;
    elDraw::FadeIn();
}

// The main loop runs the fade-out and switches to the next scene when it ends.
void Leave(int scene) {
    if (elDraw::draw.fadeLevel != 0) return;
    elSystem::systemState.nextScene = (scene + showcaseSceneCount) % showcaseSceneCount + 1;
    Blacken();
    elDraw::draw.transitionType = 11;
    elDraw::FadeOut();
}

void ReadInput() {
    // A key or button that was held while input went elsewhere (a transition, the scroll page, a
    // diversion) is not a new press when input comes back.
    const bool held = InputHeld();
    for (int i = 0; i < 5; ++i) {
        if (held)
            navigation.downWhileHeld[i] = os::GetKeyState(kKeys[i]) & 0x80;
        else if (navigation.downWhileHeld[i])
            navigation.keys[i] = 3;
        if (!held) navigation.downWhileHeld[i] = false;
        elSystem::GetKey(kKeys[i], &navigation.keys[i]);
    }
    for (int i = 0; i < 4; ++i) {
        if (held)
            navigation.padDownWhileHeld[i] = elSystem::GetJoyButton(0, i + 1);
        else if (navigation.padDownWhileHeld[i])
            elSystem::systemState.joysticks[0].buttonState[i] = 3;
        if (!held) navigation.padDownWhileHeld[i] = false;
    }
    int32_t* s = showcase.padStates;
    elSystem::GetJoyButtonStates(0, &s[0], &s[1], &s[2], &s[3]);
    if (navigation.keys[0] == 1 || s[2] == 1) Leave(showcase.scene - 1);
    if (navigation.keys[1] == 1 || s[3] == 1) Leave(showcase.scene + 1);
    if (navigation.keys[2] == 1) EnterVariant(showcase.variant - 1);
    if (navigation.keys[3] == 1) EnterVariant(showcase.variant + 1);
    if (navigation.keys[4] == 1 || s[0] == 1) {
        ++showcase.runs;
        if (Current().run) Current().run(showcase.variant);
    }
}

void Captions() {
    const ShowcaseScene& s = Current();
    elDraw::Print(8, 8, "%d/%d  %s", showcase.scene + 1, showcaseSceneCount, s.captionJa);
    elDraw::Print(8, 24, "%s", s.captionEn);
    if (s.variants > 1)
        elDraw::Print(8, 40, "variant %d/%d (Up/Down)", showcase.variant, s.variants);
    if (s.status) {
        char line[120] = {};
        s.status(showcase.variant, line);
        elDraw::Print(8, 576, "%s", line);
    }
}

void ShowcaseInit() {
    ResetShowcase();
    elDraw::Screen(800, 600, 1);
    elSystem::SetFrameRate(60);
    elDraw::LoadFade("showcase\\fade.bmp");
    elDraw::draw.transitionSteps = 10;
    elSystem::scene = 1;
    elSystem::systemState.previousScene = 0;
}

void ShowcaseFrame() {
    elSystem::frameTime = 1.0f / 60.0f;
    elSystem::systemState.nextScene = elSystem::scene;  // a scene's own fade-out comes back to it
    if (elSystem::systemState.sceneChanged) Arrive();
    ReadInput();
    elDraw::Clear();
    Current().frame(showcase.variant);
    Captions();
    elDraw::Refresh();
}

}  // namespace

void ResetShowcase() {
    showcase = ShowcaseState{};
    navigation = Navigation{};
    showcaseSound::Reset();
    for (int i = 0; i < showcaseSceneCount; ++i)
        if (showcaseScenes[i]->reset) showcaseScenes[i]->reset();
}

const GameHooks showcaseProgram{"ミルテラ エンジン見本", ShowcaseInit, ShowcaseFrame,
                                [](int) { ShowcaseFrame(); }};
