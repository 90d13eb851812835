#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/shared/encoding.h"
#include "platform/system.h"

namespace {

// A folder of files with Japanese and Latin names, made fresh for each test.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = ::testing::TempDir() + "files_test_" + std::to_string(::getpid());
        ::mkdir(root.c_str(), 0755);
    }
    void TearDown() override {
        for (auto it = made.rbegin(); it != made.rend(); ++it) std::remove(it->c_str());
        ::rmdir(root.c_str());
    }
    // Makes root/<utf8 path>; a path ending in '/' is a folder.
    std::string Make(const std::string& utf8) {
        const std::string path = root + "/" + utf8;
        if (utf8.back() == '/') {
            ::mkdir(path.c_str(), 0755);
            made.push_back(path.substr(0, path.size() - 1));
        } else {
            FILE* f = std::fopen(path.c_str(), "w");
            EXPECT_NE(f, nullptr) << path;
            if (f) {
                std::fputs(utf8.c_str(), f);
                std::fclose(f);
            }
            made.push_back(path);
        }
        return path;
    }
    // The engine's name of root/<utf8 path>: Shift-JIS with backslashes.
    std::string Engine(const std::string& utf8) {
        std::string path = os::Utf8ToSjis(root + "/" + utf8);
        for (char& c : path)  // only whole characters are '/' here: the root is ASCII
            if (c == '/') c = '\\';
        return path;
    }
    std::string root;
    std::vector<std::string> made;
};

// ソ (0x83 0x5C) and 表 (0x95 0x5C) end in the byte of a backslash; ア (0x83 0x41) and ヂ
// (0x83 0x61) differ only by the letter case of their second byte.
TEST_F(FilesTest, JapaneseNamesResolveToTheirNamesOnDisk) {
    Make("BMP/");
    Make("BMP/表紙.bmp");
    Make("ソフト/");
    Make("ソフト/ソ.txt");
    struct Case {
        const char* engine;  // UTF-8 here, Shift-JIS when asked for
        const char* disk;
    } cases[] = {
        {"BMP\\表紙.bmp", "BMP/表紙.bmp"},
        {"bmp\\表紙.BMP", "BMP/表紙.bmp"},
        {"ソフト\\ソ.txt", "ソフト/ソ.txt"},
        {"ソフト/ソ.TXT", "ソフト/ソ.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        EXPECT_EQ(os::ResolvePath(Engine(c.engine).c_str()), root + "/" + c.disk);
        FILE* f = os::OpenFile(Engine(c.engine).c_str(), "rt");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
}

TEST_F(FilesTest, SecondBytesKeepTheirCase) {
    Make("ヂ.txt");
    // Folding the second byte would make ア name the file ヂ.
    EXPECT_EQ(os::ResolvePath(Engine("ア.txt").c_str()), root + "/ア.txt");
    EXPECT_EQ(os::OpenFile(Engine("ア.txt").c_str(), "r"), nullptr);
    Make("ア.txt");
    EXPECT_EQ(os::ResolvePath(Engine("ア.txt").c_str()), root + "/ア.txt");
    EXPECT_EQ(os::ResolvePath(Engine("ヂ.TXT").c_str()), root + "/ヂ.txt");
}

TEST_F(FilesTest, MissingComponentsAreKeptAsWrittenInUtf8) {
    Make("BMP/");
    EXPECT_EQ(os::ResolvePath(Engine("bmp\\無い\\表紙.bmp").c_str()), root + "/BMP/無い/表紙.bmp");
}

TEST_F(FilesTest, AFolderDoesNotOpenAsAFile) {
    Make("BMP/");
    EXPECT_EQ(os::OpenFile(Engine("bmp").c_str(), "rb"), nullptr);
}

TEST_F(FilesTest, FindFilesMatchesWildcardsOverWholeCharacters) {
    Make("pics/");
    Make("pics/b.bmp");
    Make("pics/A.BMP");
    Make("pics/表紙.bmp");
    Make("pics/ソ.Bmp");
    Make("pics/notes.txt");
    Make("pics/dir.bmp/");
    const auto sjis = [](std::vector<const char*> names) {
        std::vector<std::string> out;
        for (const char* n : names) out.push_back(os::Utf8ToSjis(n));
        return out;
    };
    EXPECT_EQ(os::FindFiles(Engine("PICS\\*.BMP").c_str()),
              sjis({"A.BMP", "b.bmp", "ソ.Bmp", "表紙.bmp"}));
    EXPECT_EQ(os::FindFiles(Engine("pics\\?.bmp").c_str()), sjis({"A.BMP", "b.bmp", "ソ.Bmp"}));
    EXPECT_EQ(os::FindFiles(Engine("pics\\表*").c_str()), sjis({"表紙.bmp"}));
    EXPECT_TRUE(os::FindFiles(Engine("nowhere\\*.bmp").c_str()).empty());
}

TEST_F(FilesTest, RemoveFileRemovesOnlyWhatIsThere) {
    const std::string path = Make("表紙.bmp");
    EXPECT_TRUE(os::RemoveFile(Engine("表紙.BMP").c_str()));
    made.pop_back();
    EXPECT_FALSE(os::RemoveFile(Engine("表紙.BMP").c_str()));
    struct stat st;
    EXPECT_NE(::stat(path.c_str(), &st), 0);
}

TEST(ModuleFileName, IsTheExecutableInTheEngineForm) {
    const std::string path = os::GetModuleFileName();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path[0], '\\');
    EXPECT_EQ(path.find('/'), std::string::npos);
    EXPECT_EQ(os::ResolvePath(path.c_str()), [] {
        char buffer[4096];
        const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    }());
}

}  // namespace
