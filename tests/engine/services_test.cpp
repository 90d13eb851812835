#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/system.h"
#include "platform/testing.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace elSystem;

class ServicesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenWindow();
        Pump();
    }
    void TearDown() override {
        for (const auto& f : written) std::remove(f.c_str());
        elDraw::draw.fullScreenDepth = 16;
        EngineTest::TearDown();
    }
    void Key(uint32_t message, int vk) { WndProc(message, static_cast<uintptr_t>(vk), 0); }
    // The program folder as a Unix path, with its closing '/'.
    static std::string ProgramFolderPath() {
        std::string folder = elDraw::ProgramFolder();
        for (char& c : folder)
            if (c == '\\') c = '/';
        return folder;
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& path, const std::string& text) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        written.push_back(path);
    }
    std::vector<std::string> written;
};

// Each step: a message (0 for none), then what that frame's Choice call answers.
struct ChoiceStep {
    uint32_t message;
    int vk;
    int expected;
};

TEST_F(ServicesTest, ChoiceAnswersOncePerPressAndReleaseOfAListedKey) {
    const ChoiceStep steps[] = {
        {0, 0, 0},                           // arms
        {os::WM_KEYDOWN, os::VK_RETURN, 0},  // held: nothing yet
        {0, 0, 0},
        {os::WM_KEYUP, os::VK_RETURN, os::VK_RETURN},  // on the release, once
        {0, 0, 0},
        {os::WM_KEYDOWN, 'X', 0},  // not listed
        {os::WM_KEYUP, 'X', 0},
        {os::WM_KEYDOWN, os::VK_SPACE, 0},
        {os::WM_KEYUP, os::VK_SPACE, os::VK_SPACE},
        {0, 0, 0},
    };
    for (const ChoiceStep& s : steps) {
        if (s.message) Key(s.message, s.vk);
        SCOPED_TRACE(s.vk);
        EXPECT_EQ(Choice(os::VK_RETURN, os::VK_SPACE, 0), s.expected);
    }
    EXPECT_EQ(systemState.keyLatch, 0);  // taken by the answer
}

TEST_F(ServicesTest, ChoiceWaitsForEveryKeyUpBeforeItArms) {
    Key(os::WM_KEYDOWN, os::VK_RETURN);  // held from before the first call
    EXPECT_EQ(Choice(os::VK_RETURN, 0), 0);
    EXPECT_EQ(systemState.choiceState, 0);
    Key(os::WM_KEYDOWN, 'X');
    Key(os::WM_KEYUP, 'X');  // lastKey is X, then 0
    Key(os::WM_KEYDOWN, os::VK_SPACE);
    EXPECT_EQ(Choice(os::VK_RETURN, 0), 0);
    EXPECT_EQ(systemState.choiceState, 0);
    Key(os::WM_KEYUP, os::VK_SPACE);
    EXPECT_EQ(Choice(os::VK_RETURN, 0), 0);  // armed, but Space was the key last pressed
    EXPECT_EQ(systemState.choiceState, 1);
}

TEST_F(ServicesTest, ChoiceTakesMouseButtonsAsCodesOneAndTwo) {
    const struct {
        uint32_t message;
        int expected;
    } steps[] = {{0, 0},
                 {os::WM_LBUTTONDOWN, 0},
                 {0, 0},
                 {os::WM_LBUTTONUP, 1},
                 {os::WM_RBUTTONDOWN, 0},
                 {os::WM_RBUTTONUP, 2},
                 {0, 0}};
    for (const auto& s : steps) {
        if (s.message) WndProc(s.message, 0, 0);
        EXPECT_EQ(Choice(1, 2, 0), s.expected) << s.message;
    }
    EXPECT_EQ(systemState.mouseLastButton, 0);
}

