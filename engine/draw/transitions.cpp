// Screen transitions and the scroll page. A transition lays the fade strip, or bands, halves and
// slides of the Screen sprite (object 1), over ten presented frames; the scroll page is a tall
// picture moved by the arrow keys over a drifting tiled background. Refresh runs both before it
// presents.
#include <climits>
#include <cstdlib>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"

namespace elDraw {

int32_t fadeLevel = 0, fadeDirection = 0, scrollActive = 0;
int32_t transitionType = 0, transitionSteps = 0;
int32_t fadeStrip = 0;
int32_t scrollLimit = 0;
float pageOffset = 0.0f, driftX = 0.0f, driftY = 0.0f;
int32_t pageObject = 0, tileObject = 0;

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
                DrawObject(kFrameWidth * i, kFrameHeight * j, fadeStrip,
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

void LoadFade(const char* name) {
    SetColorKey(0x000000);
    fadeStrip = LoadObject(name, 2);
}

void FadeIn() {
    fadeLevel = 10;
    fadeDirection = -1;
}

void FadeOut() {
    fadeLevel = 1;
    fadeDirection = 1;
}

void TransitionStep() {
    if (fadeLevel == 0) return;
    DrawPattern(transitionType, screenWidth, screenHeight, fadeLevel, transitionSteps);
    fadeLevel += fadeDirection;
    if ((fadeDirection == -1 && fadeLevel < 1) || (fadeDirection == 1 && fadeLevel > 10)) {
        fadeLevel = 0;
        fadeDirection = 0;
    }
}

void LoadScroll(const char* page, const char* tile, int limit) {
    SetColorKey(0x000000);
    if (pageObject == 0)
        pageObject = LoadObject(page, 2);
    else
        SwapObject(page, pageObject, 2);
    if (tileObject == 0)
        tileObject = LoadObject(tile, 2);
    else
        SwapObject(tile, tileObject, 2);
    pageOffset = 0.0f;
    scrollLimit = limit;
}

void ToggleScroll() {
    if (scrollActive)
        scrollActive = 0;
    else if (scrollLimit != 0)
        scrollActive = 1;
}

void ScrollPageStep() {
    const float frame = elSystem::frameTime;
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j)
            DrawObject(kFrameWidth * i + elSystem::ToPixel(driftX),
                       kFrameHeight * j + elSystem::ToPixel(driftY), tileObject, 0, 0, kFrameWidth,
                       kFrameHeight);
    driftX -= frame * 10.0f;
    driftY -= frame * 10.0f;
    if (driftX <= -64.0f) driftX += 64.0f;
    if (driftY <= -48.0f) driftY += 48.0f;

    const os::Rect& c = clipRect;
    const int top = elSystem::ToPixel(pageOffset);
    DrawObject(c.left, c.top, pageObject, 0, top, c.right - c.left, top + (c.bottom - c.top));

    switch (elSystem::systemState.pageKey) {
        case os::VK_UP:
            pageOffset -= 100.0f * frame;
            break;
        case os::VK_LEFT:
            pageOffset -= 300.0f * frame;
            break;
        case os::VK_DOWN:
            pageOffset += 100.0f * frame;
            break;
        case os::VK_RIGHT:
            pageOffset += 300.0f * frame;
            break;
        default:
            break;
    }
    const float highest = static_cast<float>(int64_t{scrollLimit} - (c.bottom - c.top));
    if (pageOffset > highest) pageOffset = highest;
    if (pageOffset < 0.0f) pageOffset = 0.0f;
}

}  // namespace elDraw
