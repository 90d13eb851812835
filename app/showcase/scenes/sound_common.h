// What the sound scenes share: their sounds, loaded the first time a sound scene is chosen; the
// silence each scene starts from; and the drawing of what a sound is doing (each copy's cursor,
// volume and pan).
#pragma once
#include <cstdint>

namespace showcaseSound {

struct Sounds {
    int chime;  // six copies, so an echo has room
    int step;
    int hit;
    int hum;  // a one-second loop
};

// The effects, loaded once (the stream and the MIDI piece belong to their scenes).
const Sounds& Effects();
// Stops every sound and the MIDI piece, so a scene is heard on its own.
void Quiet();
// Forgets the effects and pictures loaded (a new start of the showcase loads them again).
void Reset();

// A groove at (x, y) of `width` with a meter filled to `fraction` (0 … 1).
void DrawMeter(int x, int y, int width, float fraction);
// A groove with the pointer at `fraction` of its width.
void DrawPointer(int x, int y, int width, float fraction);
// A line of text in `color` (0xBBGGRR), 16 pixels high, on the scene.
void Label(int x, int y, uint32_t color, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// One row for a copy of a sound: its number, playing or not, cursor, volume and pan.
void DrawCopy(int y, int sound, int copy);
// The play cursor of a copy as a fraction of its buffer; -1 when it has no buffer.
float CursorFraction(int sound, int copy);
bool CopyPlaying(int sound, int copy);

// Volume in hundredths of a decibel as a meter's fraction (-3000 and below: empty).
inline float VolumeFraction(int32_t volume) {
    const float f = 1.0f + static_cast<float>(volume) / 3000.0f;
    return f < 0 ? 0 : f;
}
// Pan -10000 … 10000 as a pointer's fraction.
inline float PanFraction(int32_t pan) {
    return (static_cast<float>(pan) + 10000.0f) / 20000.0f;
}

}  // namespace showcaseSound
