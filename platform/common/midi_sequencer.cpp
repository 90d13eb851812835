// The sequencer device behind the MIDI command strings. The synthesizer and its SoundFont are made
// when the first piece is opened (outside the lock, so the output keeps running), then kept for
// the life of the program; each piece is a player over the file's bytes, timed by the samples
// rendered, so the headless output plays it exactly as the clock advances.
#include "platform/common/midi_sequencer.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/common/sound_output.h"
#include "platform/common/synth_library.h"
#include "platform/files.h"
#include "platform/window.h"

namespace os::midi {
namespace {

constexpr size_t kMaxPieceBytes = 16u << 20;
constexpr uintptr_t kDeviceId = 1;

enum class Mode { kStopped, kPlaying, kPaused };

struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    uint32_t rate = 0;
};

struct Sequencer {
    std::mutex lock;
    Synth engine;
    fluid_player_t* player = nullptr;
    bool open = false;
    std::string alias;
    std::vector<uint8_t> piece;
    Mode mode = Mode::kStopped;
    bool atEnd = false;
    bool notifyPending = false;
    uint32_t rate = 44100;      // the output's
    uint64_t playedFrames = 0;  // output frames rendered since the piece's start
    int division = 0;           // ticks a beat; 0 for a piece timed in frames of film
};

Sequencer& Seq() {
    static Sequencer s;
    return s;
}

// Notices (MCI_NOTIFY_*) waiting to be posted by the game thread, oldest first.
std::mutex gNoticeLock;
uint32_t gNotices[8];
int gNoticeCount = 0;
std::atomic<bool> gPlaying{false};

// The synthesizer's functions, set once its library is loaded (the first piece's open).
const synth::Library* F = nullptr;

bool FileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void Quiet(int, const char*, void*) {}

void FreeSynth(Synth& s) {
    if (s.synth) F->delete_fluid_synth(s.synth);
    if (s.settings) F->delete_fluid_settings(s.settings);
    s = Synth{};
}

// A synthesizer at `rate` with the SoundFont loaded; false when there is no SoundFont.
bool MakeSynth(uint32_t rate, Synth* out) {
    static bool quieted = false;
    if (!quieted) {
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            F->fluid_set_log_function(level, Quiet, nullptr);
        quieted = true;
    }
    const char* font = SoundFontPath();
    if (!*font) return false;
    Synth s;
    s.settings = F->new_fluid_settings();
    if (!s.settings) return false;
    F->fluid_settings_setnum(s.settings, "synth.sample-rate", rate);
    F->fluid_settings_setint(s.settings, "synth.lock-memory", 0);
    F->fluid_settings_setint(s.settings, "synth.cpu-cores", 1);
    F->fluid_settings_setnum(s.settings, "synth.gain", 0.5);
    F->fluid_settings_setstr(s.settings, "player.timing-source", "sample");
    s.synth = F->new_fluid_synth(s.settings);
    if (!s.synth || F->fluid_synth_sfload(s.synth, font, 1) == FLUID_FAILED) {
        FreeSynth(s);
        return false;
    }
    s.rate = rate;
    *out = s;
    return true;
}

void Notice(uint32_t flag) {
    std::lock_guard<std::mutex> g(gNoticeLock);
    if (gNoticeCount < 8) gNotices[gNoticeCount++] = flag;
}

// With the lock held: a new player over the piece, stopped at its start.
bool Rewind(Sequencer& q) {
    if (q.player) F->delete_fluid_player(q.player);
    q.player = nullptr;
    F->fluid_synth_all_sounds_off(q.engine.synth, -1);
    q.player = F->new_fluid_player(q.engine.synth);
    if (!q.player) return false;
    if (F->fluid_player_add_mem(q.player, q.piece.data(), q.piece.size()) != FLUID_OK) {
        F->delete_fluid_player(q.player);
        q.player = nullptr;
        return false;
    }
    q.atEnd = false;
    q.playedFrames = 0;
    return true;
}

// Milliseconds: how far the piece has played, and how long it is (ticks at its current tempo,
// exact for a piece of one tempo; 0 while the player has not read the piece yet).
uint64_t PositionMs(const Sequencer& q) {
    return q.rate ? q.playedFrames * 1000 / q.rate : 0;
}
uint64_t LengthMs(const Sequencer& q) {
    if (!q.player || q.division <= 0) return 0;
    const int ticks = F->fluid_player_get_total_ticks(q.player);
    const int tempo = F->fluid_player_get_midi_tempo(q.player);  // microseconds a beat
    if (ticks <= 0 || tempo <= 0) return 0;
    return static_cast<uint64_t>(ticks) * static_cast<uint64_t>(tempo) /
           static_cast<uint64_t>(q.division) / 1000;
}

// With the lock held: the piece ends here; a waiting notice is answered with `flag`.
void Halt(Sequencer& q, Mode mode, uint32_t flag) {
    if (q.player && q.mode == Mode::kPlaying) F->fluid_player_stop(q.player);
    if (q.engine.synth) F->fluid_synth_all_notes_off(q.engine.synth, -1);
    q.mode = mode;
    gPlaying.store(false);
    if (q.notifyPending) {
        q.notifyPending = false;
        Notice(flag);
    }
}

// The piece has ended when its last event has been played: its position has reached its length.
// (The player itself reports the end only seconds later, once the tails have died away.)
bool Finished(fluid_player_t* player) {
    if (F->fluid_player_get_status(player) == FLUID_PLAYER_DONE) return true;
    const int total = F->fluid_player_get_total_ticks(player);
    return total > 0 && F->fluid_player_get_current_tick(player) >= total;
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

bool ReadPiece(const std::string& name, std::vector<uint8_t>* bytes, uint32_t* error) {
    FILE* f = OpenFile(name.c_str(), "rb");
    if (!f) {
        *error = MCIERR_FILE_NOT_FOUND;
        return false;
    }
    bytes->clear();
    uint8_t block[65536];
    size_t n;
    bool fits = true;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) {
        if (bytes->size() + n > kMaxPieceBytes) {
            fits = false;
            break;
        }
        bytes->insert(bytes->end(), block, block + n);
    }
    std::fclose(f);
    if (!fits || bytes->size() < 14 || std::memcmp(bytes->data(), "MThd", 4) != 0) {
        *error = MCIERR_INVALID_FILE;
        return false;
    }
    return true;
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
    std::vector<uint8_t> piece;
    uint32_t error = 0;
    if (!ReadPiece(w[1], &piece, &error)) return error;
    if (!F && !(F = synth::Load())) return MCIERR_CANNOT_LOAD_DRIVER;
    if (!sound::Attach(sound::kSequencer)) return MCIERR_HARDWARE;
    const uint32_t rate = sound::Format().rate;
    Synth fresh;
    bool needSynth;
    {
        std::lock_guard<std::mutex> g(q.lock);
        needSynth = !q.engine.synth || q.engine.rate != rate;
    }
    if (needSynth && !MakeSynth(rate, &fresh)) {
        static bool told = false;
        if (!told && !*SoundFontPath())
            std::fprintf(stderr,
                         "midi: no General MIDI SoundFont found (install timgm6mb-soundfont or "
                         "fluid-soundfont-gm, or name one in MILTERRA_SOUNDFONT); MIDI pieces "
                         "play nothing\n");
        else if (!told)
            std::fprintf(stderr,
                         "midi: the SoundFont %s cannot be loaded; MIDI pieces play "
                         "nothing\n",
                         SoundFontPath());
        told = true;
        sound::Detach(sound::kSequencer);
        return MCIERR_CANNOT_LOAD_DRIVER;
    }
    Synth old;
    std::lock_guard<std::mutex> g(q.lock);
    if (needSynth) {
        old = q.engine;
        q.engine = fresh;
    }
    q.piece = std::move(piece);
    q.division = (q.piece[12] & 0x80) ? 0 : q.piece[12] << 8 | q.piece[13];
    q.alias = alias;
    q.rate = rate;
    q.mode = Mode::kStopped;
    q.notifyPending = false;
    if (!Rewind(q)) {
        sound::Detach(sound::kSequencer);
        return MCIERR_INVALID_FILE;
    }
    q.open = true;
    FreeSynth(old);
    return 0;
}

uint32_t Close(Sequencer& q) {
    {
        std::lock_guard<std::mutex> g(q.lock);
        Halt(q, Mode::kStopped, MCI_NOTIFY_ABORTED);
        if (q.player) F->delete_fluid_player(q.player);
        q.player = nullptr;
        if (q.engine.synth) F->fluid_synth_all_sounds_off(q.engine.synth, -1);
        q.open = false;
        q.piece.clear();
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
        if (q.mode != Mode::kPlaying && F->fluid_player_play(q.player) != FLUID_OK)
            return MCIERR_HARDWARE;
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
        if (!Rewind(q)) return MCIERR_HARDWARE;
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
            const uint64_t ms = Is(w[2], "position") ? PositionMs(q) : LengthMs(q);
            return Reply(reply, replySize, std::to_string(ms).c_str());
        }
        return MCIERR_UNRECOGNIZED_KEYWORD;
    }
    return MCIERR_UNRECOGNIZED_COMMAND;
}

