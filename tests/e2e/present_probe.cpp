// A scene of its own in place of the game: every frame draws the same picture (a pattern sprite
// at clipped positions, with its colour key, and a text line) and presents it. After the first
// present it writes the back buffer as a binary PPM to $PRESENT_PROBE_DUMP, so that a test can
// compare it with what the window shows. With $PRESENT_PROBE_MOTION set, the first frames move
// sprites and text about (each frame changing some rows and columns of the last), and the back
// buffer is written once they have come to rest. With $PRESENT_PROBE_MOUSE naming a file, each
// left click writes there where the engine saw it ("x y", in its client area's pixels). With
// $PRESENT_PROBE_FULLSCREEN set, the display is set up in full screen.
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "platform/display.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kSpriteWidth = 150, kSpriteHeight = 100;
int sprite = 0;
bool dumped = false;
int frame = 0;
constexpr int kMovingFrames = 45;

uint32_t Pack(uint32_t mask, uint32_t level8) {
    const int bits = std::popcount(mask);
    return ((level8 >> (8 - bits)) << std::countr_zero(mask)) & mask;
}

// A channel widened to 8 bits by repeating its top bits.
uint32_t Unpack(uint32_t mask, uint32_t pixel) {
    const int bits = std::popcount(mask);
    const uint32_t v = (pixel & mask) >> std::countr_zero(mask);
    return bits >= 8 ? v : (v << (8 - bits)) | (v >> (2 * bits - 8));
}

// Red across, green down, blue in a checker, and a black band that the colour key drops.
void FillPattern(os::Surface* surface) {
    void* bits = nullptr;
    int pitch = 0;
    os::PixelFormat f;
    os::GetPixelFormat(surface, &f);
    if (os::Lock(surface, &bits, &pitch) != os::DD_OK) return;
    for (int y = 0; y < kSpriteHeight; ++y)
        for (int x = 0; x < kSpriteWidth; ++x) {
            const bool band = x >= 60 && x < 70;
            const uint32_t r = band ? 0 : 40 + x * 215 / kSpriteWidth;
            const uint32_t g = band ? 0 : 255 - y * 2;
            const uint32_t b = band ? 0 : ((x / 8 + y / 8) % 2) * 200 + 30;
            const uint32_t p = Pack(f.rMask, r) | Pack(f.gMask, g) | Pack(f.bMask, b);
            uint8_t* at = static_cast<uint8_t*>(bits) + y * pitch + x * (f.bitCount / 8);
            if (f.bitCount == 16)
                *reinterpret_cast<uint16_t*>(at) = static_cast<uint16_t>(p);
            else
                *reinterpret_cast<uint32_t*>(at) = p;
        }
    os::Unlock(surface);
}

void DumpBackBuffer(const char* path) {
    void* bits = nullptr;
    int pitch = 0;
    os::PixelFormat f;
    os::GetPixelFormat(elDraw::draw.backBuffer, &f);
    if (os::Lock(elDraw::draw.backBuffer, &bits, &pitch) != os::DD_OK) return;
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t{kWidth} * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* at = static_cast<uint8_t*>(bits) + y * pitch + x * (f.bitCount / 8);
            const uint32_t p = f.bitCount == 16 ? *reinterpret_cast<const uint16_t*>(at)
                                                : *reinterpret_cast<const uint32_t*>(at);
            rgb.push_back(static_cast<uint8_t>(Unpack(f.rMask, p)));
            rgb.push_back(static_cast<uint8_t>(Unpack(f.gMask, p)));
            rgb.push_back(static_cast<uint8_t>(Unpack(f.bMask, p)));
        }
    os::Unlock(elDraw::draw.backBuffer);
    // Written aside and renamed, so a reader never sees half a picture.
    const std::string partial = std::string(path) + ".partial";
    if (FILE* out = std::fopen(partial.c_str(), "wb")) {
        std::fprintf(out, "P6\n%d %d\n255\n", kWidth, kHeight);
        std::fwrite(rgb.data(), 1, rgb.size(), out);
        std::fclose(out);
        std::rename(partial.c_str(), path);
    }
}

}  // namespace

void ProbeInit() {
    if (std::getenv("PRESENT_PROBE_FULLSCREEN") != nullptr) elSystem::systemState.fullScreen = 1;
    elDraw::Screen(kWidth, kHeight, 1);
    elSystem::SetFrameRate(75);
    elSystem::scene = 1;
    sprite = elDraw::CreateObject(kSpriteWidth, kSpriteHeight, 1);
    if (sprite) FillPattern(elDraw::draw.objects[sprite].surface);
}

// Frame n of the moving start: a sprite crossing the screen, one bobbing at the left edge, a
// counter, and on some frames nothing moved at all.
void DrawMotion(int n) {
    const int w = kSpriteWidth, h = kSpriteHeight;
    const int step = n % 4 == 3 ? n - 1 : n;  // every fourth frame repeats the one before
    elDraw::DrawObject(-60 + step * 19, 40 + step * 11, sprite, 0, 0, w, h);
    elDraw::DrawObject(-100, 250 + (step % 7) * 9, sprite, 0, 0, w, h);
    elDraw::DrawObject(700, 500, sprite, step % 5, 0, w, h);
    elDraw::Print(600, 20, "frame %d", step);
}

void ProbeFrame() {
    elDraw::Clear();
    const bool moving = std::getenv("PRESENT_PROBE_MOTION") != nullptr;
    if (moving && frame < kMovingFrames) DrawMotion(frame);
    const int w = kSpriteWidth, h = kSpriteHeight;
    elDraw::DrawObject(100, 120, sprite, 0, 0, w, h);
    elDraw::DrawObject(-40, 300, sprite, 0, 0, w, h);             // cut on the left
    elDraw::DrawObject(kWidth - 90, -30, sprite, 0, 0, w, h);     // cut right and top
    elDraw::DrawObject(400, kHeight - 50, sprite, 20, 10, w, h);  // part, cut at the bottom
    elDraw::DrawObject(160, 150, sprite, 0, 0, w, h);             // over the first: key shows
    elDraw::DrawObjectOpaque(230, 200, sprite, 0, 0, w, h);       // its band blacks out others
    elDraw::Print(120, 440, "ミルテラ probe 0123 ABC ｱｲｳ");
    elDraw::Refresh();
    if (elSystem::systemState.mouseLeftPress) {
        if (const char* path = std::getenv("PRESENT_PROBE_MOUSE")) {
            const std::string partial = std::string(path) + ".partial";
            if (FILE* out = std::fopen(partial.c_str(), "w")) {
                std::fprintf(out, "%d %d\n", elSystem::systemState.mouseX,
                             elSystem::systemState.mouseY);
                std::fclose(out);
                std::rename(partial.c_str(), path);
            }
        }
    }
    ++frame;
    if (!dumped && (!moving || frame > kMovingFrames)) {
        dumped = true;
        if (const char* path = std::getenv("PRESENT_PROBE_DUMP")) DumpBackBuffer(path);
    }
}

int main() {
    const GameHooks probe{"ミルテラ！", ProbeInit, ProbeFrame};
    return WinMain(probe, nullptr, nullptr, nullptr, os::SW_SHOWNORMAL);
}
