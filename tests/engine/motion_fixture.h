// The fixture of the line, rotation, wipe, map and glow tests: the 800 x 600 display made as the
// game makes it, every effect's kept state back at its start, and sprites made from functions.
// A test is skipped on a display of the other pixel size than its fixture's (the depth is chosen
// per process, see MILTERRA_DEPTH).
#pragma once
#include <functional>

#include "tests/engine/effect_support.h"

class MotionTest : public EngineTest {
  protected:
    virtual int BytesPerPixel() const { return 2; }
    void SetUp() override {
        EngineTest::SetUp();
        OpenDisplay();
        if (effect_test::BytesPerPixel(elDraw::backBuffer) != BytesPerPixel())
            GTEST_SKIP() << BytesPerPixel() * 8 << "-bit display only";
        elDraw::lineEffects = elDraw::LineEffectState{0, 1, 0, 0, 0, 0, 0, 0, 0};
        elDraw::wipeState = 0;
        elDraw::glowRandomPosition = 0;
        elDraw::polarMapWidth = elDraw::polarMapHeight = 0;
        elDraw::effectReference = 0;
        elSystem::frameTime = 0.0f;
    }
    void TearDown() override {
        elDraw::effectReference = 0;
        elDraw::wipeState = 0;
        EngineTest::TearDown();
        elSystem::systemState.program = GameHooks{};
    }
    // A w x h object whose pixel (x, y) is colour(x, y).
    int Sprite(int w, int h, const std::function<uint32_t(int, int)>& colour) {
        const int n = elDraw::CreateObject(w, h, 2);
        effect_test::Fill(elDraw::objects[n].surface, colour);
        return n;
    }
    void Back(uint32_t value) {
        effect_test::Fill(elDraw::backBuffer, [&](int, int) { return value; });
    }
    uint32_t At(int x, int y) { return effect_test::PixelAt(elDraw::backBuffer, x, y); }
    effect_test::Pixels Screen() { return effect_test::Read(elDraw::backBuffer); }
};

// A pixel value that names its place in a sprite of up to 256 x 255 pixels: never 0.
inline uint32_t Named(int x, int y) {
    return static_cast<uint32_t>(1 + x + 256 * y);
}
