#include "platform/formats/bmp_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint32_t>;

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;
constexpr uint8_t kPad = 0xAB;  // row padding that must never show up as a pixel
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
const Pixels kFour = {0x102030, 0x405060, 0x708090, 0xA0B0C0};  // entry 0 is not black

void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v);
    Put16(b, at + 2, v >> 16);
}

// A test picture file, described field by field and laid out by Write().
struct Bmp {
    int32_t width, height;
    uint16_t bpp;
    uint32_t infoSize = 40, compression = kRgb, colorsUsed = 0;
    uint16_t planes = 1;
    Pixels palette;               // 0x00RRGGBB
    std::vector<uint32_t> masks;  // red, green, blue: in the header, or after a 40-byte one
    Bytes data;                   // as stored from bfOffBits
    int64_t offBits = -1;         // -1: right after headers and palette

    Bmp(int32_t w, int32_t h, uint16_t depth) : width(w), height(h), bpp(depth) {}
    Bmp& Header(uint32_t size) { return infoSize = size, *this; }
    Bmp& Compression(uint32_t c) { return compression = c, *this; }
    Bmp& Planes(uint16_t n) { return planes = n, *this; }
    Bmp& Palette(Pixels p, uint32_t used = 0) { return palette = p, colorsUsed = used, *this; }
    Bmp& Masks(std::vector<uint32_t> m) { return masks = m, *this; }
    Bmp& Data(Bytes d) { return data = d, *this; }
    Bmp& OffBits(int64_t at) { return offBits = at, *this; }

    Bytes Write() const {
        Bytes b(14 + infoSize);
        b[0] = 'B';
        b[1] = 'M';
        Put32(b, 14, infoSize);
        if (infoSize == 12) {
            Put16(b, 18, uint32_t(width));
            Put16(b, 20, uint32_t(height));
            Put16(b, 22, planes);
            Put16(b, 24, bpp);
        } else {
            Put32(b, 18, uint32_t(width));
            Put32(b, 22, uint32_t(height));
            Put16(b, 26, planes);
            Put16(b, 28, bpp);
            Put32(b, 30, compression);
            Put32(b, 46, colorsUsed);
        }
        if (infoSize == 40) b.resize(b.size() + 4 * masks.size());
        for (size_t i = 0; i < masks.size(); ++i) Put32(b, 54 + 4 * i, masks[i]);
        for (uint32_t c : palette) {
            b.insert(b.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
            if (infoSize != 12) b.push_back(0x5A);  // reserved byte, ignored
        }
        Put32(b, 10, offBits >= 0 ? uint32_t(offBits) : uint32_t(b.size()));
        b.insert(b.end(), data.begin(), data.end());
        Put32(b, 2, uint32_t(b.size()));
        return b;
    }
};

// Stored rows, each padded to 4 bytes with kPad.
Bytes Rows(std::initializer_list<Bytes> rows) {
    Bytes out;
    for (const Bytes& r : rows) {
        out.insert(out.end(), r.begin(), r.end());
        out.resize((out.size() + 3) / 4 * 4, kPad);
    }
    return out;
}

Pixels Ramp(size_t n) {  // entry i has colour i
    Pixels p(n);
    for (size_t i = 0; i < n; ++i) p[i] = uint32_t(i);
    return p;
}

Bytes Cut(Bytes b, size_t length) {
    b.resize(length);
    return b;
}

Bytes Patched(Bytes b, size_t at, uint32_t value, int width = 4) {
    for (int i = 0; i < width; ++i) b[at + i] = uint8_t(value >> (8 * i));
    return b;
}

struct Decoded {
    bool ok = false;
    os::DecodedBmp bmp;
};

Decoded Decode(const Bytes& file) {
    Decoded d;
    d.ok = os::DecodeBmp(file.data(), file.size(), d.bmp);
    return d;
}

struct PixelCase {
    std::string name;
    Bmp file;
    Pixels expected;  // top-down
};

class BmpDecodesPixels : public testing::TestWithParam<PixelCase> {};

TEST_P(BmpDecodesPixels, Matches) {
    const PixelCase& c = GetParam();
    const Decoded d = Decode(c.file.Write());
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.bmp.width, c.file.width);
    EXPECT_EQ(d.bmp.height, std::abs(c.file.height));
    EXPECT_EQ(d.bmp.pixels, c.expected);
}

const auto kCaseName = [](const auto& info) { return info.param.name; };

