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

namespace {

constexpr const char* kOperation = "elDraw::Screen";
constexpr uint32_t kSystemMemory = os::DDSCAPS_SYSTEMMEMORY;

int Fail(const char* message) {
    return elSystem::Error(kOperation, message, 0);
}

// Keeps the first driver that has 3D and texture surfaces; releases the others.
bool ChooseDevice(const int* driverId, const char*, void* context) {
    auto** kept = static_cast<os::DisplayDevice**>(context);
    draw.hardwareDevice = 0;
    os::DisplayDevice* device = nullptr;
    if (os::DirectDrawCreate(driverId, &device) != os::DD_OK) return true;
    os::DisplayCaps driver, emulation;
    os::GetCaps(device, &driver, &emulation);
    if ((driver.caps & os::DDCAPS_3D) && (driver.surfaceCaps & os::DDSCAPS_TEXTURE)) {
        *kept = device;
        draw.hardwareDevice = 1;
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
    return os::CreateSurface(draw.directDraw, desc, &surface) == os::DD_OK ? surface : nullptr;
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
        tables.sineTable[i] = static_cast<int32_t>(std::sin(i * M_PI / 180.0) * 360.0);
}

void BuildColorTables() {
    BuildComponentTables();
    BuildRandomTable();
}

void BuildComponentTables() {
    const PixelFormatDescription& f = draw.pixelFormat;
    int levels[3];
    for (int c = 0; c < 3; ++c) levels[c] = f.max[c] == 63 ? 64 : 32;
    for (int r = 0; r < levels[0]; ++r)
        for (int g = 0; g < levels[1]; ++g)
            for (int b = 0; b < levels[2]; ++b) {
                const uint32_t index = (r << f.shift[0]) + (g << f.shift[1]) + b;
                if (index > 0xFFFF) continue;
                uint8_t* e = tables.pixelToComponents[index];
                e[0] = static_cast<uint8_t>(levels[0] == 64 ? r / 2 : r);
                e[1] = static_cast<uint8_t>(levels[1] == 64 ? g / 2 : g);
                e[2] = static_cast<uint8_t>(levels[2] == 64 ? b / 2 : b);
            }
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 32; ++k)
            for (int i = 0; i < 32; ++i)
                for (int j = 0; j < 32; ++j) {
                    const int fade = std::max(i - k, 0) + std::max(j + k - 31, 0);
                    tables.crossFadeTable[c][k][i][j] = static_cast<uint16_t>(fade << f.shift5[c]);
                    const int add = std::min(std::max(i - k, 0) + j, 31);
                    tables.fadeAddTable[c][k][i][j] = static_cast<uint16_t>(add << f.shift5[c]);
                }
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 32; ++i)
            for (int j = 0; j < 32; ++j)
                tables.subtractTable[c][i][j] =
                    static_cast<uint16_t>(std::max(i - j, 0) << f.shift5[c]);
    for (int s = 0; s < 94; ++s) tables.averageOfThree[s] = static_cast<uint16_t>(s / 3);
    tables.colorTablesBuilt = ++tables.componentBuilds;
}

void BuildRandomTable() {
    for (uint8_t& r : tables.randomTable) r = static_cast<uint8_t>(std::rand() % 3);
    tables.randomTableBuilt = ++tables.randomBuilds;
}

void SetClip(int left, int top, int right, int bottom) {
    draw.clipRect = os::Rect{left, top, right, bottom};
}

void SetDepth(int depth, int fallback1, int fallback2) {
    draw.fullScreenDepth = depth;
    draw.fallbackDepth1 = fallback1;
    draw.fallbackDepth2 = fallback2;
}

int FullScreenDepth() {
    return draw.fullScreenDepth;
}

os::Rect ScreenAt(int x, int y) {
    return os::Rect{x, y, x + draw.screenWidth, y + draw.screenHeight};
}

void SetPresentDest(const os::Rect& dest) {
    draw.presentDest = dest;
}

void FlipToDesktop() {
    if (draw.directDraw) os::FlipToGDISurface(draw.directDraw);
}