std::string FindSoundFont() {
    if (const char* chosen = std::getenv("MILTERRA_SOUNDFONT"); chosen && FileExists(chosen))
        return chosen;
    // The small General MIDI font first: it loads in a fraction of the time and memory.
    static const char* const kFonts[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",         "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",       "/usr/share/soundfonts/default.sf2",
        "/usr/share/soundfonts/FluidR3_GM.sf2",       "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf3/MuseScore_General.sf3"};
    for (const char* f : kFonts)
        if (FileExists(f)) return f;
    return {};
}

}  // namespace

const char* SoundFontPath() {
    static const std::string path = FindSoundFont();
    return path.c_str();
}

uint32_t SendCommand(const char* command, char* reply, uint32_t replySize, bool notify) {
    if (reply && replySize) reply[0] = 0;
    if (!command) return MCIERR_MISSING_PARAMETER;
    sound::CatchUp();
    const std::vector<std::string> words = Split(command);
    if (words.empty()) return MCIERR_UNRECOGNIZED_COMMAND;
    const uint32_t result = Command(words, reply, replySize, notify);
    // The output is started here, outside the sequencer's lock: the device takes a lock of its
    // own to start, the same that it holds while its thread renders, which takes the sequencer's.
    if (gPlaying.load()) sound::Started();
    return result;
}

