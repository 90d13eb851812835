// Files named the engine's way: backslashes between components, any letter case. Absolute names
// start with a backslash; others are relative to the current working directory.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace os {

// The Unix path of an engine path, each existing component matched case-insensitively (an exact
// match wins). Components that do not exist are kept as written.
std::string ResolvePath(const char* enginePath);

// fopen of a resolved engine path; the "t" of text modes is dropped.
FILE* OpenFile(const char* enginePath, const char* mode);

bool ReadFile(const std::string& unixPath, std::vector<uint8_t>* bytes);

struct FileStamp {
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    uint64_t inode = 0;
};
bool StatFile(const std::string& unixPath, FileStamp* stamp);

enum class FileReadStatus {
    Read,
    Missing,     // no such file (or a folder on the way is missing)
    NotRegular,  // a folder, device, pipe or socket: never opened for reading
    TooLarge,    // more bytes than the caller's limit: nothing kept
    Unreadable,  // refused or failed while reading; `error` holds the errno
};
// Reads the regular file at `unixPath` whole into `bytes` when it holds at most `limit` bytes;
// links are followed. Anything that is not a regular file is refused without reading from it,
// so a pipe never blocks and a device never fills memory. `error` (optional) gets the errno of
// a Missing or Unreadable answer.
FileReadStatus ReadRegularFile(const std::string& unixPath, size_t limit,
                               std::vector<uint8_t>* bytes, int* error);

// The absolute path of the current working directory, for messages.
std::string CurrentFolder();

}  // namespace os
