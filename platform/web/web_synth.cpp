// The page has no MIDI synthesizer to load: the sequencer finds none, as on a machine without
// one, and MIDI pieces play nothing.
#include <cstdio>

#include "platform/shared/synth_library.h"

namespace os::synth {

const Library* Load() {
    static bool told = false;
    if (!told) std::fprintf(stderr, "no MIDI synthesizer in the browser: MIDI plays nothing\n");
    told = true;
    return nullptr;
}

}  // namespace os::synth