TEST_F(ServicesTest, GetDateNamesTheWeekdayInJapanese) {
    // 2024-01-07 was a Sunday; the headless date is the calendar clock in UTC.
    const char* names[7] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int d = 0; d < 7; ++d) {
        headless::SetCalendarTime(1704585600u + 86400u * d + 45296u);  // 12:34:56
        int year = 0, month = 0, day = 0;
        char weekday[3] = {};
        GetDate(&year, &month, &day, weekday);
        EXPECT_EQ(year, 2024);
        EXPECT_EQ(month, 1);
        EXPECT_EQ(day, 7 + d);
        EXPECT_EQ(Utf8(weekday), names[d]);
    }
    int hour = 0, minute = 0, second = 0;
    GetTime(&hour, &minute, &second);
    EXPECT_EQ(hour, 12);
    EXPECT_EQ(minute, 34);
    EXPECT_EQ(second, 56);
}

TEST_F(ServicesTest, AWednesdayIsSui) {
    headless::SetCalendarTime(1704283200u);  // 2024-01-03
    char weekday[3] = {};
    GetDate(nullptr, nullptr, nullptr, weekday);
    EXPECT_EQ(Utf8(weekday), "水");
}

TEST(VersionNumber, FollowsEachFamilysRule) {
    const struct {
        int platform, major, minor, expected;
    } cases[] = {
        {0, 3, 10, 310},                                    // Win32s
        {1, 4, 0, 950},  {1, 4, 10, 980}, {1, 4, 90, 980},  // 95, 98, Me
        {1, 3, 95, 395},                                    // another 95-family version
        {2, 4, 0, 4000}, {2, 5, 0, 2000}, {2, 5, 1, 2000},  // NT 4.0, 2000, XP
        {2, 6, 0, 6000}, {2, 6, 1, 6010},                   // Vista, 7
        {3, 6, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(elSystem::VersionNumber(c.platform, c.major, c.minor), c.expected)
            << c.platform << " " << c.major << "." << c.minor;
    EXPECT_EQ(elSystem::WindowsVersion(), 6000);
}

TEST_F(ServicesTest, KeyCountCountsReleasesOfTheCountedKeyOnly) {
    CountKey(os::VK_SPACE);
    for (int i = 0; i < 3; ++i) {
        Key(os::WM_KEYDOWN, os::VK_SPACE);
        Key(os::WM_KEYUP, os::VK_SPACE);
    }
    Key(os::WM_KEYUP, os::VK_RETURN);
    EXPECT_EQ(KeyCount(), 3);
    DivertInput();  // releases are counted while input is diverted too
    Key(os::WM_KEYUP, os::VK_SPACE);
    EXPECT_EQ(KeyCount(), 4);
    CountKey(os::VK_RETURN);
    EXPECT_EQ(KeyCount(), 0);
}

// The state after each message while input is diverted, following the previous rows.
struct DivertCase {
    uint32_t message;
    uintptr_t wParam;
    int32_t divertedKey, divertedLeft, lastKey, mouseLeft, mouseRight, mouseButton;
    int32_t leftDouble, rightDouble, rightPress;
};

TEST_F(ServicesTest, DivertedInputGoesToTheDiversionVariables) {
    systemState.sysKeyMode = 1;         // system keys passed on
    WndProc(os::WM_LBUTTONDOWN, 0, 0);  // down before the diversion
    systemState.mouseLeftPress = 0;
    DivertInput();
    const DivertCase cases[] = {
        {os::WM_KEYDOWN, 'A', 'A', 0, 0, 1, 0, 1, 0, 0, 0},
        {os::WM_KEYUP, 'B', 'A', 0, 0, 1, 0, 1, 0, 0, 0},  // another key: kept
        {os::WM_SYSKEYDOWN, os::VK_F10, os::VK_F10, 0, 0, 1, 0, 1, 0, 0, 0},
        {os::WM_KEYUP, os::VK_F10, 0, 0, 0, 1, 0, 1, 0, 0, 0},
        {os::WM_LBUTTONUP, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // the earlier press ends as usual
        {os::WM_LBUTTONDOWN, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
        {os::WM_RBUTTONDOWN, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},  // ignored
        {os::WM_LBUTTONDBLCLK, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
        {os::WM_RBUTTONDBLCLK, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
        {os::WM_HOTKEY, 48897, 0, 1, 0, 0, 0, 0, 0, 0, 0},
        {os::WM_LBUTTONUP, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {os::WM_KEYDOWN, os::VK_ESCAPE, os::VK_ESCAPE, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const DivertCase& c : cases) {
        WndProc(c.message, c.wParam, 0);
        SCOPED_TRACE(testing::Message() << std::hex << c.message << " " << c.wParam);
        EXPECT_EQ(systemState.divertedKey, c.divertedKey);
        EXPECT_EQ(systemState.divertedLeftButton, c.divertedLeft);
        EXPECT_EQ(systemState.lastKey, c.lastKey);
        EXPECT_EQ(systemState.mouseLeft, c.mouseLeft);
        EXPECT_EQ(systemState.mouseRight, c.mouseRight);
        EXPECT_EQ(systemState.mouseButton, c.mouseButton);
        EXPECT_EQ(systemState.mouseLeftDouble, c.leftDouble);
        EXPECT_EQ(systemState.mouseRightDouble, c.rightDouble);
        EXPECT_EQ(systemState.mouseRightPress, c.rightPress);
    }
    EXPECT_EQ(systemState.keyLatch, 0);
    EXPECT_EQ(systemState.shutdownGuard, 0) << "Esc while diverted does not end the program";
    headless::PressKey('Z');
    Pump();
    KeyState state = 0;
    GetKey('Z', &state);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(systemState.divertedKey, 'Z');
    EndDivert();
    EXPECT_EQ(systemState.inputDiverted, 0);
    EXPECT_EQ(systemState.lastKey, 0);
    GetKey('Z', &state);
    EXPECT_EQ(state, 1);
}

TEST_F(ServicesTest, NumbersGoToTheProgramFolderAndAMissingOneReadsZero) {
    const std::string path = ProgramFolderPath() + "svc_number.txt";
    std::remove(path.c_str());
    EXPECT_EQ(ReadNumber("svc_number.txt"), 0);
    written.push_back(path);
    WriteNumber("SVC_NUMBER.TXT", -1234);  // a new file keeps the name as written
    written.push_back(ProgramFolderPath() + "SVC_NUMBER.TXT");
    EXPECT_EQ(Contents(ProgramFolderPath() + "SVC_NUMBER.TXT"), "-1234");
    EXPECT_EQ(ReadNumber("svc_number.txt"), -1234);
    const struct {
        const char* text;
        int value;
    } files[] = {{"", 0},
                 {"abc", 0},
                 {"-", 0},
                 {"  42 7", 42},
                 {"\n+17\n", 17},
                 {"12abc", 12},
                 {"-0", 0},
                 {"2147483647", INT_MAX},
                 {"-2147483648", INT_MIN},
                 // Past int's range the number stays at its end rather than wrapping round.
                 {"2147483648", INT_MAX},
                 {"99999999999999999999999", INT_MAX},
                 {"-4294967297", INT_MIN}};
    for (const auto& f : files) {
        Write(path, f.text);
        EXPECT_EQ(ReadNumber("svc_number.txt"), f.value) << '"' << f.text << '"';
    }
}

class BaseFolderTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        config = ::testing::TempDir() + "svc_config_" + std::to_string(::getpid());
        ::mkdir(config.c_str(), 0755);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        saved = old ? old : "";
        hadConfig = old != nullptr;
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    void TearDown() override {
        ServicesTest::TearDown();
        ::rmdir((config + "/save/out").c_str());
        ::rmdir((config + "/save").c_str());
        ::rmdir(config.c_str());
        if (hadConfig)
            ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    std::string config, saved;
    bool hadConfig = false;
};

TEST_F(BaseFolderTest, TheFirstLineLosesOneLineEndAndOneClosingSeparator) {
    const struct {
        const char* line;  // UTF-8; written as Shift-JIS
        const char* base;
    } cases[] = {
        {"D:\\Save\n", "D:\\Save"},
        {"D:\\Save\r\nsecond line\n", "D:\\Save"},
        {"D:\\Save\\\n", "D:\\Save"},
        {"D:\\Save\\\\", "D:\\Save\\"},
        {"D:\\表\n", "D:\\表"},  // 表 ends in the byte of a backslash, but is a character
        {"", ""},
    };
    for (const auto& c : cases) {
        Write(config + "/base.txt", Sjis(c.line));
        SetBaseFolder("base.txt");
        EXPECT_EQ(Utf8(systemState.baseFolder), c.base) << c.line;
    }
    SetBaseFolder("missing.txt");
    EXPECT_STREQ(systemState.baseFolder, "");
}

TEST_F(BaseFolderTest, ALongLineKeepsItsFirst255Characters) {
    Write(config + "/base.txt", std::string(300, 'x') + "\n");
    SetBaseFolder("base.txt");
    EXPECT_EQ(std::string(systemState.baseFolder), std::string(255, 'x'));
}

TEST_F(BaseFolderTest, NumbersGoUnderTheBaseFolderInTheProgramFoldersName) {
    std::string folder = ProgramFolderPath();
    folder.pop_back();
    const std::string programName = folder.substr(folder.rfind('/') + 1);
    Write(config + "/base.txt", config + "/save\n");
    SetBaseFolder("base.txt");
    char data[512];
    DataFolder(data, sizeof data);
    EXPECT_EQ(std::string(data), config + "/save\\" + programName + "\\");

    WriteNumber("n.txt", 7);  // the folder does not exist: nothing is written
    EXPECT_EQ(ReadNumber("n.txt"), 0);
    ::mkdir((config + "/save").c_str(), 0755);
    ::mkdir((config + "/save/" + programName).c_str(), 0755);
    written.push_back(config + "/save/" + programName + "/n.txt");
    WriteNumber("n.txt", 7);
    EXPECT_EQ(Contents(config + "/save/" + programName + "/n.txt"), "7");
    EXPECT_EQ(ReadNumber("N.TXT"), 7);
    ::rmdir((config + "/save/" + programName).c_str());
}

// A windowed start with the engine's full-screen depth `depth` on a desktop of `desktop` bits.
struct DepthCase {
    const char* label;
    int depth, desktop, fullScreenBefore;
    const char* name;
    int answer;
    int result;
    const char* fewer;     // nullptr: no message
    const char* question;  // nullptr: no question
    int fullScreenAfter, ended;
};

TEST_F(ServicesTest, CheckColorDepthWarnsAsksAndRemembersTheChoice) {
    const DepthCase cases[] = {
        {"deep enough", 16, 16, 0, "", os::IDYES, 1, nullptr, nullptr, 0, 0},
        {"32 on 32", 32, 32, 0, "", os::IDYES, 1, nullptr, nullptr, 0, 0},
        {"full screen", 32, 16, 1, "", os::IDYES, 1, nullptr, nullptr, 1, 0},
        {"no such depth", 12, 16, 0, "", os::IDYES, 1, nullptr, nullptr, 0, 0},
        {"no name ends", 32, 16, 0, "", os::IDYES, 0, "65536", nullptr, 0, 1},
        {"any, yes", 24, 16, 0, "*", os::IDYES, 1, "65536", "フルスクリーンに切り換えますか？", 1,
         0},
        {"any, no", 32, 16, 0, "*", os::IDNO, 0, "65536", "フルスクリーンに切り換えますか？", 0, 1},
        {"file, yes", 32, 16, 0, "svc_full.txt", os::IDYES, 1, "65536",
         "フルスクリーンに設定し直しますか？", 1, 0},
    };
    const std::string file = ProgramFolderPath() + "svc_full.txt";
    written.push_back(file);
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.label);
        headless::Reset();
        std::remove(file.c_str());
        systemState.shutdownGuard = 0;
        systemState.closeState = 0;
        os::testing::SetDesktopBitsPerPixel(c.desktop);
        elDraw::draw.fullScreenDepth = c.depth;
        systemState.fullScreen = c.fullScreenBefore;
        headless::SetMessageBoxAnswer(c.answer);
        EXPECT_EQ(CheckColorDepth(c.name), c.result);
        const auto& boxes = headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), size_t{c.fewer ? 1u : 0u} + (c.question ? 1u : 0u));
        if (c.fewer) {
            EXPECT_EQ(boxes[0].captionUtf8, "メッセージ");
            EXPECT_EQ(boxes[0].textUtf8,
                      std::string("　ウィンドウ状態で実行しようとしていますが、画面が") + c.fewer +
                          "色以下に設定されています。\n正しく動作させるには、1670万色以上に設定する"
                          "か、フルスクリーンで実行させて下さい。\r\n");
        }
        if (c.question) {
            EXPECT_EQ(boxes[1].textUtf8, std::string(c.question) + "\r\n");
        }
        EXPECT_EQ(systemState.fullScreen, c.fullScreenAfter);
        EXPECT_EQ(systemState.shutdownGuard, c.ended);
        EXPECT_EQ(Contents(file), std::strcmp(c.name, "svc_full.txt") == 0 ? "1" : "");
    }
}

TEST_F(ServicesTest, FiguresOfTheMachine) {
    EXPECT_GT(DiskFree('C'), 0u);
    EXPECT_EQ(DiskFree('c'), DiskFree('C'));
    EXPECT_EQ(DiskFree('1'), 0u);
    EXPECT_GT(FreeMemory(), 0u);
    // The 32-bit figures stay at 4 GiB - 1 beyond it; below it they follow the machine (which
    // may move a little between the two readings).
    struct statvfs fs;
    ASSERT_EQ(::statvfs(ProgramFolderPath().c_str(), &fs), 0);
    const uint64_t disk = uint64_t{fs.f_bavail} * fs.f_frsize;
    uint64_t memory = 0;
    std::ifstream meminfo("/proc/meminfo");
    for (std::string word; meminfo >> word;) {
        if (word == "MemAvailable:") {
            meminfo >> memory;
            memory *= 1024;
            break;
        }
    }
    const struct {
        uint64_t machine;
        uint32_t figure;
    } figures[] = {{disk, DiskFree('C')}, {memory, FreeMemory()}};
    for (const auto& f : figures) {
        if (f.machine > (uint64_t{1} << 32) + (uint64_t{256} << 20)) {
            EXPECT_EQ(f.figure, 0xFFFFFFFFu) << f.machine;
        } else if (f.machine != 0) {
            EXPECT_NEAR(static_cast<double>(f.figure), static_cast<double>(f.machine), 256 << 20);
        }
    }
    systemState.fullScreen = 0;
    EXPECT_EQ(IsWindowed(), 1);
    systemState.fullScreen = 1;
    EXPECT_EQ(IsWindowed(), 0);
}

TEST_F(ServicesTest, SetMousePosTakesClientCoordinates) {
    systemState.clientX = 557;
    systemState.clientY = -20;
    EXPECT_EQ(SetMousePos(10, 30), 1);
    int x = 0, y = 0;
    os::GetCursorPos(&x, &y);
    EXPECT_EQ(x, 567);
    EXPECT_EQ(y, 10);
}

TEST_F(ServicesTest, TheCommandLineIsCopiedAtStartUp) {
    headless::Reset();
    char line[] = "--level 3 \"two words\"";
    static const std::string title = Sjis("コマンド");
    headless::SetPresentHook([] { os::PostMessage(os::WM_CLOSE, 0, 0); });
    WinMain({title.c_str(),
             [] {
                 elDraw::Screen(800, 600, 1);
                 scene = 1;
             },
             [] { elDraw::Refresh(); }},
            nullptr, nullptr, line, os::SW_SHOWNORMAL);
    line[0] = 0;  // a copy, not the caller's buffer
    EXPECT_STREQ(CommandLine(), "--level 3 \"two words\"");
    char* argv[] = {const_cast<char*>("prog"), const_cast<char*>("a b"), const_cast<char*>(""),
                    const_cast<char*>("表")};
    EXPECT_EQ(os::CommandLineOf(4, argv), "\"a b\" \"\" " + Sjis("表"));
}

}  // namespace
