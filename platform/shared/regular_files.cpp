// Whole-file reads that only ever touch regular files of a bounded size: a name that leads to a
// device, a pipe or a folder is refused before anything is read from it, so such a name can
// neither block the caller nor fill its memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"

namespace os {
namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

FileReadStatus Fail(FileReadStatus status, int error, int* errorOut) {
    if (errorOut) *errorOut = error;
    return status;
}

}  // namespace

FileReadStatus ReadRegularFile(const std::string& unixPath, size_t limit,
                               std::vector<uint8_t>* bytes, int* error) {
    bytes->clear();
    if (error) *error = 0;
    struct stat st;
    // The name is looked at before it is opened: opening a pipe or a device may wait or act.
    if (::stat(unixPath.c_str(), &st) != 0)
        return Fail(errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing
                                                        : FileReadStatus::Unreadable,
                    errno, error);
    if (!S_ISREG(st.st_mode)) return FileReadStatus::NotRegular;
    // Non-blocking and without a controlling terminal, in case the name was swapped meanwhile.
    Descriptor file{::open(unixPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0)
        return Fail(errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Unreadable, errno,
                    error);
    if (::fstat(file.fd, &st) != 0) return Fail(FileReadStatus::Unreadable, errno, error);
    if (!S_ISREG(st.st_mode)) return FileReadStatus::NotRegular;
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > limit)
        return FileReadStatus::TooLarge;
    // The file may grow while it is read: read at most one byte beyond the limit to notice.
    bytes->resize(static_cast<size_t>(st.st_size) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == bytes->size()) {
            if (filled > limit) {
                bytes->clear();
                return FileReadStatus::TooLarge;
            }
            bytes->resize(std::min(limit + 1, filled * 2 + 4096));
        }
        const ssize_t n = ::read(file.fd, bytes->data() + filled, bytes->size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            bytes->clear();
            return Fail(FileReadStatus::Unreadable, e, error);
        }
        if (n == 0) break;
        filled += static_cast<size_t>(n);
    }
    if (filled > limit) {
        bytes->clear();
        return FileReadStatus::TooLarge;
    }
    bytes->resize(filled);
    return FileReadStatus::Read;
}

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE || buffer.size() >= (size_t{1} << 20)) return "the current folder";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace os