// Rows are stored bottom row first, unless the height is negative.
INSTANTIATE_TEST_SUITE_P(
    Depths, BmpDecodesPixels,
    testing::Values(
        PixelCase{"Bpp1Width10",
                  Bmp(10, 2, 1)
                      .Palette({kRed, kBlue})
                      .Data(Rows({{0b10110000, 0b01000000}, {0b00000001, 0b11000000}})),
                  {kRed,  kRed, kRed,  kRed,  kRed, kRed, kRed, kBlue, kBlue, kBlue,    //
                   kBlue, kRed, kBlue, kBlue, kRed, kRed, kRed, kRed,  kRed,  kBlue}},  //
        PixelCase{"Bpp4OddWidth",
                  Bmp(3, 1, 4).Palette(kFour, 4).Data(Rows({{0x31, 0x20}})),
                  {kFour[3], kFour[1], kFour[2]}},
        PixelCase{"Bpp8",
                  Bmp(3, 2, 8).Palette(kFour, 4).Data(Rows({{0, 1, 2}, {3, 2, 1}})),
                  {kFour[3], kFour[2], kFour[1], kFour[0], kFour[1], kFour[2]}},
        PixelCase{"Bpp8GroupOfFourAndTail",
                  Bmp(6, 1, 8).Palette(Ramp(256)).Data(Rows({{5, 4, 3, 2, 1, 0}})),
                  {5, 4, 3, 2, 1, 0}},
        PixelCase{"Bpp8IndexPastPaletteIsBlack",
                  Bmp(3, 1, 8).Palette({kRed, kGreen}, 2).Data(Rows({{1, 2, 255}})),
                  {kGreen, 0, 0}},
        PixelCase{"Bpp8PaletteOf300KeepsFirst256",
                  Bmp(1, 1, 8).Palette(Ramp(300), 300).Data(Rows({{255}})),
                  {255}},
        PixelCase{"Bpp1PaletteLongerThanDepthAllows",
                  Bmp(2, 1, 1).Palette({kGreen, kBlue}, 300).Data(Rows({{0x40}})),
                  {kGreen, kBlue}},
        PixelCase{"Bpp16Rgb555",
                  Bmp(3, 1, 16).Data(Rows({{0x00, 0x7C, 0x21, 0x04, 0xFF, 0x7F}})),
                  {kRed, 0x080808, kWhite}},
        PixelCase{"Bpp24Padded",
                  Bmp(1, 2, 24).Data(Rows({{1, 2, 3}, {0xFF, 0x80, 0x00}})),
                  {0x0080FF, 0x030201}},
        PixelCase{"Bpp24GroupOfFourAndTail",
                  Bmp(5, 1, 24).Data(Rows({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}})),
                  {0x030201, 0x060504, 0x090807, 0x0C0B0A, 0x0F0E0D}},
        PixelCase{"Bpp32IgnoresFourthByte",
                  Bmp(2, 1, 32).Data(Rows({{1, 2, 3, 0xFF, 0xFF, 0x00, 0x00, 0x77}})),
                  {0x030201, kBlue}},
        // Three entries before the pixel data: index 3 is past the table, not the pixel bytes.
        PixelCase{"CoreHeaderBpp8ShortPalette",
                  Bmp(3, 1, 8).Header(12).Palette({kRed, kGreen, kBlue}).Data(Rows({{2, 1, 3}})),
                  {kBlue, kGreen, 0}},
        PixelCase{"CoreHeaderBpp24",
                  Bmp(2, 1, 24).Header(12).Data(Rows({{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}})),
                  {0x302010, 0x605040}},
        PixelCase{"V5HeaderBpp4TopDown",
                  Bmp(2, -2, 4).Header(124).Palette(kFour, 4).Data(Rows({{0x01}, {0x23}})),
                  {kFour[0], kFour[1], kFour[2], kFour[3]}}),
    kCaseName);

