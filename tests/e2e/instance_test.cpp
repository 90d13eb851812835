// The single running copy belongs to its user: another user can neither stop, raise nor stall
// it, and peers that connect and say nothing do not hold up its frames.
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
    ChildProcess other(ProgramPath("MILTERRA_BINARY"), {{"HOME", "/tmp"}}, kOtherUser);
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

}  // namespace
}  // namespace e2e
