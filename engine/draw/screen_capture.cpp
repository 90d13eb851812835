// The capture of the back buffer's top-left corner into a 24-bit BMP file beside the program:
// a 14-byte file header, a 40-byte information header and 4 bytes of padding, then the rows
// from the bottom up, blue, green, red, each padded to a multiple of 4 bytes.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/draw/effect_frame.h"
#include "platform/files.h"

namespace elDraw {

namespace {

constexpr uint32_t kHeaderBytes = 58;

void Put16(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* at, uint32_t v) {
    Put16(at, v);
    Put16(at + 2, v >> 16);
}

}  // namespace

int SaveScreen(const char* name, int w, int h) {
    effects::LockedSurface s;
    if (!effects::LockSurface(draw.backBuffer, &s)) return 0;
    // The area cannot reach past the back buffer; a negative size is an empty one.
    w = std::clamp(w, 0, s.width);
    h = std::clamp(h, 0, s.height);
    const uint32_t rowBytes = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(h);
    uint8_t header[kHeaderBytes] = {'B', 'M'};
    Put32(header + 2, kHeaderBytes + imageBytes);
    Put32(header + 10, kHeaderBytes);
    Put32(header + 14, 40);
    Put32(header + 18, static_cast<uint32_t>(w));
    Put32(header + 22, static_cast<uint32_t>(h));
    Put16(header + 26, 1);
    Put16(header + 28, 24);
    Put32(header + 34, imageBytes);
    Put32(header + 38, 2834);
    Put32(header + 42, 2834);
    if (s.bytesPerPixel == 2) effects::EnsureComponentTables();
    const std::string path = std::string(ProgramFolder()) + (name ? name : "");
    if (FILE* f = name ? os::OpenFile(path.c_str(), "wb") : nullptr) {
        std::fwrite(header, 1, sizeof header, f);
        std::vector<uint8_t> row(rowBytes);
        for (int y = h - 1; y >= 0; --y) {
            std::fill(row.begin(), row.end(), uint8_t{0});
            for (int x = 0; x < w; ++x) {
                uint8_t* p = row.data() + 3 * x;
                if (s.bytesPerPixel == 2) {
                    const uint8_t* c = effects::Components5(s.Row<uint16_t>(y)[x]);
                    p[0] = static_cast<uint8_t>(c[2] * 8);
                    p[1] = static_cast<uint8_t>(c[1] * 8);
                    p[2] = static_cast<uint8_t>(c[0] * 8);
                } else {
                    const uint32_t v = s.Row<uint32_t>(y)[x];
                    p[0] = static_cast<uint8_t>(v >> draw.pixelFormat.shift[2]);
                    p[1] = static_cast<uint8_t>(v >> draw.pixelFormat.shift[1]);
                    p[2] = static_cast<uint8_t>(v >> draw.pixelFormat.shift[0]);
                }
            }
            std::fwrite(row.data(), 1, rowBytes, f);
        }
        std::fclose(f);
    }
    effects::UnlockSurface(draw.backBuffer);
    return 1;
}

}  // namespace elDraw