INSTANTIATE_TEST_SUITE_P(
    Bitfields, BmpDecodesPixels,
    testing::Values(
        PixelCase{"Masks565AfterInfoHeader",
                  Bmp(3, 1, 16)
                      .Compression(kBitfields)
                      .Masks({0xF800, 0x07E0, 0x001F})
                      .Data(Rows({{0x00, 0xF8, 0xE0, 0x07, 0x41, 0x08}})),
                  {kRed, kGreen, 0x080808}},
        PixelCase{"Masks555InV4Header",
                  Bmp(2, 1, 16)
                      .Header(108)
                      .Compression(kBitfields)
                      .Masks({0x7C00, 0x03E0, 0x001F})
                      .Data(Rows({{0xE0, 0x03, 0x10, 0x42}})),
                  {kGreen, 0x848484}},
        PixelCase{"Masks888SwappedInV2Header",
                  Bmp(1, 1, 32)
                      .Header(52)
                      .Compression(kBitfields)
                      .Masks({0x0000FF, 0x00FF00, 0xFF0000})
                      .Data({0x11, 0x22, 0x33, 0x44}),
                  {0x112233}},
        PixelCase{"Masks888InV3Header",
                  Bmp(1, 1, 32)
                      .Header(56)
                      .Compression(kBitfields)
                      .Masks({0xFF0000, 0x00FF00, 0x0000FF})
                      .Data({0x11, 0x22, 0x33, 0x44}),
                  {0x332211}},
        // red = 0x202 keeps its top 8 bits, green = 0, blue = 0x3FF.
        PixelCase{"Masks10BitKeepTopBits",
                  Bmp(1, 1, 32)
                      .Header(124)
                      .Compression(kBitfields)
                      .Masks({0x3FF00000, 0x000FFC00, 0x000003FF})
                      .Data({0xFF, 0x03, 0x20, 0x20}),
                  {0x8000FF}},
        // red = 0b10 (2 bits), green = 0b100 over a 3-bit span with a hole, blue = 1 (1 bit).
        PixelCase{"MasksNarrowAndWithHole",
                  Bmp(1, 1, 16)
                      .Compression(kBitfields)
                      .Masks({0xC000, 0x0500, 0x0001})
                      .Data(Rows({{0x01, 0x84}})),
                  {0xAA92FF}}),
    kCaseName);

// Pixels that the stream skips keep palette entry 0, which is not black here.
INSTANTIATE_TEST_SUITE_P(
    RunLength, BmpDecodesPixels,
    testing::Values(
        PixelCase{
            "Rle8RunsAndEndOfLine",
            Bmp(4, 2, 8).Compression(kRle8).Palette(kFour).Data({3, 1, 1, 2, 0, 0, 2, 3, 0, 1}),
            {kFour[3], kFour[3], kFour[0], kFour[0], kFour[1], kFour[1], kFour[1], kFour[2]}},
        PixelCase{
            "Rle8Delta",
            Bmp(4, 3, 8).Compression(kRle8).Palette(kFour).Data({1, 1, 0, 2, 2, 1, 1, 2, 0, 1}),
            {kFour[0], kFour[0], kFour[0], kFour[0],    //
             kFour[0], kFour[0], kFour[0], kFour[2],    //
             kFour[1], kFour[0], kFour[0], kFour[0]}},  //
        PixelCase{"Rle8AbsoluteOddPaddedAndEven",
                  Bmp(4, 2, 8).Compression(kRle8).Palette(kFour).Data({0, 3, 1, 2, 3, 2, 0, 0, 0, 4,
                                                                       3, 2, 1, 0, 0, 1}),
                  {kFour[3], kFour[2], kFour[1], kFour[0], kFour[1], kFour[2], kFour[3], kFour[0]}},
        // The top row's run and literal overflow the right edge; nothing wraps into another row.
        PixelCase{"Rle8PastRightEdgeIsDropped",
                  Bmp(2, 2, 8).Compression(kRle8).Palette(kFour).Data({1, 2, 0, 0, 5, 1, 0, 4, 3, 3,
                                                                       3, 3, 0, 1}),
                  {kFour[1], kFour[1], kFour[2], kFour[0]}},
        PixelCase{"Rle8EarlyEndOfBitmap",
                  Bmp(2, 2, 8).Compression(kRle8).Palette(kFour).Data({1, 3, 0, 1}),
                  {kFour[0], kFour[0], kFour[3], kFour[0]}},
        PixelCase{
            "Rle8IndexPastPaletteIsBlack",
            Bmp(3, 1, 8).Compression(kRle8).Palette({kRed, kGreen}, 2).Data({1, 1, 1, 9, 0, 1}),
            {kGreen, 0, kRed}},
        PixelCase{"Rle4RunsAlternateNibbles",
                  Bmp(5, 1, 4).Compression(kRle4).Palette(kFour).Data({5, 0x12, 0, 1}),
                  {kFour[1], kFour[2], kFour[1], kFour[2], kFour[1]}},
        PixelCase{
            "Rle4EndOfLine",
            Bmp(4, 2, 4).Compression(kRle4).Palette(kFour).Data({3, 0x21, 0, 0, 2, 0x33, 0, 1}),
            {kFour[3], kFour[3], kFour[0], kFour[0], kFour[2], kFour[1], kFour[2], kFour[0]}},
        PixelCase{
            "Rle4AbsoluteAndDelta",
            Bmp(8, 2, 4).Compression(kRle4).Palette(kFour).Data({0, 3, 0x32, 0x10, 0, 2, 0, 1, 0, 5,
                                                                 0x12, 0x31, 0x20, 0xEE, 0, 1}),
            {kFour[0], kFour[0], kFour[0], kFour[1], kFour[2], kFour[3], kFour[1], kFour[2],
             kFour[3], kFour[2], kFour[1], kFour[0], kFour[0], kFour[0], kFour[0], kFour[0]}}),
    kCaseName);

