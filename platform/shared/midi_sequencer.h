// The MIDI sequencer: one piece at a time, opened, played, sought, stopped and closed by command
// strings, synthesized with a General MIDI SoundFont (loaded when the first piece is opened) and
// rendered into the shared sound output. The end of a piece played with "notify" is posted to the
// application window as MM_MCINOTIFY.
#pragma once
#include <cstdint>

namespace os::midi {

uint32_t SendCommand(const char* command, char* reply, uint32_t replySize, bool notify);

// The output's thread: renders `frames` stereo frames (floats of full scale 1) into `out`;
// false (and `out` untouched) when nothing sounds.
bool Render(float* out, uint32_t frames);
// Whether a piece plays or notes still ring.
bool Audible();
// The output changed its rate: the synthesizer follows, the piece keeps its place.
void RateChanged(uint32_t rate);
// The game thread: posts the notice of a piece that has ended since the last call.
void PostNotices();
// Drops the notices not yet posted and the one the open piece owes (a fresh start of the
// headless backend): none reaches a window made after it.
void ForgetNotices();

}  // namespace os::midi
