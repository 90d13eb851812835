// What the block operations share: one character of a Shift-JIS text, the line-end characters,
// the hand-over of the text device context, the colour rule, a character drawn in its style, and
// the recording of the character boxes.
#pragma once
#include <cstdint>

#include "engine/draw/el_draw.h"

namespace elDraw::blocks {

struct Character {
    const char* bytes;
    int length;  // 2 for a lead byte with a byte after it, else 1
    bool lineFeed;
};
// A pen position as a drawing coordinate: far-off ones are held far enough off every surface
// that nothing is drawn, near enough that offsets from them cannot overflow.
int DrawCoordinate(int64_t v);

// The character that `text` starts with; a lead byte just before the terminator is one byte.
Character CharacterAt(const char* text);
// The punctuation and spaces that may hang past the right limit instead of starting a line.
bool IsLineEnd(const Character& c);
struct CellSize {
    int64_t width, height;
};
// The room the character takes in its style, in the text device context's font: its extent
// (rounded up to even numbers at double size), one more each way with a shadow (two at double
// size), one more across when wide and down when tall; a line feed takes none.
CellSize CellOf(const Character& c, uint16_t style, bool doubleSize);

// Takes the surface's context as text device context with a new font from the font description;
// false when the context cannot be taken.
bool TakeTextContext(os::Surface* surface);

// Text and background colours too dark to tell from the key colour become RGB(16, 16, 16).
void ApplyColorRule();
// The character with its top-left corner at (sx, sy): the shadow `shadowStep` pixels right and
// down (one more along a wide or tall stroke), then the strokes.
void DrawCharacter(const Character& c, int64_t sx, int64_t sy, uint16_t style, int shadowStep);

// A new block starting at (x, y): entry 0 empty there, no characters recorded.
void StartBoxes(int x, int y);
// Records the next character's box; false (nothing written) once the table is full.
bool RecordBox(int64_t left, int64_t top, int64_t right, int64_t bottom);
void DropLastBox();
// Grows entry 0 to reach right and bottom.
void ExtendBlock(int64_t right, int64_t bottom);
// Draws the area of the Font sprite at its own place on the back buffer, colour-keyed.
void DrawFontSpriteArea(const os::Rect& area);
// The block's end: entry 0 of the Font sprite drawn when the draw flag is set, the reveal
// restarted, the flag set again.
void FinishBlock();

}  // namespace elDraw::blocks
