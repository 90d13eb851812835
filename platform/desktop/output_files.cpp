// Output files: where a write to a name goes, the temporary name beside it, and the rename into
// place. What each name may lead to is decided before anything is opened, and checked again on
// the opened file where a name could have been swapped meanwhile.
#include "platform/output_files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace os {
namespace {

constexpr int kLinkHops = 40;            // as many links as the kernel follows in one name
constexpr size_t kKeptNameBytes = 160;   // of the final name in the temporary one (NAME_MAX 255)
constexpr int kTemporaryNameTries = 64;  // against names another writer took meanwhile

// Where a write to a name goes.
struct Target {
    std::string path;       // the name written: a link's target when the link was followed
    bool inPlace = false;   // a device or pipe (or a link to nothing): opened and written as is
    bool replaces = false;  // a regular file is there, whose permissions the new one keeps
    mode_t mode = 0;
};

bool Fail(int code, int* error) {
    if (error) *error = code;
    return false;
}

int FailWithoutFile(int code, int* error) {
    Fail(code, error);
    return -1;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A folder every user may write to and in which only an entry's owner may remove it (as /tmp).
bool SharedFolder(const std::string& folder) {
    struct stat st;
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
           (st.st_mode & S_IWOTH);
}

// True when a link on the way from `path` to the file it names lies in a shared folder: anyone
// may have put it there.
bool LinkInSharedFolder(std::string path) {
    for (int hop = 0; hop < kLinkHops; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
        const std::string folder = FolderOf(path);
        if (SharedFolder(folder)) return true;
        char to[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), to, sizeof to - 1);
        if (n <= 0) return false;
        to[n] = 0;
        path = to[0] == '/' ? std::string(to) : folder + "/" + to;
    }
    return false;
}

// 0 when another user's file at the name of a shared folder is not in the way.
int Owned(const struct stat& st, const std::string& path) {
    return S_ISREG(st.st_mode) && st.st_uid != ::geteuid() && SharedFolder(FolderOf(path))
               ? kOthersFileInSharedFolder
               : 0;
}

// Decides where a write to `path` goes; 0, or why it may not be written.
int Aim(const std::string& path, ExistingFile existing, Target* target) {
    target->path = path;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (existing == ExistingFile::Keep) return EEXIST;
    if (S_ISLNK(st.st_mode)) {
        if (LinkInSharedFolder(path)) return kLinkInSharedFolder;
        if (::stat(path.c_str(), &st) != 0) {
            // A link to nothing is opened through, as it always was (its file is then made).
            if (errno != ENOENT) return errno;
            target->inPlace = true;
            return 0;
        }
        if (S_ISREG(st.st_mode)) {
            char* real = ::realpath(path.c_str(), nullptr);
            if (!real) {  // a file that has no name any more, as a deleted one behind /proc
                target->inPlace = true;
                return 0;
            }
            target->path = real;
            std::free(real);
        }
    }
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) {
        target->inPlace = true;
        return 0;
    }
    if (const int refused = Owned(st, target->path)) return refused;
    target->replaces = true;
    target->mode = st.st_mode & 0777;
    return 0;
}

// A new file beside `path` that no one else can have opened: ".NAME.XXXXXXXX" with a name of its
// own. Permissions as a new file gets them (0666 less the umask).
int MakeTemporary(const std::string& path, std::string* temporary) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) ^
                              (static_cast<unsigned long long>(::getpid()) << 32);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        char suffix[20];
        std::snprintf(suffix, sizeof suffix, ".%08llx", (seed >> 32) & 0xFFFFFFFFull);
        *temporary = folder + "." + name.substr(0, kKeptNameBytes) + suffix;
        const int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Renames the complete file into place; with Keep, never over a name taken meanwhile.
int PutInPlace(const std::string& from, const std::string& to, ExistingFile existing) {
    if (existing == ExistingFile::Replace)
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without that rename: a new link is refused for a taken name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

std::string OutputErrorText(int error) {
    switch (error) {
        case kLinkInSharedFolder:
            return "a symbolic link in a folder that every user may write to; not followed";
        case kOthersFileInSharedFolder:
            return "another user's file in a folder that every user may write to; left alone";
        default:
            return std::strerror(error);
    }
}

WholeFileWriter::~WholeFileWriter() {
    Abandon();
}

bool WholeFileWriter::Open(const std::string& path, ExistingFile existing, int* error) {
    Abandon();
    Target target;
    if (const int refused = Aim(path, existing, &target)) return Fail(refused, error);
    const int fd =
        target.inPlace
            ? ::open(target.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666)
            : MakeTemporary(target.path, &temporary_);
    if (fd < 0) {
        const int code = errno;
        temporary_.clear();
        return Fail(code, error);
    }
    if (target.replaces) ::fchmod(fd, target.mode);
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
        const int code = errno;
        ::close(fd);
        Abandon();
        return Fail(code, error);
    }
    path_ = target.path;
    existing_ = existing;
    return true;
}

bool WholeFileWriter::Commit(int* error) {
    if (!stream_) return Fail(EBADF, error);
    errno = 0;
    int code = std::fflush(stream_) == 0 && !std::ferror(stream_) ? 0 : (errno ? errno : EIO);
    if (std::fclose(stream_) != 0 && code == 0) code = errno ? errno : EIO;
    stream_ = nullptr;
    if (code == 0 && !temporary_.empty()) code = PutInPlace(temporary_, path_, existing_);
    if (code == 0) temporary_.clear();
    Abandon();
    return code == 0 || Fail(code, error);
}

void WholeFileWriter::Abandon() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool WriteWholeFile(const std::string& path, const void* bytes, size_t size, ExistingFile existing,
                    int* error) {
    WholeFileWriter file;
    if (!file.Open(path, existing, error)) return false;
    errno = 0;
    if (size > 0 && std::fwrite(bytes, 1, size, file.stream()) != size) {
        const int code = errno ? errno : EIO;
        file.Abandon();
        return Fail(code, error);
    }
    return file.Commit(error);
}

int OpenGrowingFile(const std::string& path, int* error) {
    Target target;
    if (const int refused = Aim(path, ExistingFile::Replace, &target))
        return FailWithoutFile(refused, error);
    // Not through a link in a shared folder, and not into another user's file there, even if
    // one was put at the name since it was looked at.
    const bool shared = SharedFolder(FolderOf(target.path));
    const int fd =
        ::open(target.path.c_str(),
               O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (shared ? O_NOFOLLOW : 0), 0666);
    if (fd < 0)
        return FailWithoutFile(errno == ELOOP && shared ? kLinkInSharedFolder : errno, error);
    struct stat st;
    int code = ::fstat(fd, &st) == 0 ? Owned(st, target.path) : errno;
    if (code == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) code = errno;
    if (code != 0) {
        ::close(fd);
        return FailWithoutFile(code, error);
    }
    return fd;
}

}  // namespace os
