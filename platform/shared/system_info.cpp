// Figures about the machine that every backend answers alike: the configuration folder, available
// memory, the version the engine is told, and the command line.
#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/shared/encoding.h"
#include "platform/system.h"

namespace os {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

namespace {

std::string EngineForm(const std::string& unixPath) {
    std::string path = Utf8ToSjis(unixPath);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    for (char& c : path)  // a '/' of UTF-8 text stays a single byte in Shift-JIS
        if (c == '/') c = '\\';
    return path;
}

}  // namespace

std::string SystemFolder() {
    // XDG: a relative value is to be ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return EngineForm(config);
    return EngineForm(HomeFolder() + "/.config");
}

uint64_t AvailableMemory() {
    if (FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kib = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1;
        std::fclose(f);
        if (found) return static_cast<uint64_t>(kib) * 1024;
    }
#ifdef __EMSCRIPTEN__
    return 0;  // the browser tells a page nothing about the machine's memory
#else
    struct sysinfo info;
    if (::sysinfo(&info) != 0) return 0;
    return static_cast<uint64_t>(info.freeram) * info.mem_unit;
#endif
}

SystemVersion GetSystemVersion() {
    // Linux has no such version: the newest family the engine knows, at the newest version its
    // rules name (6.0), so that version checks of programs take their most modern branch.
    return SystemVersion{2, 6, 0};
}

std::string CommandLineOf(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        if (!line.empty()) line += ' ';
        const std::string arg = argv[i];
        const bool quote = arg.empty() || arg.find(' ') != std::string::npos;
        if (quote) line += '"';
        line += arg;
        if (quote) line += '"';
    }
    return Utf8ToSjis(line);
}

}  // namespace os
