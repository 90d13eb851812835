// Display set-up: device, surfaces, clipper, the internal sprites, the pixel format description
// and the lookup tables; and its release at shutdown.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/draw/el_draw.h"
#include "engine/sound/el_sound.h"
#include "engine/system/el_system.h"
#include "platform/window.h"

namespace elDraw {

os::DisplayDevice* directDraw = nullptr;
os::Surface* primarySurface = nullptr;
os::Surface* backBuffer = nullptr;
os::Clipper* clipper = nullptr;
int32_t screenWidth = 0, screenHeight = 0;
os::Rect clipRect;
os::Rect presentSource, presentDest;
int32_t fullScreenDepth = 16, fallbackDepth1 = 0, fallbackDepth2 = 0;
int32_t hardwareDevice = 0;
int32_t stretchFlag = 0;
PixelFormatDescription pixelFormat;
int32_t sineTable[450];
uint8_t pixelToComponents[65536][3];
uint16_t crossFadeTable[3][32][32][32];
uint16_t fadeAddTable[3][32][32][32];
uint16_t subtractTable[3][32][32];
uint16_t averageOfThree[94];
uint8_t randomTable[10000];
int32_t colorTablesBuilt = 0, randomTableBuilt = 0;
int32_t wipeState = 0;
os::Rect savedClipRect;

namespace {

constexpr const char* kOperation = "elDraw::Screen";
constexpr uint32_t kSystemMemory = os::DDSCAPS_SYSTEMMEMORY;

int Fail(const char* message) {
    return elSystem::Error(kOperation, message, 0);
}

// Keeps the first driver that has 3D and texture surfaces; releases the others.
bool ChooseDevice(const int* driverId, const char*, void* context) {
    auto** kept = static_cast<os::DisplayDevice**>(context);
    hardwareDevice = 0;
    os::DisplayDevice* device = nullptr;
    if (os::DirectDrawCreate(driverId, &device) != os::DD_OK) return true;
    os::DisplayCaps driver, emulation;
    os::GetCaps(device, &driver, &emulation);
    if ((driver.caps & os::DDCAPS_3D) && (driver.surfaceCaps & os::DDSCAPS_TEXTURE)) {
        *kept = device;
        hardwareDevice = 1;
        return false;
    }
    *kept = nullptr;
    os::Release(device);
    return true;
}

os::Surface* MakeSurface(int width, int height, uint32_t caps) {
    os::SurfaceDesc desc{os::DDSD_CAPS | os::DDSD_HEIGHT | os::DDSD_WIDTH,
                         caps | os::DDSCAPS_OFFSCREENPLAIN, width, height};
    os::Surface* surface = nullptr;
    return os::CreateSurface(directDraw, desc, &surface) == os::DD_OK ? surface : nullptr;
}

void ResetEntry(SpriteObject& e) {
    e = SpriteObject{nullptr, {}, 0, 2, 0, 0, 0};
}

int16_t TrailingZeros(uint32_t mask) {
    int16_t n = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++n;
    }
    return n;
}

}  // namespace

bool DescribePixelFormat(uint32_t red, uint32_t green, uint32_t blue, PixelFormatDescription* out) {
    const uint32_t masks[3] = {red, green, blue};
    PixelFormatDescription d{};
    for (int c = 0; c < 3; ++c) {
        if (masks[c] == 0) return false;
        d.shift[c] = TrailingZeros(masks[c]);
        d.max[c] = masks[c] >> d.shift[c];
        d.shift5[c] = static_cast<int16_t>(d.max[c] == 63 ? d.shift[c] + 1 : d.shift[c]);
        d.mask[c] = masks[c];
    }
    d.halfMask = 0;
    d.colorMask = 0;
    for (int c = 0; c < 3; ++c) {
        d.halfMask |= (d.max[c] >> 1) << d.shift[c];
        d.colorMask |= d.max[c] << d.shift[c];
    }
    d.halfMask2 = (d.halfMask & 0xFFFF) | ((d.halfMask & 0xFFFF) << 16);
    *out = d;
    return true;
}

