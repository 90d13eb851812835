#include "platform/png_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

class PngFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = ::testing::TempDir() + "png_file_test_" + std::to_string(::getpid()) + ".png";
        std::remove(path.c_str());
    }
    void TearDown() override { std::remove(path.c_str()); }
    std::string path;
};

TEST_F(PngFileTest, WritesAnRgbPictureOfTheGivenSizeCompressed) {
    // A frame of large flat areas, as the game's are: stored plainly it would take 1.44 MB.
    std::vector<uint32_t> frame(800 * 600, 0x3366CC);
    for (int y = 200; y < 260; ++y)
        for (int x = 100; x < 700; ++x) frame[y * 800 + x] = 0xFFEE00;
    ASSERT_TRUE(os::WritePng(path, 800, 600, frame.data(), 800));
    const std::vector<uint8_t> png = ReadAll(path);
    ASSERT_GE(png.size(), 33u);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(Big32(png, 16), 800u);
    EXPECT_EQ(Big32(png, 20), 600u);
    EXPECT_EQ(png[24], 8);  // bits per channel
    EXPECT_EQ(png[25], 2);  // RGB
    EXPECT_LT(png.size(), 100'000u);
}

TEST_F(PngFileTest, RefusesEmptyOrOversizedPicturesAndShortStrides) {
    const std::vector<uint32_t> pixels(16, 0);
    struct Case {
        int width, height;
        size_t stride;
        const uint32_t* data;
    };
    const Case cases[] = {{0, 4, 4, pixels.data()},    {4, 0, 4, pixels.data()},
                          {-4, 4, 4, pixels.data()},   {4, 4, 3, pixels.data()},
                          {4, 4, 4, nullptr},          {16385, 1, 16385, pixels.data()},
                          {1, 16385, 1, pixels.data()}};
    for (const Case& c : cases) {
        int error = -1;
        EXPECT_FALSE(os::WritePng(path, c.width, c.height, c.data, c.stride,
                                  os::ExistingFile::Replace, &error))
            << c.width << " x " << c.height << " stride " << c.stride;
        EXPECT_EQ(error, 0);
        struct stat st;
        EXPECT_NE(::stat(path.c_str(), &st), 0) << "a refused picture made a file";
    }
}

TEST_F(PngFileTest, KeepsAnExistingFileWhenAskedAndReplacesItOtherwise) {
    const uint32_t one = 0xFF0000;
    {
        std::ofstream out(path);
        out << "earlier";
    }
    int error = 0;
    EXPECT_FALSE(os::WritePng(path, 1, 1, &one, 1, os::ExistingFile::Keep, &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(ReadAll(path), (std::vector<uint8_t>{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
    EXPECT_TRUE(os::WritePng(path, 1, 1, &one, 1, os::ExistingFile::Replace, &error));
    EXPECT_EQ(ReadAll(path)[1], 'P');
}

TEST_F(PngFileTest, AFailedWriteSaysWhyAndRemovesOnlyWhatItMade) {
    const uint32_t one = 0;
    int error = 0;
    EXPECT_FALSE(os::WritePng(::testing::TempDir() + "no/such/folder/x.png", 1, 1, &one, 1,
                              os::ExistingFile::Replace, &error));
    EXPECT_EQ(error, ENOENT);
    // A full device: the write fails, and the device (which this write did not make) stays.
    struct stat st;
    if (::stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full here";
    std::vector<uint32_t> frame(64 * 64);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint32_t>(i * 2654435761u);
    EXPECT_FALSE(
        os::WritePng("/dev/full", 64, 64, frame.data(), 64, os::ExistingFile::Replace, &error));
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(::stat("/dev/full", &st), 0);
}

}  // namespace
