/*
 * Opens the FluidSynth shared library at run time and fills one table of function pointers from
 * it, so the program starts without the library installed. The outcome of the first call, table or
 * null, is kept for every later one.
 */
#include "platform/shared/synth_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <initializer_list>

namespace os::synth {

const Library* Load() {
    static bool tried = false;
    static Library library;
    static bool loaded = false;
    if (tried) return loaded ? &library : nullptr;
    // Set before the attempt, so a failure is reported once and not retried.
    tried = true;
    void* handle = nullptr;
    for (const char* name : {"libfluidsynth.so.3", "libfluidsynth.so"})
        if ((handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!handle) {
        std::fprintf(stderr,
                     "midi: the synthesizer library cannot be loaded (%s); MIDI pieces "
                     "play nothing\n",
                     ::dlerror());
        return nullptr;
    }
    bool all = true;
#define MILTERRA_SYNTH_FIND(name)                                                    \
    library.name = reinterpret_cast<decltype(library.name)>(::dlsym(handle, #name)); \
    all = all && library.name;
    MILTERRA_SYNTH_FUNCTIONS(MILTERRA_SYNTH_FIND)
#undef MILTERRA_SYNTH_FIND
    if (!all) {
        std::fprintf(stderr,
                     "midi: the synthesizer library lacks a function this program needs; "
                     "MIDI pieces play nothing\n");
        return nullptr;
    }
    // Left out of the check above: dlsym also searches the library's dependencies, and a null here
    // does not fail the load.
    library.omp_set_num_threads =
        reinterpret_cast<void (*)(int)>(::dlsym(handle, "omp_set_num_threads"));
    loaded = true;
    return &library;
}

}  // namespace os::synth
