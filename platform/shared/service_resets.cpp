/*
 * Puts the shared services' records back to their starting state in one call, and reads the pad
 * setting from the environment anew each time.
 */
#include "platform/shared/service_resets.h"

#include <cstdlib>

#include "platform/shared/midi_sequencer.h"
#include "platform/shared/pad_input.h"
#include "platform/shared/window_core.h"
#include "platform/testing.h"

namespace os {

void ResetSharedServices() {
    core::Reset();
    midi::ForgetNotices();
    ResetDisplay();
    ForgetPathMatches();
    ForgetPictures();
    ResetSessionRecord();
    testing::ClearResources();
    padinput::Reset(padinput::EnabledBySetting(std::getenv("MILTERRA_PAD_KEYS")));
}

}  // namespace os
