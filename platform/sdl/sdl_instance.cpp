// The single-instance lock and the raise request between copies of one user. Both live in a
// folder only that user can open: $XDG_RUNTIME_DIR/milterra, or, when the session has no runtime
// folder, one in the user's cache folder (~/.cache/milterra/instance-HOST, one per machine, as a
// home may be shared between machines) where no other user can have made it first. The lock is a
// file held with flock (the kernel lets go of it when its holder ends); the raise request is a
// Unix socket whose peer must be the same user and which is served without ever waiting for a
// peer. The socket is looked at every kServeEveryMs, not every frame: a raise comes that much
// later, and the frames go without a system call for it.
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_state.h"
#include "platform/shared/window_core.h"
#include "platform/system.h"

namespace os {
namespace {

constexpr int kMaxPendingPeers = 8;
constexpr uint32_t kPeerPatienceMs = 2000;  // a peer that says nothing for this long is dropped
constexpr uint32_t kServeEveryMs = 100;

struct PendingPeer {
    int fd = -1;
    uint32_t since = 0;
};

struct Serving {
    PendingPeer pending[kMaxPendingPeers];
    bool served = false;  // lastServed holds a time
    uint32_t lastServed = 0;
};
Serving gServing;

// A folder is ours when it is a real folder (not a link), owned by us, and closed to others.
bool PrivateFolder(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

bool MakePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return PrivateFolder(path);
}

// This machine's name as a file name.
std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
    std::string out = name;
    for (char& c : out)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
    return out;
}

// The folder for the lock when the session has no runtime folder: in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache), which is made as the desktop would make it when missing.
std::string CacheInstanceFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const std::string base = cache && cache[0] == '/' ? cache : HomeFolder() + "/.cache";
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return base;
    const std::string ours = base + "/milterra";
    if (!MakePrivateFolder(ours)) return ours;
    return ours + "/instance-" + HostName();
}

// The folder of the lock and the socket, made on first use; empty when none can be had safely.
const std::string& InstanceFolder() {
    static const std::string folder = [] {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime && runtime[0] == '/' && PrivateFolder(runtime)) {
            const std::string path = std::string(runtime) + "/milterra";
            if (MakePrivateFolder(path)) return path;
        }
        const std::string path = CacheInstanceFolder();
        if (MakePrivateFolder(path)) return path;
        std::fprintf(stderr,
                     "milterra: %s is not a private folder of this user; the program "
                     "runs without its single-instance lock\n",
                     path.c_str());
        return std::string();
    }();
    return folder;
}

// A file name for any Shift-JIS name: its bytes in hex, or a hash of them when that is long
// (socket paths are limited to 107 bytes).
std::string FileNameOf(const std::string& name) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    if (name.size() <= 24) {
        for (unsigned char c : name) {
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    }
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    for (int shift = 60; shift >= 0; shift -= 4) out += digits[(h >> shift) & 15];
    return out;
}

std::string WindowSocketPath(const char* className, const char* titleSjis) {
    const std::string& folder = InstanceFolder();
    if (folder.empty()) return std::string();
    return folder + "/" +
           FileNameOf(std::string(className ? className : "") + "\n" +
                      (titleSjis ? titleSjis : "")) +
           ".sock";
}

bool FillAddress(const std::string& path, sockaddr_un* addr) {
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr->sun_path) return false;
    std::memcpy(addr->sun_path, path.data(), path.size());
    return true;
}

bool PeerIsThisUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

std::string ThisDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d ? d : "";
}

