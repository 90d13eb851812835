/*
 * Checks two ways of putting output on disk: whole files, which take their name once complete, and
 * growing files, which show each write at once. The fixture lays out a private and a shared
 * folder; a test puts a file or link at a name, or picks a device, writes to it, then reads back
 * text, names and file status. Refusals are also compared by error code, an errno value or one of
 * two codes for shared folders. A writer that must die midway runs in a child process.
 */
#include "platform/output_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uid_t kOtherUser = 65534;  // nobody

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes into an existing file in place, and the stream closes at the end of the statement, before
// the next line looks at the file.
void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Hidden names are included, so a temporary file left behind shows up whatever it is called. A
// folder that cannot be opened gives an empty set.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        ::closedir(dir);
    }
    return names;
}

// lstat looks at the link itself; stat would report on the file it leads to.
bool IsLink(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Runs `write` in a child process that the kernel ends (SIGXFSZ) once it has written `limit`
// bytes into a file: a program killed in the middle of writing. Returns the signal that ended it.
int KilledWhileWriting(rlim_t limit, const std::function<void()>& write) {
    // The child has a copy of the parent's memory, so `write` can use what it captured by
    // reference, but changes it makes there do not come back.
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit small{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &small);
        // If the limit never strikes, the child leaves by _exit, which skips the exit handlers and
        // stdio buffers inherited from the test program.
        write();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

std::string Noise(size_t size) {
    std::string bytes(size, 0);
    // The same bytes on each run: byte 1 is the low 8 bits of 2654435761 >> 13 = 324027, which is
    // 187.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    return bytes;
}

// Two folders of the test's own: a private one, and a shared one (every user may write to it,
// sticky, as /tmp).
class OutputFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folders.
        base = ::testing::TempDir() + "output_files_" + std::to_string(::getpid());
        mine = base + "/mine";
        shared = base + "/shared";
        ASSERT_EQ(
            std::system(
                ("rm -rf '" + base + "' && mkdir -p '" + mine + "' '" + shared + "'").c_str()),
            0);
        // mkdir is subject to the umask and chmod is not, so the write bits for everyone are set
        // here with the sticky bit.
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    }
    void TearDown() override { std::system(("rm -rf '" + base + "'").c_str()); }

    std::string base, mine, shared;
};

TEST_F(OutputFilesTest, AWholeFileAppearsUnderItsNameOnlyOnceComplete) {
    const std::string path = mine + "/trace.jsonl";
    os::WholeFileWriter file;
    int error = 0;
    ASSERT_TRUE(file.Open(path, os::ExistingFile::Replace, &error)) << error;
    std::fputs("one line\n", file.stream());
    // Without the flush the line could still sit in the stdio buffer, and the check below would
    // say nothing about where the bytes go.
    std::fflush(file.stream());
    EXPECT_EQ(Names(mine).count("trace.jsonl"), 0u) << "the name shows a file still being written";
    ASSERT_TRUE(file.Commit(&error)) << error;
    EXPECT_EQ(Text(path), "one line\n");
    EXPECT_EQ(Names(mine), std::set<std::string>{"trace.jsonl"}) << "a temporary file was left";
}

TEST_F(OutputFilesTest, AWriterKilledMidwayLeavesTheNameAsItWas) {
    const std::string fresh = mine + "/fresh.bmp", earlier = mine + "/earlier.bmp";
    Put(earlier, "the earlier picture");
    // 1 MiB against a limit of 64 KiB: the kernel stops the writer after a sixteenth of the bytes.
    const std::string bytes = Noise(1 << 20);
    for (const std::string& path : {fresh, earlier}) {
        EXPECT_EQ(KilledWhileWriting(64 * 1024,
                                     [&] {
                                         os::WriteWholeFile(path, bytes.data(), bytes.size(),
                                                            os::ExistingFile::Replace, nullptr);
                                     }),
                  SIGXFSZ)
            << path;
    }
    // Looks for this one name, not for an empty folder: a killed process has no chance to remove
    // its temporary file.
    EXPECT_EQ(Names(mine).count("fresh.bmp"), 0u) << "a half file stands under the name";
    EXPECT_EQ(Text(earlier), "the earlier picture");
}

