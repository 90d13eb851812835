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

}  // namespace os