// A 5- or 6-bit channel widened to 8 bits must come back exactly when truncated again.
TEST(BmpChannelWidening, TruncatesBackExactly) {
    Bytes data;
    for (uint32_t v = 0; v < 64; ++v) {
        const uint32_t px = (v & 31) << 11 | v << 5 | (v & 31);
        data.insert(data.end(), {uint8_t(px), uint8_t(px >> 8)});
    }
    const Decoded d = Decode(
        Bmp(64, 1, 16).Compression(kBitfields).Masks({0xF800, 0x07E0, 0x001F}).Data(data).Write());
    ASSERT_TRUE(d.ok);
    for (uint32_t v = 0; v < 64; ++v) {
        const uint32_t c = d.bmp.pixels[v];
        const uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
        EXPECT_EQ(r, ((v & 31) << 3) | ((v & 31) >> 2)) << v;
        EXPECT_EQ(g, (v << 2) | (v >> 4)) << v;
        EXPECT_EQ(b, r) << v;
        EXPECT_EQ(r >> 3, v & 31) << v;
        EXPECT_EQ(g >> 2, v) << v;
    }
}

TEST(BmpRowOrder, NegativeHeightFlipsRows) {
    Bmp f = Bmp(2, 3, 8).Palette(kFour, 4).Data(Rows({{0, 1}, {2, 3}, {1, 0}}));
    const Decoded up = Decode(f.Write());
    f.height = -3;
    const Decoded down = Decode(f.Write());
    ASSERT_TRUE(up.ok && down.ok);
    EXPECT_EQ(up.bmp.pixels, (Pixels{kFour[1], kFour[0], kFour[2], kFour[3], kFour[0], kFour[1]}));
    EXPECT_EQ(down.bmp.pixels,
              (Pixels{kFour[0], kFour[1], kFour[2], kFour[3], kFour[1], kFour[0]}));
    EXPECT_EQ(down.bmp.height, 3);
}

TEST(BmpPixelOffset, PixelDataIsReadFromOffBits) {
    const Decoded d = Decode(Bmp(1, 1, 24).OffBits(54 + 2).Data({0xEE, 0xEE, 1, 2, 3, 0}).Write());
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.bmp.pixels, Pixels{0x030201});
}

// Writers sometimes leave out the last row's padding; the pixel bytes themselves must be there.
TEST(BmpTruncation, LastRowPaddingMayBeMissingButNotItsPixels) {
    const Bytes full = Bmp(1, 2, 24).Data(Rows({{1, 2, 3}, {4, 5, 6}})).Write();
    const Decoded d = Decode(Cut(full, full.size() - 1));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.bmp.pixels, (Pixels{0x060504, 0x030201}));
    EXPECT_FALSE(Decode(Cut(full, full.size() - 2)).ok);
}

