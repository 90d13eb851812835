// Measuring text and setting it in rectangles on a drawing context: code page 932 lead bytes,
// the cell box of a run of characters, and rectangle text with line feeds, word and character
// breaks, alignment and clipping. Glyphs and advances come from the glyph renderer; the rules of
// where a line may break are kept here.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/gdi.h"
#include "platform/shared/surface.h"
#include "platform/shared/text_render.h"

namespace os {
namespace {

constexpr size_t kNoBreak = static_cast<size_t>(-1);
constexpr int64_t kFar = int64_t{1} << 30;  // off every surface, yet safe to offset

// Characters that may not start a line, so a break never falls before them: 、。，．・…‥”’（」
// and the full-width space as code page 932 pairs, then the comma, the full stop and the space.
constexpr std::string_view kKeptOnLine[] = {
    "\x81\x41", "\x81\x42", "\x81\x43", "\x81\x44", "\x81\x45", "\x81\x63", "\x81\x64", "\x81\x68",
    "\x81\x66", "\x81\x69", "\x81\x76", "\x81\x40", ",",        ".",        " "};

bool KeptOnLine(std::string_view c) {
    return std::find(std::begin(kKeptOnLine), std::end(kKeptOnLine), c) != std::end(kKeptOnLine);
}

// Bytes of the character at text[i]: a lead byte with a byte after it starts a pair; a lead
// byte at the very end stands alone.
size_t CharLength(std::string_view text, size_t i) {
    return IsDBCSLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

int64_t Advance(text::Font* font, std::string_view c) {
    int w = 0;
    text::MeasureText(font, c, &w, nullptr);
    return w;
}

struct Line {
    size_t end;     // the characters drawn are [begin, end)
    size_t next;    // where the next line begins
    int64_t width;  // of the characters drawn
};

// The line that begins at `begin`. At a soft break the spaces before it hang past the line: they
// are neither drawn nor measured.
Line NextLine(text::Font* font, std::string_view text, size_t begin, int64_t limit,
              bool wordBreak) {
    size_t i = begin;
    int64_t width = 0;
    size_t inkEnd = begin;  // just past the last character that is not a space
    int64_t inkWidth = 0;
    size_t breakAt = kNoBreak, endAtBreak = begin;
    int64_t widthAtBreak = 0;
    bool previousJapanese = false, previousSpace = false;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (b == '\n' || b == '\r') {
            // A carriage return and a line feed together, in either order, end one line.
            size_t next = i + 1;
            if (next < text.size() && text[next] == (b == '\r' ? '\n' : '\r')) ++next;
            return {i, next, width};
        }
        const size_t length = CharLength(text, i);
        const std::string_view c = text.substr(i, length);
        // Japanese: double-byte characters and the single-byte katakana.
        const bool isJapanese = length == 2 || (b >= 0xA1 && b <= 0xDF), isSpace = c == " ";
        if (wordBreak && i > begin && (previousSpace || previousJapanese || isJapanese) &&
            !KeptOnLine(c)) {
            breakAt = i;
            endAtBreak = inkEnd;
            widthAtBreak = inkWidth;
        }
        const int64_t w = Advance(font, c);
        if (wordBreak && !isSpace && width + w > limit && breakAt != kNoBreak)
            return {endAtBreak, breakAt, widthAtBreak};
        width += w;
        i += length;
        if (!isSpace) {
            inkEnd = i;
            inkWidth = width;
        }
        previousJapanese = isJapanese;
        previousSpace = isSpace;
    }
    return {i, i, width};
}

// The part of the surface inside the rectangle, as a target of its own.
text::TextTarget ClippedTarget(Surface* s, const Rect& r, bool clip, int* originX, int* originY) {
    int left = 0, top = 0, right = s->width, bottom = s->height;
    if (clip) {
        left = std::clamp(r.left, 0, s->width);
        top = std::clamp(r.top, 0, s->height);
        right = std::clamp(r.right, left, s->width);
        bottom = std::clamp(r.bottom, top, s->height);
    }
    *originX = left;
    *originY = top;
    return text::TextTarget{s->Row(top) + static_cast<std::ptrdiff_t>(left) * s->bytesPerPixel,
                            s->pitch, right - left, bottom - top, s->bytesPerPixel};
}

}  // namespace

bool IsDBCSLeadByte(uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool GetTextExtentPoint32(DeviceContext* dc, const char* text, int length, Size* size) {
    if (!dc || !size || length < 0 || (!text && length > 0)) return false;
    text::Font* font = SelectedFont(dc);
    if (!font) return false;
    int w = 0, h = 0;
    text::MeasureText(font, std::string_view(text ? text : "", length), &w, &h);
    *size = Size{w, h};
    return true;
}

int DrawText(DeviceContext* dc, const char* textSjis, int length, Rect* rect, uint32_t format) {
    if (!dc || !rect || !textSjis) return 0;
    text::Font* font = SelectedFont(dc);
    if (!font) return 0;
    const std::string_view text(textSjis, length < 0 ? std::strlen(textSjis) : length);
    int cell = 0;
    text::MeasureText(font, "", nullptr, &cell);
    const Rect r = *rect;
    const int64_t limit = static_cast<int64_t>(r.right) - r.left;
    const bool wordBreak = format & DT_WORDBREAK, measureOnly = format & DT_CALCRECT;

    Surface* s = dc->surface;
    int originX = 0, originY = 0;
    const text::TextTarget target = ClippedTarget(s, r, !(format & DT_NOCLIP), &originX, &originY);
    const text::TextStyle style{ColorToPixel(dc->textColor & 0xFFFFFF, s->bytesPerPixel),
                                ColorToPixel(dc->backColor & 0xFFFFFF, s->bytesPerPixel),
                                dc->backMode == OPAQUE};
    int64_t lines = 0, widest = 0;
    for (size_t begin = 0; begin < text.size(); ++lines) {
        const Line line = NextLine(font, text, begin, limit, wordBreak);
        widest = std::max(widest, line.width);
        const int64_t y = r.top + lines * cell;
        if (!measureOnly && y < originY + target.height && y + cell > originY) {
            int64_t x = r.left;
            if (format & DT_CENTER)
                x += (limit - line.width) / 2;
            else if (format & DT_RIGHT)
                x = r.right - line.width;
            // Lines outside the target were skipped, so y fits; x is held off the surface.
            text::DrawText(
                target, font, static_cast<int>(std::clamp<int64_t>(x - originX, -kFar, kFar)),
                static_cast<int>(y - originY), text.substr(begin, line.end - begin), style);
        }
        begin = line.next;
    }
    const int64_t height = std::min<int64_t>(lines * cell, INT32_MAX);
    if (measureOnly) {
        rect->right = static_cast<int32_t>(std::min<int64_t>(r.left + widest, INT32_MAX));
        rect->bottom = static_cast<int32_t>(std::min<int64_t>(r.top + height, INT32_MAX));
    }
    return static_cast<int>(height);
}

}  // namespace os
