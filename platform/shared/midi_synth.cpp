// The synthesizer's thread and what it keeps: the synthesizer it plays and a player over the
// current piece, both touched by no other thread once handed to it. The caller's block is asked
// for and waited on through one slot; the thread renders into a buffer of its own, so a caller
// that has stopped waiting shares nothing with it any more. Its state is never destroyed: a
// thread that never returns must not outlive the objects it would touch when it did.
#include "platform/shared/midi_synth.h"

#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/shared/synth_library.h"

namespace os::midi {
namespace {

const synth::Library* F = nullptr;

void Quiet(int, const char*, void*) {}

// The thread's own: what it plays, and the cue it last followed.
struct Playing {
    Synth engine;
    fluid_player_t* player = nullptr;
    std::shared_ptr<const std::vector<uint8_t>> piece;
    uint64_t start = 0;
    bool running = false;  // the player plays
    bool done = false;     // the player has played its last event
};

struct Slot {
    std::mutex lock;
    std::condition_variable changed;
    enum class State { kIdle, kAsked, kDone } state = State::kIdle;
    bool started = false;
    bool stalled = false;
    Cue cue;
    uint32_t frames = 0;
    Heard heard;
    float samples[kSynthBlockFrames * 2];
    Playing playing;
};

Slot& TheSlot() {
    static Slot* slot = new Slot;  // never destroyed: see above
    return *slot;
}

void DropPlayer(Playing& p) {
    if (p.player) F->delete_fluid_player(p.player);
    p.player = nullptr;
    p.running = false;
    p.done = false;
}

// The piece has played when its last event has: its position has reached its length (the player
// itself says so only seconds later, once the tails have died away).
bool Finished(fluid_player_t* player) {
    if (F->fluid_player_get_status(player) == FLUID_PLAYER_DONE) return true;
    const int total = F->fluid_player_get_total_ticks(player);
    return total > 0 && F->fluid_player_get_current_tick(player) >= total;
}

// Brings what the thread plays in line with the cue.
void Follow(Playing& p, const Cue& cue) {
    int keepTick = -1;  // a new synthesizer (the output's rate changed) keeps the piece's place
    if (cue.synth.synth != p.engine.synth) {
        if (p.player && p.piece == cue.piece && p.start == cue.start && !p.done)
            keepTick = F->fluid_player_get_current_tick(p.player);
        DropPlayer(p);
        FreeSynth(p.engine);
        p.engine = cue.synth;
        p.piece = nullptr;
    }
    if (!p.engine.synth) return;
    if (p.piece != cue.piece || p.start != cue.start) {
        DropPlayer(p);
        F->fluid_synth_all_sounds_off(p.engine.synth, -1);
        p.piece = cue.piece;
        p.start = cue.start;
        if (p.piece && (p.player = F->new_fluid_player(p.engine.synth)) &&
            F->fluid_player_add_mem(p.player, p.piece->data(), p.piece->size()) != FLUID_OK)
            DropPlayer(p);
        if (p.player && keepTick >= 0) F->fluid_player_seek(p.player, keepTick);
    }
    if (!p.player) return;
    if (cue.playing && !p.running && !p.done) {
        p.running = F->fluid_player_play(p.player) == FLUID_OK;
    } else if (!cue.playing && p.running) {
        F->fluid_player_stop(p.player);
        F->fluid_synth_all_notes_off(p.engine.synth, -1);
        p.running = false;
    }
}

Heard Render(Playing& p, const Cue& cue, float* out, uint32_t frames) {
    Follow(p, cue);
    Heard heard;
    if (!p.engine.synth || !p.piece) return heard;         // closed: its sounds were cut
    heard.finished = cue.playing && p.piece && !p.player;  // the player could not take the piece
    if (!p.running && F->fluid_synth_get_active_voice_count(p.engine.synth) == 0) return heard;
    F->fluid_synth_write_float(p.engine.synth, static_cast<int>(frames), out, 0, 2, out, 1, 2);
    heard.sounded = true;
    if (p.running && Finished(p.player)) {
        F->fluid_player_stop(p.player);
        p.running = false;
        p.done = true;
        heard.finished = true;
    }
    heard.ringing = F->fluid_synth_get_active_voice_count(p.engine.synth) > 0;
    return heard;
}

void* Serve(void*) {
    Slot& s = TheSlot();
    if (F && F->omp_set_num_threads) F->omp_set_num_threads(1);
    std::unique_lock<std::mutex> g(s.lock);
    for (;;) {
        s.changed.wait(g, [&s] { return s.state == Slot::State::kAsked; });
        const Cue cue = s.cue;
        const uint32_t frames = s.frames;
        g.unlock();
        const Heard heard = Render(s.playing, cue, s.samples, frames);
        g.lock();
        s.heard = heard;
        s.state = Slot::State::kDone;
        s.changed.notify_all();
    }
    return nullptr;
}

bool Start() {
    pthread_t thread;
    if (pthread_create(&thread, nullptr, Serve, nullptr) != 0) return false;
#ifndef __EMSCRIPTEN__  // the page has no thread names (and never starts this thread)
    pthread_setname_np(thread, "midi-synth");
#endif
    pthread_detach(thread);
    return true;
}

void GiveUp(Slot& s, const char* why = nullptr) {
    s.stalled = true;
    if (why)
        std::fprintf(stderr, "midi: %s; MIDI pieces play nothing from now on\n", why);
    else
        std::fprintf(stderr,
                     "midi: the synthesizer has not finished a block of sound in %u ms; MIDI "
                     "pieces play nothing from now on\n",
                     static_cast<unsigned>(kStallMs));
}

bool FileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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

bool MakeSynth(uint32_t rate, Synth* out) {
    static bool told = false;
    if (!F && !(F = synth::Load())) return false;
    static bool quieted = false;
    if (!quieted) {
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            F->fluid_set_log_function(level, Quiet, nullptr);
        // The SoundFont's samples are loaded by a team of threads, one a core, which then stay:
        // one is enough (and the quicker for a font this small).
        if (F->omp_set_num_threads) F->omp_set_num_threads(1);
        quieted = true;
    }
    const char* font = SoundFontPath();
    Synth s;
    if (*font && (s.settings = F->new_fluid_settings())) {
        F->fluid_settings_setnum(s.settings, "synth.sample-rate", rate);
        F->fluid_settings_setint(s.settings, "synth.lock-memory", 0);
        F->fluid_settings_setint(s.settings, "synth.cpu-cores", 1);
        F->fluid_settings_setnum(s.settings, "synth.gain", 0.5);
        F->fluid_settings_setstr(s.settings, "player.timing-source", "sample");
        s.synth = F->new_fluid_synth(s.settings);
    }
    if (!s.synth || F->fluid_synth_sfload(s.synth, font, 1) == FLUID_FAILED) {
        FreeSynth(s);
        if (!told && !*font)
            std::fprintf(stderr,
                         "midi: no General MIDI SoundFont found (install timgm6mb-soundfont or "
                         "fluid-soundfont-gm, or name one in MILTERRA_SOUNDFONT); MIDI pieces "
                         "play nothing\n");
        else if (!told)
            std::fprintf(stderr,
                         "midi: the SoundFont %s cannot be loaded; MIDI pieces play nothing\n",
                         font);
        told = true;
        return false;
    }
    s.rate = rate;
    *out = s;
    return true;
}

void FreeSynth(Synth& s) {
    if (s.synth) F->delete_fluid_synth(s.synth);
    if (s.settings) F->delete_fluid_settings(s.settings);
    s = Synth{};
}

bool Play(const Cue& cue, float* out, uint32_t frames, Heard* heard) {
    Slot& s = TheSlot();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStallMs);
    std::unique_lock<std::mutex> g(s.lock);
    if (s.stalled) return false;
    if (!s.started && !(s.started = Start())) {
        GiveUp(s, "the synthesizer's thread cannot be started");
        return false;
    }
    const auto idle = [&s] { return s.state == Slot::State::kIdle; };
    const auto done = [&s] { return s.state == Slot::State::kDone; };
    if (!s.changed.wait_until(g, deadline, idle)) return false;  // another caller's block
    s.cue = cue;
    s.frames = std::min(frames, kSynthBlockFrames);
    s.state = Slot::State::kAsked;
    s.changed.notify_all();
    if (!s.changed.wait_until(g, deadline, done)) {
        GiveUp(s);
        return false;
    }
    s.state = Slot::State::kIdle;
    *heard = s.heard;
    if (heard->sounded) std::copy(s.samples, s.samples + 2 * s.frames, out);
    return true;
}

bool Stalled() {
    Slot& s = TheSlot();
    std::lock_guard<std::mutex> g(s.lock);
    return s.stalled;
}

}  // namespace os::midi
