// Drawing contexts on surfaces: pixels, picture copies with colour conversion, and text through
// the glyph renderer. Decoded pictures are cached by file identity, so reloading an unchanged
// file costs a stat and a copy.
#include "platform/gdi.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "platform/formats/bmp_decoder.h"
#include "platform/shared/service_resets.h"
#include "platform/shared/surface.h"
#include "platform/shared/text_render.h"

namespace os {

struct GdiFont {
    os::text::Font* font = nullptr;
};

namespace {

// The pixel buffer of the last picture that went away, for the next one to decode into: pictures
// loaded once each (most of them) then reuse the same memory.
std::vector<uint32_t>& SpareBuffer();

// A decoded picture whose pixels are turned into the display's format, in place, when a surface
// first asks for them: 0x00RRGGBB becomes R5G6B5 (the top five, six and five bits, as
// ColorToPixel converts) or stays as it is for X8R8G8B8. Should the other format be asked for
// later (a display mode of the other depth), the file is decoded again.
struct Picture {
    enum Form { Decoded, Pixels16, Pixels32 };
    std::string path;
    os::DecodedBmp decoded;
    Form form = Decoded;

    const uint8_t* PixelsIn(int bytesPerPixel) {
        const Form wanted = bytesPerPixel == 2 ? Pixels16 : Pixels32;
        if (form == Pixels16 && wanted == Pixels32 && !DecodeAgain()) return nullptr;
        uint8_t* bytes = reinterpret_cast<uint8_t*>(decoded.pixels.data());
        if (form != wanted) {
            const size_t n = decoded.pixels.size();
            // In steps through a small buffer: each step writes only where pixels have been read.
            constexpr size_t kStep = 1024;
            uint32_t rgb[kStep];
            uint16_t narrow[kStep];
            for (size_t at = 0; at < n; at += kStep) {
                const size_t m = std::min(kStep, n - at);
                std::memcpy(rgb, bytes + at * 4, m * 4);
                if (wanted == Pixels16) {
                    for (size_t i = 0; i < m; ++i)
                        narrow[i] = static_cast<uint16_t>(((rgb[i] >> 8) & 0xF800) |
                                                          ((rgb[i] >> 5) & 0x07E0) |
                                                          ((rgb[i] >> 3) & 0x1F));
                    std::memcpy(bytes + at * 2, narrow, m * 2);
                } else {
                    for (size_t i = 0; i < m; ++i) rgb[i] &= 0xFFFFFF;
                    std::memcpy(bytes + at * 4, rgb, m * 4);
                }
            }
            form = wanted;
        }
        return bytes;
    }

    Picture() { decoded.pixels.swap(SpareBuffer()); }
    ~Picture() {
        std::vector<uint32_t>& spare = SpareBuffer();
        if (decoded.pixels.capacity() > spare.capacity()) decoded.pixels.swap(spare);
    }

    bool DecodeAgain() {
        std::vector<uint8_t> file;
        os::DecodedBmp again;
        if (!ReadFile(path, &file) || !os::DecodeBmp(file.data(), file.size(), again) ||
            again.width != decoded.width || again.height != decoded.height)
            return false;
        decoded = std::move(again);
        form = Decoded;
        return true;
    }
};

// A file loaded before; its picture is kept from its second load on (a picture loaded again,
// like the dragon's reloaded every frame, is likely to be loaded once more).
struct CacheEntry {
    std::string path;
    FileStamp stamp;
    std::shared_ptr<Picture> picture;  // none while the file has been loaded only once
};

constexpr size_t kCacheEntries = 64;

// The pictures service: its buffers, which hold nothing from one load to the next, and the
// pictures kept (what ForgetPictures forgets).
struct Pictures {
    std::vector<uint32_t> spare;
    std::vector<uint8_t> fileBytes;  // one buffer for every file read: its pages stay
    std::list<CacheEntry> cache;     // most recently used first; freed first, into `spare`
};
Pictures gPictures;

std::vector<uint32_t>& SpareBuffer() {
    return gPictures.spare;
}

// The largest picture the decoder takes (2^26 pixels of 32 bits) with room for its headers.
constexpr size_t kPictureFileLimit = (size_t{256} + 1) << 20;

// The engine's error box says only that a picture could not be loaded; this line says which
// file it was and why.
std::shared_ptr<Picture> Refuse(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "picture not loaded: %s: %s\n", path.c_str(), why.c_str());
    return nullptr;
}

std::shared_ptr<Picture> Decode(const std::string& path) {
    std::vector<uint8_t>& bytes = gPictures.fileBytes;
    int error = 0;
    switch (ReadRegularFile(path, kPictureFileLimit, &bytes, &error)) {
        case FileReadStatus::Read:
            break;
        case FileReadStatus::Missing:
            return Refuse(path, "not found");
        case FileReadStatus::NotRegular:
            return Refuse(path, "not a regular file");
        case FileReadStatus::TooLarge:
            return Refuse(
                path, "larger than any picture (" + std::to_string(kPictureFileLimit) + " bytes)");
        case FileReadStatus::Unreadable:
            return Refuse(path, std::string("cannot be read: ") + std::strerror(error));
    }
    auto picture = std::make_shared<Picture>();
    picture->path = path;
    const char* why = nullptr;
    if (!os::DecodeBmp(bytes.data(), bytes.size(), picture->decoded, &why))
        return Refuse(path, bytes.empty() ? "an empty file" : why);
    return picture;
}

std::shared_ptr<Picture> LoadPicture(const std::string& path) {
    FileStamp stamp;
    const bool stamped = StatFile(path, &stamp);
    for (auto it = gPictures.cache.begin(); stamped && it != gPictures.cache.end(); ++it) {
        if (it->path != path) continue;
        if (it->stamp.size == stamp.size && it->stamp.modifiedNs == stamp.modifiedNs &&
            it->stamp.inode == stamp.inode) {
            gPictures.cache.splice(gPictures.cache.begin(), gPictures.cache, it);
            if (!it->picture) it->picture = Decode(path);
            return it->picture;
        }
        gPictures.cache.erase(it);
        break;
    }
    std::shared_ptr<Picture> picture = Decode(path);
    if (!picture) return nullptr;
    if (stamped) {
        gPictures.cache.push_front(CacheEntry{path, stamp, nullptr});
        if (gPictures.cache.size() > kCacheEntries) gPictures.cache.pop_back();
    }
    return picture;
}

os::text::TextTarget TargetOf(Surface* s) {
    return os::text::TextTarget{s->pixels, s->pitch, s->width, s->height, s->bytesPerPixel};
}

os::text::Font* DefaultFont() {
    static os::text::Font* font = [] {
        os::text::FontDesc desc;
        desc.height = 16;
        desc.weight = 700;
        return os::text::CreateFont(desc);
    }();
    return font;
}

}  // namespace

