// A font's glyphs found straight from the bytes of Shift-JIS text. The text is walked as
// SjisToCodepoints reads it (a lead byte takes the next byte when the two are a character, and
// stands alone for U+FFFD otherwise), but each single byte and each byte pair is converted and
// looked up only the first time the font meets it: afterwards it is one table entry. The tables
// are 256 entries for single bytes and, per lead byte met, a page of 256 for the second byte.
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "platform/shared/encoding.h"

namespace os::text {

template <typename Glyph>
class SjisGlyphCache {
  public:
    // Calls each(glyph) for every character of `sjis` in order; resolve(codePoint) gives the
    // glyph of a character not met before (a pointer that must stay valid).
    template <typename Resolve, typename Each>
    void Walk(std::string_view sjis, Resolve&& resolve, Each&& each) {
        const size_t n = sjis.size();
        for (size_t i = 0; i < n;) {
            const auto b = static_cast<unsigned char>(sjis[i]);
            if (!IsSjisLeadByte(b)) {
                const Glyph*& single = single_[b];
                if (single == nullptr) single = resolve(SjisToCodepoints(sjis.substr(i, 1))[0]);
                each(*single);
                ++i;
                continue;
            }
            if (i + 1 < n) {
                auto& page = pairs_[b];
                if (!page) page = std::make_unique<Page>();
                const Glyph*& pair = (*page)[static_cast<unsigned char>(sjis[i + 1])];
                if (pair == nullptr) {
                    const std::u32string decoded = SjisToCodepoints(sjis.substr(i, 2));
                    pair = decoded.size() == 1 ? resolve(decoded[0]) : &notAPair_;
                }
                if (pair != &notAPair_) {
                    each(*pair);
                    i += 2;
                    continue;
                }
            }
            if (replacement_ == nullptr) replacement_ = resolve(U'\uFFFD');
            each(*replacement_);
            ++i;
        }
    }

  private:
    using Page = std::array<const Glyph*, 256>;  // value-initialised: all unknown
    const Glyph* single_[256] = {};
    std::unique_ptr<Page> pairs_[256];
    const Glyph* replacement_ = nullptr;
    Glyph notAPair_{};  // marks a lead byte whose second byte does not make a character
};

}  // namespace os::text