TEST_F(OutputFilesTest, AFailedWriteLeavesNothingBehindAndSaysWhy) {
    int error = 0;
    EXPECT_FALSE(os::WriteWholeFile(mine + "/no/such/folder/x.wav", "x", 1,
                                    os::ExistingFile::Replace, &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(os::WriteWholeFile(mine, "x", 1, os::ExistingFile::Replace, &error));
    EXPECT_EQ(error, EISDIR);
    os::WholeFileWriter file;
    ASSERT_TRUE(file.Open(mine + "/given_up.bmp", os::ExistingFile::Replace, &error));
    std::fputs("half", file.stream());
    file.Abandon();
    // One look covers all three attempts: no missing folder was made, and no temporary file
    // remains.
    EXPECT_TRUE(Names(mine).empty());
}

TEST_F(OutputFilesTest, KeepNeverReplacesAndReplaceKeepsThePermissions) {
    const std::string path = mine + "/shot.png";
    Put(path, "earlier");
    // 0640 differs from the 0644 a new file usually gets under a umask of 022, so the mode seen at
    // the end points to the old file.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    int error = 0;
    EXPECT_FALSE(os::WriteWholeFile(path, "new", 3, os::ExistingFile::Keep, &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(Text(path), "earlier");
    ASSERT_TRUE(os::WriteWholeFile(path, "new", 3, os::ExistingFile::Replace, &error));
    EXPECT_EQ(Text(path), "new");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A device is written into as it is: renaming a file over it would replace the device.
TEST_F(OutputFilesTest, ADeviceAtTheNameIsWrittenIntoAndStays) {
    int error = 0;
    EXPECT_TRUE(os::WriteWholeFile("/dev/null", "x", 1, os::ExistingFile::Replace, &error));
    const std::string bytes = Noise(64 * 1024);
    // /dev/full takes the open and fails writes with ENOSPC, so the error has to come from the
    // writing.
    EXPECT_FALSE(os::WriteWholeFile("/dev/full", bytes.data(), bytes.size(),
                                    os::ExistingFile::Replace, &error));
    EXPECT_EQ(error, ENOSPC);
    const int fd = os::OpenGrowingFile("/dev/full", &error);
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
    // Matters above all when run as root, who could rename a regular file over a device.
    for (const char* device : {"/dev/null", "/dev/full"}) {
        struct stat st;
        ASSERT_EQ(::lstat(device, &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << device;
    }
}

TEST_F(OutputFilesTest, ALinkInTheUsersOwnFolderIsFollowed) {
    const std::string target = mine + "/kept.txt", link = mine + "/link.txt";
    Put(target, "before");
    // The target is relative, so it has to be looked up from the link's folder, not the current
    // one.
    ASSERT_EQ(::symlink("kept.txt", link.c_str()), 0);
    int error = 0;
    ASSERT_TRUE(os::WriteWholeFile(link, "after", 5, os::ExistingFile::Replace, &error)) << error;
    EXPECT_TRUE(IsLink(link));
    EXPECT_EQ(Text(target), "after");
    const int fd = os::OpenGrowingFile(link, &error);
    ASSERT_GE(fd, 0) << error;
    EXPECT_EQ(::write(fd, "grown\n", 6), 6);
    ::close(fd);
    EXPECT_EQ(Text(target), "grown\n");
}

// Whatever the kernel's own rules for links in such folders, neither a link there (not even one
// of the user's own) nor a link elsewhere that leads through one is followed.
TEST_F(OutputFilesTest, ALinkInASharedFolderIsNotFollowed) {
    const std::string target = mine + "/victim.txt";
    Put(target, "untouched");
    const std::string inShared = shared + "/out.txt", viaShared = mine + "/via.txt";
    ASSERT_EQ(::symlink(target.c_str(), inShared.c_str()), 0);
    // via.txt lies in the private folder, yet it leads to shared/out.txt and from there to
    // victim.txt: the second link is what rules it out.
    ASSERT_EQ(::symlink(inShared.c_str(), viaShared.c_str()), 0);
    for (const std::string& path : {inShared, viaShared}) {
        int error = 0;
        EXPECT_FALSE(os::WriteWholeFile(path, "written", 7, os::ExistingFile::Replace, &error));
        EXPECT_EQ(error, os::kLinkInSharedFolder) << path;
        EXPECT_EQ(os::OpenGrowingFile(path, &error), -1) << path;
        EXPECT_EQ(error, os::kLinkInSharedFolder) << path;
        EXPECT_TRUE(IsLink(path));
    }
    EXPECT_EQ(Text(target), "untouched");
    EXPECT_NE(os::OutputErrorText(os::kLinkInSharedFolder).find("symbolic link"),
              std::string::npos);
}

TEST_F(OutputFilesTest, TheUsersOwnFileInASharedFolderIsReplacedAndANewOneMade) {
    const std::string own = shared + "/own.txt", fresh = shared + "/fresh.txt";
    Put(own, "earlier");
    int error = 0;
    EXPECT_TRUE(os::WriteWholeFile(own, "later", 5, os::ExistingFile::Replace, &error)) << error;
    EXPECT_EQ(Text(own), "later");
    const int fd = os::OpenGrowingFile(fresh, &error);
    ASSERT_GE(fd, 0) << error;
    ::close(fd);
    // The exact set also rules out a temporary file left by the replacement.
    EXPECT_EQ(Names(shared), (std::set<std::string>{"fresh.txt", "own.txt"}));
}

TEST_F(OutputFilesTest, AnotherUsersFileInASharedFolderIsLeftAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
    const std::string theirs = shared + "/theirs.txt";
    Put(theirs, "their words");
    // Everyone may write to it, so the permission bits give no ground for the refusal; the owner
    // does.
    ASSERT_EQ(::chmod(theirs.c_str(), 0666), 0);
    ASSERT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherUser), 0);
    int error = 0;
    EXPECT_FALSE(os::WriteWholeFile(theirs, "mine", 4, os::ExistingFile::Replace, &error));
    EXPECT_EQ(error, os::kOthersFileInSharedFolder);
    EXPECT_EQ(os::OpenGrowingFile(theirs, &error), -1);
    EXPECT_EQ(error, os::kOthersFileInSharedFolder);
    EXPECT_EQ(Text(theirs), "their words");
    struct stat st;
    ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
    // A new file renamed over this one would belong to the user running the test.
    EXPECT_EQ(st.st_uid, kOtherUser);
}

TEST_F(OutputFilesTest, AGrowingFileIsEmptiedAndHoldsEachWriteAtOnce) {
    const std::string path = mine + "/session.txt";
    Put(path, "an older session, longer than the new one\n");
    int error = 0;
    const int fd = os::OpenGrowingFile(path, &error);
    ASSERT_GE(fd, 0) << error;
    // Emptied by the open itself, before the first write.
    EXPECT_EQ(Text(path), "");
    ASSERT_EQ(::write(fd, "seed 1\n", 7), 7);
    // Read while the descriptor is still open: the text must not wait for a close.
    EXPECT_EQ(Text(path), "seed 1\n");
    ::close(fd);
}

}  // namespace
