// libFuzzer target for the page's glyph atlas reader. An atlas that is taken must hold its fonts
// and glyphs within their limits, with each glyph's bits matching its box, and written back it
// must read as the same atlas.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/formats/glyph_atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<os::text::AtlasFont> fonts;
    if (!os::text::ReadAtlas(data, size, &fonts)) {
        if (!fonts.empty()) std::abort();
        return 0;
    }
    if (fonts.size() > os::text::kAtlasFontLimit) std::abort();
    for (const os::text::AtlasFont& f : fonts) {
        if (f.glyphs.size() > os::text::kAtlasGlyphLimit || f.faceSjis.size() > 31) std::abort();
        for (const os::text::AtlasGlyph& g : f.glyphs)
            if (g.glyph.bits.size() != static_cast<size_t>(g.glyph.width) * g.glyph.height)
                std::abort();
    }
    const std::vector<uint8_t> again = os::text::WriteAtlas(fonts);
    std::vector<os::text::AtlasFont> reread;
    if (!os::text::ReadAtlas(again.data(), again.size(), &reread) ||
        os::text::WriteAtlas(reread) != again)
        std::abort();
    return 0;
}
