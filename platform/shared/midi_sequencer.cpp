// The sequencer device behind the MIDI command strings. The commands only change the
// sequencer's record, under a lock that is never held across a call into the synthesizer; the
// synthesizer follows the record on its own thread as the output asks it for sound (midi_synth).
// A piece is checked before the synthesizer sees it (midi_file), and is timed by the samples
// rendered, so the headless output plays it exactly as the clock advances.
#include "platform/shared/midi_sequencer.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/formats/midi_file.h"
#include "platform/shared/midi_synth.h"
#include "platform/shared/sound_output.h"
#include "platform/shared/synth_library.h"
#include "platform/window.h"

namespace os::midi {
namespace {

constexpr size_t kMaxPieceBytes = 16u << 20;
constexpr uintptr_t kDeviceId = 1;

enum class Mode { kStopped, kPlaying, kPaused };

struct Sequencer {
    std::mutex lock;
    Synth engine;             // what the synthesizer's thread is told to play
    bool engineCued = false;  // it has been in a cue: that thread frees it when it is replaced
    bool open = false;
    std::string alias;
    std::shared_ptr<const std::vector<uint8_t>> piece;
    PieceShape shape;
    uint64_t start = 0;  // a new number at each seek: the synthesizer starts the piece anew
    Mode mode = Mode::kStopped;
    bool atEnd = false;
    bool notifyPending = false;
    bool ringing = false;       // notes sounded on after the last block
    uint32_t rate = 44100;      // the output's
    uint64_t playedFrames = 0;  // output frames rendered since the piece's start
};

Sequencer& Seq() {
    static Sequencer s;
    return s;
}

// Notices (MCI_NOTIFY_*) waiting to be posted by the game thread, oldest first.
struct Notices {
    std::mutex lock;
    uint32_t flags[8] = {};
    int count = 0;
};
Notices gNotices;
std::atomic<bool> gPlaying{false};

void Notice(uint32_t flag) {
    std::lock_guard<std::mutex> g(gNotices.lock);
    if (gNotices.count < 8) gNotices.flags[gNotices.count++] = flag;
}

// With the lock held: the synthesizer's thread plays `fresh` from its next block on. The one it
// replaces is that thread's to free, or, never cued, the caller's (`orphan`, outside the lock).
void Replace(Sequencer& q, const Synth& fresh, Synth* orphan) {
    if (!q.engineCued) *orphan = q.engine;
    q.engine = fresh;
    q.engineCued = false;
}

// With the lock held: the piece ends here; a waiting notice is answered with `flag`.
void Halt(Sequencer& q, Mode mode, uint32_t flag) {
    q.mode = mode;
    gPlaying.store(false);
    if (q.notifyPending) {
        q.notifyPending = false;
        Notice(flag);
    }
}

std::vector<std::string> Split(const char* command) {
    std::vector<std::string> words;
    const char* p = command;
    while (*p) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        std::string w;
        if (*p == '"') {
            ++p;
            while (*p && *p != '"') w += *p++;
            if (*p == '"') ++p;
        } else {
            while (*p && *p != ' ' && *p != '\t') w += *p++;
        }
        words.push_back(std::move(w));
    }
    return words;
}

bool Is(const std::string& word, const char* keyword) {
    return ::strcasecmp(word.c_str(), keyword) == 0;
}

uint32_t Reply(char* reply, uint32_t size, const char* text) {
    if (!reply || size == 0) return 0;
    if (std::strlen(text) + 1 > size) {
        reply[0] = 0;
        return 274;  // MCIERR_PARAM_OVERFLOW
    }
    std::strcpy(reply, text);
    return 0;
}

// The piece's bytes; the refusal of a file that is there, but too large or no regular file (a
// pipe is never read from), is said on stderr.
bool ReadPiece(const std::string& path, std::vector<uint8_t>* bytes, uint32_t* error) {
    *error = MCIERR_INVALID_FILE;
    switch (ReadRegularFile(path, kMaxPieceBytes, bytes, nullptr)) {
        case FileReadStatus::Read:
            return true;
        case FileReadStatus::Missing:
            *error = MCIERR_FILE_NOT_FOUND;
            return false;
        case FileReadStatus::TooLarge:
            std::fprintf(stderr, "midi: %s: larger than %zu MiB; the piece is not played\n",
                         path.c_str(), kMaxPieceBytes >> 20);
            return false;
        case FileReadStatus::NotRegular:
            std::fprintf(stderr, "midi: %s: not a regular file; the piece is not played\n",
                         path.c_str());
            return false;
        case FileReadStatus::Unreadable:
            break;
    }
    return false;
}

uint32_t Open(const std::vector<std::string>& w) {
    Sequencer& q = Seq();
    if (w.size() < 2) return MCIERR_MISSING_PARAMETER;
    std::string type, alias = w[1];
    for (size_t i = 2; i < w.size(); ++i) {
        if (Is(w[i], "type") && i + 1 < w.size())
            type = w[++i];
        else if (Is(w[i], "alias") && i + 1 < w.size())
            alias = w[++i];
        else if (!Is(w[i], "wait") && !Is(w[i], "shareable"))
            return MCIERR_UNRECOGNIZED_KEYWORD;
    }
    if (!type.empty() && !Is(type, "sequencer")) return MCIERR_INVALID_DEVICE_NAME;
    {
        std::lock_guard<std::mutex> g(q.lock);
        if (q.open) return Is(alias, q.alias.c_str()) ? MCIERR_DUPLICATE_ALIAS : MCIERR_DEVICE_OPEN;
    }
    const std::string path = ResolvePath(w[1].c_str());
    auto piece = std::make_shared<std::vector<uint8_t>>();
    uint32_t error = 0;
    if (!ReadPiece(path, piece.get(), &error)) return error;
    PieceShape shape;
    std::string why;
    if (!CheckMidiFile(piece->data(), piece->size(), &shape, &why)) {
        std::fprintf(stderr, "midi: %s: %s; the piece is not played\n", path.c_str(), why.c_str());
        return MCIERR_INVALID_FILE;
    }
    if (!synth::Load()) return MCIERR_CANNOT_LOAD_DRIVER;
    if (Stalled()) return MCIERR_HARDWARE;
    if (!sound::Attach(sound::kSequencer)) return MCIERR_HARDWARE;
    const uint32_t rate = sound::Format().rate;
    bool needSynth;
    {
        std::lock_guard<std::mutex> g(q.lock);
        needSynth = !q.engine.synth || q.engine.rate != rate;
    }
    Synth fresh, orphan;
    if (needSynth && !MakeSynth(rate, &fresh)) {
        sound::Detach(sound::kSequencer);
        return MCIERR_CANNOT_LOAD_DRIVER;
    }
    {
        std::lock_guard<std::mutex> g(q.lock);
        if (needSynth) Replace(q, fresh, &orphan);
        q.piece = std::move(piece);
        q.shape = shape;
        q.alias = alias;
        q.rate = rate;
        q.mode = Mode::kStopped;
        q.notifyPending = false;
        q.atEnd = false;
        q.playedFrames = 0;
        ++q.start;
        q.open = true;
    }
    FreeSynth(orphan);
    return 0;
}

uint32_t Close(Sequencer& q) {
    {
        std::lock_guard<std::mutex> g(q.lock);
        Halt(q, Mode::kStopped, MCI_NOTIFY_ABORTED);
        q.open = false;
        q.piece = nullptr;
        q.alias.clear();
    }
    sound::Detach(sound::kSequencer);
    return 0;
}

uint32_t Command(const std::vector<std::string>& w, char* reply, uint32_t replySize, bool notify) {
    Sequencer& q = Seq();
    const std::string& verb = w[0];
    if (Is(verb, "open")) return Open(w);
    if (w.size() < 2) return MCIERR_MISSING_PARAMETER;
    {
        std::lock_guard<std::mutex> g(q.lock);
        if (!q.open || !Is(w[1], q.alias.c_str())) return MCIERR_INVALID_DEVICE_NAME;
    }
    if (Is(verb, "close")) return Close(q);
    std::lock_guard<std::mutex> g(q.lock);
    bool wantsNotify = false;
    for (size_t i = 2; i < w.size(); ++i) wantsNotify |= Is(w[i], "notify");
    notify = notify && wantsNotify;
    if (Is(verb, "play") || Is(verb, "resume")) {
        if (q.notifyPending) {
            q.notifyPending = false;
            Notice(MCI_NOTIFY_SUPERSEDED);
        }
        if (q.atEnd) {  // nothing left to play: it ends at once
            q.mode = Mode::kStopped;
            if (notify) Notice(MCI_NOTIFY_SUCCESSFUL);
            return 0;
        }
        q.mode = Mode::kPlaying;
        q.notifyPending = notify;
        gPlaying.store(true);
        return 0;
    }
    if (Is(verb, "stop") || Is(verb, "pause")) {
        Halt(q, Is(verb, "pause") ? Mode::kPaused : Mode::kStopped, MCI_NOTIFY_ABORTED);
        if (notify) Notice(MCI_NOTIFY_SUCCESSFUL);
        return 0;
    }
    if (Is(verb, "seek")) {
        if (w.size() < 4 || !Is(w[2], "to")) return MCIERR_MISSING_PARAMETER;
        if (!Is(w[3], "start") && !Is(w[3], "end")) return MCIERR_OUTOFRANGE;
        Halt(q, Mode::kStopped, MCI_NOTIFY_ABORTED);
        ++q.start;
        q.playedFrames = 0;
        q.atEnd = Is(w[3], "end");
        if (notify) Notice(MCI_NOTIFY_SUCCESSFUL);
        return 0;
    }
    if (Is(verb, "status")) {
        if (w.size() < 3) return MCIERR_MISSING_PARAMETER;
        if (Is(w[2], "mode")) {
            const char* mode = q.mode == Mode::kPlaying  ? "playing"
                               : q.mode == Mode::kPaused ? "paused"
                                                         : "stopped";
            return Reply(reply, replySize, mode);
        }
        if (Is(w[2], "ready")) return Reply(reply, replySize, "true");
        if (Is(w[2], "position") || Is(w[2], "length")) {
            const uint64_t ms = Is(w[2], "length") ? q.shape.lengthMs
                                : q.rate           ? q.playedFrames * 1000 / q.rate
                                                   : 0;
            return Reply(reply, replySize, std::to_string(ms).c_str());
        }
        return MCIERR_UNRECOGNIZED_KEYWORD;
    }
    return MCIERR_UNRECOGNIZED_COMMAND;
}

// One block of at most kSynthBlockFrames; false (and `out` untouched) when nothing sounds.
bool RenderBlock(Sequencer& q, float* out, uint32_t frames) {
    Cue cue;
    {
        std::lock_guard<std::mutex> g(q.lock);
        if (!q.engine.synth || (q.mode != Mode::kPlaying && !q.ringing)) return false;
        cue = Cue{q.engine, q.piece, q.start, q.mode == Mode::kPlaying};
        q.engineCued = true;
    }
    Heard heard;
    const bool played = Play(cue, out, frames, &heard);
    std::lock_guard<std::mutex> g(q.lock);
    q.ringing = played && heard.ringing;
    // A command may have overtaken what the synthesizer was playing meanwhile.
    if (!played || !cue.playing || q.mode != Mode::kPlaying || q.start != cue.start)
        return played && heard.sounded;
    q.playedFrames += frames;
    if (heard.finished) {
        q.mode = Mode::kStopped;
        q.atEnd = true;
        gPlaying.store(false);
        if (q.notifyPending) {
            q.notifyPending = false;
            Notice(MCI_NOTIFY_SUCCESSFUL);
        }
    }
    return heard.sounded;
}

}  // namespace

