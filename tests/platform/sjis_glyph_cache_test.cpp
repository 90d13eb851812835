// The glyph cache walks Shift-JIS text exactly as the decoder reads it, from the first meeting
// of each character on, and converts each character only once.
#include "platform/shared/sjis_glyph_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "platform/shared/encoding.h"

namespace {

struct Character {
    char32_t codePoint = 0;
};

class Walker {
  public:
    std::u32string Walk(std::string_view sjis) {
        std::u32string out;
        cache_.Walk(
            sjis,
            [this](char32_t cp) {
                ++resolved_[cp];
                return &characters_.try_emplace(cp, Character{cp}).first->second;
            },
            [&out](const Character& c) { out += c.codePoint; });
        return out;
    }
    // How many characters were converted and looked up.
    int resolved() const {
        int n = 0;
        for (const auto& [cp, times] : resolved_) n += times;
        return n;
    }

  private:
    os::text::SjisGlyphCache<Character> cache_;
    std::map<char32_t, Character> characters_;
    std::map<char32_t, int> resolved_;
};

TEST(SjisGlyphCacheTest, EdgeCasesWalkAsTheDecoderReads) {
    const std::string cases[] = {
        "",
        "act=3",
        "PC\x82\xCCHP=5",                // PCのHP=5
        "\x82",                          // a lead byte at the end
        "ab\x82",                        // and after others
        "\x82\x20x",                     // a lead byte whose next byte makes no character
        "\x82\x7F\x82\xA0",              // the same, before a character
        "\x81\x81\x40",                  // a lead byte followed by a lead byte of a character
        "\xB1\xDF\xA0\x80\xFD\xFE\xFF",  // half-width katakana and bytes that lead nothing
        "\xF0\x40\xF9\xFC\xFC\xFC",      // the user-defined area, and the last lead byte
        "\x00\x41",                      // a zero byte inside the text
    };
    for (const std::string& text : cases) {
        Walker walker;
        EXPECT_EQ(walker.Walk(text), os::SjisToCodepoints(text)) << "text of " << text.size();
        EXPECT_EQ(walker.Walk(text), os::SjisToCodepoints(text)) << "again, from the cache";
    }
}

TEST(SjisGlyphCacheTest, EveryBytePairWalksAsTheDecoderReads) {
    Walker walker;  // one cache for all, so that each entry is also read back many times
    for (int pass = 0; pass < 2; ++pass) {
        const int before = walker.resolved();
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) {
                const std::string pair{static_cast<char>(a), static_cast<char>(b)};
                ASSERT_EQ(walker.Walk(pair), os::SjisToCodepoints(pair)) << a << " " << b;
                const std::string longer = pair + "x" + pair;
                ASSERT_EQ(walker.Walk(longer), os::SjisToCodepoints(longer)) << a << " " << b;
            }
        // The second time round every character comes from the cache.
        if (pass == 1) {
            EXPECT_EQ(walker.resolved(), before);
        }
    }
}

TEST(SjisGlyphCacheTest, RandomTextWalksAsTheDecoderReads) {
    std::mt19937 random(12345);
    // Mostly lead bytes and characters of both halves, so that pairs and odd ends are common.
    const unsigned char bytes[] = {0x20, 0x41, 0x7F, 0x80, 0x81, 0x82, 0x83, 0x9F, 0xA0,
                                   0xB1, 0xDF, 0xE0, 0xEA, 0xFC, 0xFD, 0x40, 0x9E, 0xA1};
    Walker walker;
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 24, ' ');
        for (char& c : text) c = static_cast<char>(bytes[random() % sizeof bytes]);
        ASSERT_EQ(walker.Walk(text), os::SjisToCodepoints(text)) << "text " << i;
    }
}

}  // namespace
