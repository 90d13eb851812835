// Where screenshots go. The pictures folder is read from the user's folder list as the desktop
// writes it (lines such as XDG_PICTURES_DIR="$HOME/Pictures"); a folder that does not exist is
// not made, the home folder takes the picture instead.
#include "platform/screenshot.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/png_file.h"

namespace os {
namespace {

// Names tried within one second before giving up (a key held down saves one picture a frame).
constexpr int kNamesPerSecond = 99;

bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Home() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
    return {};
}

// The value of XDG_PICTURES_DIR in the folder list: a quoted absolute path or one that starts
// with $HOME; empty when the list names none.
std::string ListedPictures(const std::string& list, const std::string& home) {
    std::ifstream in(list);
    std::string line, found;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (line.rfind(key, 0) != 0) continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos) continue;
        std::string value = line.substr(key.size(), end - key.size());
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) continue;
            value = home + value.substr(5);
        }
        if (!value.empty() && value[0] == '/') found = value;  // the last such line counts
    }
    return found;
}

}  // namespace

std::string PicturesFolder() {
    const std::string home = Home();
    std::string config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/')
        config = c;
    else if (!home.empty())
        config = home + "/.config";
    if (!config.empty())
        if (const std::string pictures = ListedPictures(config + "/user-dirs.dirs", home);
            IsFolder(pictures))
            return pictures;
    return IsFolder(home) ? home : std::string();
}

std::string ScreenshotName(time_t when, int number) {
    tm local{};
    ::localtime_r(&when, &local);
    char name[64];
    std::snprintf(name, sizeof name, "milterra-%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string text = name;
    if (number > 1) text.append("-").append(std::to_string(number));
    return text.append(".png");
}

std::string SaveScreenshot(int width, int height, const uint32_t* pixels, size_t stride,
                           time_t when, int* error) {
    *error = 0;
    const std::string folder = PicturesFolder();
    if (folder.empty()) return {};
    for (int number = 1; number <= kNamesPerSecond; ++number) {
        const std::string path = folder + "/" + ScreenshotName(when, number);
        if (WritePng(path, width, height, pixels, stride, ExistingFile::Keep, error)) return path;
        if (*error != EEXIST) return {};
    }
    return {};
}

}  // namespace os