void BuildSineTable() {
    for (int i = 0; i < 450; ++i)
        sineTable[i] = static_cast<int32_t>(std::sin(i * M_PI / 180.0) * 360.0);
}

void BuildColorTables() {
    BuildComponentTables();
    BuildRandomTable();
}

void BuildComponentTables() {
    const PixelFormatDescription& f = pixelFormat;
    int levels[3];
    for (int c = 0; c < 3; ++c) levels[c] = f.max[c] == 63 ? 64 : 32;
    for (int r = 0; r < levels[0]; ++r)
        for (int g = 0; g < levels[1]; ++g)
            for (int b = 0; b < levels[2]; ++b) {
                const uint32_t index = (r << f.shift[0]) + (g << f.shift[1]) + b;
                if (index > 0xFFFF) continue;
                uint8_t* e = pixelToComponents[index];
                e[0] = static_cast<uint8_t>(levels[0] == 64 ? r / 2 : r);
                e[1] = static_cast<uint8_t>(levels[1] == 64 ? g / 2 : g);
                e[2] = static_cast<uint8_t>(levels[2] == 64 ? b / 2 : b);
            }
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 32; ++k)
            for (int i = 0; i < 32; ++i)
                for (int j = 0; j < 32; ++j) {
                    const int fade = std::max(i - k, 0) + std::max(j + k - 31, 0);
                    crossFadeTable[c][k][i][j] = static_cast<uint16_t>(fade << f.shift5[c]);
                    const int add = std::min(std::max(i - k, 0) + j, 31);
                    fadeAddTable[c][k][i][j] = static_cast<uint16_t>(add << f.shift5[c]);
                }
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 32; ++i)
            for (int j = 0; j < 32; ++j)
                subtractTable[c][i][j] = static_cast<uint16_t>(std::max(i - j, 0) << f.shift5[c]);
    for (int s = 0; s < 94; ++s) averageOfThree[s] = static_cast<uint16_t>(s / 3);
    static int32_t builds = 0;
    colorTablesBuilt = ++builds;  // a new number each time, so users can tell a rebuild
}

void BuildRandomTable() {
    for (uint8_t& r : randomTable) r = static_cast<uint8_t>(std::rand() % 3);
    static int32_t builds = 0;
    randomTableBuilt = ++builds;
}

void SetClip(int left, int top, int right, int bottom) {
    clipRect = os::Rect{left, top, right, bottom};
}

void SetDepth(int depth, int fallback1, int fallback2) {
    fullScreenDepth = depth;
    fallbackDepth1 = fallback1;
    fallbackDepth2 = fallback2;
}

