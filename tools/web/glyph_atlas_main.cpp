// Makes the page's glyph atlas: the fonts of a font list, laid out and rendered by the desktop's
// own text code (FreeType, fontconfig) for the characters of a text file.
//
//   milterra-glyph-atlas FONTS TEXT OUT
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop/atlas_fonts.h"
#include "platform/files.h"
#include "platform/shared/encoding.h"

namespace {

bool ReadText(const char* path, std::string* text) {
    std::vector<uint8_t> bytes;
    if (os::ReadRegularFile(path, size_t{1} << 24, &bytes, nullptr) != os::FileReadStatus::Read)
        return false;
    text->assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: milterra-glyph-atlas FONTS TEXT OUT\n");
        return 2;
    }
    std::string fonts, text;
    if (!ReadText(argv[1], &fonts) || !ReadText(argv[2], &text)) {
        std::fprintf(stderr, "milterra-glyph-atlas: cannot read %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    std::u32string codePoints;
    for (char32_t cp : os::SjisToCodepoints(os::Utf8ToSjis(text)))
        if (codePoints.find(cp) == std::u32string::npos) codePoints.push_back(cp);
    std::vector<os::text::AtlasFont> atlas;
    std::istringstream lines(fonts);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        os::text::FontDesc desc;
        int weight = 0, italic = 0;
        std::string face;
        if (!(fields >> desc.height >> desc.width >> desc.escapement >> weight >> italic >> face)) {
            std::fprintf(stderr, "milterra-glyph-atlas: %s:%d: a font is six fields\n", argv[1],
                         number);
            return 1;
        }
        desc.weight = weight;
        desc.italic = static_cast<uint8_t>(italic != 0);
        const std::string faceSjis = face == "-" ? "" : os::Utf8ToSjis(face);
        std::strncpy(desc.faceName, faceSjis.c_str(), sizeof desc.faceName - 1);
        os::text::AtlasFont font;
        if (!os::text::MakeAtlasFont(desc, codePoints, &font)) {
            std::fprintf(stderr, "milterra-glyph-atlas: %s:%d: no such font here\n", argv[1],
                         number);
            return 1;
        }
        atlas.push_back(std::move(font));
    }
    const std::vector<uint8_t> bytes = os::text::WriteAtlas(atlas);
    FILE* out = std::fopen(argv[3], "wb");
    const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (!out || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "milterra-glyph-atlas: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
