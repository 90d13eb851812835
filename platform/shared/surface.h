// Internal layout of surfaces and the display's pixel format, shared by the display, GDI and
// blit code that every backend runs.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace os::text {
struct Font;
}

namespace os {

struct Clipper {
    bool boundToWindow = false;
};

struct GdiFont;
struct GdiPen;
struct GdiBrush;
struct Surface;

struct DeviceContext {
    Surface* surface = nullptr;
    GdiFont* font = nullptr;
    GdiPen* pen = nullptr;       // nullptr: the default pen
    GdiBrush* brush = nullptr;   // nullptr: the default brush
    int32_t penX = 0, penY = 0;  // the current position
    uint32_t textColor = 0x000000;
    uint32_t backColor = 0xFFFFFF;
    int backMode = 2;  // opaque
};

// A run [begin, end) of a row's pixels that differ from the surface's colour key.
struct OpaqueSpan {
    uint16_t begin, end;
};

// The opaque runs of every row of a keyed surface (see opaque_spans.h), kept while neither its
// pixels nor its key change.
struct OpaqueSpans {
    enum State : uint8_t { Unknown, Known, NotWorthIt };
    State state = Unknown;
    uint8_t keyedCopies = 0;         // keyed copies from the surface since it last changed
    std::vector<uint32_t> rowFirst;  // height + 1 entries: row y's runs are [rowFirst[y], [y + 1])
    std::vector<OpaqueSpan> spans;
};

struct Surface {
    int width = 0;
    int height = 0;
    int pitch = 0;          // bytes per row, a multiple of 64
    int bytesPerPixel = 2;  // 2 (R5G6B5) or 4 (X8R8G8B8)
    uint8_t* pixels = nullptr;
    bool primary = false;
    bool lost = false;
    bool locked = false;
    bool dcHeld = false;
    bool hasKey = false;
    uint32_t key = 0;
    Clipper* clipper = nullptr;
    DeviceContext dc;
    Surface* prev = nullptr;  // list of live surfaces, for losing them all at once
    Surface* next = nullptr;
    OpaqueSpans opaque;

    uint8_t* Row(int y) const { return pixels + static_cast<intptr_t>(y) * pitch; }
};

// Every write into a surface's pixels, and every change of its key, goes through here first: its
// opaque runs no longer hold.
inline void PixelsChanged(Surface* s) {
    s->opaque.state = OpaqueSpans::Unknown;
    s->opaque.keyedCopies = 0;
}

// The pixel format every new surface takes: the desktop's, or the full-screen mode's.
const PixelFormat& CurrentPixelFormat();
void SetCurrentPixelFormat(int bitsPerPixel);

// The font text on the context is set in: the one selected, else the stock font (nullptr when no
// font is installed).
os::text::Font* SelectedFont(const DeviceContext* dc);

uint32_t ColorToPixel(uint32_t colorref, int bytesPerPixel);
uint32_t PixelToColor(uint32_t pixel, int bytesPerPixel);

// True when a test asked this operation to fail (see testing.h).
bool Faulted(const char* operation);

// Marks every live surface lost (as a display mode change or a locked screen would).
void LoseAllSurfaces();

}  // namespace os
