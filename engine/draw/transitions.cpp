// Screen transitions and the scroll page. A transition lays the fade strip, or bands, halves and
// slides of the Screen sprite (object 1), over ten presented frames; the scroll page is a tall
// picture moved by the arrow keys over a drifting tiled background. Refresh runs both before it
// presents.
#include <climits>
#include <cstdlib>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"

namespace elDraw {

namespace {

constexpr int kScreenSprite = 1;
constexpr int kFrameWidth = 64, kFrameHeight = 48;

// Positions far outside the screen are all alike to the clipped draw; keeping them well inside
// the int range keeps its arithmetic exact.
int Bounded(int64_t v) {
    constexpr int64_t kLimit = INT_MAX / 4;
    return static_cast<int>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}

void Opaque(int64_t x, int64_t y, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    DrawObjectOpaque(Bounded(x), Bounded(y), kScreenSprite, Bounded(left), Bounded(top),
                     Bounded(right), Bounded(bottom));
}

// Types 3 and 4: a random shift in -(N - L + 1) … N - L from one rand() per line or band; no
// shift can be drawn when the range is empty (2·(N - L) + 2 = 0).
bool Jitter(int64_t n, int64_t level, int64_t* x) {
    const int64_t divisor = 2 * (n - level) + 2;
    if (divisor == 0) return false;
    *x = std::rand() % divisor - (n - level + 1);
    return true;
}

void DrawPattern(int type, int64_t w, int64_t h, int64_t level, int64_t n) {
    if (type == 0) {
        // Columns outer, as the strip's frames are laid side by side.
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                DrawObject(kFrameWidth * i, kFrameHeight * j, draw.fadeStrip,
                           Bounded(kFrameWidth * (level - 1)), 0, Bounded(kFrameWidth * level),
                           kFrameHeight);
        return;
    }
    // Every other pattern is measured in steps: without a positive number of them it draws
    // nothing (and never divides by zero).
    if (type < 1 || type > 12 || (type != 1 && n <= 0)) return;
    const int64_t slide = n > 0 ? n - level + 1 : 0;
    switch (type) {
        case 1:
        case 3:
            for (int64_t y = 0; y < h; ++y) {
                if (y % level == 0) continue;
                int64_t x = 0;
                if (type == 3 && !Jitter(n, level, &x)) return;
                Opaque(x, y, 0, y, w, y + 1);
            }
            break;
        case 2:
        case 4:
            for (int64_t y = 0; y < h; y += n) {
                int64_t x = 0;
                if (type == 4 && !Jitter(n, level, &x)) return;
                Opaque(x, y, 0, y, w, y + level + 1);
            }
            break;
        case 5:
            Opaque(0, (-h / n) * slide, 0, 0, w, h);
            break;
        case 6:
            Opaque(0, (h / n) * slide, 0, 0, w, h);
            break;
        case 7:
            Opaque((-w / n) * slide, 0, 0, 0, w, h);
            break;
        case 8:
            Opaque((w / n) * slide, 0, 0, 0, w, h);
            break;
        case 9:
            Opaque(0, ((-h) / 2 / n) * slide, 0, 0, w, h / 2);
            Opaque(0, h / 2 + ((h / 2) / n) * slide, 0, h / 2, w, h);
            break;
        case 10:
            Opaque(((-w) / 2 / n) * slide, 0, 0, 0, w / 2, h);
            Opaque(w / 2 + ((w / 2) / n) * slide, 0, w / 2, 0, w, h);
            break;
        case 11:
            Opaque(0, 0, 0, 0, (w / n) * level, h);
            break;
        case 12: {
            const int64_t x0 = (w / n) * slide;
            Opaque(x0, 0, x0, 0, w, h);
            break;
        }
        default:
            break;
    }
}

}  // namespace

bool TransitionRunning() {
    return draw.fadeLevel != 0 || draw.scrollActive != 0;
}

bool ScrollPageRunning() {
    return draw.scrollActive != 0;
}

bool FadingOut() {
    return draw.fadeDirection == 1;
}

void LoadFade(const char* name) {
    SetColorKey(0x000000);
    draw.fadeStrip = LoadObject(name, 2);
}

void FadeIn() {
    draw.fadeLevel = 10;
    draw.fadeDirection = -1;
}

void FadeOut() {
    draw.fadeLevel = 1;
    draw.fadeDirection = 1;
}

void TransitionStep() {
    if (draw.fadeLevel == 0) return;
    DrawPattern(draw.transitionType, draw.screenWidth, draw.screenHeight, draw.fadeLevel,
                draw.transitionSteps);
    draw.fadeLevel += draw.fadeDirection;
    if ((draw.fadeDirection == -1 && draw.fadeLevel < 1) ||
        (draw.fadeDirection == 1 && draw.fadeLevel > 10)) {
        draw.fadeLevel = 0;
        draw.fadeDirection = 0;
    }
}

void LoadScroll(const char* page, const char* tile, int limit) {
    SetColorKey(0x000000);
    if (draw.pageObject == 0)
        draw.pageObject = LoadObject(page, 2);
    else
        SwapObject(page, draw.pageObject, 2);
    if (draw.tileObject == 0)
        draw.tileObject = LoadObject(tile, 2);
    else
        SwapObject(tile, draw.tileObject, 2);
    draw.pageOffset = 0.0f;
    draw.scrollLimit = limit;
}

void ToggleScroll() {
    if (draw.scrollActive)
        draw.scrollActive = 0;
    else if (draw.scrollLimit != 0)
        draw.scrollActive = 1;
}

void ScrollPageStep() {
    const float frame = elSystem::frameTime;
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j)
            DrawObject(kFrameWidth * i + elSystem::ToPixel(draw.driftX),
                       kFrameHeight * j + elSystem::ToPixel(draw.driftY), draw.tileObject, 0, 0,
                       kFrameWidth, kFrameHeight);
    draw.driftX -= frame * 10.0f;
    draw.driftY -= frame * 10.0f;
    if (draw.driftX <= -64.0f) draw.driftX += 64.0f;
    if (draw.driftY <= -48.0f) draw.driftY += 48.0f;

    const os::Rect& c = draw.clipRect;
    const int top = elSystem::ToPixel(draw.pageOffset);
    DrawObject(c.left, c.top, draw.pageObject, 0, top, c.right - c.left, top + (c.bottom - c.top));

    switch (elSystem::systemState.pageKey) {
        case os::VK_UP:
            draw.pageOffset -= 100.0f * frame;
            break;
        case os::VK_LEFT:
            draw.pageOffset -= 300.0f * frame;
            break;
        case os::VK_DOWN:
            draw.pageOffset += 100.0f * frame;
            break;
        case os::VK_RIGHT:
            draw.pageOffset += 300.0f * frame;
            break;
        default:
            break;
    }
    const float highest = static_cast<float>(int64_t{draw.scrollLimit} - (c.bottom - c.top));
    if (draw.pageOffset > highest) draw.pageOffset = highest;
    if (draw.pageOffset < 0.0f) draw.pageOffset = 0.0f;
}

}  // namespace elDraw
