// libFuzzer target for the text block operations and rectangle text: any text, limits, style
// and font size must be set (or refused) without a memory error, without running away, and
// without leaving the text device context taken; the box table never holds more than its 3200
// entries and every recorded box starts inside entry 0's rows.
//
// Input: 22 bytes of parameters, then the text (the rest, terminated on the heap at its exact
// length so that a read past it is caught).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "tests/fuzz/fuzz_engine.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint32_t Take(int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint32_t{at < size ? data[at++] : uint8_t{0}} << (8 * i);
        return v;
    }
    int32_t Coordinate() {
        // Mostly near the screen, sometimes anywhere in the int range.
        const uint32_t v = Take(4);
        return (v & 0x80000000u) ? static_cast<int32_t>(v << 1)
                                 : static_cast<int32_t>(v % 700) - 150;
    }
};

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A small screen keeps the runs quick and brings the Font buffer's width within reach.
    fuzz::StartEngine(320, 240);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader r{data, size};
    const uint32_t operation = r.Take(1) % 6;
    const int face = static_cast<int>(r.Take(1) % 3);
    // Em (negative) and cell sizes; a few, so that the glyph caches stay small over a long run.
    constexpr int kSizes[] = {-60, -24, -16, -12, -1, 0, 1, 7, 12, 16, 24, 48, 80};
    const int fontSize = kSizes[r.Take(1) % (sizeof kSizes / sizeof kSizes[0])];
    const int x = r.Coordinate(), y = r.Coordinate();
    const int right = r.Coordinate(), bottom = r.Coordinate();
    const auto style = static_cast<uint16_t>(r.Take(2));
    const float interval = static_cast<float>(r.Take(1)) / 64.0f;
    const size_t length = size > r.at ? size - r.at : 0;
    const auto text = std::make_unique<char[]>(length + 1);
    if (length) std::memcpy(text.get(), data + r.at, length);
    text[length] = '\0';

    elSystem::frameTime = 1.0f / 60.0f;
    elDraw::SetClip(0, 0, 320, 240);
    switch (operation) {
        case 0:
        case 1:
            elDraw::SetFont(face, fontSize, 0, 0, 0, 0);
            elDraw::SetTextColor(0xFFFFFF, 0x000000, 1);
            if (operation == 0)
                elDraw::PrintBlock(x, y, right, bottom, text.get(), style);
            else
                elDraw::PrepareBlock(x, y, right, bottom, text.get(), style);
            elDraw::ReleaseFont();
            break;
        case 2:
        case 3:
            elDraw::SetSpriteFont(face, fontSize / 2);
            elDraw::SetTextColor(0xFFFFFF, 0x0000FF, 1);
            if (operation == 2)
                elDraw::PrintSmooth(x, y, right, bottom, text.get(), style);
            else
                elDraw::PrepareSmooth(x, y, right, bottom, text.get(), style);
            elDraw::ReleaseSpriteFont();
            break;
        case 4:
            elDraw::SetFont(face, fontSize, 0, 0, 0, 0);
            elDraw::SetTextColor(0xFFFFFF, 0x800000, style & 1);
            elDraw::DrawTextBox(x, y, right, bottom, text.get(), static_cast<int>(style % 4));
            elDraw::MeasureTextBox(x, y, right, bottom, text.get());
            elDraw::ReleaseFont();
            break;
        case 5:
            // A block without any context taken, then the reveal run to its end.
            if (style & 0x800)
                elDraw::PrepareSmooth(x, y, right, bottom, text.get(), style);
            else
                elDraw::PrepareBlock(x, y, right, bottom, text.get(), style);
            for (int frame = 0; frame < 600 && elDraw::TypeText(interval) == 0; ++frame) {
            }
            break;
    }
    Check(elDraw::draw.textDC == nullptr && elDraw::draw.textSurface == nullptr);
    Check(elDraw::draw.spriteTextDrawFlag == 1);
    if (operation == 4) return 0;  // no block set
    Check(elDraw::draw.boxCount >= 1 && elDraw::draw.boxCount <= elDraw::kCharacterBoxes);
    const os::Rect& whole = elDraw::draw.characterBoxes[0];
    Check(whole.left == x && whole.top == y && whole.right >= x && whole.bottom >= y);
    for (int i = 1; i < elDraw::draw.boxCount; ++i) {
        const os::Rect& b = elDraw::draw.characterBoxes[i];
        Check(b.left <= b.right && b.top <= b.bottom && b.top >= y);
    }
    return 0;
}
