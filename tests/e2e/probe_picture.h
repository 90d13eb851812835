// The back buffer as the present probe writes it (a binary PPM), for comparing with the window.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace e2e {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB
};

// An empty picture when the file is not there (yet).
inline Picture ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Picture p;
    std::string magic;
    int maximum = 0;
    if (!(in >> magic >> p.width >> p.height >> maximum) || magic != "P6") return {};
    in.get();
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() != size_t(p.width) * p.height * 3) return {};
    for (size_t i = 0; i < bytes.size(); i += 3)
        p.pixels.push_back(uint32_t(uint8_t(bytes[i])) << 16 |
                           uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]));
    return p;
}

}  // namespace e2e
