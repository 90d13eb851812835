#include "platform/shared/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// UTF-8 literals stay UTF-8 whatever execution character set the build uses.
std::string U8(std::u8string_view s) {
    return std::string(s.begin(), s.end());
}

struct Pair {
    std::string sjis;
    std::string utf8;
};

class SjisUtf8Pairs : public testing::TestWithParam<Pair> {};

TEST_P(SjisUtf8Pairs, ConvertBothWays) {
    EXPECT_EQ(os::SjisToUtf8(GetParam().sjis), GetParam().utf8);
    EXPECT_EQ(os::Utf8ToSjis(GetParam().utf8), GetParam().sjis);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SjisUtf8Pairs,
    testing::Values(Pair{"Hello, world 123 \\~", "Hello, world 123 \\~"},
                    Pair{"\x83\x7E\x83\x8B\x83\x65\x83\x89\x81\x49", U8(u8"ミルテラ！")},
                    Pair{"PC\x82\xCCHP=%d", U8(u8"PCのHP=%d")},
                    Pair{"\x82\xA0\x82\xBD\x82\xC1\x82\xBD\x81\x49\x81\x49", U8(u8"あたった！！")},
                    // Trail bytes that look like '\\' and '|' belong to their character.
                    Pair{"\x83\x5C\x95\x5C\x83\x7C", U8(u8"ソ表ポ")},
                    Pair{"\xB1\xB2\xB3", U8(u8"ｱｲｳ")},     // single-byte katakana
                    Pair{"\x87\x40\x87\x54", U8(u8"①Ⅰ")},  // code page 932 extensions
                    Pair{std::string("a\0b", 3), std::string("a\0b", 3)}, Pair{"", ""}));

TEST(SjisToCodepoints, OneCodePointPerCharacter) {
    EXPECT_EQ(os::SjisToCodepoints("a\x83\x5C"
                                   "b\x81\x49"),
              U"a\u30BDb\uFF01");
    EXPECT_EQ(os::SjisToCodepoints("\xB1"), U"\uFF71");
}

struct Invalid {
    std::string sjis;
    std::u32string codepoints;
};

class InvalidSjis : public testing::TestWithParam<Invalid> {};

TEST_P(InvalidSjis, BecomesReplacementCharacter) {
    EXPECT_EQ(os::SjisToCodepoints(GetParam().sjis), GetParam().codepoints);
    std::string utf8;
    for (char32_t cp : GetParam().codepoints) {
        utf8 += cp == 0xFFFD ? U8(u8"\uFFFD") : std::string(1, static_cast<char>(cp));
    }
    EXPECT_EQ(os::SjisToUtf8(GetParam().sjis), utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, InvalidSjis,
    testing::Values(Invalid{"A\x81", U"A\uFFFD"},  // lone lead byte at the end
                    Invalid{"\x81"
                            "0",
                            U"\uFFFD0"},  // lead byte before a non-trail ASCII byte
                    Invalid{"\x81\x7F"
                            "B",
                            U"\uFFFD\x7F"
                            "B"},  // 0x7F is no trail byte
                    Invalid{"\x80\xA0\xFD\xFE\xFF", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"}));

struct Unconvertible {
    std::string utf8;
    std::string sjis;
};

class UnconvertibleUtf8 : public testing::TestWithParam<Unconvertible> {};

TEST_P(UnconvertibleUtf8, BecomesQuestionMark) {
    EXPECT_EQ(os::Utf8ToSjis(GetParam().utf8), GetParam().sjis);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnconvertibleUtf8,
    testing::Values(Unconvertible{U8(u8"a😀b"), "a?b"},   // outside the code page
                    Unconvertible{U8(u8"한글"), "??"},   // Hangul is not in it
                    Unconvertible{U8(u8"\uFFFD"), "?"},  // replacement character
                    Unconvertible{"x\xC3", "x?"},        // truncated sequence
                    Unconvertible{"\xE3\x81"
                                  "A",
                                  "??A"},                      // truncated, then ASCII
                    Unconvertible{"\xC0\xAF", "??"},           // overlong '/'
                    Unconvertible{"\xED\xA0\x80", "???"},      // surrogate
                    Unconvertible{"\xF4\x90\x80\x80", "????"}  // past U+10FFFF
                    ));

}  // namespace
