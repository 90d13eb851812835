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
// The same from another drawing context (SRCCOPY, nearest pixel); the two may share a surface.
bool StretchBlt(DeviceContext* dc, int x, int y, int width, int height, DeviceContext* from,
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

// Code page 932: true for a byte that starts a double-byte character (0x81-0x9F, 0xE0-0xFC).
bool IsDBCSLeadByte(uint8_t byte);

struct Size {
    int32_t cx = 0, cy = 0;
};
// The cell box of the text in the selected font: the sum of the characters' advances by the
// cell height, as TextOut sets it.
bool GetTextExtentPoint32(DeviceContext* dc, const char* textSjis, int length, Size* size);

// Rectangle text. Text is always set as it stands (mnemonic prefixes are not interpreted).
constexpr uint32_t DT_LEFT = 0x0;
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_RIGHT = 0x2;
constexpr uint32_t DT_WORDBREAK = 0x10;
constexpr uint32_t DT_NOCLIP = 0x100;
constexpr uint32_t DT_CALCRECT = 0x400;
constexpr uint32_t DT_NOPREFIX = 0x800;
// Sets the text line by line into the rectangle: a line feed, a carriage return or the two
// together (in either order) end a line; with DT_WORDBREAK a line also ends before a word or a
// Japanese character that would cross the right edge (never before the characters that may not
// start a line). Lines are aligned left, centred or right, and clipped to the rectangle unless
// DT_NOCLIP. DT_CALCRECT draws nothing and sets the rectangle's right and bottom to the text's
// extent. Returns the height of the text (lines times the cell height), 0 on failure.
int DrawText(DeviceContext* dc, const char* textSjis, int length, Rect* rect, uint32_t format);

// Pens, brushes and the primitives drawn with them. A pen of width 0 or 1 draws one-pixel lines
// that leave out their last point; wider pens are geometric, round at their ends and joins.
// Rectangle draws its outline inside (left, top) … (right - 1, bottom - 1) and fills within it;
// Polygon fills by the alternate (even-odd) rule; hatches are 8 x 8, aligned to the surface's
// origin, drawn in the brush colour, their gaps in the background colour when the background mode
// is opaque. Every pixel written lies inside the surface. Coordinates beyond ±kMaxShapeCoordinate
// are refused (false) by all but LineTo with a one-pixel pen, which takes any.
struct GdiPen;
struct GdiBrush;
struct Point {
    int32_t x = 0, y = 0;
};
constexpr int32_t kMaxShapeCoordinate = 1 << 22;
constexpr int PS_SOLID = 0;
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HATCHED = 2;
constexpr int HS_DIAGCROSS = 5;
struct LogBrush {
    int style = BS_SOLID;
    uint32_t color = 0;
    int hatch = 0;
};

GdiPen* CreatePen(int style, int width, uint32_t color);
GdiBrush* CreateSolidBrush(uint32_t color);
GdiBrush* CreateHatchBrush(int hatch, uint32_t color);
GdiBrush* CreateBrushIndirect(const LogBrush& brush);
void DeleteObject(GdiPen* pen);
void DeleteObject(GdiBrush* brush);
// nullptr selects the context's default: a black one-pixel pen, a white solid brush.
GdiPen* SelectObject(DeviceContext* dc, GdiPen* pen);
GdiBrush* SelectObject(DeviceContext* dc, GdiBrush* brush);
bool MoveToEx(DeviceContext* dc, int x, int y, Point* previous);
bool LineTo(DeviceContext* dc, int x, int y);
bool Rectangle(DeviceContext* dc, int left, int top, int right, int bottom);
bool Polygon(DeviceContext* dc, const Point* points, int count);
// 1 + 3n points: a start and n cubic segments, each flattened into lines.
bool PolyBezier(DeviceContext* dc, const Point* points, int count);
// Every colour bit of every pixel in the rectangle (cut to the surface) inverted.
bool InvertRect(DeviceContext* dc, const Rect& rect);

// Installed faces: Shift-JIS name and character set; return false to stop.
void EnumFonts(DeviceContext* dc,
               const std::function<bool(const char* faceSjis, uint8_t charSet)>& each);

}  // namespace os
