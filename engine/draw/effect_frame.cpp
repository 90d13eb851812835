// The software effects' shared frame: clipping, locking, cutting to the surfaces, and the tables
// the effects need on displays where the set-up did not build them.
#include "engine/draw/effect_frame.h"

namespace elDraw {
namespace effects {

namespace {

bool CheckFastLayout() {
    const PixelFormatDescription& f = draw.pixelFormat;
    if (f.shift[0] != 11 || f.shift[1] != 5 || f.shift[2] != 0 || f.max[0] != 31 ||
        f.max[1] != 63 || f.max[2] != 31 || !tables.colorTablesBuilt)
        return false;
    for (uint32_t p = 0; p < 65536; ++p) {
        const uint8_t* c = tables.pixelToComponents[p];
        if (c[0] != (p >> 11) || c[1] != ((p >> 6) & 31) || c[2] != (p & 31)) return false;
    }
    return true;
}

}  // namespace

bool LockSurface(os::Surface* surface, LockedSurface* out) {
    *out = LockedSurface{};
    if (!surface) return false;
    os::PixelFormat format;
    int width = 0, height = 0;
    if (os::GetPixelFormat(surface, &format) != os::DD_OK ||
        (format.bitCount != 16 && format.bitCount != 32) ||
        os::GetSurfaceDesc(surface, &width, &height) != os::DD_OK)
        return false;
    void* bits = nullptr;
    int pitch = 0;
    os::HRESULT r;
    while ((r = os::Lock(surface, &bits, &pitch)) == os::DDERR_WASSTILLDRAWING) {
    }
    if (r != os::DD_OK) return false;
    *out = LockedSurface{static_cast<uint8_t*>(bits), pitch, width, height,
                         static_cast<int>(format.bitCount / 8)};
    return true;
}

void UnlockSurface(os::Surface* surface) {
    os::Unlock(surface);
}

os::Surface* ObjectSurface(int object) {
    return object >= 0 && object < kObjectCount ? draw.objects[object].surface : nullptr;
}

bool ClipToDrawArea(int x, int y, int left, int top, int right, int bottom, Placement* p) {
    const os::Rect& c = draw.clipRect;
    int64_t px = x, py = y, l = left, t = top;
    int64_t w = int64_t{right} - left, h = int64_t{bottom} - top;
    if (px + w > c.right) w = c.right - px;
    if (py + h > c.bottom) h = c.bottom - py;
    if (px < c.left) {
        l += c.left - px;
        w -= c.left - px;
        px = c.left;
    }
    if (py < c.top) {
        t += c.top - py;
        h -= c.top - py;
        py = c.top;
    }
    if (w < 0 || h < 0) return false;
    *p = Placement{px, py, l, t, w, h};
    return true;
}

bool CutToSurfaces(const Placement& p, BlitArea* a) {
    int64_t x = p.x, y = p.y, l = p.left, t = p.top, w = p.width, h = p.height;
    auto cutStart = [](int64_t* from, int64_t* to, int64_t* size) {
        const int64_t d = std::max(-*from, -*to);
        if (d > 0) {
            *from += d;
            *to += d;
            *size -= d;
        }
    };
    cutStart(&l, &x, &w);
    cutStart(&t, &y, &h);
    w = std::min({w, a->source.width - l, a->target.width - x});
    h = std::min({h, a->source.height - t, a->target.height - y});
    if (w <= 0 || h <= 0) return false;
    a->x = static_cast<int>(x);
    a->y = static_cast<int>(y);
    a->left = static_cast<int>(l);
    a->top = static_cast<int>(t);
    a->width = static_cast<int>(w);
    a->height = static_cast<int>(h);
    return true;
}

bool CutToSurface(const LockedSurface& s, int64_t x, int64_t y, int64_t w, int64_t h, int* cx,
                  int* cy, int* cw, int* ch) {
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(x + w, s.width), y1 = std::min<int64_t>(y + h, s.height);
    if (x1 <= x0 || y1 <= y0) return false;
    *cx = static_cast<int>(x0);
    *cy = static_cast<int>(y0);
    *cw = static_cast<int>(x1 - x0);
    *ch = static_cast<int>(y1 - y0);
    return true;
}

void EnsureComponentTables() {
    if (!tables.colorTablesBuilt) BuildComponentTables();
}

void EnsureRandomTable() {
    if (!tables.randomTableBuilt) BuildRandomTable();
}

bool FastPaths(int bytesPerPixel) {
    if (draw.effectReference) return false;
    const PixelFormatDescription& f = draw.pixelFormat;
    if (bytesPerPixel == 4)  // X8R8G8B8, the layout the 32-bit fast paths are written for
        return f.shift[0] == 16 && f.shift[1] == 8 && f.shift[2] == 0 && f.max[0] == 255 &&
               f.max[1] == 255 && f.max[2] == 255;
    EnsureComponentTables();
    if (tables.fastLayoutBuild != tables.colorTablesBuilt) {
        tables.fastLayout = CheckFastLayout();
        tables.fastLayoutBuild = tables.colorTablesBuilt;
    }
    return tables.fastLayout;
}

}  // namespace effects
}  // namespace elDraw
