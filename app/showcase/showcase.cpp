#include "app/showcase/showcase.h"

#include <cstdio>

#include "engine/draw/el_draw.h"

ShowcaseState showcase{0, 0, 0};

namespace {

KeyState left = 0, right = 0, up = 0, down = 0, enter = 0;

const ShowcaseScene& Current() {
    return *showcaseScenes[showcase.scene];
}

void Choose(int scene, int variant) {
    showcase.scene = (scene + showcaseSceneCount) % showcaseSceneCount;
    const int variants = Current().variants > 0 ? Current().variants : 1;
    showcase.variant = (variant + variants) % variants;
    showcase.runs = 0;
    if (Current().enter) Current().enter(showcase.variant);
}

void ReadKeys() {
    elSystem::GetKey(os::VK_LEFT, &left);
    elSystem::GetKey(os::VK_RIGHT, &right);
    elSystem::GetKey(os::VK_UP, &up);
    elSystem::GetKey(os::VK_DOWN, &down);
    elSystem::GetKey(os::VK_RETURN, &enter);
    if (left == 1) Choose(showcase.scene - 1, 0);
    if (right == 1) Choose(showcase.scene + 1, 0);
    if (up == 1) Choose(showcase.scene, showcase.variant - 1);
    if (down == 1) Choose(showcase.scene, showcase.variant + 1);
    if (enter == 1) {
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
    elDraw::Screen(800, 600, 1);
    elSystem::SetFrameRate(60);
    elSystem::scene = 1;
    elSystem::previousScene = 0;
    Choose(0, 0);
}

void ShowcaseFrame() {
    elSystem::frameTime = 1.0f / 60.0f;
    ReadKeys();
    elDraw::Clear();
    Current().frame(showcase.variant);
    Captions();
    elDraw::Refresh();
}

}  // namespace

const GameHooks showcaseProgram{"ミルテラ エンジン見本", ShowcaseInit, ShowcaseFrame};
