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

os::LogFont* fontDescription = nullptr;
FontListEntry fontList[200];
int32_t fontCount = 0;
int32_t spriteTextDrawFlag = 0;
uint32_t textColor = 0, backgroundColor = 0;
os::GdiFont* currentFont = nullptr;
os::DeviceContext* textDC = nullptr;
os::Surface* textSurface = nullptr;
os::GdiFont* previousFont = nullptr;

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
    if (textDC || currentFont) ReleaseFont();
    os::LogFont& f = *fontDescription;
    f.height = height;
    f.width = 0;
    f.escapement = Escapement(angle);
    f.weight = weight == 0 ? 400 : weight == 1 ? 700 : 0;
    f.italic = italic;
    f.underline = underline;
    currentFont = os::CreateFontIndirect(f);
    textDC = nullptr;
    if (os::GetDC(backBuffer, &textDC) != os::DD_OK) {
        textDC = nullptr;
        return;
    }
    textSurface = backBuffer;
    previousFont = os::SelectObject(textDC, currentFont);
}

void StandardLine(int x, int y, const char* text) {
    SetFont(1, 12, 0, 0, 0, 0);
    SetTextColor(0xFFFFFF, 0x800000, 0);
    PutText(x, y, text);
    ReleaseFont();
}

}  // namespace

void SetFont(int face, int height, int angle, int weight, int italic, int underline) {
    if (!fontDescription) return;
    if (face == 0) std::strcpy(fontDescription->faceName, "標準明朝");
    if (face == 1) std::strcpy(fontDescription->faceName, "標準ゴシック");
    fontDescription->charSet = 128;
    TakeFont(height, angle, weight, static_cast<uint8_t>(italic), static_cast<uint8_t>(underline));
}

void SetFontByName(const char* face, int height, int angle, int weight, char italic,
                   char underline) {
    if (!fontDescription || !face) return;
    elSystem::CopyCut(fontDescription->faceName, sizeof fontDescription->faceName, face);
    fontDescription->charSet = ListedCharSet(face);
    TakeFont(height, angle, weight, static_cast<uint8_t>(italic), static_cast<uint8_t>(underline));
}

uint8_t ListedCharSet(const char* face) {
    for (int i = 0; i < fontCount; ++i)
        if (std::strcmp(fontList[i].face, face) == 0) return fontList[i].charSet;
    return 128;
}

void SetTextColor(uint32_t text, uint32_t background, int transparent) {
    textColor = text;
    backgroundColor = background;
    if (!textDC) return;
    os::SetTextColor(textDC, text);
    os::SetBkColor(textDC, background);
    os::SetBkMode(textDC, transparent ? os::TRANSPARENT : os::OPAQUE);
}

void PutText(int x, int y, const char* text) {
    if (textDC && text) os::TextOut(textDC, x, y, text, static_cast<int>(std::strlen(text)));
}

// Gives the context back to whichever surface holds it, so that a sprite font's context ended
// with ReleaseFont is not left taken.
void ReleaseFont() {
    if (textDC) {
        os::SelectObject(textDC, previousFont);
        os::ReleaseDC(textSurface, textDC);
    }
    os::DeleteObject(currentFont);
    currentFont = nullptr;
    previousFont = nullptr;
    textDC = nullptr;
    textSurface = nullptr;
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
    delete fontDescription;
    fontDescription = new os::LogFont{};
    for (FontListEntry& e : fontList) e = FontListEntry{{}, -1, 0};
    fontCount = 0;
    os::DeviceContext* dc = nullptr;
    if (os::GetDC(backBuffer, &dc) == os::DD_OK) {
        os::EnumFonts(dc, [](const char* face, uint8_t charSet) {
            if (fontCount >= 200) return false;
            FontListEntry& e = fontList[fontCount];
            elSystem::CopyCut(e.face, sizeof e.face, face);
            e.kind = charSet == 128 ? 1 : charSet == 2 ? 3 : 2;
            e.charSet = charSet;
            ++fontCount;
            return fontCount < 200;
        });
        os::ReleaseDC(backBuffer, dc);
    }
    spriteTextDrawFlag = 1;
}

void FreeFontDescription() {
    delete fontDescription;
    fontDescription = nullptr;
}

void PrintFps() {
    static uint32_t windowEnd = 0;
    static int frames = 0;
    static float fps = 0.0f, maximum = 0.0f, minimum = 999.9f;
    const uint32_t now = os::TimeGetTime();
    if (now >= windowEnd) {
        fps = static_cast<float>(frames / 2.0);
        if (fps > maximum) maximum = fps;
        if (fps > 0 && fps < minimum) minimum = fps;
        windowEnd = now + 2000;
        frames = 0;
    }
    if (frames < 999) ++frames;
    Print(0, 0, "%3.1f fps ( max %3.1f / min %3.1f )", fps, maximum, minimum);
}

}  // namespace elDraw
