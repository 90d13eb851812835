// Small services for programs on the engine: integer files in the data folder, the date and time,
// a choice among listed keys, a key-release counter, the cursor position, the command line, disk
// and memory figures, the system version and the start-up check of the desktop's colour depth.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "platform/files.h"
#include "platform/system.h"

namespace elSystem {

namespace {

constexpr int kPathSize = 8192;

// Offset just past the last backslash that is a character of its own (not a second byte), or 0.
size_t AfterLastSeparator(const char* path, size_t length) {
    size_t cut = 0;
    for (size_t i = 0; i < length; ++i) {
        if (IsLeadByte(static_cast<unsigned char>(path[i])))
            ++i;
        else if (path[i] == '\\' || path[i] == '/')
            cut = i + 1;
    }
    return cut;
}

bool EndsWithSeparator(const char* path) {
    const size_t n = std::strlen(path);
    return n > 0 && AfterLastSeparator(path, n) == n;
}

void DataPath(char* out, const char* name) {
    char folder[kPathSize];
    DataFolder(folder, sizeof folder);
    std::snprintf(out, kPathSize, "%s%s", folder, name ? name : "");
}

// A total of bytes or memory as the 32-bit figure it is reported in: past 4 GiB the figure stays
// at 4 GiB - 1 rather than wrapping round to a small number.
uint32_t Figure32(uint64_t value) {
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

// The decimal number at the file's position as "%d" reads it: white space, a sign, digits. A
// number past int's range stays at the range's end ("%d" leaves that undefined); no number at
// all reads as 0.
int ScanNumber(FILE* f) {
    int c = std::fgetc(f);
    while (c != EOF && std::isspace(c)) c = std::fgetc(f);
    const bool negative = c == '-';
    if (c == '-' || c == '+') c = std::fgetc(f);
    int64_t magnitude = 0;
    for (; c >= '0' && c <= '9'; c = std::fgetc(f))
        magnitude = std::min<int64_t>(magnitude * 10 + (c - '0'), int64_t{INT_MAX} + 1);
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

bool IsMouseCode(int code) {
    return code == 1 || code == 2;
}

}  // namespace

void DataFolder(char* out, int capacity) {
    const char* program = elDraw::ProgramFolder();
    if (!systemState.baseFolder[0]) {
        CopyCut(out, capacity, program);
        return;
    }
    // The program folder's last component: between the last two separators.
    const size_t length = std::strlen(program);
    const size_t end = length > 0 && EndsWithSeparator(program) ? length - 1 : length;
    const size_t start = AfterLastSeparator(program, end);
    const std::string joined = std::string(systemState.baseFolder) + "\\" +
                               std::string(program + start, end - start) + "\\";
    CopyCut(out, capacity, joined.c_str());
}

void WriteNumber(const char* name, int value) {
    char path[kPathSize];
    DataPath(path, name);
    FILE* f = os::OpenFile(path, "wt");
    if (!f) return;
    std::fprintf(f, "%d", value);
    std::fclose(f);
}

int ReadNumber(const char* name) {
    char path[kPathSize];
    DataPath(path, name);
    FILE* f = os::OpenFile(path, "rt");
    if (!f) return 0;  // no file: 0, never an unset value
    const int value = ScanNumber(f);
    std::fclose(f);
    return value;
}

void SetBaseFolder(const char* name) {
    systemState.baseFolder[0] = 0;
    std::string path = os::SystemFolder();
    if (!EndsWithSeparator(path.c_str())) path += "\\";
    path += name ? name : "";
    FILE* f = os::OpenFile(path.c_str(), "rt");
    if (!f) return;
    char line[256];
    if (std::fgets(line, sizeof line, f)) {
        size_t n = std::strlen(line);
        // One line end, written on either system ("\n" or "\r\n"), then one closing separator.
        if (n > 0 && line[n - 1] == '\n') line[--n] = 0;
        if (n > 0 && line[n - 1] == '\r') line[--n] = 0;
        if (EndsWithSeparator(line)) line[--n] = 0;
        CopyCut(systemState.baseFolder, sizeof systemState.baseFolder, line);
    }
    std::fclose(f);
}

void GetDate(int* year, int* month, int* day, char* weekday) {
    static const char* const kWeekdays[7] = {"日", "月", "火", "水", "木", "金", "土"};
    os::LocalTime t;
    os::GetLocalTime(&t);
    if (year) *year = t.year;
    if (month) *month = t.month;
    if (day) *day = t.day;
    if (weekday)
        std::strcpy(weekday, kWeekdays[t.dayOfWeek >= 0 && t.dayOfWeek < 7 ? t.dayOfWeek : 0]);
}

void GetTime(int* hour, int* minute, int* second) {
    os::LocalTime t;
    os::GetLocalTime(&t);
    if (hour) *hour = t.hour;
    if (minute) *minute = t.minute;
    if (second) *second = t.second;
}

int Choice(int first, ...) {
    if (systemState.choiceState == 0 && systemState.lastKey == 0 && systemState.mouseButton == 0)
        systemState.choiceState = 1;
    if (systemState.choiceState == 1) {
        va_list codes;
        va_start(codes, first);
        for (int code = first; code != 0; code = va_arg(codes, int)) {
            if (code == systemState.keyLatch || code == systemState.mouseLastButton) {
                systemState.choiceCode = code;
                systemState.choiceState = 2;
                break;
            }
        }
        va_end(codes);
    }
    if (systemState.choiceState == 2) {
        const bool mouse = IsMouseCode(systemState.choiceCode);
        if (mouse ? systemState.mouseLastButton != systemState.choiceCode
                  : systemState.keyLatch != systemState.choiceCode)
            systemState.choiceState = 0;
        if (mouse ? systemState.mouseButton == 0 : systemState.lastKey == 0) {
            systemState.choiceState = 0;
            systemState.keyLatch = 0;
            systemState.mouseLastButton = 0;
            return systemState.choiceCode;
        }
    }
    return 0;
}

void CountKey(int key) {
    systemState.countedKey = key;
    systemState.releaseCount = 0;
}

int KeyCount() {
    return systemState.releaseCount;
}

int SetMousePos(int x, int y) {
    os::SetCursorPos(x + systemState.clientX, y + systemState.clientY);
    return 1;
}

const char* CommandLine() {
    return systemState.commandLine;
}

int IsWindowed() {
    return systemState.fullScreen == 0 ? 1 : 0;
}

uint32_t DiskFree(char drive) {
    // One file tree and no drive letters: every letter stands for the file system that holds the
    // program folder.
    const bool letter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
    uint64_t bytes = 0;
    if (!letter || !os::FreeDiskBytes(elDraw::ProgramFolder(), &bytes)) return 0;
    return Figure32(bytes);
}

uint32_t FreeMemory() {
    return Figure32(os::AvailableMemory());
}

int VersionNumber(int platform, int major, int minor) {
    switch (platform) {
        case 0:
            return 310;
        case 1:
            if (major == 4) return minor == 0 ? 950 : 980;
            return major * 100 + minor;
        case 2:
            return major == 5 ? 2000 : major * 1000 + minor * 10;
        default:
            return -1;
    }
}

int WindowsVersion() {
    const os::SystemVersion v = os::GetSystemVersion();
    return VersionNumber(v.platform, v.major, v.minor);
}

int CheckColorDepth(const char* name) {
    const char* fewer;
    const char* more;
    switch (elDraw::FullScreenDepth()) {
        case 8:
            fewer = "16";
            more = "256";
            break;
        case 16:
            fewer = "256";
            more = "65536";
            break;
        case 24:
        case 32:
            fewer = "65536";
            more = "1670万";
            break;
        default:
            return 1;
    }
    if (systemState.fullScreen != 0 || os::DesktopBitsPerPixel() >= elDraw::FullScreenDepth()) return 1;
    Message(
        "　ウィンドウ状態で実行しようとしていますが、画面が%s色以下に設定されています。\n"
        "正しく動作させるには、%s色以上に設定するか、フルスクリーンで実行させて下さい。",
        fewer, more);
    if (!name || !name[0]) {
        End();
        return 0;
    }
    const bool any = std::strcmp(name, "*") == 0;
    if (!Ask("%s",
             any ? "フルスクリーンに切り換えますか？" : "フルスクリーンに設定し直しますか？")) {
        End();
        return 0;
    }
    if (!any) WriteNumber(name, 1);
    systemState.fullScreen = 1;
    return 1;
}

}  // namespace elSystem
