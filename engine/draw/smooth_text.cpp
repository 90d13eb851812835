// Smooth text: the sprite font, and blocks whose lines are set at double size into the Font
// buffer sprite and reduced into the Font sprite, each stroke pixel from its 3 x 3 neighbourhood
// and the edges blended with what the back buffer holds.
#include <algorithm>
#include <cstring>

#include "engine/draw/el_draw.h"
#include "engine/draw/text_block_parts.h"
#include "engine/system/el_system.h"

namespace elDraw {
namespace {

using namespace blocks;

constexpr int64_t kFar = int64_t{1} << 30;

void TakeSpriteFont(int size) {
    os::LogFont& f = *draw.fontDescription;
    // Sizes past any font's reach are held where the line arithmetic cannot overflow.
    draw.spriteFontHeight =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{size} * 2, -kFar, kFar));
    f.height = draw.spriteFontHeight;
    f.width = 0;
    f.escapement = 0;
    f.weight = 400;
    f.italic = 0;
    f.underline = 0;
    // One text device context at a time: one still taken is given up, not lost.
    ReleaseFont();
    TakeTextContext(draw.objects[kFontBufferSprite].surface);
}

bool TakeBuffer() {
    if (!TakeTextContext(draw.objects[kFontBufferSprite].surface)) return false;
    os::SetBkMode(draw.textDC, os::TRANSPARENT);
    return true;
}

// A segment reaching past the bottom limit is cut there (in double-size rows).
int64_t SegmentHeight(int64_t ly, int64_t h2, int bottom) {
    return ly + h2 / 2 > bottom ? h2 - 2 * ((ly + h2 / 2) - bottom) : h2;
}

// Reduces the segment into the Font sprite and starts the Font buffer afresh.
void FinishSegment(int64_t lx, int64_t ly, int64_t w2, int64_t h2, int bottom) {
    ReleaseFont();  // the buffer is locked next
    const int64_t height = SegmentHeight(ly, h2, bottom);
    ExtendBlock(lx + w2 / 2, ly + height / 2);
    SmoothLine(DrawCoordinate(lx), DrawCoordinate(ly), DrawCoordinate(w2), DrawCoordinate(height));
    ClearObject(kFontBufferSprite);
    TakeBuffer();
}

void SetSmooth(int x, int y, int right, int bottom, const char* text, uint16_t style) {
    os::Surface* const buffer = draw.objects[kFontBufferSprite].surface;
    if (!draw.fontDescription || !text || !buffer || !draw.objects[kFontSprite].surface) {
        draw.spriteTextDrawFlag = 1;
        return;
    }
    os::Surface* const callers = draw.textSurface;
    ClearObject(kFontSprite);
    ReleaseFont();
    ClearObject(kFontBufferSprite);
    TakeBuffer();

    const int64_t baseHeight = (style & 0xFF) + int64_t{draw.spriteFontHeight};
    int64_t lx = x, ly = y, w2 = 0, h2 = baseHeight;
    ApplyColorRule();
    StartBoxes(x, y);
    for (const char* p = text; *p;) {
        const Character c = CharacterAt(p);
        const auto [cw, ch] = CellOf(c, style, true);
        DrawCharacter(c, w2, 0, style, 2);
        const bool recorded = RecordBox(lx + w2 / 2, ly, lx + w2 / 2 + cw / 2, ly + ch / 2);
        w2 += cw;
        h2 = std::max(h2, ch);
        const bool pastRight = lx + w2 / 2 >= right;
        if (!pastRight && w2 < draw.screenWidth && !c.lineFeed) {
            p += c.length;
            continue;
        }
        if (recorded) DropLastBox();
        bool taken = true;  // the character is done with: set (hanging) or a line feed
        if (!(pastRight && IsLineEnd(c)) && !c.lineFeed) {
            w2 -= cw;
            taken = false;
        }
        FinishSegment(lx, ly, w2, h2, bottom);
        const bool lineStart = lx == x;
        lx += w2 / 2;
        const bool newLine = lx + cw / 2 >= right || c.lineFeed;
        if (!taken && w2 == 0 && !newLine) taken = true;  // wider than the whole Font buffer
        const bool fitsNowhere = !taken && w2 == 0 && newLine && lineStart;
        if (newLine) {
            lx = x;
            ly += h2 / 2;
        }
        w2 = 0;
        h2 = baseHeight;
        if (taken) p += c.length;
        if (ly >= bottom) break;
        if (fitsNowhere) {
            // Every further line would put the character back again and reduce an empty
            // segment; only the last of them, just above the bottom limit, reaches further.
            const int64_t again = std::max(baseHeight, ch), step = again / 2;
            if (step > 0) ly += (bottom - 1 - ly) / step * step;
            ExtendBlock(x, ly + SegmentHeight(ly, again, bottom) / 2);
            break;
        }
    }
    if (w2 > 0) FinishSegment(lx, ly, w2, h2, bottom);
    FinishBlock();
    // The caller's context is left as it was found: normally the Font buffer's, kept for
    // ReleaseSpriteFont.
    if (callers != buffer) {
        ReleaseFont();
        if (callers) TakeTextContext(callers);
    }
}

// One axis of the output rectangle, clipped to [lo, hi) the way sprite draws clip: the far edge
// from the unclipped position first, then the near edge, which moves the source along.
void ClipAxis(int64_t& out, int64_t& length, int64_t& source, int64_t lo, int64_t hi) {
    if (out + length > hi) length = hi - out;
    if (out < lo) {
        source += lo - out;
        length -= lo - out;
        out = lo;
    }
}

