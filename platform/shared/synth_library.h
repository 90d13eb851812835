// The MIDI synthesizer's library, loaded when the first piece is opened rather than with the
// program, so that a program that plays no MIDI (the game) neither maps it nor its own
// dependencies. The functions the sequencer calls, by their library names.
#pragma once
#include <fluidsynth.h>

namespace os::synth {

struct Library {
#define MILTERRA_SYNTH_FUNCTIONS(X)       \
    X(new_fluid_settings)                 \
    X(delete_fluid_settings)              \
    X(fluid_settings_setnum)              \
    X(fluid_settings_setint)              \
    X(fluid_settings_setstr)              \
    X(new_fluid_synth)                    \
    X(delete_fluid_synth)                 \
    X(fluid_synth_sfload)                 \
    X(fluid_synth_all_notes_off)          \
    X(fluid_synth_all_sounds_off)         \
    X(fluid_synth_write_float)            \
    X(fluid_synth_get_active_voice_count) \
    X(new_fluid_player)                   \
    X(delete_fluid_player)                \
    X(fluid_player_add_mem)               \
    X(fluid_player_play)                  \
    X(fluid_player_stop)                  \
    X(fluid_player_seek)                  \
    X(fluid_player_get_status)            \
    X(fluid_player_get_total_ticks)       \
    X(fluid_player_get_current_tick)      \
    X(fluid_player_get_midi_tempo)        \
    X(fluid_set_log_function)
#define MILTERRA_SYNTH_POINTER(name) decltype(&::name) name = nullptr;
    MILTERRA_SYNTH_FUNCTIONS(MILTERRA_SYNTH_POINTER)
#undef MILTERRA_SYNTH_POINTER
    // The thread count of the OpenMP runtime the library may use (the calling thread's); null
    // for a library built without it.
    void (*omp_set_num_threads)(int) = nullptr;
};

// The library with every function found, or nullptr (said once on stderr) when it cannot be
// loaded. Loaded on the first call; kept for the life of the program.
const Library* Load();

}  // namespace os::synth
