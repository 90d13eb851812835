#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/engine_fixture.h"

namespace {

using namespace elSystem;

class ErrorsTest : public EngineTest {};

TEST_F(ErrorsTest, ErrorShowsOneWarningBoxWithABeepAndSetsTheFlag) {
    EXPECT_EQ(Error("elDraw::LoadObject", Sjis("BMPファイルを読み込めません").c_str(), 7), 0);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    const auto& box = headless::MessageBoxes()[0];
    EXPECT_EQ(box.captionUtf8, "エラー発生");
    EXPECT_EQ(box.textUtf8, "elDraw::LoadObject : BMPファイルを読み込めません");
    EXPECT_EQ(box.type, 0x1030u);
    EXPECT_EQ(headless::BeepCount(), 1);
    EXPECT_EQ(IsError(), 1);
    EXPECT_EQ(systemState.closeState, 0);  // the program goes on
}

TEST_F(ErrorsTest, LongTextsAreCutToTheBufferAtAWholeCharacter) {
    std::string message;
    for (int i = 0; i < 200; ++i) message += "あ";
    Error("op", Sjis(message.c_str()).c_str(), 0);
    const std::string text = Sjis(headless::MessageBoxes()[0].textUtf8.c_str());
    EXPECT_LE(text.size(), 259u);
    EXPECT_GE(text.size(), 258u);
    EXPECT_EQ(headless::MessageBoxes()[0].textUtf8.find("\xEF\xBF\xBD"), std::string::npos);

    char buffer[8];
    CopyCut(buffer, sizeof buffer, Sjis("abあいう").c_str());  // a, b and two characters fit
    EXPECT_EQ(std::string(buffer), Sjis("abあい"));
    CopyCut(buffer, sizeof buffer, Sjis("abcあいう").c_str());  // the third would be split
    EXPECT_EQ(std::string(buffer), Sjis("abcあい"));
}

TEST_F(ErrorsTest, MessageShowsTheCursorAndRestartsTheFrameTime) {
    os::ShowCursor(false);
    systemState.cursorShown = 0;
    frameTime = 0.5f;
    Message("%d apples", 3);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    const auto& box = headless::MessageBoxes()[0];
    EXPECT_EQ(box.captionUtf8, "メッセージ");
    EXPECT_EQ(box.textUtf8, "3 apples\r\n");
    EXPECT_EQ(box.type, 0x1030u);
    EXPECT_EQ(systemState.cursorShown, 1);
    EXPECT_EQ(systemState.cursorKept, 0);
    EXPECT_EQ(frameTime, 0.0f);
    EXPECT_EQ(IsError(), 0);
}

TEST_F(ErrorsTest, AskAnswersOneForYesAndZeroForNo) {
    headless::SetMessageBoxAnswer(os::IDYES);
    EXPECT_EQ(Ask("go?"), 1);
    headless::SetMessageBoxAnswer(os::IDNO);
    EXPECT_EQ(Ask("go?"), 0);
    EXPECT_EQ(headless::MessageBoxes()[0].type, 0x24u);
}

TEST_F(ErrorsTest, LogAppendsOneLinePerCall) {
    char dir[] = "/tmp/milterra-log-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    Log("abc");
    Log("n=%d", 42);
    std::ifstream in("DEBUG.TXT");
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "abc\nn=42\n");
    ASSERT_EQ(chdir(previous), 0);
    std::remove((std::string(dir) + "/DEBUG.TXT").c_str());
    rmdir(dir);
}

}  // namespace