void ForgetPictures() {
    gPictures.cache.clear();
}

struct Bitmap {
    std::shared_ptr<Picture> picture;
};

HRESULT GetDC(Surface* surface, DeviceContext** dc) {
    *dc = nullptr;
    if (!surface || surface->primary) return DDERR_INVALIDPARAMS;
    if (surface->lost) return DDERR_SURFACELOST;
    if (surface->locked || surface->dcHeld) return DDERR_GENERIC;
    if (Faulted("GetDC")) return DDERR_GENERIC;
    PixelsChanged(surface);  // whatever the context draws lands in the surface
    surface->dcHeld = true;
    surface->dc = DeviceContext{};
    surface->dc.surface = surface;
    *dc = &surface->dc;
    return DD_OK;
}

HRESULT ReleaseDC(Surface* surface, DeviceContext* dc) {
    if (!surface || !dc || dc != &surface->dc || !surface->dcHeld) return DDERR_INVALIDPARAMS;
    surface->dcHeld = false;
    return DD_OK;
}

int GetDeviceCaps(DeviceContext* dc, int index) {
    if (index != BITSPIXEL) return 0;
    return dc && dc->surface ? dc->surface->bytesPerPixel * 8 : DesktopBitsPerPixel();
}

uint32_t GetPixel(DeviceContext* dc, int x, int y) {
    if (!dc) return CLR_INVALID;
    Surface* s = dc->surface;
    if (x < 0 || y < 0 || x >= s->width || y >= s->height) return CLR_INVALID;
    const uint8_t* p = s->Row(y) + x * s->bytesPerPixel;
    const uint32_t v = s->bytesPerPixel == 2 ? *reinterpret_cast<const uint16_t*>(p)
                                             : *reinterpret_cast<const uint32_t*>(p);
    return PixelToColor(v, s->bytesPerPixel);
}

uint32_t SetPixel(DeviceContext* dc, int x, int y, uint32_t color) {
    if (!dc) return CLR_INVALID;
    Surface* s = dc->surface;
    if (x < 0 || y < 0 || x >= s->width || y >= s->height) return CLR_INVALID;
    uint8_t* p = s->Row(y) + x * s->bytesPerPixel;
    const uint32_t v = ColorToPixel(color & 0xFFFFFF, s->bytesPerPixel);
    if (s->bytesPerPixel == 2)
        *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(v);
    else
        *reinterpret_cast<uint32_t*>(p) = v;
    return PixelToColor(v, s->bytesPerPixel);
}

Bitmap* LoadBitmapFile(const char* enginePath) {
    auto picture = LoadPicture(ResolvePath(enginePath));
    if (!picture) return nullptr;
    return new Bitmap{std::move(picture)};
}

Bitmap* LoadBitmapResource(const char*) {
    return nullptr;
}  // the program carries no resources

void GetBitmapSize(const Bitmap* bitmap, int* width, int* height) {
    *width = bitmap ? bitmap->picture->decoded.width : 0;
    *height = bitmap ? bitmap->picture->decoded.height : 0;
}

