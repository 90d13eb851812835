// Files named the engine's way: Shift-JIS names, backslashes between components, any letter case.
// Absolute names start with a backslash; others are relative to the current working directory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace os {

// The Unix path of an engine path. The path is split character by character (the second byte of
// a double-byte character is never a separator), each component is turned into the UTF-8 name
// on disk and matched against the folder's entries, letters of single-byte characters in any
// case (an exact match wins). Components that do not exist are kept as written, in UTF-8.
std::string ResolvePath(const char* enginePath);

// fopen of a resolved engine path; the "t" of text modes is dropped. A folder is not a file:
// opening one gives nullptr.
FILE* OpenFile(const char* enginePath, const char* mode);

// Removes a file; false when there was none or it could not be removed.
bool RemoveFile(const char* enginePath);

// The files of one folder whose names match the last component of `enginePattern`, where `*`
// stands for any run of characters and `?` for one, letters in any case ("BMP\*.BMP"). Names are
// Shift-JIS, without the folder, sorted by their upper-case form; folders are left out.
std::vector<std::string> FindFiles(const char* enginePattern);

// Free bytes on the file system that holds `enginePath`; false when it cannot be told.
bool FreeDiskBytes(const char* enginePath, uint64_t* bytes);

// The whole of a regular file of at most kReadFileLimit bytes (see ReadRegularFile).
constexpr size_t kReadFileLimit = size_t{1} << 30;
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