int Screen(int width, int height, int type) {
    draw.directDraw = nullptr;
    draw.primarySurface = nullptr;
    draw.backBuffer = nullptr;
    draw.clipper = nullptr;
    elSystem::systemState.errorFlag = 0;

    if (width == -1) {
        width = elSystem::systemState.defaultScreenWidth;
        height = elSystem::systemState.defaultScreenHeight;
    }
    draw.screenWidth = width;
    draw.screenHeight = height;
    SetClip(0, 0, width, height);

    os::DirectDrawEnumerate(ChooseDevice, &draw.directDraw);
    if (!draw.directDraw && os::DirectDrawCreate(nullptr, &draw.directDraw) != os::DD_OK)
        return Fail("DirectDrawが使用できません");

    uint32_t placement = (type == 1 || type == 3) ? 0 : kSystemMemory;
    const bool full = elSystem::systemState.fullScreen != 0;
    const uint32_t level = full ? os::DDSCL_FULLSCREEN | os::DDSCL_ALLOWREBOOT | os::DDSCL_EXCLUSIVE
                                : os::DDSCL_NORMAL;
    if (os::SetCooperativeLevel(draw.directDraw, level) != os::DD_OK)
        return Fail("フルスクリーン化できません");

    if (full) {
        os::HRESULT r = os::SetDisplayMode(draw.directDraw, width, height, draw.fullScreenDepth);
        if (r != os::DD_OK && draw.fallbackDepth1 != 0) {
            draw.fullScreenDepth = draw.fallbackDepth1;
            r = os::SetDisplayMode(draw.directDraw, width, height, draw.fullScreenDepth);
            if (r != os::DD_OK && draw.fallbackDepth2 != 0) {
                draw.fullScreenDepth = draw.fallbackDepth2;
                r = os::SetDisplayMode(draw.directDraw, width, height, draw.fullScreenDepth);
            }
        }
        if (r != os::DD_OK) return Fail("解像度が変更できません");
    } else {
        draw.fullScreenDepth = os::DesktopBitsPerPixel();
    }

    const os::SurfaceDesc primaryDesc{os::DDSD_CAPS, placement | os::DDSCAPS_PRIMARYSURFACE, 0, 0};
    if (os::CreateSurface(draw.directDraw, primaryDesc, &draw.primarySurface) != os::DD_OK)
        return Fail("表画面が生成できません");
    draw.backBuffer = MakeSurface(width, height, placement);
    if (!draw.backBuffer) return Fail("裏画面が生成できません");

    if (!full) {
        if (os::CreateClipper(draw.directDraw, &draw.clipper) != os::DD_OK)
            return Fail("クリップが生成できません");
        if (os::SetClipperWindow(draw.clipper) != os::DD_OK)
            return Fail("クリップにウィンドウハンドルを設定できません");
        if (os::SetClipper(draw.primarySurface, draw.clipper) != os::DD_OK)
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
        SpriteObject& e = draw.objects[i];
        ResetEntry(e);
        e.surface = s;
        std::strcpy(e.name, kNames[i]);
        e.width = static_cast<uint16_t>(width);
        e.height = static_cast<uint16_t>(height);
    }

    os::DisplayCaps driver, emulation;
    os::GetCaps(draw.directDraw, &driver, &emulation);
    draw.stretchFlag =
        ((draw.hardwareDevice ? driver.caps : emulation.caps) & os::DDCAPS_BLTSTRETCH) ? 1 : 0;

    os::PixelFormat format;
    if (os::GetPixelFormat(draw.backBuffer, &format) != os::DD_OK ||
        !DescribePixelFormat(format.rMask, format.gMask, format.bMask, &draw.pixelFormat))
        return Fail("ピクセル情報が取得できません");

    BuildSineTable();
    tables.colorTablesBuilt = tables.randomTableBuilt = 0;
    if (os::DesktopBitsPerPixel() == 16) BuildColorTables();

    for (int i = kFirstLoadedObject; i < kObjectCount; ++i) ResetEntry(draw.objects[i]);

    draw.presentSource = os::Rect{0, 0, width, height};
    draw.presentDest = os::Rect{elSystem::systemState.clientX, elSystem::systemState.clientY, elSystem::systemState.clientX + width,
                                elSystem::systemState.clientY + height};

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
    if (!draw.directDraw) return;
    for (SpriteObject& e : draw.objects) {
        if (!e.surface) continue;
        os::Release(e.surface);
        ResetEntry(e);
    }
    const bool full = elSystem::systemState.fullScreen != 0;
    if (!full && draw.clipper) {
        os::Release(draw.clipper);
        draw.clipper = nullptr;
    }
    if (draw.primarySurface) {
        os::Release(draw.primarySurface);
        draw.primarySurface = nullptr;
    }
    if (draw.backBuffer) {
        os::Release(draw.backBuffer);
        draw.backBuffer = nullptr;
    }
    if (full) {
        os::RestoreDisplayMode(draw.directDraw);
        os::SetCooperativeLevel(draw.directDraw, os::DDSCL_NORMAL);
    }
    os::Release(draw.directDraw);
    draw.directDraw = nullptr;
    if (full) os::CloseWindow();
}

uint32_t Color(int red, int green, int blue) {
    PixelFormatDescription f = draw.pixelFormat;
    if (f.colorMask == 0) {  // no display yet: the one a window will have
        const bool wide = os::DesktopBitsPerPixel() == 32;
        DescribePixelFormat(wide ? 0xFF0000 : 0xF800, wide ? 0xFF00 : 0x07E0, wide ? 0xFF : 0x1F,
                            &f);
    }
    const int levels[3] = {red, green, blue};
    uint32_t pixel = 0;
    for (int c = 0; c < 3; ++c) {
        const uint32_t level = static_cast<uint32_t>(std::clamp(levels[c], 0, 255));
        pixel |= (level * (f.max[c] + 1) >> 8) << f.shift[c];
    }
    return pixel;
}

}  // namespace elDraw