bool Render(float* out, uint32_t frames) {
    Sequencer& q = Seq();
    std::lock_guard<std::mutex> g(q.lock);
    if (!q.engine.synth) return false;
    if (q.mode != Mode::kPlaying && F->fluid_synth_get_active_voice_count(q.engine.synth) == 0)
        return false;
    F->fluid_synth_write_float(q.engine.synth, static_cast<int>(frames), out, 0, 2, out, 1, 2);
    if (q.mode == Mode::kPlaying) q.playedFrames += frames;
    if (q.mode == Mode::kPlaying && q.player && Finished(q.player)) {
        F->fluid_player_stop(q.player);
        q.mode = Mode::kStopped;
        q.atEnd = true;
        gPlaying.store(false);
        if (q.notifyPending) {
            q.notifyPending = false;
            Notice(MCI_NOTIFY_SUCCESSFUL);
        }
    }
    return true;
}

bool Audible() {
    Sequencer& q = Seq();
    std::lock_guard<std::mutex> g(q.lock);
    return q.engine.synth &&
           (q.mode == Mode::kPlaying || F->fluid_synth_get_active_voice_count(q.engine.synth) > 0);
}

void RateChanged(uint32_t rate) {
    Sequencer& q = Seq();
    {
        std::lock_guard<std::mutex> g(q.lock);
        q.rate = rate;
        if (!q.engine.synth || q.engine.rate == rate) return;
    }
    Synth fresh;
    if (!MakeSynth(rate, &fresh)) return;
    Synth old;
    {
        std::lock_guard<std::mutex> g(q.lock);
        const int tick = q.player ? F->fluid_player_get_current_tick(q.player) : 0;
        const bool playing = q.mode == Mode::kPlaying;
        if (q.player) F->delete_fluid_player(q.player);
        q.player = nullptr;
        old = q.engine;
        q.engine = fresh;
        if (q.open && Rewind(q)) {
            F->fluid_player_seek(q.player, tick);
            if (playing) F->fluid_player_play(q.player);
        }
    }
    FreeSynth(old);
}

void PostNotices() {
    if (gPlaying.load()) sound::CatchUp();
    uint32_t flags[8];
    int count;
    {
        std::lock_guard<std::mutex> g(gNoticeLock);
        count = gNoticeCount;
        std::copy(gNotices, gNotices + count, flags);
        gNoticeCount = 0;
    }
    for (int i = 0; i < count; ++i)
        PostMessage(MM_MCINOTIFY, flags[i], static_cast<intptr_t>(kDeviceId));
}

}  // namespace os::midi

namespace os {

uint32_t MciSendString(const char* command, char* reply, uint32_t replySize, bool notify) {
    return midi::SendCommand(command, reply, replySize, notify);
}

}  // namespace os