// Reads the request of one peer if it has arrived; true when the peer is done with.
bool Answer(int fd) {
    char buffer[16] = {};
    const ssize_t n = ::recv(fd, buffer, sizeof buffer - 1, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (n > 0 && std::strncmp(buffer, "raise", 5) == 0) {
        if (sdl::gState.window) {
            SDL_RestoreWindow(sdl::gState.window);
            SDL_RaiseWindow(sdl::gState.window);
        }
        const std::string reply = "display " + ThisDisplay() + "\n";
        [[maybe_unused]] ssize_t sent =
            ::send(fd, reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    return true;
}

void Drop(PendingPeer& p) {
    if (p.fd >= 0) ::close(p.fd);
    p = PendingPeer{};
}

uintptr_t TakeLock(const char* nameSjis, bool* alreadyExists) {
    *alreadyExists = false;
    const std::string& folder = InstanceFolder();
    if (folder.empty()) return 0;
    const std::string path = folder + "/" + FileNameOf(nameSjis ? nameSjis : "") + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *alreadyExists = errno == EWOULDBLOCK;
        ::close(fd);
        return *alreadyExists ? 1 : 0;  // 1: a handle that owns nothing
    }
    return static_cast<uintptr_t>(fd) + 2;
}

}  // namespace

uintptr_t CreateMutex(const char* nameSjis, bool* alreadyExists) {
    const uintptr_t mutex = TakeLock(nameSjis, alreadyExists);
    if (!*alreadyExists) core::TellRunningCopy();
    return mutex;
}

void ReleaseMutex(uintptr_t mutex) {
    if (mutex >= 2) ::close(static_cast<int>(mutex - 2));
}

uintptr_t FindWindow(const char* className, const char* titleSjis) {
    sockaddr_un addr;
    if (!FillAddress(WindowSocketPath(className, titleSjis), &addr)) return 0;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        !PeerIsThisUser(fd)) {
        ::close(fd);
        return 0;
    }
    return static_cast<uintptr_t>(fd) + 1;
}

void SetForegroundWindow(uintptr_t window) {
    if (window == 0) return;
    const int fd = static_cast<int>(window - 1);
    const char request[] = "raise\n";
    if (::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) == sizeof request - 1) {
        // The running copy names its display; one on another display cannot come forward here.
        timeval timeout{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        char reply[256] = {};
        const ssize_t n = ::recv(fd, reply, sizeof reply - 1, 0);
        if (n > 8 && std::strncmp(reply, "display ", 8) == 0) {
            std::string theirs(reply + 8, static_cast<size_t>(n - 8));
            if (!theirs.empty() && theirs.back() == '\n') theirs.pop_back();
            if (theirs != ThisDisplay())
                std::fprintf(stderr,
                             "milterra: already running on display %s; its window was raised "
                             "there\n",
                             theirs.empty() ? "(none)" : theirs.c_str());
        }
    }
    ::close(fd);
}

namespace sdl {

void ListenForRaiseRequests(const char* className, const char* titleSjis) {
    sockaddr_un addr;
    const std::string path = WindowSocketPath(className, titleSjis);
    if (!FillAddress(path, &addr)) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // This copy holds the lock, so a socket file left there is a dead copy's.
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    gState.windowListener = fd;
    gState.windowSocketPath = path;
}

void StopListening() {
    for (PendingPeer& p : gServing.pending) Drop(p);
    gServing.served = false;
    if (gState.windowListener >= 0) {
        ::close(gState.windowListener);
        ::unlink(gState.windowSocketPath.c_str());
    }
    gState.windowListener = -1;
    gState.windowSocketPath.clear();
}

void ServeRaiseRequests() {
    if (gState.windowListener < 0) return;
    const uint32_t now = TimeGetTime();
    if (gServing.served && now - gServing.lastServed < kServeEveryMs) return;
    gServing.served = true;
    gServing.lastServed = now;
    for (PendingPeer& p : gServing.pending)
        if (p.fd >= 0 && (Answer(p.fd) || now - p.since > kPeerPatienceMs)) Drop(p);
    for (;;) {
        const int peer =
            ::accept4(gState.windowListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0) return;
        if (!PeerIsThisUser(peer) || Answer(peer)) {
            ::close(peer);
            continue;
        }
        // Its request has not arrived yet: keep it for a later pass, in place of the oldest.
        PendingPeer* slot = &gServing.pending[0];
        for (PendingPeer& p : gServing.pending) {
            if (p.fd < 0) {
                slot = &p;
                break;
            }
            if (now - p.since > now - slot->since) slot = &p;
        }
        Drop(*slot);
        *slot = PendingPeer{peer, now};
    }
}

}  // namespace sdl
}  // namespace os
