// The fixture of the robustness tests: a display 797 pixels wide and sprites of odd widths, filled
// with random pixels, the unused bytes at the end of every row holding a pattern that must
// survive every call.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <limits>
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

    // Where a blit draws from and to.
    struct Place {
        int x, y, o, l, t, r, b;
    };

    // Arbitrary parameters drawn from one random sequence.
    class Arbitrary {
      public:
        // The extremes: the ends of int's range and far beyond the screen, 0 and its
        // neighbours, the display's right and bottom edges, and `more`.
        Arbitrary(std::mt19937& rng, std::initializer_list<int> more,
                  const std::vector<int>& sprites)
            : rng_(rng),
              extremes_{std::numeric_limits<int>::min(),
                        -1000000000,
                        -70000,
                        -801,
                        -1,
                        0,
                        1,
                        2,
                        31,
                        598,
                        599,
                        796,
                        797,
                        798,
                        70000,
                        1000000000,
                        std::numeric_limits<int>::max()},
              sprites_(sprites) {
            extremes_.insert(extremes_.end(), more);
            std::sort(extremes_.begin(), extremes_.end());
        }
        // One of the extremes, a number about 0, about the right and bottom edges, or about the
        // screen.
        int Int() {
            switch (rng_() % 5) {
                case 0:
                    return extremes_[rng_() % extremes_.size()];
                case 1:
                    return static_cast<int>(rng_() % 40) - 8;
                case 2:  // about the right and bottom edges
                    return (rng_() % 2 ? 797 : 599) + static_cast<int>(rng_() % 40) - 30;
                default:
                    return static_cast<int>(rng_() % 1000) - 100;
            }
        }
        // Mostly one of the sprites, else a number that names nothing or an internal object.
        int Object() {
            const int others[] = {-1, 0, 1, 3, 300, 511, 512, 100000};
            return rng_() % 5 ? sprites_[rng_() % sprites_.size()]
                              : others[rng_() % std::size(others)];
        }
        // Mostly a rectangle about the object's own size, anywhere.
        Place Where() {
            Place p{Int(), Int(), Object(), Int(), Int(), Int(), Int()};
            if (rng_() % 4 && p.o >= 0 && p.o < elDraw::kObjectCount &&
                elDraw::draw.objects[p.o].surface) {
                const int w = elDraw::draw.objects[p.o].width, h = elDraw::draw.objects[p.o].height;
                p.l = static_cast<int>(rng_() % (w + 20)) - 10;
                p.t = static_cast<int>(rng_() % (h + 20)) - 10;
                p.r = p.l + static_cast<int>(rng_() % (w + 20)) - 5;
                p.b = p.t + static_cast<int>(rng_() % (h + 20)) - 5;
            }
            return p;
        }

      private:
        std::mt19937& rng_;
        std::vector<int> extremes_;
        const std::vector<int>& sprites_;
    };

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
