// Text on the back buffer: a font made and released around each line, the engine's colours, the
// font list gathered at set-up, and the frame-rate line.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "platform/system.h"

namespace elDraw {

namespace {

void FormatLine(char* buffer, const char* format, va_list args) {
    char wide[4096];
    std::vsnprintf(wide, sizeof wide, format, args);
    elSystem::CopyCut(buffer, elSystem::kTextBufferSize, wide);
}

// Tenths of a degree; a turn too large for them is the same turn less whole circles.
int32_t Escapement(int angle) {
    const int64_t tenths = int64_t{angle} * 10;
    return static_cast<int32_t>(tenths >= INT32_MIN && tenths <= INT32_MAX ? tenths
                                                                           : tenths % 3600);
}

void TakeFont(int height, int angle, int weight, uint8_t italic, uint8_t underline) {
    // One text device context at a time: one still taken is given back, not lost.
    if (draw.textDC || draw.currentFont) ReleaseFont();
    os::LogFont& f = *draw.fontDescription;
    f.height = height;
    f.width = 0;
    f.escapement = Escapement(angle);
    f.weight = weight == 0 ? 400 : weight == 1 ? 700 : 0;
    f.italic = italic;
    f.underline = underline;
    draw.currentFont = os::CreateFontIndirect(f);
    draw.textDC = nullptr;
    if (os::GetDC(draw.backBuffer, &draw.textDC) != os::DD_OK) {
        draw.textDC = nullptr;
        return;
    }
    draw.textSurface = draw.backBuffer;
    draw.previousFont = os::SelectObject(draw.textDC, draw.currentFont);
}

void StandardLine(int x, int y, const char* text) {
    SetFont(1, 12, 0, 0, 0, 0);
    SetTextColor(0xFFFFFF, 0x800000, 0);
    PutText(x, y, text);
    ReleaseFont();
}

}  // namespace

void SetFont(int face, int height, int angle, int weight, int italic, int underline) {
    if (!draw.fontDescription) return;
    if (face == 0) std::strcpy(draw.fontDescription->faceName, "標準明朝");
    if (face == 1) std::strcpy(draw.fontDescription->faceName, "標準ゴシック");
    draw.fontDescription->charSet = 128;
    TakeFont(height, angle, weight, static_cast<uint8_t>(italic), static_cast<uint8_t>(underline));
}

void SetFontByName(const char* face, int height, int angle, int weight, char italic,
                   char underline) {
    if (!draw.fontDescription || !face) return;
    elSystem::CopyCut(draw.fontDescription->faceName, sizeof draw.fontDescription->faceName, face);
    draw.fontDescription->charSet = ListedCharSet(face);
    TakeFont(height, angle, weight, static_cast<uint8_t>(italic), static_cast<uint8_t>(underline));
}

uint8_t ListedCharSet(const char* face) {
    for (int i = 0; i < draw.fontCount; ++i)
        if (std::strcmp(draw.fontList[i].face, face) == 0) return draw.fontList[i].charSet;
    return 128;
}

void SetTextColor(uint32_t text, uint32_t background, int transparent) {
    draw.textColor = text;
    draw.backgroundColor = background;
    if (!draw.textDC) return;
    os::SetTextColor(draw.textDC, text);
    os::SetBkColor(draw.textDC, background);
    os::SetBkMode(draw.textDC, transparent ? os::TRANSPARENT : os::OPAQUE);
}

void PutText(int x, int y, const char* text) {
    if (draw.textDC && text)
        os::TextOut(draw.textDC, x, y, text, static_cast<int>(std::strlen(text)));
}

// Gives the context back to whichever surface holds it, so that a sprite font's context ended
// with ReleaseFont is not left taken.
void ReleaseFont() {
    if (draw.textDC) {
        os::SelectObject(draw.textDC, draw.previousFont);
        os::ReleaseDC(draw.textSurface, draw.textDC);
    }
    os::DeleteObject(draw.currentFont);
    draw.currentFont = nullptr;
    draw.previousFont = nullptr;
    draw.textDC = nullptr;
    draw.textSurface = nullptr;
}

void Print(int x, int y, const char* format, ...) {
    if (!format) return;
    char text[elSystem::kTextBufferSize];
    va_list args;
    va_start(args, format);
    FormatLine(text, format, args);
    va_end(args);
    StandardLine(x, y, text);
}

void PrintText(int x, int y, const char* text) {
    char cut[elSystem::kTextBufferSize];
    elSystem::CopyCut(cut, sizeof cut, text ? text : "");
    StandardLine(x, y, cut);
}

void InitFont() {
    delete draw.fontDescription;
    draw.fontDescription = new os::LogFont{};
    for (FontListEntry& e : draw.fontList) e = FontListEntry{{}, -1, 0};
    draw.fontCount = 0;
    os::DeviceContext* dc = nullptr;
    if (os::GetDC(draw.backBuffer, &dc) == os::DD_OK) {
        os::EnumFonts(dc, [](const char* face, uint8_t charSet) {
            if (draw.fontCount >= 200) return false;
            FontListEntry& e = draw.fontList[draw.fontCount];
            elSystem::CopyCut(e.face, sizeof e.face, face);
            e.kind = charSet == 128 ? 1 : charSet == 2 ? 3 : 2;
            e.charSet = charSet;
            ++draw.fontCount;
            return draw.fontCount < 200;
        });
        os::ReleaseDC(draw.backBuffer, dc);
    }
    draw.spriteTextDrawFlag = 1;
}

void FreeFontDescription() {
    delete draw.fontDescription;
    draw.fontDescription = nullptr;
}

void PrintFps() {
    DrawState& d = draw;
    const uint32_t now = os::TimeGetTime();
    if (now >= d.fpsWindowEnd) {
        d.fps = static_cast<float>(d.fpsFrames / 2.0);
        if (d.fps > d.fpsMaximum) d.fpsMaximum = d.fps;
        if (d.fps > 0 && d.fps < d.fpsMinimum) d.fpsMinimum = d.fps;
        d.fpsWindowEnd = now + 2000;
        d.fpsFrames = 0;
    }
    if (d.fpsFrames < 999) ++d.fpsFrames;
    Print(0, 0, "%3.1f fps ( max %3.1f / min %3.1f )", d.fps, d.fpsMaximum, d.fpsMinimum);
}

}  // namespace elDraw
