// The single running copy belongs to its user: another user can neither stop, raise nor stall
// it, nor switch its lock off, and peers that connect and say nothing do not hold up its frames.
#include <X11/keysym.h>
#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/game_window.h"

namespace e2e {
namespace {

constexpr uid_t kOtherUser = 65534;  // nobody

std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime ? std::string(runtime) + "/milterra" : std::string();
}

// The raise socket a running copy listens on, in `folder`.
std::string SocketIn(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return "";
    std::string found;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".sock") == 0)
            found = folder + "/" + name;
    }
    ::closedir(dir);
    return found;
}

// A folder made for `user`, mode 0700, removed again at the end of the test.
class UsersFolder {
  public:
    UsersFolder(const std::string& path, uid_t user) : path_(path) {
        std::system(("rm -rf '" + path + "'").c_str());
        made_ = ::mkdir(path.c_str(), 0700) == 0 && ::chown(path.c_str(), user, user) == 0;
    }
    ~UsersFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    UsersFolder(const UsersFolder&) = delete;
    UsersFolder& operator=(const UsersFolder&) = delete;
    bool made() const { return made_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool made_ = false;
};

int Connect(const std::string& path, int flags = 0) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

using InstanceTest = GameWindowTest;

TEST_F(InstanceTest, ItsLockAndSocketAreInAFolderOnlyItsUserCanOpen) {
    const std::string folder = RuntimeFolder();
    ASSERT_FALSE(folder.empty()) << "the tests run with a runtime folder of their own";
    struct stat st;
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_FALSE(SocketIn(folder).empty());
}

TEST_F(InstanceTest, PeersThatSayNothingDoNotHoldUpTheFrames) {
    const std::string socket = SocketIn(RuntimeFolder());
    ASSERT_FALSE(socket.empty());
    // New silent peers keep arriving all the time: a loop that waited for each one to speak
    // would never get back to its frames, and Esc would never be seen.
    std::atomic<bool> stop{false};
    int connected = 0;
    std::thread crowd([&] {
        std::deque<int> open;
        while (!stop) {
            const int fd = Connect(socket, SOCK_NONBLOCK);
            if (fd >= 0) {
                ++connected;
                open.push_back(fd);
            }
            if (open.size() > 32) {
                ::close(open.front());
                open.pop_front();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int fd : open) ::close(fd);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x.PressKey(window, XK_Escape);
    const auto exit = game->WaitExit(kExitLimit);
    stop = true;
    crowd.join();
    EXPECT_GT(connected, 8);
    EXPECT_EQ(exit, 0);
}

TEST_F(InstanceTest, AnotherUsersCopyNeitherStopsNorRaisesThisOne) {
    if (::geteuid() != 0) GTEST_SKIP() << "starting a program as another user needs root";
    ASSERT_TRUE(FramesShown(x, window));
    const Point origin = x.ClientOrigin(window);
    const Window cover = x.CreateCover(origin, {kClientWidth, kClientHeight});
    ASSERT_TRUE(x.StackedAbove(cover, window));
    // The other user is pointed at this user's runtime folder, which it cannot open.
    const UsersFolder home("/tmp/milterra-test-home-" + std::to_string(::getpid()), kOtherUser);
    ASSERT_TRUE(home.made());
    ChildProcess other(ProgramPath("MILTERRA_BINARY"), {{"HOME", home.path()}}, kOtherUser);
    const Window theirs = x.FindWindow(other.pid(), kGameClass, kTitle, kStartLimit);
    EXPECT_NE(theirs, 0u) << "the other user's copy is a copy of its own";
    EXPECT_TRUE(game->Running());
    EXPECT_TRUE(x.StackedAbove(cover, window)) << "the other user raised this copy";
    x.PressKey(window, XK_Escape);
    EXPECT_EQ(game->WaitExit(kExitLimit), 0);
}

TEST(InstanceOfOtherUserTest, ARaiseRequestFromAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "starting a program as another user needs root";
    XSession x;
    ASSERT_TRUE(x.connected());
    // The game runs as the other user, in that user's own folder; root can reach its socket
    // through any folder's permissions, so only the check of the peer's user turns it away.
    const std::string folder = "/tmp/milterra-test-" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0);
    ChildProcess game(ProgramPath("MILTERRA_BINARY"),
                      {{"XDG_RUNTIME_DIR", folder}, {"HOME", "/tmp"}}, kOtherUser);
    const Window window = x.FindWindow(game.pid(), kGameClass, kTitle, kStartLimit);
    ASSERT_NE(window, 0u) << (game.Running() ? "" : Ended(game));
    ASSERT_TRUE(FramesShown(x, window));
    const Window cover = x.CreateCover(x.ClientOrigin(window), {kClientWidth, kClientHeight});
    ASSERT_TRUE(x.StackedAbove(cover, window));

    const int fd = Connect(SocketIn(folder + "/milterra"));
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::send(fd, "raise\n", 6, MSG_NOSIGNAL), 6);
    char reply[64];
    timeval timeout{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    EXPECT_LE(::recv(fd, reply, sizeof reply, 0), 0) << "the request was answered";
    ::close(fd);
    EXPECT_TRUE(x.StackedAbove(cover, window)) << "the window was raised";
    EXPECT_TRUE(game.Running());
    x.PressKey(window, XK_Escape);
    EXPECT_EQ(game.WaitExit(kExitLimit), 0);
    [[maybe_unused]] const int removed = std::system(("rm -rf " + folder).c_str());
}

// Without a runtime folder the lock lives in the user's own cache folder. Another user who made
// the folder that a shared place such as /tmp would offer cannot switch it off.
TEST(InstanceWithoutRuntimeFolderTest, TheLockHoldsWhateverAnotherUserMadeInTmp) {
    if (::geteuid() != 0) GTEST_SKIP() << "starting a program as another user needs root";
    XSession x;
    ASSERT_TRUE(x.connected());
    constexpr uid_t kUser = 54321;  // the test's own user, whom no one else runs as
    const UsersFolder home("/tmp/milterra-test-home-" + std::to_string(::getpid()), kUser);
    ASSERT_TRUE(home.made());
    const UsersFolder squatted("/tmp/milterra-" + std::to_string(kUser), kOtherUser);
    ASSERT_TRUE(squatted.made());
    const std::string errors = home.path() + "/errors.txt";
    const Environment environment = {
        {"XDG_RUNTIME_DIR", ""}, {"XDG_CACHE_HOME", ""}, {"HOME", home.path()}};
    ChildProcess first(ProgramPath("MILTERRA_BINARY"), environment, kUser, errors);
    const Window window = x.FindWindow(first.pid(), kGameClass, kTitle, kStartLimit);
    ASSERT_NE(window, 0u) << (first.Running() ? "" : Ended(first));
    ASSERT_TRUE(FramesShown(x, window));
    const Window cover = x.CreateCover(x.ClientOrigin(window), {kClientWidth, kClientHeight});
    ASSERT_TRUE(x.StackedAbove(cover, window));

    ChildProcess second(ProgramPath("MILTERRA_BINARY"), environment, kUser);
    EXPECT_EQ(second.WaitExit(kExitLimit), 0) << "a second copy runs: the lock is off";
    EXPECT_TRUE(Eventually([&] { return x.StackedAbove(window, cover); }, kExitLimit))
        << "the second copy did not raise the first";
    EXPECT_TRUE(first.Running());
    const std::string cache = home.path() + "/.cache/milterra";
    std::string folder;
    if (DIR* dir = ::opendir(cache.c_str())) {
        while (const dirent* e = ::readdir(dir))
            if (std::string(e->d_name).rfind("instance-", 0) == 0) folder = cache + "/" + e->d_name;
        ::closedir(dir);
    }
    ASSERT_FALSE(folder.empty()) << "no folder of this machine's in " << cache;
    struct stat st;
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0) << folder;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, kUser);
    EXPECT_FALSE(SocketIn(folder).empty());
    x.PressKey(window, XK_Escape);
    EXPECT_EQ(first.WaitExit(kExitLimit), 0);
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(said.find("single-instance lock"), std::string::npos) << said;
}

}  // namespace
}  // namespace e2e
