// Blocks of text set into the Font sprite: wrapped at a right limit with line-end characters
// hanging past it, stopped at a bottom limit, with shadow and wide or tall strokes, and a box
// recorded for every character; and the reveal of a block one character at a time.
#include <algorithm>
#include <cstring>

#include "engine/draw/el_draw.h"
#include "engine/draw/text_block_parts.h"
#include "engine/system/el_system.h"

namespace elDraw {

namespace blocks {
namespace {

const char* const kLineEndCharacters[] = {"、", "。", "，", "．", "・", "…",  "‥", "”",
                                          "’",  "（", "」", ",",  ".",  "　", " "};

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

uint32_t Visible(uint32_t color) {
    const bool dark =
        (color & 0xFF) < 16 && ((color >> 8) & 0xFF) < 16 && ((color >> 16) & 0xFF) < 16;
    return dark ? 0x101010 : color;
}

}  // namespace

int DrawCoordinate(int64_t v) {
    constexpr int64_t kFar = int64_t{1} << 30;
    return static_cast<int>(std::clamp(v, -kFar, kFar));
}

Character CharacterAt(const char* text) {
    const auto b = static_cast<uint8_t>(text[0]);
    const int length = os::IsDBCSLeadByte(b) && text[1] != '\0' ? 2 : 1;
    return Character{text, length, b == '\n'};
}

bool IsLineEnd(const Character& c) {
    for (const char* e : kLineEndCharacters)
        if (static_cast<int>(std::strlen(e)) == c.length && std::memcmp(e, c.bytes, c.length) == 0)
            return true;
    return false;
}

CellSize CellOf(const Character& c, uint16_t style, bool doubleSize) {
    os::Size size;
    if (c.lineFeed) return CellSize{0, 0};
    if (!draw.textDC || !os::GetTextExtentPoint32(draw.textDC, c.bytes, c.length, &size))
        size = os::Size{};
    int64_t w = size.cx, h = size.cy;
    if (doubleSize) {
        w += w & 1;
        h += h & 1;
    }
    const int shadow = (style & kTextShadow) ? (doubleSize ? 2 : 1) : 0;
    w += shadow + ((style & kTextWide) ? 1 : 0);
    h += shadow + ((style & kTextTall) ? 1 : 0);
    return CellSize{w, h};
}

bool TakeTextContext(os::Surface* surface) {
    draw.currentFont =
        draw.fontDescription ? os::CreateFontIndirect(*draw.fontDescription) : nullptr;
    draw.textDC = nullptr;
    if (!surface || os::GetDC(surface, &draw.textDC) != os::DD_OK) {
        draw.textDC = nullptr;
        return false;
    }
    draw.textSurface = surface;
    draw.previousFont = os::SelectObject(draw.textDC, draw.currentFont);
    return true;
}

void ApplyColorRule() {
    draw.textColor = Visible(draw.textColor);
    draw.backgroundColor = Visible(draw.backgroundColor);
}

void DrawCharacter(const Character& c, int64_t sx, int64_t sy, uint16_t style, int shadowStep) {
    if (!draw.textDC || c.lineFeed) return;
    char one[3] = {};
    std::memcpy(one, c.bytes, c.length);
    const int wide = (style & kTextWide) ? 1 : 0, tall = (style & kTextTall) ? 1 : 0;
    const int x = DrawCoordinate(sx), y = DrawCoordinate(sy);
    if (style & kTextShadow) {
        os::SetTextColor(draw.textDC, draw.backgroundColor);
        PutText(x + shadowStep + wide, y + shadowStep + tall, one);
    }
    os::SetTextColor(draw.textDC, draw.textColor);
    PutText(x, y, one);
    if (wide) PutText(x + 1, y, one);
    if (wide && tall) PutText(x + 1, y + 1, one);
    if (tall) PutText(x, y + 1, one);
}

void StartBoxes(int x, int y) {
    draw.characterBoxes[0] = os::Rect{x, y, x, y};
    draw.boxCount = 1;
}

bool RecordBox(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    if (draw.boxCount >= kCharacterBoxes) return false;
    draw.characterBoxes[draw.boxCount++] =
        os::Rect{Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
    return true;
}

void DropLastBox() {
    if (draw.boxCount > 1) --draw.boxCount;
}

void ExtendBlock(int64_t right, int64_t bottom) {
    os::Rect& whole = draw.characterBoxes[0];
    whole.right = std::max(whole.right, Clamp32(right));
    whole.bottom = std::max(whole.bottom, Clamp32(bottom));
}

void DrawFontSpriteArea(const os::Rect& area) {
    // Cut to the sprite first: beyond it there is nothing to show, and far-off boxes cannot
    // overflow the clipping.
    const SpriteObject& font = draw.objects[kFontSprite];
    const int left = std::max(area.left, 0), top = std::max(area.top, 0);
    const int right = std::min<int>(area.right, font.width);
    const int bottom = std::min<int>(area.bottom, font.height);
    if (left < right && top < bottom) DrawObject(left, top, kFontSprite, left, top, right, bottom);
}

void FinishBlock() {
    if (draw.spriteTextDrawFlag) DrawFontSpriteArea(draw.characterBoxes[0]);
    draw.revealedCount = 0;
    draw.revealTimer = 0.0f;
    draw.spriteTextDrawFlag = 1;
}

}  // namespace blocks

namespace {

using namespace blocks;

void SetBlock(int x, int y, int right, int bottom, const char* text, uint16_t style) {
    if (!draw.fontDescription || !text || !draw.objects[kFontSprite].surface) {
        draw.spriteTextDrawFlag = 1;
        return;
    }
    // The caller's context (the back buffer's from SetFont, as a rule) is taken again at the end.
    os::Surface* const callers = draw.textSurface;
    ReleaseFont();
    ClearObject(kFontSprite);
    if (TakeTextContext(draw.objects[kFontSprite].surface))
        os::SetBkMode(draw.textDC, os::TRANSPARENT);

    int64_t px = x, py = y;
    int64_t lineHeight = (style & 0xFF) + int64_t{draw.spriteFontHeight};
    ApplyColorRule();
    StartBoxes(x, y);
    for (const char* p = text; *p;) {
        const Character c = CharacterAt(p);
        const auto [cw, ch] = CellOf(c, style, false);
        const int64_t start = px;
        const bool recorded = RecordBox(px, py, px + cw, py + ch);
        px += cw;
        lineHeight = std::max(lineHeight, ch);
        if (px > right || c.lineFeed) {
            if (recorded) DropLastBox();
            if (px > right && IsLineEnd(c)) {
                DrawCharacter(c, start, py, style, 1);
                ExtendBlock(px, py + ch);  // so that the whole block shows it
                p += c.length;
            } else if (c.lineFeed) {
                p += c.length;
            } else if (start == x) {
                break;  // too wide for any line: every further line would put it back again
            }
            px = x;
            py += lineHeight;
            if (py + lineHeight >= bottom) break;
        } else {
            DrawCharacter(c, start, py, style, 1);
            ExtendBlock(px, py + ch);
            p += c.length;
        }
    }
    ReleaseFont();
    FinishBlock();
    if (callers) TakeTextContext(callers);
}

}  // namespace

void PrintBlock(int x, int y, int right, int bottom, const char* text, uint16_t style) {
    SetBlock(x, y, right, bottom, text, style);
}

void PrepareBlock(int x, int y, int right, int bottom, const char* text, uint16_t style) {
    draw.spriteTextDrawFlag = 0;
    SetBlock(x, y, right, bottom, text, style);
}

int TypeText(float interval) {
    if (interval == 0.0f || draw.revealedCount > draw.boxCount) {
        DrawFontSpriteArea(draw.characterBoxes[0]);
        draw.revealedCount = draw.boxCount + 1;
    } else {
        for (int i = 1; i < draw.revealedCount && i < draw.boxCount; ++i)
            DrawFontSpriteArea(draw.characterBoxes[i]);
    }
    if (draw.revealedCount > draw.boxCount) return 1;
    draw.revealTimer += elSystem::frameTime;
    if (interval <= draw.revealTimer) {
        if (draw.revealedCount <= draw.boxCount) ++draw.revealedCount;
        draw.revealTimer = 0.0f;
    }
    return 0;
}

}  // namespace elDraw
