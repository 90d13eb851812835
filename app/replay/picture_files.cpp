#include "app/replay/picture_files.h"

#include "platform/png_file.h"

namespace {

void Put32le(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16le(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

bool WriteBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb,
              int* error) {
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes) * static_cast<uint32_t>(height);
    std::vector<uint8_t> b = {'B', 'M'};
    Put32le(b, 54 + dataSize);
    Put32le(b, 0);
    Put32le(b, 54);
    Put32le(b, 40);
    Put32le(b, static_cast<uint32_t>(width));
    Put32le(b, static_cast<uint32_t>(height));
    Put16le(b, 1);
    Put16le(b, 24);
    Put32le(b, 0);
    Put32le(b, dataSize);
    for (int i = 0; i < 4; ++i) Put32le(b, i < 2 ? 2835 : 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgb[static_cast<size_t>(y) * width + x];
            b.push_back(static_cast<uint8_t>(c));
            b.push_back(static_cast<uint8_t>(c >> 8));
            b.push_back(static_cast<uint8_t>(c >> 16));
        }
        for (int p = width * 3; p < rowBytes; ++p) b.push_back(0);
    }
    return os::WriteWholeFile(path, b.data(), b.size(), os::ExistingFile::Replace, error);
}

bool WritePicture(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb,
                  int* error) {
    *error = 0;
    const bool png = path.size() >= 4 && (path.compare(path.size() - 4, 4, ".png") == 0 ||
                                          path.compare(path.size() - 4, 4, ".PNG") == 0);
    if (!png) return WriteBmp(path, width, height, rgb, error);
    if (width < 1 || height < 1 || rgb.size() != static_cast<size_t>(width) * height) return false;
    return os::WritePng(path, width, height, rgb.data(), static_cast<size_t>(width),
                        os::ExistingFile::Replace, error);
}
