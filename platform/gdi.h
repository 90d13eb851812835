// Drawing contexts on surfaces: pixels, picture copies and text, GDI style. Colours are
// COLORREF values 0x00BBGGRR.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/display.h"

namespace os {

struct DeviceContext;
struct Bitmap;
struct GdiFont;

constexpr uint32_t CLR_INVALID = 0xFFFFFFFFu;
constexpr int BITSPIXEL = 12;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

HRESULT GetDC(Surface* surface, DeviceContext** dc);
HRESULT ReleaseDC(Surface* surface, DeviceContext* dc);
int GetDeviceCaps(DeviceContext* dc, int index);
uint32_t GetPixel(DeviceContext* dc, int x, int y);
uint32_t SetPixel(DeviceContext* dc, int x, int y, uint32_t color);

// Pictures: a BMP file by engine path, or a resource by name (the program has none).
Bitmap* LoadBitmapFile(const char* enginePath);
Bitmap* LoadBitmapResource(const char* name);
void GetBitmapSize(const Bitmap* bitmap, int* width, int* height);
void DeleteBitmap(Bitmap* bitmap);
// Copies (and scales) a rectangle of the picture onto the context, converting the colours to the
// surface's pixel format.
bool StretchBlt(DeviceContext* dc, int x, int y, int width, int height, const Bitmap* bitmap,
                int srcX, int srcY, int srcWidth, int srcHeight);

struct LogFont {
    int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0;
    uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    char faceName[32] = {};  // Shift-JIS
};

GdiFont* CreateFontIndirect(const LogFont& font);
void DeleteObject(GdiFont* font);
GdiFont* SelectObject(DeviceContext* dc, GdiFont* font);  // returns the previous one
uint32_t SetTextColor(DeviceContext* dc, uint32_t color);
uint32_t SetBkColor(DeviceContext* dc, uint32_t color);
int SetBkMode(DeviceContext* dc, int mode);
bool TextOut(DeviceContext* dc, int x, int y, const char* textSjis, int length);

// Installed faces: Shift-JIS name and character set; return false to stop.
void EnumFonts(DeviceContext* dc,
               const std::function<bool(const char* faceSjis, uint8_t charSet)>& each);

}  // namespace os
