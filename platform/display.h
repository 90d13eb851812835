// The display: a device, surfaces in the display's one pixel format, rectangle copies with and
// without a source colour key, colour fill, scaled copy, pixel access, lost state, and presenting
// through the primary surface into the window's client area.
#pragma once
#include <cstdint>

#include "platform/window.h"

namespace os {

using HRESULT = int32_t;
constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DDERR_INVALIDRECT = static_cast<HRESULT>(0x88760096u);
constexpr HRESULT DDERR_NOTLOCKED = static_cast<HRESULT>(0x887601E6u);
constexpr HRESULT DDERR_UNSUPPORTEDMODE = static_cast<HRESULT>(0x8876024Eu);
constexpr HRESULT DDERR_NOCOLORKEY = static_cast<HRESULT>(0x887600D7u);
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
constexpr HRESULT DDERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021Cu);

constexpr uint32_t DDCAPS_3D = 0x1;
constexpr uint32_t DDCAPS_BLTSTRETCH = 0x200;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;
constexpr uint32_t DDSCL_FULLSCREEN = 0x1;
constexpr uint32_t DDSCL_ALLOWREBOOT = 0x2;
constexpr uint32_t DDSCL_NORMAL = 0x8;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x10;
constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDBLT_COLORFILL = 0x400;
constexpr uint32_t DDBLT_KEYSRC = 0x8000;
constexpr uint32_t DDBLT_WAIT = 0x1000000;
constexpr uint32_t DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr uint32_t DDBLTFAST_WAIT = 0x10;
constexpr uint32_t DDCKEY_SRCBLT = 0x8;
constexpr uint32_t DDWAITVB_BLOCKBEGIN = 0x1;

struct DisplayDevice;
struct Surface;
struct Clipper;

struct DisplayCaps {
    uint32_t caps = 0;
    uint32_t surfaceCaps = 0;
};

struct SurfaceDesc {
    uint32_t flags = 0;  // DDSD_*
    uint32_t caps = 0;   // DDSCAPS_*
    int width = 0;
    int height = 0;
};

struct PixelFormat {
    uint32_t bitCount = 16;
    uint32_t rMask = 0xF800, gMask = 0x07E0, bMask = 0x001F;
};

// Drivers are listed once each; return false from the callback to stop.
using DriverCallback = bool (*)(const int* driverId, const char* description, void* context);
void DirectDrawEnumerate(DriverCallback callback, void* context);
HRESULT DirectDrawCreate(const int* driverId, DisplayDevice** device);  // nullptr: default driver
void GetCaps(DisplayDevice* device, DisplayCaps* driver, DisplayCaps* emulation);
HRESULT SetCooperativeLevel(DisplayDevice* device, uint32_t flags);
HRESULT SetDisplayMode(DisplayDevice* device, int width, int height, int bitsPerPixel);
HRESULT RestoreDisplayMode(DisplayDevice* device);
HRESULT WaitForVerticalBlank(DisplayDevice* device, uint32_t flags);
HRESULT FlipToGDISurface(DisplayDevice* device);
void Release(DisplayDevice* device);

// Bits per pixel of the desktop: 16 unless the environment asks for 32 (see README).
int DesktopBitsPerPixel();

HRESULT CreateSurface(DisplayDevice* device, const SurfaceDesc& desc, Surface** surface);
void Release(Surface* surface);
HRESULT CreateClipper(DisplayDevice* device, Clipper** clipper);
HRESULT SetClipperWindow(Clipper* clipper);  // binds it to the application window
HRESULT SetClipper(Surface* surface, Clipper* clipper);
void Release(Clipper* clipper);

// Blt: colour fill (DDBLT_COLORFILL, srcRect ignored) or scaled copy (DDBLT_KEYSRC skips source
// pixels equal to the source's key); to the primary surface it presents, the destination being
// in screen coordinates. nullptr rectangles mean whole surfaces.
HRESULT Blt(Surface* dst, const Rect* dstRect, Surface* src, const Rect* srcRect, uint32_t flags,
            uint32_t fillColor);
// BltFast: unscaled copy of srcRect to (x, y); fails with DDERR_INVALIDRECT when either
// rectangle leaves its surface. DDBLTFAST_SRCCOLORKEY skips source pixels equal to the key.
HRESULT BltFast(Surface* dst, int x, int y, Surface* src, const Rect* srcRect, uint32_t flags);
HRESULT SetColorKey(Surface* surface, uint32_t flags, uint32_t low, uint32_t high);
HRESULT GetColorKey(Surface* surface, uint32_t flags, uint32_t* low, uint32_t* high);
HRESULT Lock(Surface* surface, void** bits, int* pitch);
HRESULT Unlock(Surface* surface);
HRESULT GetPixelFormat(Surface* surface, PixelFormat* format);
HRESULT GetSurfaceDesc(Surface* surface, int* width, int* height);
bool IsLost(Surface* surface);
HRESULT Restore(Surface* surface);  // memory back, contents undefined

}  // namespace os
