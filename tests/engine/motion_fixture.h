// The fixture of the line, rotation, wipe, map and glow tests: the 800 x 600 display made as the
// game makes it on a desktop of the fixture's pixel size (every effect's kept state is back at its
// start from EngineTest), and sprites made from functions.
#pragma once
#include <functional>

#include "tests/engine/effect_support.h"

class MotionTest : public EngineTest {
  protected:
    virtual int BytesPerPixel() const { return 2; }
    void SetUp() override {
        EngineTest::SetUp();
        os::testing::SetDesktopBitsPerPixel(BytesPerPixel() * 8);
        OpenDisplay();
        elSystem::frameTime = 0.0f;
    }
    void TearDown() override {
        EngineTest::TearDown();
        elSystem::systemState.program = GameHooks{};
    }
    // A w x h object whose pixel (x, y) is colour(x, y).
    int Sprite(int w, int h, const std::function<uint32_t(int, int)>& colour) {
        const int n = elDraw::CreateObject(w, h, 2);
        effect_test::Fill(elDraw::draw.objects[n].surface, colour);
        return n;
    }
    void Back(uint32_t value) {
        effect_test::Fill(elDraw::draw.backBuffer, [&](int, int) { return value; });
    }
    uint32_t At(int x, int y) { return effect_test::PixelAt(elDraw::draw.backBuffer, x, y); }
    effect_test::Pixels Screen() { return effect_test::Read(elDraw::draw.backBuffer); }
};

// A pixel value that names its place in a sprite of up to 256 x 255 pixels: never 0.
inline uint32_t Named(int x, int y) {
    return static_cast<uint32_t>(1 + x + 256 * y);
}