uint32_t SendCommand(const char* command, char* reply, uint32_t replySize, bool notify) {
    if (reply && replySize) reply[0] = 0;
    if (!command) return MCIERR_MISSING_PARAMETER;
    sound::CatchUp();
    const std::vector<std::string> words = Split(command);
    if (words.empty()) return MCIERR_UNRECOGNIZED_COMMAND;
    const uint32_t result = Command(words, reply, replySize, notify);
    // The output is started here, outside the sequencer's lock: the device takes a lock of its
    // own to start, the same that it holds while its thread renders.
    if (gPlaying.load()) sound::Started();
    return result;
}

bool Render(float* out, uint32_t frames) {
    bool sounded = false;
    for (uint32_t done = 0; done < frames;) {
        const uint32_t n = std::min(frames - done, kSynthBlockFrames);
        float* part = out + 2 * done;
        if (RenderBlock(Seq(), part, n)) {
            if (!sounded) std::fill(out, part, 0.0f);
            sounded = true;
        } else if (sounded) {
            std::fill(part, part + 2 * n, 0.0f);
        }
        done += n;
    }
    return sounded;
}

bool Audible() {
    Sequencer& q = Seq();
    std::lock_guard<std::mutex> g(q.lock);
    return q.engine.synth && (q.mode == Mode::kPlaying || q.ringing);
}

