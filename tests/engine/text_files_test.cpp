// Whole text files: what is read, and what is refused before it is read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_folders.h"

namespace {

class TextFileTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(folder_.entered());
    }
    // A file of `size` bytes that starts with `head` and is padded with zero bytes.
    static void WriteSized(const std::string& head, off_t size) {
        const int fd = open("file.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
        ASSERT_EQ(ftruncate(fd, size), 0);
        close(fd);
    }
    WorkingFolder folder_;
};

TEST_F(TextFileTest, ReadsAWholeFileUpToTheLimitByAnyLetterCase) {
    WriteSized("1 2 2 2", static_cast<off_t>(elSystem::kTextFileLimit));
    std::string text, problem = "stale";
    ASSERT_EQ(elSystem::ReadTextFile("FILE.TXT", &text, &problem), 1) << problem;
    EXPECT_EQ(text.size(), elSystem::kTextFileLimit);
    EXPECT_EQ(text.substr(0, 7), "1 2 2 2");
    EXPECT_EQ(problem, "");
}

TEST_F(TextFileTest, RefusesWhatIsNotAReadableRegularFileOfAllowedSize) {
    struct Case {
        const char* name;
        void (*make)();
        const char* problem;
    };
    const Case cases[] = {
        {"missing", [] {}, "not found in "},
        {"empty", [] { WriteSized("", 0); }, "is empty"},
        {"one byte too many",
         [] { WriteSized("1", static_cast<off_t>(elSystem::kTextFileLimit) + 1); },
         "is larger than 4194304 bytes"},
        {"folder", [] { ASSERT_EQ(mkdir("file.txt", 0700), 0); }, "is not a regular file"},
        {"endless device", [] { ASSERT_EQ(symlink("/dev/zero", "file.txt"), 0); },
         "is not a regular file"},
        {"pipe", [] { ASSERT_EQ(mkfifo("file.txt", 0600), 0); }, "is not a regular file"},
        {"dangling link", [] { ASSERT_EQ(symlink("nowhere.txt", "file.txt"), 0); },
         "not found in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        std::string text = "stale", problem;
        EXPECT_EQ(elSystem::ReadTextFile("file.txt", &text, &problem), 0);
        EXPECT_EQ(text, "");
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_NE(problem.find(folder_.path()), std::string::npos) << problem;
        std::remove("file.txt");
    }
}

}  // namespace
