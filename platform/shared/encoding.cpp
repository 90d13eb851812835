/*
 * Converts text between Shift-JIS and Unicode one character at a time, through iconv for what is
 * not ASCII. Shift-JIS is first decoded to code points, which are then written as UTF-8; the other
 * direction decodes UTF-8 by hand and encodes each code point. Bad input never stops a conversion:
 * a replacement is written and reading goes on one byte later. The two iconv descriptors are
 * opened on first use, shared by all calls and reset before each character.
 */
#include "platform/shared/encoding.h"

#include <iconv.h>

#include <array>

namespace os {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// iconv_open reports failure with this value, not with null.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Opened once per process. The Microsoft variant is CP932; some iconv tables only have plain
// SHIFT_JIS. With neither, only ASCII converts.
iconv_t SjisToUtf32() {
    static iconv_t cd = [] {
        // Naming the byte order keeps iconv from writing a byte-order mark, and DecodeSjisChar
        // assembles the four bytes in that order.
        iconv_t c = iconv_open("UTF-32LE", "CP932");
        return c != kNoConverter ? c : iconv_open("UTF-32LE", "SHIFT_JIS");
    }();
    return cd;
}

iconv_t Utf32ToSjis() {
    static iconv_t cd = [] {
        iconv_t c = iconv_open("CP932", "UTF-32LE");
        return c != kNoConverter ? c : iconv_open("SHIFT_JIS", "UTF-32LE");
    }();
    return cd;
}

// Converts exactly one character; false when iconv rejects it or leaves input unused.
bool ConvertOne(iconv_t cd, const char* in, size_t inLen, char* out, size_t outCap,
                size_t* outLen) {
    if (cd == kNoConverter) return false;
    // A call with null buffers returns the shared descriptor to its initial state, so a failed
    // character cannot affect the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in);
    char* outPtr = out;
    size_t outLeft = outCap;
    if (iconv(cd, &inPtr, &inLen, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
    if (inLen != 0) return false;
    *outLen = outCap - outLeft;
    return true;
}

bool DecodeSjisChar(std::string_view unit, char32_t* cp) {
    std::array<unsigned char, 8> out{};
    size_t len = 0;
    // Exactly four bytes means exactly one code point; a result of none or of several counts as a
    // failure.
    if (!ConvertOne(SjisToUtf32(), unit.data(), unit.size(), reinterpret_cast<char*>(out.data()),
                    out.size(), &len) ||
        len != 4) {
        return false;
    }
    *cp = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    return true;
}

// U+3042 takes the three-byte branch: 0xE0 | 3, 0x80 | 1 and 0x80 | 2 give E3 81 82.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Strict UTF-8 decoding of the character at s[*pos]; rejects overlong forms, surrogates and
// values past U+10FFFF. On failure advances by one byte.
bool DecodeUtf8Char(std::string_view s, size_t* pos, char32_t* cp) {
    const auto b0 = static_cast<unsigned char>(s[*pos]);
    int extra = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        *cp = b0;
        ++*pos;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, min = 0x80, *cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, min = 0x800, *cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, min = 0x10000, *cp = b0 & 0x07;
    } else {
        ++*pos;
        return false;
    }
    // *pos + extra is the index of the last byte needed: a three-byte character at 4 needs index
    // 6, so at least 7 bytes.
    if (*pos + extra >= s.size()) {
        ++*pos;
        return false;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[*pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++*pos;
            return false;
        }
        *cp = (*cp << 6) | (b & 0x3F);
    }
    // min catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    if (*cp < min || *cp > 0x10FFFF || (*cp >= 0xD800 && *cp <= 0xDFFF)) {
        ++*pos;
        return false;
    }
    *pos += extra + 1;
    return true;
}

void AppendSjis(std::string& out, char32_t cp) {
    // ASCII bypasses iconv, so it converts even when no converter could be opened.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return;
    }
    const std::array<char, 4> in = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8),
                                    static_cast<char>(cp >> 16), static_cast<char>(cp >> 24)};
    std::array<char, 8> buf{};
    size_t len = 0;
    if (ConvertOne(Utf32ToSjis(), in.data(), in.size(), buf.data(), buf.size(), &len) && len > 0) {
        out.append(buf.data(), len);
    } else {
        out += '?';
    }
}

}  // namespace

std::u32string SjisToCodepoints(std::string_view sjis) {
    std::u32string out;
    out.reserve(sjis.size());
    size_t i = 0;
    while (i < sjis.size()) {
        const auto b = static_cast<unsigned char>(sjis[i]);
        if (b < 0x80) {  // ASCII is identical in code page 932
            out += b;
            ++i;
            continue;
        }
        const size_t len = IsSjisLeadByte(b) ? 2 : 1;
        char32_t cp = 0;
        // A lead byte at the very end fails the length test and becomes U+FFFD like any other bad
        // byte.
        if (i + len <= sjis.size() && DecodeSjisChar(sjis.substr(i, len), &cp)) {
            out += cp;
            i += len;
        } else {
            // Only the bad byte is dropped, so a stray lead byte cannot swallow an ASCII byte.
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

std::string SjisToUtf8(std::string_view sjis) {
    std::string out;
    // Only a first guess at the size, from two bytes becoming three; the string grows if more is
    // needed.
    out.reserve(sjis.size() * 3 / 2);
    for (char32_t cp : SjisToCodepoints(sjis)) AppendUtf8(out, cp);
    return out;
}

std::string Utf8ToSjis(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        if (DecodeUtf8Char(utf8, &pos, &cp)) {
            AppendSjis(out, cp);
        } else {
            out += '?';
        }
    }
    return out;
}

}  // namespace os
