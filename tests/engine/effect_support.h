// Pixel access for the effect tests: surfaces filled from functions or random numbers, read
// back, saved and compared.
#pragma once
#include <cstdint>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/draw/el_draw.h"
#include "tests/support/engine_fixture.h"

namespace effect_test {

// Every pixel of a surface, rows top-down; pixel values of the surface's own format.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> v;
    uint32_t At(int x, int y) const { return v[static_cast<size_t>(y) * width + x]; }
    bool operator==(const Pixels&) const = default;
};

// gtest prints the first pixel that differs from the other picture of a comparison, not the
// whole picture.
inline void PrintTo(const Pixels& p, std::ostream* os) {
    *os << p.width << "x" << p.height << " picture";
}

// "(x, y): a != b" for the first pixel where the two differ, or "same".
inline std::string FirstDifference(const Pixels& a, const Pixels& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.At(x, y) != b.At(x, y)) {
                std::ostringstream s;
                s << "(" << x << ", " << y << "): " << std::hex << a.At(x, y)
                  << " != " << b.At(x, y);
                return s.str();
            }
    return "same";
}

inline int BytesPerPixel(os::Surface* s) {
    os::PixelFormat f;
    os::GetPixelFormat(s, &f);
    return static_cast<int>(f.bitCount / 8);
}

inline Pixels Read(os::Surface* s) {
    Pixels p;
    os::GetSurfaceDesc(s, &p.width, &p.height);
    p.v.resize(static_cast<size_t>(p.width) * p.height);
    void* bits = nullptr;
    int pitch = 0;
    EXPECT_EQ(os::Lock(s, &bits, &pitch), os::DD_OK);
    const int bpp = BytesPerPixel(s);
    for (int y = 0; y < p.height; ++y) {
        const uint8_t* row = static_cast<uint8_t*>(bits) + y * pitch;
        uint32_t* out = &p.v[static_cast<size_t>(y) * p.width];
        for (int x = 0; x < p.width; ++x)
            out[x] = bpp == 2 ? reinterpret_cast<const uint16_t*>(row)[x]
                              : reinterpret_cast<const uint32_t*>(row)[x];
    }
    os::Unlock(s);
    return p;
}

inline void Write(os::Surface* s, const Pixels& p) {
    void* bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(os::Lock(s, &bits, &pitch), os::DD_OK);
    const int bpp = BytesPerPixel(s);
    for (int y = 0; y < p.height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(bits) + y * pitch;
        const uint32_t* in = &p.v[static_cast<size_t>(y) * p.width];
        for (int x = 0; x < p.width; ++x) {
            if (bpp == 2)
                reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(in[x]);
            else
                reinterpret_cast<uint32_t*>(row)[x] = in[x];
        }
    }
    os::Unlock(s);
}

template <class F>
void Fill(os::Surface* s, F&& colour) {
    Pixels p;
    os::GetSurfaceDesc(s, &p.width, &p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.v.push_back(colour(x, y));
    Write(s, p);
}

inline uint32_t PixelAt(os::Surface* s, int x, int y) {
    void* bits = nullptr;
    int pitch = 0;
    if (os::Lock(s, &bits, &pitch) != os::DD_OK) return 0xDEADBEEF;
    const uint8_t* at = static_cast<uint8_t*>(bits) + y * pitch + x * BytesPerPixel(s);
    const uint32_t v = BytesPerPixel(s) == 2 ? *reinterpret_cast<const uint16_t*>(at)
                                             : *reinterpret_cast<const uint32_t*>(at);
    os::Unlock(s);
    return v;
}

// A 16-bit 5-6-5 pixel from 5-bit components (green's lowest bit 0).
constexpr uint16_t P5(int r, int g, int b) {
    return static_cast<uint16_t>((r << 11) | (g << 6) | b);
}
// A 32-bit pixel from 8-bit components.
constexpr uint32_t P8(int r, int g, int b) {
    return static_cast<uint32_t>((r << 16) | (g << 8) | b);
}

// A random pixel of the surface's format; about one in `transparentOneIn` is 0.
inline uint32_t RandomPixel(std::mt19937& rng, int bytesPerPixel, int transparentOneIn = 4) {
    if (transparentOneIn > 0 && rng() % transparentOneIn == 0) return 0;
    return bytesPerPixel == 2 ? rng() & 0xFFFF : rng() & 0xFFFFFF;
}

// The display made as the game makes it, for tests of one pixel size: the test is skipped on a
// display of the other size (the depth is chosen per process, see MILTERRA_DEPTH).
template <int kBytesPerPixel>
class EffectTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenDisplay();
        if (BytesPerPixel(elDraw::backBuffer) != kBytesPerPixel)
            GTEST_SKIP() << (kBytesPerPixel == 2 ? "16-bit" : "32-bit") << " display only";
    }
    void TearDown() override {
        elDraw::effectReference = 0;
        EngineTest::TearDown();
    }
    // A w x h object filled with one pixel value.
    int Sprite(int w, int h, uint32_t value) {
        const int n = elDraw::CreateObject(w, h, 2);
        Fill(elDraw::objects[n].surface, [&](int, int) { return value; });
        return n;
    }
    void Back(uint32_t value) {
        Fill(elDraw::backBuffer, [&](int, int) { return value; });
    }
    uint32_t At(int x, int y) { return PixelAt(elDraw::backBuffer, x, y); }
};

}  // namespace effect_test
