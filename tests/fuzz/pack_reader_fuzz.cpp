// libFuzzer target for picture pack files, read through the engine's own loaders on the headless
// backend. The input's first byte chooses the request, the rest is the pack file. Any pack must
// load or be refused without a memory error; a loaded object has its record's size; and the
// record reader never vouches for a record whose pixels the file does not hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/draw/el_draw.h"
#include "engine/draw/pack_records.h"
#include "engine/system/el_system.h"
#include "platform/headless/headless.h"
#include "platform/testing.h"
#include "tests/fuzz/fuzz_engine.h"

namespace {

std::string gPackPath;  // beside the fuzzer, where the engine looks for packs

bool SetUpOnce() {
    const std::string folder = fuzz::StartEngine(64, 64);
    gPackPath = folder + "pack-fuzz.pak";
    elDraw::SetPackFile("pack-fuzz.pak");
    return true;
}

// A request: a name the pack may hold, or the first name-like run of the input itself.
std::string Requested(uint8_t choice, const uint8_t* pack, size_t size) {
    static const char* const kNames[] = {"A.BMP", "title.bmp", "X", ""};
    if (choice % 5 < 4) return kNames[choice % 5];
    std::string name;
    for (size_t i = 4; i < size && pack[i] != 0 && name.size() < 40; ++i)
        name += static_cast<char>(pack[i]);
    return name;
}

// Reading the record that the lookup found must never run out of pixels.
void CheckReader(const uint8_t* pack, size_t size, const char* wanted) {
    if (size == 0) return;
    FILE* f = fmemopen(const_cast<uint8_t*>(pack), size, "rb");
    if (!f) return;
    char upper[64];
    std::snprintf(upper, sizeof upper, "%s", wanted);
    elDraw::pack::UpperCase(upper);
    elDraw::pack::Record r;
    if (elDraw::pack::FindRecord(f, upper, &r) == elDraw::pack::Lookup::kFound) {
        static uint16_t row[65536];
        for (int y = 0; y < r.height; ++y)
            if (!elDraw::pack::ReadPixels(f, row, r.width)) std::abort();
        for (int x = 0; x < r.width && r.height > 0; ++x) {
            if (elDraw::pack::DisplayPixel(row[x], elDraw::draw.pixelFormat, 16) > 0xFFFF)
                std::abort();
            if (elDraw::pack::DisplayPixel(row[x], elDraw::draw.pixelFormat, 32) > 0xFFFFFF)
                std::abort();
        }
    }
    std::fclose(f);
}

// Failed loads leave their entries taken: every input starts from an empty table.
void ClearObjects() {
    for (int i = elDraw::kFirstLoadedObject; i < elDraw::kObjectCount; ++i) {
        elDraw::ReleaseObject(i);
        elDraw::draw.objects[i].name[0] = 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = SetUpOnce();
    (void)ready;
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    const uint8_t* pack = data + 1;
    const size_t packSize = size - 1;
    FILE* f = std::fopen(gPackPath.c_str(), "wb");
    if (!f) std::abort();
    if (packSize && std::fwrite(pack, 1, packSize, f) != packSize) std::abort();
    std::fclose(f);

    const std::string name = Requested(choice, pack, packSize);
    CheckReader(pack, packSize, name.c_str());

    const int object = elDraw::LoadPack(name.c_str(), (choice & 0x20) ? 1 : 2);
    if (object != 0) {
        const elDraw::SpriteObject& e = elDraw::draw.objects[object];
        int w = 0, h = 0;
        if (!e.surface || os::GetSurfaceDesc(e.surface, &w, &h) != os::DD_OK || w != e.width ||
            h != e.height || e.fromPack != 1)
            std::abort();
        elDraw::DrawObject(-3, -3, object, 0, 0, w, h);
        if (choice & 0x40) {
            os::testing::LoseAllSurfaces();
            elDraw::Restore();  // reloads the object from the pack
        }
        if (choice & 0x80 && elDraw::SwapPack(name.c_str(), object, 2) != object) std::abort();
    }
    ClearObjects();
    headless::ForgetMessageBoxes();
    return 0;
}
