// Picture pack files: loading one picture of a pack into a new sprite object or into an existing
// one (also the reload path of Restore for pack objects), and writing a pack from the BMP files
// of a folder.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/draw/el_draw.h"
#include "engine/draw/pack_records.h"
#include "engine/system/el_system.h"
#include "platform/files.h"

namespace elDraw {

namespace {

constexpr size_t kMaxName = 30;

const char* const kNoPack = "パックファイル名が指定されていません";
const char* const kNoPicture = "BMPファイルを読み込めません";

std::string InProgramFolder(const char* name) {
    return std::string(ProgramFolder()) + (name ? name : "");
}

// Opens the pack and finds the record; the file stands at its first pixel. Null after an error
// report.
FILE* FindRecord(const char* operation, const char* wanted, pack::Record* record) {
    FILE* f =
        draw.packFile[0] ? os::OpenFile(InProgramFolder(draw.packFile).c_str(), "rb") : nullptr;
    if (!f) {
        elSystem::Error(operation, kNoPack, 0);
        return nullptr;
    }
    if (pack::FindRecord(f, wanted, record) != pack::Lookup::kFound) {
        std::fclose(f);
        elSystem::Error(operation, kNoPicture, 0);
        return nullptr;
    }
    return f;
}

enum class Staged { kDone, kNotLocked, kShort };

// Writes the record's pixels, from `pixelsAt` in the file, into the staging surface in the
// display's format, a few hundred at a time.
Staged Stage(FILE* f, long pixelsAt, const pack::Record& r, os::Surface* staging) {
    void* bits = nullptr;
    int pitch = 0;
    os::HRESULT result;
    while ((result = os::Lock(staging, &bits, &pitch)) == os::DDERR_WASSTILLDRAWING) {
    }
    if (result != os::DD_OK) return Staged::kNotLocked;
    os::PixelFormat format;
    os::GetPixelFormat(staging, &format);
    const int depth = static_cast<int>(format.bitCount);
    bool complete = std::fseek(f, pixelsAt, SEEK_SET) == 0;
    uint16_t run[256];
    for (int y = 0; y < r.height && complete; ++y) {
        uint8_t* row = static_cast<uint8_t*>(bits) + static_cast<intptr_t>(y) * pitch;
        for (int x = 0; x < r.width && complete; x += 256) {
            const int n = r.width - x < 256 ? r.width - x : 256;
            complete = pack::ReadPixels(f, run, n);
            for (int i = 0; i < n && complete; ++i) {
                const uint32_t v = pack::DisplayPixel(run[i], draw.pixelFormat, depth);
                if (depth == 16)
                    reinterpret_cast<uint16_t*>(row)[x + i] = static_cast<uint16_t>(v);
                else
                    reinterpret_cast<uint32_t*>(row)[x + i] = v;
            }
        }
    }
    os::Unlock(staging);
    return complete ? Staged::kDone : Staged::kShort;
}

// Copies the record's pixels into object `number` (whose surface has the record's size) through
// a temporary object, then names the object after the record. Closes the file.
int Fill(const char* operation, FILE* f, const pack::Record& r, int number, const char* name) {
    const long pixelsAt = std::ftell(f);
    const int temporary = CreateObject(r.width, r.height, 2);
    if (temporary == 0) {
        std::fclose(f);
        return 0;  // reported by CreateObject
    }
    Staged staged = Stage(f, pixelsAt, r, draw.objects[temporary].surface);
    const os::Rect whole{0, 0, r.width, r.height};
    os::HRESULT result = os::DDERR_GENERIC;
    for (int attempt = 0; attempt < 10 && staged == Staged::kDone; ++attempt) {
        result = os::Blt(draw.objects[number].surface, &whole, draw.objects[temporary].surface,
                         &whole, os::DDBLT_WAIT, 0);
        if (result == os::DD_OK) break;
        if (result == os::DDERR_SURFACELOST) {
            // Restore gives the temporary surface back without its pixels: stage them again.
            Restore();
            staged = Stage(f, pixelsAt, r, draw.objects[temporary].surface);
        }
    }
    std::fclose(f);
    if (staged == Staged::kNotLocked) return 0;
    if (staged == Staged::kShort) return elSystem::Error(operation, kNoPicture, 0);
    if (result != os::DD_OK)
        return elSystem::Error(operation, "サーフェース間で展開できません", result);

    ReleaseObject(temporary);
    SpriteObject& e = draw.objects[number];
    ApplyKeyMode(e);
    elSystem::CopyCut(e.name, sizeof e.name, name);
    e.fromPack = 1;
    e.reloadPlacement = 2;
    e.width = r.width;
    e.height = r.height;
    return number;
}

// The requested name upper-cased; false (after a report) when no entry could keep it.
bool Wanted(const char* operation, const char* name, char (&wanted)[32]) {
    if (!name || std::strlen(name) > kMaxName) {
        elSystem::Error(operation, "ファイル名またはリソース名が長すぎます", 0);
        return false;
    }
    std::strcpy(wanted, name);
    pack::UpperCase(wanted);
    return true;
}

int FirstFreeEntry() {
    for (int i = kFirstLoadedObject; i < kObjectCount; ++i)
        if (draw.objects[i].name[0] == 0) return i;
    return 0;
}

// Appends one record made from a loaded object; false after a report.
bool AppendRecord(FILE* out, int object, const char* name) {
    constexpr const char* kOperation = "elDraw::Convert";
    SpriteObject& e = draw.objects[object];
    os::DeviceContext* dc = nullptr;
    if (os::GetDC(e.surface, &dc) != os::DD_OK) {
        elSystem::Error(kOperation, kNoPicture, 0);
        return false;
    }
    bool written = pack::WriteRecordHead(out, e.width, e.height, name);
    std::vector<uint8_t> row(static_cast<size_t>(e.width) * 2);
    for (int y = 0; y < e.height && written; ++y) {
        for (int x = 0; x < e.width; ++x) {
            const uint16_t p = pack::PackPixel(os::GetPixel(dc, x, y));
            row[2 * x] = static_cast<uint8_t>(p);
            row[2 * x + 1] = static_cast<uint8_t>(p >> 8);
        }
        written = std::fwrite(row.data(), 1, row.size(), out) == row.size();
    }
    os::ReleaseDC(e.surface, dc);
    if (!written) elSystem::Error(kOperation, "パックファイルに書き込めません", 0);
    return written;
}

}  // namespace

void SetPackFile(const char* name) {
    elSystem::CopyCut(draw.packFile, sizeof draw.packFile, name ? name : "");
}

int LoadPack(const char* name, int placement) {
    constexpr const char* kOperation = "elDraw::LoadPack";
    char wanted[32];
    if (!Wanted(kOperation, name, wanted)) return 0;
    pack::Record record;
    FILE* f = FindRecord(kOperation, wanted, &record);
    if (!f) return 0;
    const int number = CreateObject(record.width, record.height, placement);
    if (number == 0) {
        std::fclose(f);
        return 0;  // reported by CreateObject
    }
    return Fill(kOperation, f, record, number, wanted);
}

int SwapPack(const char* name, int object, int placement) {
    constexpr const char* kOperation = "elDraw::SwapPack";
    char wanted[32];  // the name may be the entry's own
    if (!Wanted(kOperation, name, wanted)) return 0;
    if (object < 0 || object >= kObjectCount) return 0;  // there is no such entry to swap into
    pack::Record record;
    FILE* f = FindRecord(kOperation, wanted, &record);
    if (!f) return 0;
    SpriteObject& e = draw.objects[object];
    if (e.surface) os::Release(e.surface);
    // The entry is the new picture's from here on: taken (so the temporary object goes
    // elsewhere) and, should a lost surface run Restore meanwhile, reloaded as that picture.
    elSystem::CopyCut(e.name, sizeof e.name, wanted);
    e.fromPack = 1;
    e.reloadPlacement = 2;
    e.surface = NewSurface(record.width, record.height, placement);
    if (!e.surface) {
        std::fclose(f);
        return elSystem::Error(kOperation, "スプライトを作成できません", 0);
    }
    return Fill(kOperation, f, record, object, wanted);
}

int Convert(const char* pack, const char* folder, int fresh) {
    constexpr const char* kOperation = "elDraw::Convert";
    if (os::DesktopBitsPerPixel() <= 16)
        return elSystem::Error(kOperation, "画面をフルカラーにして下さい", 0);
    const std::string packPath = InProgramFolder(pack);
    if (fresh) os::RemoveFile(packPath.c_str());
    const std::string prefix = folder && folder[0] ? std::string(folder) + "\\" : "";
    for (const std::string& file :
         os::FindFiles(InProgramFolder((prefix + "*.BMP").c_str()).c_str())) {
        std::vector<char> path(prefix.begin(), prefix.end());
        path.insert(path.end(), file.begin(), file.end());
        path.push_back(0);
        pack::UpperCase(path.data());
        const int entry = FirstFreeEntry();
        const int object = LoadObject(path.data(), 1);
        if (object == 0) {
            // Reported by LoadObject. Its entry is of no use to anyone: free it again.
            if (entry && !draw.objects[entry].surface &&
                std::strcmp(draw.objects[entry].name, path.data()) == 0)
                draw.objects[entry].name[0] = 0;
            continue;
        }
        FILE* out = os::OpenFile(packPath.c_str(), "ab");
        if (!out) {
            ReleaseObject(object);
            return elSystem::Error(kOperation, "パックファイルに書き込めません", 0);
        }
        const bool appended = AppendRecord(out, object, path.data() + prefix.size());
        const bool closed = std::fclose(out) == 0;
        ReleaseObject(object);
        if (!appended) return 0;
        if (!closed) return elSystem::Error(kOperation, "パックファイルに書き込めません", 0);
    }
    return 1;
}

}  // namespace elDraw
