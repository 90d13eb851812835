// Engine paths to Unix paths: backslashes become slashes and each component is matched against
// the directory's entries without regard to letter case, as the engine's design expects.
#include "platform/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <unordered_map>

#include "platform/system.h"

namespace os {
namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Directory + lower-case name -> the entry's real name; checked again on every use.
std::unordered_map<std::string, std::string> gMatches;

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The real name of `component` in `dir`, or an empty string.
std::string MatchComponent(const std::string& dir, const std::string& component) {
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    if (Exists(prefix + component)) return component;
    const std::string key = prefix + '\0' + Lower(component);
    if (auto it = gMatches.find(key); it != gMatches.end() && Exists(prefix + it->second))
        return it->second;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, component.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    if (!found.empty()) gMatches[key] = found;
    return found;
}

}  // namespace

std::string ResolvePath(const char* enginePath) {
    std::string in = enginePath ? enginePath : "";
    for (char& c : in)
        if (c == '\\') c = '/';
    std::string result = (!in.empty() && in[0] == '/') ? "/" : "";
    bool matching = true;  // once a component is missing, the rest is kept as written
    size_t pos = 0;
    while (pos <= in.size()) {
        size_t end = in.find('/', pos);
        if (end == std::string::npos) end = in.size();
        std::string component = in.substr(pos, end - pos);
        pos = end + 1;
        if (component.empty()) continue;
        if (matching && component != "." && component != "..") {
            std::string real = MatchComponent(result, component);
            if (real.empty())
                matching = false;
            else
                component = std::move(real);
        }
        if (!result.empty() && result.back() != '/') result += '/';
        result += component;
    }
    return result;
}

FILE* OpenFile(const char* enginePath, const char* mode) {
    std::string m;
    for (const char* p = mode; *p; ++p)
        if (*p != 't') m += *p;
    return std::fopen(ResolvePath(enginePath).c_str(), m.c_str());
}

bool ReadFile(const std::string& unixPath, std::vector<uint8_t>* bytes) {
    FILE* f = std::fopen(unixPath.c_str(), "rb");
    if (!f) return false;
    bytes->clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes->insert(bytes->end(), buffer, buffer + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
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
    std::string path(buffer, static_cast<size_t>(n));
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace os
