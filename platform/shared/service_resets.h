// The shared services' resets, for a fresh start of the headless backend (headless::Reset runs
// ResetSharedServices): each puts its service's record back as the program started it.
//
// What no reset touches, and why: the live surfaces, sound devices, the sound output with its
// voices and the open MIDI piece are their owners' (the engine releases them, and they unlink
// themselves); the fonts made and the faces loaded (the text caches, GDI's font handles and its
// stock font) are costly to make again, and a font of a description draws the same whatever came
// before; the synthesizer's library and thread live as long as the process (a stalled one is
// given up for the run); the text converters and the scratch buffers (file bytes, spare pixels,
// the primitives' paths) hold nothing from one call to the next.
#pragma once

namespace os {

// The names on disk found for case-folded paths (files.cpp).
void ForgetPathMatches();
// The pictures kept from their second load on (gdi.cpp).
void ForgetPictures();
// The fault hook, the call observer, the desktop depth set by a test and the pixel format
// chosen (display.cpp).
void ResetDisplay();
// The session's observers, its count of presents and its first calendar reading
// (session_record.cpp).
void ResetSessionRecord();

// Each of the above, and the window core's (its class, queue and keys), the MIDI notices not yet
// posted, the resources bound by tests and the game controllers' keys.
void ResetSharedServices();

}  // namespace os
