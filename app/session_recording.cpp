#include "app/session_recording.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/replay/input_script.h"
#include "app/replay/trace_writer.h"
#include "platform/output_files.h"
#include "platform/session_record.h"

namespace {

struct Recording {
    std::string path;
    int fd = -1;
    bool seedWritten = false;
    bool failed = false;
};
Recording gRecording;

void Fail(int error) {
    std::fprintf(stderr, "milterra: writing the recording %s failed: %s; recording stopped\n",
                 gRecording.path.c_str(), std::strerror(error));
    if (gRecording.fd >= 0) ::close(gRecording.fd);
    gRecording.fd = -1;
    gRecording.failed = true;
}

// One write a line: a line is in the file whole or, when the disk fills, cut short at its end.
void WriteLine(const char* text, size_t size) {
    if (gRecording.fd < 0) return;
    while (size > 0) {
        const ssize_t n = ::write(gRecording.fd, text, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(n < 0 ? errno : ENOSPC);
        text += n;
        size -= static_cast<size_t>(n);
    }
}

void WriteText(const std::string& text) {
    WriteLine(text.data(), text.size());
}

// The seed is the first calendar time the program read: by the first key message the start-up
// has long read it.
void WriteSeed() {
    if (gRecording.seedWritten) return;
    uint32_t seed = 0;
    if (!os::FirstCalendarTime(&seed)) return;
    char line[32];
    const int n = std::snprintf(line, sizeof line, "seed %u\n", static_cast<unsigned>(seed));
    WriteLine(line, static_cast<size_t>(n));
    gRecording.seedWritten = true;
}

// Called during play: formatted on the stack, one write, nothing allocated.
void WriteKey(const os::KeyMessageRecord& key) {
    WriteSeed();
    char line[64];
    const int n = std::snprintf(
        line, sizeof line, "%llu %s %s%s\n", static_cast<unsigned long long>(key.frame),
        VirtualKeyName(key.virtualKey).c_str(), key.down ? "down" : "up", key.alt ? " alt" : "");
    WriteLine(line, static_cast<size_t>(n));
}

void Open() {
    int error = 0;
    gRecording.fd = os::OpenGrowingFile(gRecording.path, &error);
    if (gRecording.fd < 0) {
        std::fprintf(stderr, "milterra: cannot record into %s: %s\n", gRecording.path.c_str(),
                     os::OutputErrorText(error).c_str());
        std::exit(1);
    }
    WriteText("# A session of the game, recorded by milterra --record.\n");
    os::SetKeyMessageObserver(WriteKey);
    // A lost display ends the program at once: the ending lines still go in.
    os::SetSuddenEndObserver([] { EndRecording(); });
}

}  // namespace

void RecordSession(const std::string& path) {
    gRecording = Recording{path};
    os::SetRunningCopyObserver(Open);
}

bool EndRecording() {
    os::SetRunningCopyObserver(nullptr);
    if (gRecording.fd < 0) return !gRecording.failed;
    os::SetKeyMessageObserver(nullptr);
    WriteSeed();
    const unsigned long long frames = os::PresentCount();
    // The window counts no error boxes of its own: the state's "errors" is 0 here.
    WriteText("# ended after frame " + std::to_string(frames) + "\n");
    WriteText("# state " + TraceLine(frames, 0) + "\n");
    const int fd = gRecording.fd;
    gRecording.fd = -1;
    if (fd >= 0 && ::close(fd) != 0) Fail(errno);
    return !gRecording.failed;
}
