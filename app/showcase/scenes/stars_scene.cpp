// Glowing stars: small star sprites sending rays of their own light, fading by one step a pixel,
// twinkling as their shifts change.
#include <cmath>
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

constexpr int kStars = 48;
struct Star {
    int x, y, colour;
    float phase, speed;
};
struct State {
    Star stars[kStars] = {};
    int sheet = 0;
    float seconds = 0;
} state;

void Enter(int) {
    if (!state.sheet) state.sheet = elDraw::LoadObject("showcase\\stars.bmp", 1);
    uint32_t seed = 12345;  // a fixed sky
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    for (Star& s : state.stars) {
        s.x = 20 + next(760);
        s.y = 60 + next(500);
        s.colour = next(4);
        s.phase = static_cast<float>(next(628)) / 100.0f;
        s.speed = 1.0f + static_cast<float>(next(300)) / 100.0f;
    }
    state.seconds = 0;
}

uint16_t Directions(int variant, int star) {
    constexpr uint16_t kCross = 0x40 | 0x02 | 0x08 | 0x10, kDiagonal = 0x20 | 0x80 | 0x01 | 0x04;
    if (variant == 1) return 0xFF;
    if (variant == 2) return kCross;
    return star % 3 == 0 ? 0xFF : (star % 3 == 1 ? kCross : kDiagonal);
}

void Frame(int variant) {
    state.seconds += elSystem::frameTime;
    for (int i = 0; i < kStars; ++i) {
        const Star& s = state.stars[i];
        // Shift 0 (brightest) … 3, changing with the star's own rhythm.
        const int shift =
            static_cast<int>(1.6f + 1.6f * std::sin(state.seconds * s.speed + s.phase));
        elDraw::DrawGlow(s.x, s.y, shift, shift, shift, Directions(variant, i), 1, state.sheet,
                         s.colour * 16, 0, static_cast<uint16_t>(s.colour * 16 + 16), 16);
    }
}

void Status(int variant, char* line) {
    const char* what[] = {"mixed: all eight, the cross, the diagonals", "all eight directions",
                          "up, down, left and right"};
    std::snprintf(line, 120, "DrawGlow, %s", what[variant]);
}

}  // namespace

extern const ShowcaseScene starsScene{
    "stars", "輝く星", "Glowing stars", 3, Enter, Frame, nullptr, Status, [] { state = {}; },
};
