// Text output onto locked 16/32-bit surfaces, without anti-aliasing: font creation from the
// engine's font description, drawing, measuring and the list of installed faces.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace os::text {

struct FontDesc {
    int32_t height = 0;       // >0: cell height in px (ascent+descent); <0: em height; 0: 12
    int32_t width = 0;        // average character width in px; 0: natural
    int32_t escapement = 0;   // tenths of a degree, counter-clockwise, about the start point
    int32_t orientation = 0;  // ignored: glyphs turn with the line
    int32_t weight = 0;       // >= 600 draws bold
    uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0;
    char faceName[32] = {};  // Shift-JIS, NUL-terminated
};

struct Font;

// Returns nullptr only when no usable font is installed or the size is absurd.
Font* CreateFont(const FontDesc& desc);
void DeleteFont(Font* font);

struct TextTarget {
    uint8_t* pixels;
    int pitch;  // bytes per row
    int width;
    int height;
    int bytesPerPixel;  // 2 or 4
};

struct TextStyle {
    uint32_t textPixel;  // pixel values in the target's format
    uint32_t backPixel;
    bool opaque;
};

// (x, y) is the top-left of the text cell. Opaque mode first fills the cell box (advance width
// by cell height, turned with the escapement) with backPixel. Writes only inside the target.
void DrawText(const TextTarget& target, Font* font, int x, int y, std::string_view sjis,
              const TextStyle& style);

// Unrotated size of the cell box.
void MeasureText(Font* font, std::string_view sjis, int* width, int* height);

// Each installed family name, in Shift-JIS, with 128 for faces covering Japanese, 2 for
// symbol faces, else 0. Stops when the callback returns false.
void EnumerateFonts(const std::function<bool(const char* faceSjis, uint8_t charSet)>& each);

}  // namespace os::text