int Screen(int width, int height, int type) {
    directDraw = nullptr;
    primarySurface = nullptr;
    backBuffer = nullptr;
    clipper = nullptr;
    elSystem::systemState.errorFlag = 0;

    if (width == -1) {
        width = elSystem::systemState.defaultScreenWidth;
        height = elSystem::systemState.defaultScreenHeight;
    }
    screenWidth = width;
    screenHeight = height;
    SetClip(0, 0, width, height);

    os::DirectDrawEnumerate(ChooseDevice, &directDraw);
    if (!directDraw && os::DirectDrawCreate(nullptr, &directDraw) != os::DD_OK)
        return Fail("DirectDrawが使用できません");

    uint32_t placement = (type == 1 || type == 3) ? 0 : kSystemMemory;
    const bool full = elSystem::systemState.fullScreen != 0;
    const uint32_t level = full ? os::DDSCL_FULLSCREEN | os::DDSCL_ALLOWREBOOT | os::DDSCL_EXCLUSIVE
                                : os::DDSCL_NORMAL;
    if (os::SetCooperativeLevel(directDraw, level) != os::DD_OK)
        return Fail("フルスクリーン化できません");

    if (full) {
        os::HRESULT r = os::SetDisplayMode(directDraw, width, height, fullScreenDepth);
        if (r != os::DD_OK && fallbackDepth1 != 0) {
            fullScreenDepth = fallbackDepth1;
            r = os::SetDisplayMode(directDraw, width, height, fullScreenDepth);
            if (r != os::DD_OK && fallbackDepth2 != 0) {
                fullScreenDepth = fallbackDepth2;
                r = os::SetDisplayMode(directDraw, width, height, fullScreenDepth);
            }
        }
        if (r != os::DD_OK) return Fail("解像度が変更できません");
    } else {
        fullScreenDepth = os::DesktopBitsPerPixel();
    }

    const os::SurfaceDesc primaryDesc{os::DDSD_CAPS, placement | os::DDSCAPS_PRIMARYSURFACE, 0, 0};
    if (os::CreateSurface(directDraw, primaryDesc, &primarySurface) != os::DD_OK)
        return Fail("表画面が生成できません");
    backBuffer = MakeSurface(width, height, placement);
    if (!backBuffer) return Fail("裏画面が生成できません");

    if (!full) {
        if (os::CreateClipper(directDraw, &clipper) != os::DD_OK)
            return Fail("クリップが生成できません");
        if (os::SetClipperWindow(clipper) != os::DD_OK)
            return Fail("クリップにウィンドウハンドルを設定できません");
        if (os::SetClipper(primarySurface, clipper) != os::DD_OK)
            return Fail("表画面をクリップできません");
    }
    if (type == 3) placement = kSystemMemory;

    static const char* const kNames[4] = {"内部用１", "内部用２", "内部用３", "内部用４"};
    static const char* const kFailures[4] = {
        "Bufferスプライトが生成できません", "Screenスプライトが生成できません",
        "Fontスプライトが生成できません", "Fontバッファスプライトが生成できません"};
    for (int i = 0; i < kFirstLoadedObject; ++i) {
        os::Surface* s = MakeSurface(width, height, i < 2 ? placement : kSystemMemory);
        if (!s) return Fail(kFailures[i]);
        ApplyKeyRule(s, 0x000000);
        SpriteObject& e = objects[i];
        ResetEntry(e);
        e.surface = s;
        std::strcpy(e.name, kNames[i]);
        e.width = static_cast<uint16_t>(width);
        e.height = static_cast<uint16_t>(height);
    }

    os::DisplayCaps driver, emulation;
    os::GetCaps(directDraw, &driver, &emulation);
    stretchFlag = ((hardwareDevice ? driver.caps : emulation.caps) & os::DDCAPS_BLTSTRETCH) ? 1 : 0;

    os::PixelFormat format;
    if (os::GetPixelFormat(backBuffer, &format) != os::DD_OK ||
        !DescribePixelFormat(format.rMask, format.gMask, format.bMask, &pixelFormat))
        return Fail("ピクセル情報が取得できません");

    BuildSineTable();
    colorTablesBuilt = randomTableBuilt = 0;
    if (os::DesktopBitsPerPixel() == 16) BuildColorTables();

    for (int i = kFirstLoadedObject; i < kObjectCount; ++i) ResetEntry(objects[i]);

    presentSource = os::Rect{0, 0, width, height};
    presentDest =
        os::Rect{elSystem::systemState.clientX, elSystem::systemState.clientY,
                 elSystem::systemState.clientX + width, elSystem::systemState.clientY + height};

    elSound::Init();
    elSound::ResetTable();
    elSound::InitMidi();
    elSystem::ResetInput();
    InitFont();
    elSystem::InitJoystick();
    if (elSystem::systemState.cursorConfinement) elSystem::ConfineCursorToDisplay();
    return 1;
}

void Release() {
    if (!directDraw) return;
    for (SpriteObject& e : objects) {
        if (!e.surface) continue;
        os::Release(e.surface);
        ResetEntry(e);
    }
    const bool full = elSystem::systemState.fullScreen != 0;
    if (!full && clipper) {
        os::Release(clipper);
        clipper = nullptr;
    }
    if (primarySurface) {
        os::Release(primarySurface);
        primarySurface = nullptr;
    }
    if (backBuffer) {
        os::Release(backBuffer);
        backBuffer = nullptr;
    }
    if (full) {
        os::RestoreDisplayMode(directDraw);
        os::SetCooperativeLevel(directDraw, os::DDSCL_NORMAL);
    }
    os::Release(directDraw);
    directDraw = nullptr;
    if (full) os::CloseWindow();
}

}  // namespace elDraw
