// Conversions between the engine's Shift-JIS (code page 932) strings and Unicode.
#pragma once

#include <string>
#include <string_view>

namespace os {

// Invalid or truncated byte sequences become U+FFFD.
std::string SjisToUtf8(std::string_view sjis);

// Characters code page 932 cannot hold, and malformed UTF-8, become '?'.
std::string Utf8ToSjis(std::string_view utf8);

// One code point per character: a lead byte 0x81-0x9F or 0xE0-0xFC starts a double-byte
// character. Invalid or truncated sequences become U+FFFD; of an invalid pair only the lead byte
// is dropped, its second byte being read as a character of its own.
std::u32string SjisToCodepoints(std::string_view sjis);

inline bool IsSjisLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace os