void DeleteBitmap(Bitmap* bitmap) {
    delete bitmap;
}

bool StretchBlt(DeviceContext* dc, int x, int y, int width, int height, const Bitmap* bitmap,
                int srcX, int srcY, int srcWidth, int srcHeight) {
    if (!dc || !bitmap || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return false;
    Surface* s = dc->surface;
    Picture& pic = *bitmap->picture;
    const int bpp = s->bytesPerPixel;
    const uint8_t* pixels = pic.PixelsIn(bpp);
    if (!pixels) return false;
    const int64_t picPitch = int64_t{pic.decoded.width} * bpp;
    // Destination pixel (x + i, y + j) takes picture pixel (srcX + i*sw/w, srcY + j*sh/h);
    // pixels outside either side are skipped. Positions are summed in 64 bits, so no argument
    // wraps around into the surface; only the rows and columns that land on it are visited.
    const int64_t firstRow = std::max<int64_t>(0, -int64_t{y});
    const int64_t endRow = std::min<int64_t>(height, int64_t{s->height} - y);
    const int64_t firstColumn = std::max<int64_t>(0, -int64_t{x});
    const int64_t endColumn = std::min<int64_t>(width, int64_t{s->width} - x);
    for (int64_t j = firstRow; j < endRow; ++j) {
        const int64_t dy = y + j;
        const int64_t sy = srcY + j * srcHeight / height;
        if (sy < 0 || sy >= pic.decoded.height) continue;
        uint8_t* drow = s->Row(static_cast<int>(dy));
        const uint8_t* srow = pixels + sy * picPitch;
        if (width == srcWidth && x >= 0 && srcX >= 0 && int64_t{x} + width <= s->width &&
            int64_t{srcX} + width <= pic.decoded.width) {
            std::memcpy(drow + int64_t{x} * bpp, srow + int64_t{srcX} * bpp,
                        static_cast<size_t>(width) * bpp);
            continue;
        }
        for (int64_t i = firstColumn; i < endColumn; ++i) {
            const int64_t dx = x + i;
            const int64_t sx = srcX + i * srcWidth / width;
            if (sx < 0 || sx >= pic.decoded.width) continue;
            std::memcpy(drow + dx * bpp, srow + sx * bpp, bpp);
        }
    }
    return true;
}

GdiFont* CreateFontIndirect(const LogFont& f) {
    os::text::FontDesc desc;
    desc.height = f.height;
    desc.width = f.width;
    desc.escapement = f.escapement;
    desc.orientation = f.orientation;
    desc.weight = f.weight;
    desc.italic = f.italic;
    desc.underline = f.underline;
    desc.strikeOut = f.strikeOut;
    desc.charSet = f.charSet;
    std::memcpy(desc.faceName, f.faceName, sizeof desc.faceName);
    desc.faceName[sizeof desc.faceName - 1] = 0;
    os::text::Font* font = os::text::CreateFont(desc);
    if (!font) return nullptr;
    // Fonts alike are one shared font that lives for the whole run, and so is its handle: the
    // engine makes and deletes a font for every line it prints.
    static std::unordered_map<os::text::Font*, GdiFont> handles;
    return &handles.try_emplace(font, GdiFont{font}).first->second;
}

void DeleteObject(GdiFont*) {}

GdiFont* SelectObject(DeviceContext* dc, GdiFont* font) {
    if (!dc) return nullptr;
    GdiFont* previous = dc->font;
    dc->font = font;
    return previous;
}

uint32_t SetTextColor(DeviceContext* dc, uint32_t color) {
    if (!dc) return CLR_INVALID;
    const uint32_t previous = dc->textColor;
    dc->textColor = color;
    return previous;
}

uint32_t SetBkColor(DeviceContext* dc, uint32_t color) {
    if (!dc) return CLR_INVALID;
    const uint32_t previous = dc->backColor;
    dc->backColor = color;
    return previous;
}

int SetBkMode(DeviceContext* dc, int mode) {
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int previous = dc->backMode;
    dc->backMode = mode;
    return previous;
}

bool TextOut(DeviceContext* dc, int x, int y, const char* text, int length) {
    if (!dc || !text || length < 0) return false;
    os::text::Font* font = dc->font ? dc->font->font : DefaultFont();
    if (!font) return false;
    Surface* s = dc->surface;
    const os::text::TextStyle style{ColorToPixel(dc->textColor & 0xFFFFFF, s->bytesPerPixel),
                                    ColorToPixel(dc->backColor & 0xFFFFFF, s->bytesPerPixel),
                                    dc->backMode == OPAQUE};
    os::text::DrawText(TargetOf(s), font, x, y, std::string_view(text, length), style);
    return true;
}

os::text::Font* SelectedFont(const DeviceContext* dc) {
    return dc->font ? dc->font->font : DefaultFont();
}

void EnumFonts(DeviceContext*, const std::function<bool(const char*, uint8_t)>& each) {
    os::text::EnumerateFonts(each);
}

}  // namespace os
