// Atlas fonts made on the desktop, for the page to read (platform/formats/glyph_atlas.h).
#pragma once

#include <string>

#include "platform/formats/glyph_atlas.h"
#include "platform/shared/text_render.h"

namespace os::text {

// The desktop's font of this description as an atlas font with the glyphs of these code points,
// laid out and rendered by the desktop's own text code; false when no such font can be made.
bool MakeAtlasFont(const FontDesc& desc, const std::u32string& codePoints, AtlasFont* font);

}  // namespace os::text
