// The sprite object table: BMP pictures and blank surfaces under object numbers, their colour
// keys, and the recovery of lost surfaces.
#include <cstring>
#include <string>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "platform/system.h"

namespace elDraw {

namespace {

constexpr uint32_t kTopLeft = 0xFFFFFFFFu;
constexpr size_t kMaxName = 30;

uint32_t CapsFor(int placement) {
    return placement == 2 ? os::DDSCAPS_OFFSCREENPLAIN
                          : os::DDSCAPS_OFFSCREENPLAIN | os::DDSCAPS_SYSTEMMEMORY;
}

// Copies a decoded picture into a new surface of its size; the entry takes the size.
os::Surface* SurfaceFromBitmap(os::Bitmap* bitmap, SpriteObject& entry, int placement) {
    int w = 0, h = 0;
    os::GetBitmapSize(bitmap, &w, &h);
    entry.width = static_cast<uint16_t>(w);
    entry.height = static_cast<uint16_t>(h);
    os::Surface* s = NewSurface(w, h, placement);
    if (s) {
        os::Restore(s);
        int sw = 0, sh = 0;
        os::GetSurfaceDesc(s, &sw, &sh);
        os::DeviceContext* dc = nullptr;
        if (os::GetDC(s, &dc) == os::DD_OK) {
            os::StretchBlt(dc, 0, 0, sw, sh, bitmap, 0, 0, w, h);
            os::ReleaseDC(s, dc);
        }
    }
    os::DeleteBitmap(bitmap);
    return s;
}

// Steps shared by loading and swapping: the file beside the program, else a resource.
int LoadInto(int number, const char* name, int placement, const char* operation) {
    SpriteObject& entry = draw.objects[number];
    const std::string full = std::string(ProgramFolder()) + name;
    if (os::Bitmap* file = os::LoadBitmapFile(full.c_str())) {
        entry.surface = SurfaceFromBitmap(file, entry, placement);
        if (entry.surface) {
            ApplyKeyMode(entry);
            return 1;
        }
    }
    if (os::Bitmap* resource = os::LoadBitmapResource(name)) {
        entry.surface = SurfaceFromBitmap(resource, entry, placement);
        if (entry.surface) {
            ApplyKeyMode(entry);
            return 1;
        }
    }
    return elSystem::Error(operation, "BMPファイルを読み込めません", 0);
}

int FreeEntry() {
    for (int i = kFirstLoadedObject; i < kObjectCount; ++i)
        if (draw.objects[i].name[0] == 0) return i;
    return 0;
}

void TakeEntry(SpriteObject& e, const char* name) {
    elSystem::CopyCut(e.name, sizeof e.name, name);
    e.fromPack = 0;
    e.reloadPlacement = 2;
}

bool ValidObject(int object) {
    return object >= 0 && object < kObjectCount;
}

}  // namespace

os::Surface* NewSurface(int width, int height, int placement) {
    const os::SurfaceDesc desc{os::DDSD_CAPS | os::DDSD_HEIGHT | os::DDSD_WIDTH, CapsFor(placement),
                               width, height};
    os::Surface* s = nullptr;
    return os::CreateSurface(draw.directDraw, desc, &s) == os::DD_OK ? s : nullptr;
}

void ApplyKeyMode(SpriteObject& entry) {
    if (draw.keyTopLeft) {
        ApplyKeyRule(entry.surface, kTopLeft);
        entry.key = kTopLeft;
    } else {
        ApplyKeyRule(entry.surface, draw.keyColor);
        entry.key = draw.keyColor;
    }
}

const char* ProgramFolder() {
    if (!draw.programFolder[0]) {
        const std::string path = os::GetModuleFileName();
        // The last backslash that is a character of its own, not a second byte.
        size_t cut = 0;
        for (size_t i = 0; i < path.size(); ++i) {
            if (elSystem::IsLeadByte(static_cast<unsigned char>(path[i])))
                ++i;
            else if (path[i] == '\\')
                cut = i + 1;
        }
        elSystem::CopyCut(draw.programFolder, sizeof draw.programFolder,
                          path.substr(0, cut).c_str());
    }
    return draw.programFolder;
}

void ApplyKeyRule(os::Surface* surface, uint32_t color) {
    if (!surface) return;
    uint32_t remembered = 0;
    bool changed = false;
    os::DeviceContext* dc = nullptr;
    if (color != kTopLeft && os::GetDC(surface, &dc) == os::DD_OK) {
        remembered = os::GetPixel(dc, 0, 0);
        os::SetPixel(dc, 0, 0, color);
        os::ReleaseDC(surface, dc);
        changed = true;
    }
    uint32_t value = 0xFFFFFFFFu;
    void* bits = nullptr;
    int pitch = 0;
    os::HRESULT r;
    while ((r = os::Lock(surface, &bits, &pitch)) == os::DDERR_WASSTILLDRAWING) {
    }
    if (r == os::DD_OK) {
        std::memcpy(&value, bits, sizeof value);
        os::PixelFormat format;
        os::GetPixelFormat(surface, &format);
        if (format.bitCount < 32) value &= (1u << format.bitCount) - 1;
        os::Unlock(surface);
    }
    if (changed && os::GetDC(surface, &dc) == os::DD_OK) {
        os::SetPixel(dc, 0, 0, remembered);
        os::ReleaseDC(surface, dc);
    }
    os::SetColorKey(surface, os::DDCKEY_SRCBLT, value, value);
}

int LoadObject(const char* name, int placement) {
    constexpr const char* kOperation = "elDraw::LoadObject";
    if (std::strlen(name) > kMaxName)
        return elSystem::Error(kOperation, "ファイル名またはリソース名が長すぎます", 0);
    const int number = FreeEntry();
    if (number == 0) return elSystem::Error(kOperation, "オブジェクト数が多過ぎます", 0);
    TakeEntry(draw.objects[number], name);
    return LoadInto(number, name, placement, kOperation) ? number : 0;
}

int SwapObject(const char* name, int object, int placement) {
    constexpr const char* kOperation = "elDraw::SwapObject";
    if (std::strlen(name) > kMaxName)
        return elSystem::Error(kOperation, "ファイル名またはリソース名が長すぎます", 0);
    if (!ValidObject(object)) return 0;  // there is no such entry to swap into
    SpriteObject& entry = draw.objects[object];
    if (entry.surface) {
        os::Release(entry.surface);
        entry.surface = nullptr;
    }
    char copied[32];  // the name may be the entry's own
    std::memcpy(copied, name, std::strlen(name) + 1);
    TakeEntry(entry, copied);
    return LoadInto(object, copied, placement, kOperation);
}

int CreateObject(int width, int height, int placement) {
    constexpr const char* kOperation = "elDraw::CreateObject";
    const int number = FreeEntry();
    if (number == 0) return elSystem::Error(kOperation, "オブジェクト数が多過ぎます", 0);
    SpriteObject& entry = draw.objects[number];
    TakeEntry(entry, "*");
    entry.width = static_cast<uint16_t>(width);
    entry.height = static_cast<uint16_t>(height);
    entry.surface = NewSurface(width, height, placement);
    if (!entry.surface) return elSystem::Error(kOperation, "スプライトを作成できません", 0);
    // A new surface is all zero, so in top-left mode a blank object is keyed on black.
    ApplyKeyMode(entry);
    return number;
}

void SetColorKey(uint32_t color) {
    draw.keyColor = color;
    draw.keyTopLeft = 0;
}

void SetColorKeyPixel() {
    draw.keyTopLeft = 1;
}

void Restore() {
    if (draw.primarySurface) os::Restore(draw.primarySurface);
    if (os::IsLost(draw.backBuffer)) os::Restore(draw.backBuffer);
    for (int i = 0; i < kFirstLoadedObject; ++i)
        if (os::IsLost(draw.objects[i].surface)) os::Restore(draw.objects[i].surface);
    for (int i = kFirstLoadedObject; i < kObjectCount; ++i) {
        SpriteObject& e = draw.objects[i];
        if (!e.name[0] || !e.surface) continue;
        if (os::IsLost(e.surface)) os::Restore(e.surface);
        if (std::strcmp(e.name, "*") == 0) continue;
        SetColorKey(e.key);
        if (e.fromPack == 1)
            SwapPack(e.name, i, e.reloadPlacement);
        else
            SwapObject(e.name, i, e.reloadPlacement);
    }
}

void ReleaseObject(int object) {
    if (!ValidObject(object) || !draw.objects[object].surface) return;
    SpriteObject& e = draw.objects[object];
    os::Release(e.surface);
    e.surface = nullptr;
    e.name[0] = 0;
    e.key = 0;
    e.width = 0;
    e.height = 0;
}

void CopyColorKey(int to, int from) {
    if (!ValidObject(to) || !ValidObject(from)) return;
    uint32_t low = 0, high = 0;
    if (os::GetColorKey(draw.objects[from].surface, os::DDCKEY_SRCBLT, &low, &high) == os::DD_OK)
        os::SetColorKey(draw.objects[to].surface, os::DDCKEY_SRCBLT, low, high);
}

void SetObjectColorKey(int object, uint32_t color) {
    if (!ValidObject(object)) return;
    draw.objects[object].key = color;
    ApplyKeyRule(draw.objects[object].surface, color);
}

void SetObjectColorKeyPixel(int object) {
    if (!ValidObject(object)) return;
    draw.objects[object].key = kTopLeft;
    ApplyKeyRule(draw.objects[object].surface, kTopLeft);
}

}  // namespace elDraw