// Files whose every proper prefix is malformed: no trailing padding, RLE ending in its marker.
TEST(BmpTruncation, EveryPrefixIsRejected) {
    const std::vector<Bytes> files = {
        Bmp(4, 2, 8).Palette(kFour).Data(Rows({{0, 1, 2, 3}, {3, 2, 1, 0}})).Write(),
        Bmp(8, 1, 4).Header(12).Palette(Pixels(16, kRed)).Data({1, 2, 3, 4}).Write(),
        Bmp(2, 2, 16)
            .Compression(kBitfields)
            .Masks({0xF800, 0x07E0, 0x001F})
            .Data(Bytes(8, 0x55))
            .Write(),
        Bmp(1, 1, 32)
            .Header(108)
            .Compression(kBitfields)
            .Masks({0xFF, 0xFF00, 0xFF0000})
            .Data({1, 2, 3, 4})
            .Write(),
        Bmp(4, 1, 8).Compression(kRle8).Palette(kFour).Data({2, 1, 0, 3, 1, 2, 3, 0, 0, 1}).Write(),
        Bmp(4, 1, 4).Compression(kRle4).Palette(kFour).Data({4, 0x12, 0, 1}).Write(),
    };
    for (size_t i = 0; i < files.size(); ++i) {
        ASSERT_TRUE(Decode(files[i]).ok) << "file " << i;
        for (size_t len = 0; len < files[i].size(); ++len) {
            EXPECT_FALSE(Decode(Cut(files[i], len)).ok) << "file " << i << " cut to " << len;
        }
    }
}

TEST(BmpFailure, LeavesOutputEmpty) {
    os::DecodedBmp out;
    const Bytes good = Bmp(1, 1, 24).Data(Rows({{1, 2, 3}})).Write();
    ASSERT_TRUE(os::DecodeBmp(good.data(), good.size(), out));
    EXPECT_FALSE(os::DecodeBmp(good.data(), good.size() - 4, out));
    EXPECT_EQ(out.width, 0);
    EXPECT_EQ(out.height, 0);
    EXPECT_TRUE(out.pixels.empty());
    EXPECT_FALSE(os::DecodeBmp(nullptr, 0, out));
}

TEST(BmpLimits, LargestPixelCountIsAccepted) {
    const Decoded d =
        Decode(Bmp(8192, 8192, 8).Compression(kRle8).Palette(kFour).Data({1, 2, 0, 1}).Write());
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.bmp.pixels.size(), size_t{1} << 26);
    EXPECT_EQ(d.bmp.pixels[size_t{8191} << 13], kFour[2]);
    EXPECT_EQ(d.bmp.pixels[0], kFour[0]);
}

TEST(BmpLimits, LargestSideIsAccepted) {
    const Decoded d =
        Decode(Bmp(32768, 1, 1).Palette({kRed, kBlue}).Data(Bytes(4096, 0x0F)).Write());
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.bmp.pixels.size(), 32768u);
    EXPECT_EQ(d.bmp.pixels[3], kRed);
    EXPECT_EQ(d.bmp.pixels[32767], kBlue);
}

Bytes Valid8() {
    return Bmp(4, 2, 8).Palette(kFour).Data(Rows({{0, 1, 2, 3}, {3, 2, 1, 0}})).Write();
}
Bytes Valid16(std::vector<uint32_t> masks, uint32_t infoSize = 40) {
    return Bmp(2, 1, 16)
        .Header(infoSize)
        .Compression(kBitfields)
        .Masks(masks)
        .Data(Bytes(4))
        .Write();
}
Bytes Rle8(Bytes stream) {
    return Bmp(4, 2, 8).Compression(kRle8).Palette(kFour).Data(stream).Write();
}

struct BadCase {
    std::string name;
    Bytes file;
};

class BmpRejectsMalformed : public testing::TestWithParam<BadCase> {};

TEST_P(BmpRejectsMalformed, Fails) {
    const Bytes& file = GetParam().file;
    os::DecodedBmp out;
    EXPECT_FALSE(os::DecodeBmp(file.data(), file.size(), out));
    EXPECT_TRUE(out.pixels.empty());
}

