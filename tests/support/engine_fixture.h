// A fresh process for every test: the headless backend reset, the engine's start values set, and
// (for the display tests) the window and the display made as the game makes them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "platform/headless/headless.h"

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the class and opens the 800 x 600 window as start-up does.
    void OpenWindow();
    // OpenWindow, then elDraw::Screen(800, 600, 1).
    void OpenDisplay();
    // Dispatches every waiting message, as the message loop does between idle passes.
    void Pump();
    // Texts ("operation : message") of the error boxes shown so far, in UTF-8.
    std::vector<std::string> ErrorTexts() const;

  private:
    // Every message loop a test runs is stopped, and the test failed, after a fixed number of
    // passes that find no message: a loop that would never end fails instead of hanging.
    int idlePasses_ = 0;
};

// The display made as the game makes it on a desktop of GetParam() bits per pixel, for the tests
// that hold at both depths (instantiated with 16 and 32, named by DepthName).
class DepthTest : public EngineTest, public testing::WithParamInterface<int> {
  protected:
    void SetUp() override;
    int BytesPerPixel() const { return GetParam() / 8; }
};

std::string DepthName(const testing::TestParamInfo<int>& info);

// Shift-JIS of a UTF-8 literal (the engine's strings are Shift-JIS).
std::string Sjis(const char* utf8);
std::string Utf8(const char* sjis);
// The back buffer pixel at (x, y) as 0x00RRGGBB.
uint32_t BackBufferPixel(int x, int y);
// Writes a 24-bit BMP of width x height whose pixel (x, y) is colour(x, y) (0x00RRGGBB).
void WriteBmp24(const std::string& path, int width, int height, uint32_t (*colour)(int, int));
