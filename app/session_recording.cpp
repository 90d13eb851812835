#include "app/session_recording.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/replay/input_script.h"
#include "app/replay/trace_writer.h"
#include "platform/session_record.h"

namespace {

FILE* gFile = nullptr;
bool gSeedWritten = false;

// The seed is the first calendar time the program read: by the first key message the start-up
// has long read it.
void WriteSeed() {
    if (gSeedWritten) return;
    uint32_t seed = 0;
    if (!os::FirstCalendarTime(&seed)) return;
    std::fprintf(gFile, "seed %u\n", static_cast<unsigned>(seed));
    gSeedWritten = true;
}

void WriteKey(const os::KeyMessageRecord& key) {
    WriteSeed();
    std::fprintf(gFile, "%llu %s %s%s\n", static_cast<unsigned long long>(key.frame),
                 VirtualKeyName(key.virtualKey).c_str(), key.down ? "down" : "up",
                 key.alt ? " alt" : "");
}

}  // namespace

bool StartRecording(const std::string& path, std::string* error) {
    gFile = std::fopen(path.c_str(), "w");
    if (!gFile) {
        *error = "cannot record into " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fputs("# A session of the game, recorded by milterra --record.\n", gFile);
    os::SetKeyMessageObserver(WriteKey);
    return true;
}

bool EndRecording() {
    if (!gFile) return true;
    os::SetKeyMessageObserver(nullptr);
    WriteSeed();
    const unsigned long long frames = os::PresentCount();
    // The window counts no error boxes of its own: the state's "errors" is 0 here.
    std::fprintf(gFile, "# ended after frame %llu\n# state %s\n", frames,
                 TraceLine(frames, 0).c_str());
    const bool written = std::ferror(gFile) == 0;
    const bool closed = std::fclose(gFile) == 0;
    gFile = nullptr;
    return written && closed;
}
