// The fixture of the robustness tests: a display 797 pixels wide and sprites of odd widths, filled
// with random pixels, the unused bytes at the end of every row holding a pattern that must
// survive every call.
#pragma once
#include <random>
#include <vector>

#include "platform/shared/surface.h"
#include "tests/engine/effect_support.h"

class RobustnessTest : public EngineTest {
  protected:
    // seed: the sprites' random pixels and, with randomBackBuffer, the back buffer's after them.
    RobustnessTest(unsigned seed, bool randomBackBuffer)
        : seed_(seed), randomBackBuffer_(randomBackBuffer) {}

    void SetUp() override {
        EngineTest::SetUp();
        OpenWindow();
        ASSERT_EQ(elDraw::Screen(797, 599, 1), 1);
        for (auto [w, h] : {std::pair{37, 23}, {1, 1}, {301, 5}, {5, 301}, {797, 599}, {64, 64}})
            sprites_.push_back(elDraw::CreateObject(w, h, 2));
        std::mt19937 rng(seed_);
        for (int n : sprites_)
            effect_test::Fill(elDraw::draw.objects[n].surface,
                              [&](int, int) { return effect_test::RandomPixel(rng, bpp(), 3); });
        if (randomBackBuffer_)
            effect_test::Fill(elDraw::draw.backBuffer,
                              [&](int, int) { return effect_test::RandomPixel(rng, bpp(), 0); });
        for (os::Surface* s : Surfaces()) PaintPadding(s);
    }

    int bpp() const { return elDraw::draw.backBuffer->bytesPerPixel; }

    // The back buffer and every object's surface.
    static std::vector<os::Surface*> Surfaces() {
        std::vector<os::Surface*> all{elDraw::draw.backBuffer};
        for (const elDraw::SpriteObject& o : elDraw::draw.objects)
            if (o.surface) all.push_back(o.surface);
        return all;
    }

    // The first surface whose row ends changed or that was left locked or holding a drawing
    // context, or nullptr.
    static os::Surface* Damaged() {
        for (os::Surface* s : Surfaces()) {
            const int used = s->width * s->bytesPerPixel;
            for (int y = 0; y < s->height; ++y)
                for (int x = used; x < s->pitch; ++x)
                    if (s->Row(y)[x] != kCanary) return s;
            if (s->locked || s->dcHeld) return s;
        }
        return nullptr;
    }

    std::vector<int> sprites_;

  private:
    static constexpr uint8_t kCanary = 0xA5;

    static void PaintPadding(os::Surface* s) {
        const int used = s->width * s->bytesPerPixel;
        for (int y = 0; y < s->height; ++y)
            for (int x = used; x < s->pitch; ++x) s->Row(y)[x] = kCanary;
    }

    unsigned seed_;
    bool randomBackBuffer_;
};
