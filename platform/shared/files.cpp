// Engine paths to Unix paths. Engine paths are Shift-JIS with backslashes; names on disk are
// UTF-8. A path is cut into components character by character, since 0x5C is also the second
// byte of characters such as 表 and ソ; each component is matched against the folder's entries in
// Shift-JIS, with the letters of single-byte characters in any case and second bytes as they are.
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/shared/encoding.h"
#include "platform/shared/service_resets.h"
#include "platform/system.h"

namespace os {
namespace {

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Length of the character that starts at `i`: 2 for a lead byte followed by a second byte.
size_t CharLength(std::string_view s, size_t i) {
    return IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// The name with the letters of its single-byte characters in upper case.
std::string Fold(std::string_view sjis) {
    std::string out(sjis);
    for (size_t i = 0; i < out.size(); i += CharLength(out, i))
        if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    return out;
}

std::vector<std::string> Components(std::string_view path, bool* absolute) {
    std::vector<std::string> parts;
    std::string current;
    *absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
    for (size_t i = 0; i < path.size();) {
        const size_t n = CharLength(path, i);
        if (n == 1 && (path[i] == '\\' || path[i] == '/')) {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current.append(path.substr(i, n));
        }
        i += n;
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Folder + folded Shift-JIS name -> the entry's name on disk; checked again on every use.
std::unordered_map<std::string, std::string> gMatches;

std::string Prefix(const std::string& dir) {
    return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

// The name on disk of `component` (Shift-JIS) in `dir`, or an empty string.
std::string MatchComponent(const std::string& dir, const std::string& component) {
    const std::string prefix = Prefix(dir);
    const std::string asWritten = SjisToUtf8(component);
    if (Exists(prefix + asWritten)) return asWritten;
    const std::string folded = Fold(component);
    const std::string key = prefix + '\0' + folded;
    if (auto it = gMatches.find(key); it != gMatches.end() && Exists(prefix + it->second))
        return it->second;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (Fold(Utf8ToSjis(e->d_name)) == folded) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    if (!found.empty()) gMatches[key] = found;
    return found;
}

// Splits the Shift-JIS name into characters, for wildcard matching.
std::vector<std::string_view> Characters(std::string_view s) {
    std::vector<std::string_view> chars;
    for (size_t i = 0; i < s.size();) {
        const size_t n = CharLength(s, i);
        chars.push_back(s.substr(i, n));
        i += n;
    }
    return chars;
}

// `*` any run of characters, `?` one character; both names already folded.
bool Matches(const std::vector<std::string_view>& pattern,
             const std::vector<std::string_view>& name) {
    size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == "*") {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == "?" || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == "*") ++p;
    return p == pattern.size();
}

bool IsFolder(FILE* f) {
    struct stat st;
    return ::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void ForgetPathMatches() {
    gMatches.clear();
}

std::string ResolvePath(const char* enginePath) {
    bool absolute = false;
    const std::vector<std::string> parts = Components(enginePath ? enginePath : "", &absolute);
    std::string result = absolute ? "/" : "";
    bool matching = true;  // once a component is missing, the rest is kept as written
    for (const std::string& part : parts) {
        std::string name;
        if (matching && part != "." && part != "..") {
            name = MatchComponent(result, part);
            if (name.empty()) matching = false;
        }
        if (name.empty()) name = SjisToUtf8(part);
        if (!result.empty() && result.back() != '/') result += '/';
        result += name;
    }
    return result;
}

FILE* OpenFile(const char* enginePath, const char* mode) {
    std::string m;
    for (const char* p = mode; *p; ++p)
        if (*p != 't') m += *p;
    FILE* f = std::fopen(ResolvePath(enginePath).c_str(), m.c_str());
    if (f && IsFolder(f)) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

bool RemoveFile(const char* enginePath) {
    return ::unlink(ResolvePath(enginePath).c_str()) == 0;
}

std::vector<std::string> FindFiles(const char* enginePattern) {
    const std::string_view whole = enginePattern ? enginePattern : "";
    // The folder is everything up to the last separator that is a character of its own.
    size_t cut = 0;
    for (size_t i = 0; i < whole.size(); i += CharLength(whole, i))
        if (whole[i] == '\\' || whole[i] == '/') cut = i + 1;
    const std::string folder(whole.substr(0, cut));
    const std::string dir = folder.empty() ? "." : ResolvePath(folder.c_str());
    const std::string foldedPattern = Fold(whole.substr(cut));
    const std::vector<std::string_view> pattern = Characters(foldedPattern);

    std::vector<std::pair<std::string, std::string>> found;  // folded, as named
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string path = Prefix(dir) + e->d_name;
            struct stat st;
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            std::string name = Utf8ToSjis(e->d_name);
            std::string folded = Fold(name);
            if (Matches(pattern, Characters(folded)))
                found.emplace_back(std::move(folded), std::move(name));
        }
        ::closedir(d);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& f : found) names.push_back(std::move(f.second));
    return names;
}

bool FreeDiskBytes(const char* enginePath, uint64_t* bytes) {
    struct statvfs fs;
    const std::string path = ResolvePath(enginePath);
    if (::statvfs(path.empty() ? "." : path.c_str(), &fs) != 0) return false;
    *bytes = static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_frsize);
    return true;
}

bool ReadFile(const std::string& unixPath, std::vector<uint8_t>* bytes) {
    return ReadRegularFile(unixPath, kReadFileLimit, bytes, nullptr) == FileReadStatus::Read;
}

bool StatFile(const std::string& unixPath, FileStamp* stamp) {
    struct stat st;
    if (::stat(unixPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp->size = static_cast<uint64_t>(st.st_size);
    stamp->modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp->inode = static_cast<uint64_t>(st.st_ino);
    return true;
}

std::string GetModuleFileName() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string path = Utf8ToSjis(std::string_view(buffer, static_cast<size_t>(n)));
    // Every '/' of the UTF-8 path is a character of its own, and Shift-JIS keeps it one.
    for (size_t i = 0; i < path.size(); i += CharLength(path, i))
        if (path[i] == '/') path[i] = '\\';
    return path;
}

}  // namespace os
