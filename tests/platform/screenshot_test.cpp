#include "platform/screenshot.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A home folder of the test's own, with HOME, XDG_CONFIG_HOME and TZ set for the test and put
// back afterwards.
class ScreenshotFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (Saved& s : saved) {
            const char* v = std::getenv(s.name);
            s.had = v != nullptr;
            if (v) s.value = v;
        }
        home = ::testing::TempDir() + "screenshot_folder_" + std::to_string(::getpid());
        ASSERT_EQ(std::system(("rm -rf '" + home + "' && mkdir -p '" + home + "/.config'").c_str()),
                  0);
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        for (const Saved& s : saved)
            if (s.had)
                ::setenv(s.name, s.value.c_str(), 1);
            else
                ::unsetenv(s.name);
        ::tzset();
        std::system(("rm -rf '" + home + "'").c_str());
    }
    void List(const std::string& folder, const std::string& text) {
        std::ofstream(folder + "/user-dirs.dirs") << text;
    }
    void Make(const std::string& folder) { ::mkdir(folder.c_str(), 0755); }

    struct Saved {
        const char* name;
        bool had = false;
        std::string value;
    };
    Saved saved[3] = {{"HOME", false, {}}, {"XDG_CONFIG_HOME", false, {}}, {"TZ", false, {}}};
    std::string home;
};

TEST_F(ScreenshotFolderTest, ThePicturesFolderComesFromTheUsersFolderList) {
    Make(home + "/Bilder");
    Make(home + "/Other");
    Make(home + "/Pics");
    struct Case {
        std::string list;  // "-": no list at all
        std::string expected;
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
        {"# a comment\nXDG_MUSIC_DIR=\"$HOME/Other\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         home + "/Bilder"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_PICTURES_DIR=\"$HOME/Pics\"\n", home + "/Pics"},
        {"XDG_PICTURES_DIR=\"" + home + "/Other\"\n", home + "/Other"},
        {"XDG_PICTURES_DIR=\"$HOME/Missing\"\n", home},  // not made: the home folder instead
        {"XDG_PICTURES_DIR=\"relative/Bilder\"\n", home},
        {"XDG_PICTURES_DIR=\"$HOMEBilder\"\n", home},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\n", home},  // no closing quote
        {"XDG_PICTURES_DIR=$HOME/Bilder\n", home},
        {"", home},
        {"-", home},
    };
    for (const Case& c : cases) {
        std::remove((home + "/.config/user-dirs.dirs").c_str());
        if (c.list != "-") List(home + "/.config", c.list);
        EXPECT_EQ(os::PicturesFolder(), c.expected) << c.list;
    }
}

TEST_F(ScreenshotFolderTest, TheConfigurationFolderIsTakenFromXdgConfigHomeWhenAbsolute) {
    Make(home + "/Bilder");
    Make(home + "/elsewhere");
    List(home + "/elsewhere", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    ::setenv("XDG_CONFIG_HOME", (home + "/elsewhere").c_str(), 1);
    EXPECT_EQ(os::PicturesFolder(), home + "/Bilder");
    ::setenv("XDG_CONFIG_HOME", "elsewhere", 1);  // relative: ignored, ~/.config has no list
    EXPECT_EQ(os::PicturesFolder(), home);
}

TEST_F(ScreenshotFolderTest, NamesCarryTheLocalDateAndTimeAndANumberAfterTheFirst) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const time_t when = 1766571845;  // 2025-12-24 10:24:05 UTC
    EXPECT_EQ(os::ScreenshotName(when), "milterra-20251224-102405.png");
    EXPECT_EQ(os::ScreenshotName(when, 2), "milterra-20251224-102405-2.png");
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    EXPECT_EQ(os::ScreenshotName(when), "milterra-20251224-192405.png");
}

TEST_F(ScreenshotFolderTest, SavingTakesTheNextFreeNameAndReportsAFolderItCannotWrite) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const uint32_t pixel = 0x123456;
    int error = -1;
    const time_t when = 1766571845;
    EXPECT_EQ(os::SaveScreenshot(1, 1, &pixel, 1, when, &error),
              home + "/milterra-20251224-102405.png");
    EXPECT_EQ(os::SaveScreenshot(1, 1, &pixel, 1, when, &error),
              home + "/milterra-20251224-102405-2.png");
    ::chmod(home.c_str(), 0500);
    const bool privileged = ::access(home.c_str(), W_OK) == 0;  // root writes anyway
    const std::string third = os::SaveScreenshot(1, 1, &pixel, 1, when, &error);
    ::chmod(home.c_str(), 0755);
    if (!privileged) {
        EXPECT_EQ(third, "");
        EXPECT_EQ(error, EACCES);
    }
    ::setenv("HOME", (home + "/nowhere").c_str(), 1);
    EXPECT_EQ(os::SaveScreenshot(1, 1, &pixel, 1, when, &error), "");
    EXPECT_EQ(error, 0);  // no folder to write into
}

// The program killed while it writes a picture (here by the kernel, once the file reaches a size
// limit) leaves no half picture under a screenshot's name.
TEST_F(ScreenshotFolderTest, AProgramKilledWhileSavingLeavesNoHalfPicture) {
    std::vector<uint32_t> frame(800 * 600);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint32_t>(i * 2654435761u);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit small{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &small);
        int error = 0;
        os::SaveScreenshot(800, 600, frame.data(), 800, 1766571845, &error);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
        << "the picture was not cut off by the size limit";
    DIR* dir = ::opendir(home.c_str());
    ASSERT_NE(dir, nullptr);
    while (const dirent* e = ::readdir(dir))
        EXPECT_NE(std::string(e->d_name).rfind("milterra-", 0), 0u)
            << e->d_name << " is a half picture under a screenshot's name";
    ::closedir(dir);
}

}  // namespace