// Patched offsets: 1 signature, 10 bfOffBits, 14 header size, 18 width, 22 height, 26 planes,
// 28 bpp, 30 compression. Limits are tried on RLE files, which would decode without them.
INSTANTIATE_TEST_SUITE_P(
    Headers, BmpRejectsMalformed,
    testing::Values(
        BadCase{"Empty", {}}, BadCase{"FileHeaderOnly", Cut(Valid8(), 14)},
        BadCase{"SignatureBA", Patched(Valid8(), 1, 'A', 1)},
        BadCase{"InfoSize0", Patched(Valid8(), 14, 0)},
        BadCase{"InfoSize16", Patched(Valid8(), 14, 16)},
        BadCase{"InfoSize64", Patched(Valid8(), 14, 64)},
        BadCase{"InfoSizeHuge", Patched(Valid8(), 14, 0xFFFFFFFF)},
        BadCase{"InfoHeaderCut", Cut(Valid8(), 40)},
        BadCase{"Planes0", Patched(Valid8(), 26, 0, 2)},
        BadCase{"Planes2", Patched(Valid8(), 26, 2, 2)},
        BadCase{"CorePlanes3", Bmp(1, 1, 24).Header(12).Planes(3).Data(Bytes(4)).Write()},
        BadCase{"Width0", Patched(Valid8(), 18, 0)},
        BadCase{"CoreWidth0", Bmp(0, 1, 24).Header(12).Data(Bytes(4)).Write()},
        BadCase{"WidthNegative", Patched(Valid8(), 18, uint32_t(-4))},
        BadCase{"Height0", Patched(Valid8(), 22, 0)},
        BadCase{"Width32769", Patched(Rle8({0, 1}), 18, 32769)},
        BadCase{"Height32769", Patched(Rle8({0, 1}), 22, 32769)},
        BadCase{"HeightMinus32769",
                Bmp(1, -32769, 1).Palette({kRed, kBlue}).Data(Bytes(4 * 32769)).Write()},
        BadCase{"HeightInt32Min", Patched(Valid8(), 22, 0x80000000)},
        BadCase{"TooManyPixels", Patched(Patched(Rle8({0, 1}), 18, 8192), 22, 8193)},
        BadCase{"Bpp0", Patched(Valid8(), 28, 0, 2)}, BadCase{"Bpp2", Patched(Valid8(), 28, 2, 2)},
        BadCase{"Bpp48", Patched(Valid8(), 28, 48, 2)},
        BadCase{"OffBitsInsideHeader", Patched(Valid8(), 10, 30)},
        BadCase{"OffBitsInsideMasks", Patched(Valid16({0xF800, 0x07E0, 0x1F}), 10, 58)},
        BadCase{"OffBitsPastEnd", Patched(Valid8(), 10, uint32_t(Valid8().size() + 1))},
        BadCase{"OffBitsHuge", Patched(Valid8(), 10, 0xFFFFFFF0)},
        BadCase{"PixelsShortByOneByte", Cut(Valid8(), Valid8().size() - 1)}),
    kCaseName);

INSTANTIATE_TEST_SUITE_P(
    Compression, BmpRejectsMalformed,
    testing::Values(BadCase{"Bitfields8Bit", Patched(Valid8(), 30, kBitfields)},
                    BadCase{"Bitfields24Bit", Bmp(1, 1, 24)
                                                  .Compression(kBitfields)
                                                  .Masks({0xFF0000, 0xFF00, 0xFF})
                                                  .Data(Bytes(4))
                                                  .Write()},
                    BadCase{"Rle4With8Bit", Patched(Valid8(), 30, kRle4)},
                    BadCase{"Rle8With4Bit", Patched(Rle8({0, 1}), 28, 4, 2)},
                    BadCase{"Compression4", Patched(Valid8(), 30, 4)},
                    BadCase{"Compression6", Patched(Valid16({0xF800, 0x07E0, 0x1F}), 30, 6)},
                    BadCase{"TopDownRle8", Patched(Rle8({0, 1}), 22, uint32_t(-2))},
                    BadCase{"TopDownRle4",
                            Bmp(2, -1, 4).Compression(kRle4).Palette(kFour).Data({0, 1}).Write()},
                    BadCase{"ZeroRedMask", Valid16({0, 0x07E0, 0x1F})},
                    BadCase{"ZeroBlueMaskInV4", Valid16({0xF800, 0x07E0, 0}, 108)},
                    BadCase{"OverlappingMasks", Valid16({0xFC00, 0x07E0, 0x1F})},
                    BadCase{"MaskWiderThanPixel", Valid16({0x1F0000, 0x07E0, 0x1F})},
                    BadCase{"MasksCut", Cut(Valid16({0xF800, 0x07E0, 0x1F}), 60)},
                    BadCase{"RleEmptyStream", Rle8({})},
                    BadCase{"RleNoEndOfBitmap", Rle8({1, 1, 0, 0})},
                    BadCase{"RleOddTrailingByte", Rle8({1, 1, 0})},
                    BadCase{"RleDeltaCut", Rle8({0, 2, 1})},
                    BadCase{"RleAbsolutePastEnd", Rle8({0, 5, 1, 2, 0, 1})},
                    BadCase{"RleAbsolutePaddingMissing", Rle8({0, 3, 1, 2, 3})}),
    kCaseName);

}  // namespace
