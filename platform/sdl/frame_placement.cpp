#include "platform/sdl/frame_placement.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace os::place {
namespace {

// Floor division for a positive divisor (positions left of the picture are negative).
int64_t FloorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

int Largest(int frameWidth, int frameHeight, int usableWidth, int usableHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) return 1;
    return std::clamp(std::min(usableWidth / frameWidth, usableHeight / frameHeight), 1, kMaxScale);
}

}  // namespace

Placement Scaled(int frameWidth, int frameHeight, int scale) {
    scale = std::clamp(scale, 1, kMaxScale);
    return Placement{0, 0, frameWidth * scale, frameHeight * scale, frameWidth, frameHeight};
}

Placement Fitted(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return Placement{0, 0, frameWidth, frameHeight, frameWidth, frameHeight};
    int width = windowWidth, height = windowHeight;
    // Whichever side reaches the window's edge first decides the size; the other is cut down.
    if (int64_t{windowWidth} * frameHeight <= int64_t{windowHeight} * frameWidth)
        height = static_cast<int>(int64_t{windowWidth} * frameHeight / frameWidth);
    else
        width = static_cast<int>(int64_t{windowHeight} * frameWidth / frameHeight);
    width = std::max(width, 1);
    height = std::max(height, 1);
    return Placement{(windowWidth - width) / 2,
                     (windowHeight - height) / 2,
                     width,
                     height,
                     frameWidth,
                     frameHeight};
}

Placement InWindow(int frameWidth, int frameHeight, int clientWidth, int clientHeight,
                   int windowWidth, int windowHeight) {
    const int scale = Largest(clientWidth, clientHeight, windowWidth, windowHeight);
    Placement p = Scaled(frameWidth, frameHeight, scale);
    p.x = std::max(0, static_cast<int>((int64_t{windowWidth} - int64_t{clientWidth} * scale) / 2));
    p.y =
        std::max(0, static_cast<int>((int64_t{windowHeight} - int64_t{clientHeight} * scale) / 2));
    return p;
}

bool Identity(const Placement& p) {
    return p.x == 0 && p.y == 0 && p.width == p.frameWidth && p.height == p.frameHeight;
}

int FrameX(const Placement& p, int windowX) {
    if (p.width <= 0) return windowX;
    return static_cast<int>(FloorDiv((int64_t{windowX} - p.x) * p.frameWidth, p.width));
}

int FrameY(const Placement& p, int windowY) {
    if (p.height <= 0) return windowY;
    return static_cast<int>(FloorDiv((int64_t{windowY} - p.y) * p.frameHeight, p.height));
}

int64_t WindowX(const Placement& p, int64_t frameX) {
    if (p.frameWidth <= 0) return frameX;
    return p.x + CeilDiv(frameX * p.width, p.frameWidth);
}

int64_t WindowY(const Placement& p, int64_t frameY) {
    if (p.frameHeight <= 0) return frameY;
    return p.y + CeilDiv(frameY * p.height, p.frameHeight);
}

int ChooseScale(const char* setting, int frameWidth, int frameHeight, int usableWidth,
                int usableHeight, std::string* note) {
    note->clear();
    if (setting == nullptr || *setting == 0) return 1;
    const int largest = Largest(frameWidth, frameHeight, usableWidth, usableHeight);
    if (std::strcmp(setting, "auto") == 0) return largest;
    char* end = nullptr;
    const long asked = std::strtol(setting, &end, 10);
    if (end == setting || *end != 0 || asked < 1 || asked > kMaxScale) {
        *note = std::string("window scale \"") + setting + "\" is not 1 to " +
                std::to_string(kMaxScale) + " or auto: using 1";
        return 1;
    }
    if (asked > largest) {
        *note = "window scale " + std::to_string(asked) + " does not fit the screen: using " +
                std::to_string(largest);
        return largest;
    }
    return static_cast<int>(asked);
}

}  // namespace os::place