struct Plane {
    uint8_t* bits;
    int pitch;
    int bytesPerPixel;
    uint32_t At(int64_t x, int64_t y) const {
        const uint8_t* p = bits + y * pitch + x * bytesPerPixel;
        uint32_t v = 0;
        std::memcpy(&v, p, bytesPerPixel);
        return v;
    }
    void Put(int64_t x, int64_t y, uint32_t v) const {
        std::memcpy(bits + y * pitch + x * bytesPerPixel, &v, bytesPerPixel);
    }
};

}  // namespace

void SetSpriteFont(int face, int size) {
    if (!draw.fontDescription) return;
    if (face == 0) std::strcpy(draw.fontDescription->faceName, "標準明朝");
    if (face == 1) std::strcpy(draw.fontDescription->faceName, "標準ゴシック");
    draw.fontDescription->charSet = 128;
    TakeSpriteFont(size);
}

void SetSpriteFontByName(const char* face, int size) {
    if (!draw.fontDescription || !face) return;
    elSystem::CopyCut(draw.fontDescription->faceName, sizeof draw.fontDescription->faceName, face);
    draw.fontDescription->charSet = ListedCharSet(face);
    TakeSpriteFont(size);
}

void ReleaseSpriteFont() {
    ReleaseFont();
}

void PrintSmooth(int x, int y, int right, int bottom, const char* text, uint16_t style) {
    SetSmooth(x, y, right, bottom, text, style);
}

void PrepareSmooth(int x, int y, int right, int bottom, const char* text, uint16_t style) {
    draw.spriteTextDrawFlag = 0;
    SetSmooth(x, y, right, bottom, text, style);
}

int SmoothLine(int x, int y, int w2, int h2) {
    os::Surface* const surfaces[3] = {draw.objects[kFontBufferSprite].surface,
                                      draw.objects[kFontSprite].surface, draw.backBuffer};
    if (!surfaces[0] || !surfaces[1] || !surfaces[2]) return 0;
    // The segment never reaches past the Font buffer.
    const int64_t segmentW = std::clamp<int64_t>(w2, 0, draw.objects[kFontBufferSprite].width);
    const int64_t segmentH = std::clamp<int64_t>(h2, 0, draw.objects[kFontBufferSprite].height);
    int64_t ox = x, oy = y, ow = w2 / 2, oh = h2 / 2, sx = 0, sy = 0;
    ClipAxis(ox, ow, sx, draw.clipRect.left, draw.clipRect.right);
    ClipAxis(oy, oh, sy, draw.clipRect.top, draw.clipRect.bottom);
    // And never past the Font sprite or the back buffer, whatever the clip rectangle says.
    const int64_t width = std::min<int64_t>(draw.objects[kFontSprite].width, draw.screenWidth);
    const int64_t height = std::min<int64_t>(draw.objects[kFontSprite].height, draw.screenHeight);
    ClipAxis(ox, ow, sx, 0, width);
    ClipAxis(oy, oh, sy, 0, height);
    if (ow <= 0 || oh <= 0) return 1;

    os::PixelFormat format;
    if (os::GetPixelFormat(draw.backBuffer, &format) != os::DD_OK ||
        (format.bitCount != 16 && format.bitCount != 32))
        return 0;
    Plane planes[3];
    for (int i = 0; i < 3; ++i) {
        os::PixelFormat own;
        void* bits = nullptr;
        int pitch = 0;
        if (os::GetPixelFormat(surfaces[i], &own) != os::DD_OK || own.bitCount != format.bitCount ||
            os::Lock(surfaces[i], &bits, &pitch) != os::DD_OK) {
            for (int j = 0; j < i; ++j) os::Unlock(surfaces[j]);
            return 0;
        }
        planes[i] =
            Plane{static_cast<uint8_t*>(bits), pitch, static_cast<int>(format.bitCount / 8)};
    }
    const bool sixteen = format.bitCount == 16;
    const uint32_t top = sixteen ? 31 : 255;
    int shifts[3];
    for (int c = 0; c < 3; ++c)
        shifts[c] = sixteen ? draw.pixelFormat.shift5[c] : draw.pixelFormat.shift[c];
    const Plane& source = planes[0];
    const Plane& target = planes[1];
    const Plane& back = planes[2];
    for (int64_t j = 0; j < oh; ++j) {
        const int64_t cy = 2 * (sy + j);
        for (int64_t i = 0; i < ow; ++i) {
            const int64_t cx = 2 * (sx + i);
            int n = 0;
            uint32_t sum[3] = {0, 0, 0};
            for (int64_t yy = std::max<int64_t>(cy - 1, 0); yy <= std::min(cy + 1, segmentH - 1);
                 ++yy)
                for (int64_t xx = std::max<int64_t>(cx - 1, 0);
                     xx <= std::min(cx + 1, segmentW - 1); ++xx) {
                    const uint32_t p = source.At(xx, yy);
                    if (p == 0) continue;
                    ++n;
                    for (int c = 0; c < 3; ++c) sum[c] += (p >> shifts[c]) & top;
                }
            if (n == 0) continue;
            const uint32_t b = back.At(ox + i, oy + j);
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c) {
                const uint32_t under = (b >> shifts[c]) & top;
                const uint32_t value =
                    (sum[c] + top + static_cast<uint32_t>(std::max(8 - n, 0)) * under) / 8;
                out |= std::min(value, top) << shifts[c];
            }
            target.Put(ox + i, oy + j, out);
        }
    }
    for (os::Surface* s : surfaces) os::Unlock(s);
    return 1;
}

}  // namespace elDraw
