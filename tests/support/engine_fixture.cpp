#include "tests/support/engine_fixture.h"

#include <cstdio>
#include <cstring>

#include "engine/sound/el_sound.h"
#include "platform/gdi.h"
#include "platform/shared/encoding.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// Passes of a message loop that find no message; a loop that runs this long would never end.
constexpr int kIdlePassLimit = 100000;

}  // namespace

namespace {

// No sound device, buffer, MIDI piece or bound resource outlives a test.
void ReleaseSound() {
    elSound::Reset();
    elSound::CloseMidi();  // also a piece the sequencer was told to open without the player
    os::testing::ClearResources();
}

}  // namespace

void EngineTest::SetUp() {
    ReleaseSound();
    headless::Reset();
    idlePasses_ = 0;
    headless::SetIdleHook([this] {
        if (++idlePasses_ < kIdlePassLimit) return;
        if (idlePasses_ == kIdlePassLimit)
            ADD_FAILURE() << "the message loop ran " << kIdlePassLimit
                          << " passes without ending; stopped it";
        os::PostQuitMessage(0);
    });
    os::testing::SetFaultHook(nullptr);
    os::testing::SetDesktopBitsPerPixel(0);
    elDraw::Release();
    elDraw::FreeFontDescription();
    elDraw::ResetState();
    elSystem::Init();
}

void EngineTest::TearDown() {
    os::testing::SetFaultHook(nullptr);
    os::testing::SetDesktopBitsPerPixel(0);
    os::testing::SetCallObserver(nullptr);
    ReleaseSound();
    elDraw::Release();
    elDraw::FreeFontDescription();
    if (os::WindowExists()) os::DestroyWindow();
    headless::Reset();
}

void EngineTest::OpenWindow() {
    os::WindowClass cls;
    cls.proc = WndProc;
    cls.name = "DEFAULT";
    os::RegisterClass(cls);
    elSystem::systemState.windowFlags = 3;
    elSystem::systemState.fullScreen = 0;
    ASSERT_TRUE(os::CreateWindow(0, "DEFAULT", "test", os::WS_CAPTION | os::WS_SYSMENU, 557, 227,
                                 806, 625));
    os::ShowWindow(os::SW_SHOWNORMAL);
}

void EngineTest::OpenDisplay() {
    OpenWindow();
    ASSERT_EQ(elDraw::Screen(800, 600, 1), 1);
}

void EngineTest::Pump() {
    os::Message msg;
    while (os::PeekMessage(&msg) && msg.id != os::WM_QUIT) os::DispatchMessage(msg);
}

void DepthTest::SetUp() {
    EngineTest::SetUp();
    os::testing::SetDesktopBitsPerPixel(GetParam());
    OpenDisplay();
}

std::string DepthName(const testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + "Bits";
}

std::vector<std::string> EngineTest::ErrorTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : headless::MessageBoxes())
        if (box.captionUtf8 == "エラー発生") texts.push_back(box.textUtf8);
    return texts;
}

std::string Sjis(const char* utf8) {
    return os::Utf8ToSjis(utf8);
}
std::string Utf8(const char* sjis) {
    return os::SjisToUtf8(sjis);
}

uint32_t BackBufferPixel(int x, int y) {
    os::DeviceContext* dc = nullptr;
    if (os::GetDC(elDraw::draw.backBuffer, &dc) != os::DD_OK) return 0xFFFFFFFF;
    const uint32_t c = os::GetPixel(dc, x, y);
    os::ReleaseDC(elDraw::draw.backBuffer, dc);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

void WriteBmp24(const std::string& path, int width, int height, uint32_t (*colour)(int, int)) {
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes * height);
    uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) { std::memcpy(header + at, &v, 4); };
    auto put16 = [&](int at, uint16_t v) { std::memcpy(header + at, &v, 2); };
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, dataSize);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(header, 1, sizeof header, f);
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            row[x * 3] = static_cast<uint8_t>(c);
            row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fclose(f);
}
