// The headless backend's records stay bounded on long runs and keep what the tests read.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/system.h"
#include "platform/win_constants.h"

namespace {

class HeadlessRecordsTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::Reset(); }
    void TearDown() override { headless::Reset(); }
};

TEST_F(HeadlessRecordsTest, SleepsKeepTheLatestAndCountThemAll) {
    for (uint32_t i = 0; i < 3; ++i) os::Sleep(i);
    EXPECT_EQ(headless::Sleeps(), (std::vector<uint32_t>{0, 1, 2}));
    for (uint32_t i = 3; i < 1'000'000; ++i) os::Sleep(i % 17);
    EXPECT_EQ(headless::SleepCount(), 1'000'000u);
    const std::vector<uint32_t> sleeps = headless::Sleeps();
    ASSERT_EQ(sleeps.size(), 4096u);
    for (size_t k = 0; k < sleeps.size(); ++k)
        ASSERT_EQ(sleeps[k], (1'000'000 - 4096 + k) % 17) << k;
}

TEST_F(HeadlessRecordsTest, BoxesKeepTheLatestAndCountEachCaption) {
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 5000; ++i)
        os::MessageBox(std::to_string(i).c_str(), i % 2 ? "odd" : "even", os::MB_OK);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(headless::MessageBoxCount("odd"), 2500u);
    EXPECT_EQ(headless::MessageBoxCount("even"), 2500u);
    EXPECT_EQ(headless::MessageBoxCount("none"), 0u);
    const auto& boxes = headless::MessageBoxes();
    ASSERT_GE(boxes.size(), 1024u);
    ASSERT_LE(boxes.size(), 2048u);
    for (size_t k = 0; k < boxes.size(); ++k)
        ASSERT_EQ(boxes[k].textUtf8, std::to_string(5000 - boxes.size() + k));
}

}  // namespace
