// The display device and surfaces, in software: one pixel format for all surfaces, copies and
// fills done by the blit loops, presenting handed to the backend.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/shared/backend.h"
#include "platform/shared/blit.h"
#include "platform/shared/opaque_spans.h"
#include "platform/shared/scaled_blit.h"
#include "platform/shared/service_resets.h"
#include "platform/shared/surface.h"
#include "platform/shared/window_core.h"
#include "platform/testing.h"

namespace os {

// State of one device: the flags last given to SetCooperativeLevel, which SetDisplayMode checks,
// and whether a full-screen mode is in force. The pixel format and the list of surfaces belong to
// the process instead, so releasing a device changes neither.
struct DisplayDevice {
    uint32_t cooperativeFlags = 0;
    bool modeSet = false;
};

namespace {

// The display's settings: what ResetDisplay forgets. The surfaces are their owners' and stay
// linked until they are freed.
struct DisplayRecord {
    // Asked with the name of an operation about to run; an answer of true makes that operation
    // fail.
    std::function<bool(const char*)> faultHook;
    std::function<void(const char*)> callObserver;
    PixelFormat format;
    // False until a format is asked for or set; CurrentPixelFormat then takes the desktop's depth.
    bool formatChosen = false;
    int desktopDepth = 0;  // set by tests; 0: from the environment
};
DisplayRecord gDisplay;
// Head of the list linked through each surface's own prev and next. CreateSurface adds to it,
// Release takes away, and LoseAllSurfaces walks it.
Surface* gSurfaces = nullptr;
// At four bytes a pixel the widest row is 65536 bytes, so a pitch fits an int; the tallest such
// surface takes 1 GiB.
constexpr int kMaxSurfaceSide = 16384;
constexpr uint8_t kRestoredGarbage = 0xCD;  // restored memory has no defined content

// Only 32 bits sets masks here. Any other depth returns PixelFormat with its own defaults, which
// the callers use for 16 bits.
PixelFormat FormatFor(int bitsPerPixel) {
    PixelFormat f;
    if (bitsPerPixel == 32) {
        f.bitCount = 32;
        f.rMask = 0x00FF0000;
        f.gMask = 0x0000FF00;
        f.bMask = 0x000000FF;
    }
    return f;
}

void Link(Surface* s) {
    s->next = gSurfaces;
    if (gSurfaces) gSurfaces->prev = s;
    gSurfaces = s;
}

// Works for a surface at the head, in the middle or at the end; the head moves on only when it is
// the one leaving.
void Unlink(Surface* s) {
    if (s->prev) s->prev->next = s->next;
    if (s->next) s->next->prev = s->prev;
    if (gSurfaces == s) gSurfaces = s->next;
    s->prev = s->next = nullptr;
}

// In 64 bits, so that a rectangle built from a position and a size cannot wrap into the surface.
bool Inside(int64_t left, int64_t top, int64_t right, int64_t bottom, const Surface* s) {
    // right and bottom lie one past the last pixel, so they may equal the width and height. Empty
    // rectangles pass, and the copying functions test for them separately.
    return left >= 0 && top >= 0 && left <= right && top <= bottom && right <= s->width &&
           bottom <= s->height;
}

bool ValidRect(const Rect& r, const Surface* s) {
    return Inside(r.left, r.top, r.right, r.bottom, s);
}

Rect WholeOf(const Surface* s) {
    return Rect{0, 0, s->width, s->height};
}

// The caller has already checked the rectangle and ruled out a primary surface, which is given no
// pixel memory.
uint8_t* At(const Surface* s, int x, int y) {
    return s->Row(y) + static_cast<ptrdiff_t>(x) * s->bytesPerPixel;
}

// Screen-sized pixel memory comes straight from the kernel: zero already, page-aligned, and given
// real pages only where something is drawn (a surface made and never drawn on costs no memory).
// Smaller surfaces come from the heap, which hands the memory of one released surface to the
// next (as for a picture reloaded every frame).
constexpr size_t kMappedPixelBytes = size_t{512} * 1024;

uint8_t* AllocatePixels(size_t bytes) {
    if (bytes < kMappedPixelBytes) {
        // aligned_alloc wants a size that is a multiple of the alignment; the pitch, rounded up to
        // 64 bytes in CreateSurface, ensures that.
        auto* p = static_cast<uint8_t*>(std::aligned_alloc(64, bytes));
        // Heap memory may still hold another surface's picture, while mapped memory arrives
        // zeroed.
        if (p) std::memset(p, 0, bytes);
        return p;
    }
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}

// The size alone tells which allocator the memory came from, so `bytes` must be the same count
// that AllocatePixels was given. Both callers take it from PixelBytes, hence pitch and height must
// stay as they were at creation.
void FreePixels(uint8_t* p, size_t bytes) {
    if (!p) return;
    if (bytes < kMappedPixelBytes)
        std::free(p);
    else
        ::munmap(p, bytes);
}

size_t PixelBytes(const Surface* s) {
    return static_cast<size_t>(s->pitch) * static_cast<size_t>(s->height);
}

}  // namespace

// The hook is asked anew on each call, so it can fail just one chosen call. Callers mostly test
// their arguments first, and then a call refused for its arguments never reaches the hook.
bool Faulted(const char* operation) {
    return gDisplay.faultHook && gDisplay.faultHook(operation);
}

namespace testing {
void SetFaultHook(std::function<bool(const char*)> hook) {
    gDisplay.faultHook = std::move(hook);
}
void LoseAllSurfaces() {
    os::LoseAllSurfaces();
}
void SetDesktopBitsPerPixel(int bitsPerPixel) {
    // Any value but 16 or 32 goes back to the depth from the environment. The current format
    // follows at once, but surfaces already made keep their depth.
    gDisplay.desktopDepth = bitsPerPixel == 16 || bitsPerPixel == 32 ? bitsPerPixel : 0;
    SetCurrentPixelFormat(DesktopBitsPerPixel());
}
void SetCallObserver(std::function<void(const char*)> observer) {
    gDisplay.callObserver = std::move(observer);
}
void Observe(const char* call) {
    if (gDisplay.callObserver) gDisplay.callObserver(call);
}
}  // namespace testing

void ResetDisplay() {
    // Hook, observer, test depth and chosen format all go, so the next use of the format picks it
    // afresh.
    gDisplay = DisplayRecord{};
}

void LoseAllSurfaces() {
    // This only sets the mark; the pixels stay untouched until Restore overwrites them. Copies and
    // locks answer DDERR_SURFACELOST meanwhile.
    for (Surface* s = gSurfaces; s; s = s->next) s->lost = true;
}

// The reference leads to the shared record, so a later change of format shows through it; copy the
// value to keep it.
const PixelFormat& CurrentPixelFormat() {
    if (!gDisplay.formatChosen) {
        gDisplay.format = FormatFor(DesktopBitsPerPixel());
        gDisplay.formatChosen = true;
    }
    return gDisplay.format;
}

void SetCurrentPixelFormat(int bitsPerPixel) {
    gDisplay.format = FormatFor(bitsPerPixel);
    gDisplay.formatChosen = true;
}

// A colour has red in its low byte, while a pixel has blue there. Red 255, green 128, blue 0 is
// 0x0080FF as a colour; it becomes 0xFC00 in 16 bits (31, 32, 0 in fields of 5, 6 and 5 bits) and
// 0xFF8000 in 32 bits.
uint32_t ColorToPixel(uint32_t c, int bytesPerPixel) {
    const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    if (bytesPerPixel == 2) return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    return (r << 16) | (g << 8) | b;
}

uint32_t PixelToColor(uint32_t p, int bytesPerPixel) {
    uint32_t r, g, b;
    if (bytesPerPixel == 2) {
        r = (p >> 11) & 0x1F;
        g = (p >> 5) & 0x3F;
        b = p & 0x1F;
        // The top bits are repeated in the empty low bits, so that full intensity comes back as
        // 255: 31 gives 248 | 7. Values between may shift a little, as green 128 is stored as 32
        // and returns as 130.
        r = (r << 3) | (r >> 2);
        g = (g << 2) | (g >> 4);
        b = (b << 3) | (b >> 2);
    } else {
        r = (p >> 16) & 0xFF;
        g = (p >> 8) & 0xFF;
        b = p & 0xFF;
    }
    return r | (g << 8) | (b << 16);
}

int DesktopBitsPerPixel() {
    // The environment is read once per process; later changes to the variable have no effect.
    // Anything but "32" means 16.
    static const int depth = [] {
        const char* v = std::getenv("MILTERRA_DEPTH");
        return (v && std::strcmp(v, "32") == 0) ? 32 : 16;
    }();
    return gDisplay.desktopDepth ? gDisplay.desktopDepth : depth;
}

void DirectDrawEnumerate(DriverCallback callback, void* context) {
    // There is one driver, with a null id, and DirectDrawCreate ignores the id it is given.
    callback(nullptr, "Primary display driver", context);
}

HRESULT DirectDrawCreate(const int* /*driverId*/, DisplayDevice** device) {
    *device = nullptr;
    if (Faulted("DirectDrawCreate")) return DDERR_GENERIC;
    *device = new DisplayDevice;
    return DD_OK;
}

void GetCaps(DisplayDevice*, DisplayCaps* driver, DisplayCaps* emulation) {
    // A software device: it stretches, but has no 3D unit and no texture surfaces.
    const DisplayCaps caps{DDCAPS_BLTSTRETCH, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY};
    if (driver) *driver = caps;
    if (emulation) *emulation = caps;
}

HRESULT SetCooperativeLevel(DisplayDevice* device, uint32_t flags) {
    // The window must exist before this call, and this call must ask for exclusive use before
    // SetDisplayMode can succeed.
    if (!device || !WindowExists() || Faulted("SetCooperativeLevel")) return DDERR_INVALIDPARAMS;
    device->cooperativeFlags = flags;
    return DD_OK;
}

HRESULT SetDisplayMode(DisplayDevice* device, int width, int height, int bitsPerPixel) {
    if (!device || !(device->cooperativeFlags & DDSCL_EXCLUSIVE)) return DDERR_GENERIC;
    if ((bitsPerPixel != 16 && bitsPerPixel != 32) || Faulted("SetDisplayMode"))
        return DDERR_UNSUPPORTEDMODE;
    // The flag and the format change only after the backend has switched, so a refused mode leaves
    // both as they were.
    if (!backend::EnterFullscreenMode(width, height, bitsPerPixel)) return DDERR_UNSUPPORTEDMODE;
    device->modeSet = true;
    SetCurrentPixelFormat(bitsPerPixel);
    return DD_OK;
}

HRESULT RestoreDisplayMode(DisplayDevice* device) {
    if (!device) return DDERR_INVALIDPARAMS;
    // Without a mode set there is nothing to undo, so a repeated call succeeds and does nothing.
    if (device->modeSet) {
        backend::LeaveFullscreenMode();
        device->modeSet = false;
        SetCurrentPixelFormat(DesktopBitsPerPixel());
    }
    return DD_OK;
}

HRESULT WaitForVerticalBlank(DisplayDevice* device, uint32_t) {
    if (!device) return DDERR_INVALIDPARAMS;
    backend::WaitVerticalBlank();
    return DD_OK;
}

HRESULT FlipToGDISurface(DisplayDevice* device) {
    // There is no chain of flipped surfaces here, so only the device is checked.
    return device ? DD_OK : DDERR_INVALIDPARAMS;
}

// Null is accepted. A full-screen mode still in force is not left here; RestoreDisplayMode has to
// come first.
void Release(DisplayDevice* device) {
    if (device) testing::Observe("Release display");
    delete device;
}

HRESULT CreateSurface(DisplayDevice* device, const SurfaceDesc& desc, Surface** out) {
    *out = nullptr;
    if (!device || Faulted("CreateSurface")) return DDERR_GENERIC;
    auto* s = new (std::nothrow) Surface;
    if (!s) return DDERR_OUTOFMEMORY;
    // The depth is fixed at creation. Blt and BltFast use the destination's bytes per pixel for
    // both sides, so two surfaces copied between must have been made at the same depth.
    s->bytesPerPixel = static_cast<int>(CurrentPixelFormat().bitCount / 8);
    if (desc.caps & DDSCAPS_PRIMARYSURFACE) {
        // The primary surface stands for the window: it has a size but no pixels. Blt onto it
        // presents, while Lock and BltFast refuse it.
        s->primary = true;
        s->width = GetSystemMetrics(SM_CXSCREEN);
        s->height = GetSystemMetrics(SM_CYSCREEN);
    } else {
        // Both size flags are required, because without them the width and height in the
        // description count as not given.
        const bool sized = (desc.flags & (DDSD_WIDTH | DDSD_HEIGHT)) == (DDSD_WIDTH | DDSD_HEIGHT);
        if (!sized || desc.width < 1 || desc.height < 1 || desc.width > kMaxSurfaceSide ||
            desc.height > kMaxSurfaceSide) {
            delete s;
            return DDERR_INVALIDPARAMS;
        }
        s->width = desc.width;
        s->height = desc.height;
        // Rows are padded to a multiple of 64 bytes: 100 pixels of 2 bytes need 200, and (200 +
        // 63) & ~63 gives 256. Code walking the rows must step by pitch, not by width.
        s->pitch = (desc.width * s->bytesPerPixel + 63) & ~63;
        s->pixels = AllocatePixels(PixelBytes(s));
        if (!s->pixels) {
            delete s;
            return DDERR_OUTOFMEMORY;
        }
    }
    // Linked only once complete, so the failure paths above can delete the surface without
    // unlinking it.
    Link(s);
    *out = s;
    return DD_OK;
}

void Release(Surface* s) {
    if (!s) return;
    // It leaves the list before it is freed, or LoseAllSurfaces would walk into freed memory. An
    // attached clipper is not freed with it.
    Unlink(s);
    if (!s->primary) FreePixels(s->pixels, PixelBytes(s));
    delete s;
}

HRESULT CreateClipper(DisplayDevice* device, Clipper** clipper) {
    *clipper = nullptr;
    if (!device || Faulted("CreateClipper")) return DDERR_GENERIC;
    *clipper = new Clipper;
    return DD_OK;
}

HRESULT SetClipperWindow(Clipper* clipper) {
    if (!clipper || !WindowExists() || Faulted("SetClipperWindow")) return DDERR_INVALIDPARAMS;
    clipper->boundToWindow = true;
    return DD_OK;
}

HRESULT SetClipper(Surface* surface, Clipper* clipper) {
    if (!surface || Faulted("SetClipper")) return DDERR_INVALIDPARAMS;
    // Only the pointer is kept: the surface does not own the clipper, and null detaches it.
    surface->clipper = clipper;
    return DD_OK;
}

void Release(Clipper* clipper) {
    delete clipper;
}

// One entry for four jobs, tried in this order: presenting when the destination is the primary
// surface, filling, keyed copying, and plain copying, scaled if the sizes differ. Rectangles
// reaching outside a surface are refused, not clipped.
HRESULT Blt(Surface* dst, const Rect* dstRect, Surface* src, const Rect* srcRect, uint32_t flags,
            uint32_t fillColor) {
    if (!dst) return DDERR_INVALIDPARAMS;
    // A fill reads no source, so a lost source does not stop it.
    if (dst->lost || (src && src->lost && !(flags & DDBLT_COLORFILL))) return DDERR_SURFACELOST;
    if (dst->primary) {
        if (!src || src->primary) return DDERR_INVALIDPARAMS;
        const Rect from = srcRect ? *srcRect : WholeOf(src);
        if (!ValidRect(from, src)) return DDERR_INVALIDRECT;
        Rect to;
        if (dstRect) {
            to = *dstRect;
        } else {
            GetClientRect(&to);
        }
        // Counted before the picture is handed over, so code run by the backend during Present
        // already finds this frame counted.
        core::CountPresent();
        backend::Present(*src, from, to);
        return DD_OK;
    }
    const Rect to = dstRect ? *dstRect : WholeOf(dst);
    if (!ValidRect(to, dst)) return DDERR_INVALIDRECT;
    const int w = to.right - to.left, h = to.bottom - to.top;
    // Blt, BltFast, Lock, SetColorKey and Restore each call this before pixels or key change; a
    // new function that writes to a surface has to do the same.
    PixelsChanged(dst);
    if (flags & DDBLT_COLORFILL) {
        // fillColor is a pixel value in the surface's own format, not a colour; at two bytes a
        // pixel only its low 16 bits are used.
        blit::Fill(At(dst, to.left, to.top), dst->pitch, w, h, dst->bytesPerPixel, fillColor);
        return DD_OK;
    }
    if (!src || src->primary) return DDERR_INVALIDPARAMS;
    if (Faulted("Blt")) return DDERR_GENERIC;
    const Rect from = srcRect ? *srcRect : WholeOf(src);
    if (!ValidRect(from, src)) return DDERR_INVALIDRECT;
    const int sw = from.right - from.left, sh = from.bottom - from.top;
    // An empty source has no pixel to sample, yet Scale would still read one for every destination
    // pixel.
    if (w == 0 || h == 0 || sw == 0 || sh == 0) return DD_OK;
    // The key flag on a surface without a key falls through to the opaque copy below.
    if ((flags & DDBLT_KEYSRC) && src->hasKey) {
        const uint8_t* keyedSource = At(src, from.left, from.top);
        int fromPitch = src->pitch;
        std::vector<uint8_t> staged;  // within one surface the source is read first
        if (src == dst) {
            fromPitch = sw * src->bytesPerPixel;
            staged.resize(static_cast<size_t>(fromPitch) * sh);
            blit::Copy(staged.data(), fromPitch, keyedSource, src->pitch, fromPitch, sh);
            keyedSource = staged.data();
        }
        blit::ScaleKeyed(At(dst, to.left, to.top), dst->pitch, w, h, keyedSource, fromPitch, sw, sh,
                         dst->bytesPerPixel, src->key);
        return DD_OK;
    }
    // Equal sizes need no staging even within one surface, since blit::Copy picks a row order that
    // suits overlapping areas.
    if (sw == w && sh == h) {
        blit::Copy(At(dst, to.left, to.top), dst->pitch, At(src, from.left, from.top), src->pitch,
                   w * dst->bytesPerPixel, h);
    } else if (src == dst) {
        // Scaling within one surface would read pixels it had already overwritten, so the source
        // is copied out first, with its rows packed.
        std::vector<uint8_t> copy(static_cast<size_t>(sw) * sh * src->bytesPerPixel);
        blit::Copy(copy.data(), sw * src->bytesPerPixel, At(src, from.left, from.top), src->pitch,
                   sw * src->bytesPerPixel, sh);
        blit::Scale(At(dst, to.left, to.top), dst->pitch, w, h, copy.data(),
                    sw * src->bytesPerPixel, sw, sh, dst->bytesPerPixel);
    } else {
        blit::Scale(At(dst, to.left, to.top), dst->pitch, w, h, At(src, from.left, from.top),
                    src->pitch, sw, sh, dst->bytesPerPixel);
    }
    return DD_OK;
}

HRESULT BltFast(Surface* dst, int x, int y, Surface* src, const Rect* srcRect, uint32_t flags) {
    if (!dst || !src || dst->primary || src->primary) return DDERR_INVALIDPARAMS;
    if (dst->lost || src->lost) return DDERR_SURFACELOST;
    const Rect from = srcRect ? *srcRect : WholeOf(src);
    if (!ValidRect(from, src)) return DDERR_INVALIDRECT;
    const int w = from.right - from.left, h = from.bottom - from.top;
    // The whole source rectangle must fit: 20 pixels placed at x = 630 on a surface 640 wide end
    // at 650 and are refused.
    if (!Inside(x, y, int64_t{x} + w, int64_t{y} + h, dst)) return DDERR_INVALIDRECT;
    if (w == 0 || h == 0) return DD_OK;
    PixelsChanged(dst);
    uint8_t* d = At(dst, x, y);
    const uint8_t* s = At(src, from.left, from.top);
    const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) && src->hasKey;
    if (!keyed) {
        blit::Copy(d, dst->pitch, s, src->pitch, w * dst->bytesPerPixel, h);
        return DD_OK;
    }
    if (src != dst) {
        spans::CopyKeyed(*src, from.left, from.top, w, h, d, dst->pitch);
        return DD_OK;
    }
    // A keyed copy within one surface reads its source first.
    const int srcPitch = w * src->bytesPerPixel;
    std::vector<uint8_t> staged(static_cast<size_t>(srcPitch) * h);
    // The row loops promise the compiler that source and destination do not overlap, which holds
    // only once the source is in a buffer of its own.
    blit::Copy(staged.data(), srcPitch, s, src->pitch, srcPitch, h);
    s = staged.data();
    if (dst->bytesPerPixel == 2)
        blit::CopyKeyed16(d, dst->pitch, s, srcPitch, w, h, static_cast<uint16_t>(src->key));
    else
        blit::CopyKeyed32(d, dst->pitch, s, srcPitch, w, h, src->key);
    return DD_OK;
}