void RateChanged(uint32_t rate) {
    Sequencer& q = Seq();
    {
        std::lock_guard<std::mutex> g(q.lock);
        if (q.rate) q.playedFrames = q.playedFrames * rate / q.rate;
        q.rate = rate;
        if (!q.engine.synth || q.engine.rate == rate) return;
    }
    Synth fresh, orphan;
    if (!MakeSynth(rate, &fresh)) return;
    {
        std::lock_guard<std::mutex> g(q.lock);
        Replace(q, fresh, &orphan);
    }
    FreeSynth(orphan);
}

void PostNotices() {
    if (gPlaying.load()) sound::CatchUp();
    uint32_t flags[8];
    int count;
    {
        std::lock_guard<std::mutex> g(gNotices.lock);
        count = gNotices.count;
        std::copy(gNotices.flags, gNotices.flags + count, flags);
        gNotices.count = 0;
    }
    for (int i = 0; i < count; ++i)
        PostMessage(MM_MCINOTIFY, flags[i], static_cast<intptr_t>(kDeviceId));
}

void ForgetNotices() {
    {
        std::lock_guard<std::mutex> g(Seq().lock);
        Seq().notifyPending = false;
    }
    std::lock_guard<std::mutex> g(gNotices.lock);
    gNotices.count = 0;
}

}  // namespace os::midi

namespace os {

uint32_t MciSendString(const char* command, char* reply, uint32_t replySize, bool notify) {
    return midi::SendCommand(command, reply, replySize, notify);
}

}  // namespace os