// The key is a single pixel value in the surface's format. The high end of the range is ignored,
// and GetColorKey reports the low value for both ends.
HRESULT SetColorKey(Surface* surface, uint32_t flags, uint32_t low, uint32_t) {
    if (!surface || !(flags & DDCKEY_SRCBLT)) return DDERR_INVALIDPARAMS;
    PixelsChanged(surface);
    surface->hasKey = true;
    surface->key = low;
    return DD_OK;
}

HRESULT GetColorKey(Surface* surface, uint32_t flags, uint32_t* low, uint32_t* high) {
    if (!surface || !(flags & DDCKEY_SRCBLT)) return DDERR_INVALIDPARAMS;
    if (!surface->hasKey) return DDERR_NOCOLORKEY;
    if (low) *low = surface->key;
    if (high) *high = surface->key;
    return DD_OK;
}

HRESULT Lock(Surface* surface, void** bits, int* pitch) {
    if (!surface || surface->primary) return DDERR_INVALIDPARAMS;
    if (surface->lost) return DDERR_SURFACELOST;
    if (Faulted("LockBusy")) return DDERR_WASSTILLDRAWING;
    // Locks do not nest, and a surface whose dcHeld is set cannot be locked.
    if (surface->locked || surface->dcHeld || Faulted("Lock")) return DDERR_GENERIC;
    // The caller writes through the bare pointer, out of sight of this code, so the change is
    // announced when the lock is granted.
    PixelsChanged(surface);
    surface->locked = true;
    *bits = surface->pixels;
    *pitch = surface->pitch;
    return DD_OK;
}

HRESULT Unlock(Surface* surface) {
    if (!surface || !surface->locked) return DDERR_NOTLOCKED;
    surface->locked = false;
    return DD_OK;
}

HRESULT GetPixelFormat(Surface* surface, PixelFormat* format) {
    if (!surface || Faulted("GetPixelFormat")) return DDERR_INVALIDPARAMS;
    *format = FormatFor(surface->bytesPerPixel * 8);
    return DD_OK;
}

HRESULT GetSurfaceDesc(Surface* surface, int* width, int* height) {
    if (!surface) return DDERR_INVALIDPARAMS;
    *width = surface->width;
    *height = surface->height;
    return DD_OK;
}

bool IsLost(Surface* surface) {
    return surface && surface->lost;
}

HRESULT Restore(Surface* surface) {
    if (!surface) return DDERR_INVALIDPARAMS;
    // A surface that was not lost keeps its picture. After a real loss the caller has to draw
    // everything again.
    if (surface->lost) {
        surface->lost = false;
        PixelsChanged(surface);
        if (surface->pixels)
            std::memset(surface->pixels, kRestoredGarbage,
                        static_cast<size_t>(surface->pitch) * surface->height);
    }
    return DD_OK;
}

}  // namespace os
