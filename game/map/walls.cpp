// The wall probe around the feet.
#include "game/map/walls.h"

#include "game/map/attributes.h"

namespace {

constexpr int kFeetWidth = 48;
constexpr int kFeetHeight = 24;
constexpr int kProbeStep = 8;
constexpr int kProbeInset = 4;

bool Wall(int x, int y) {
    return attributeAt(x, y) != 0;
}

}  // namespace

Blocked feetBlocked(int left, int top) {
    Blocked b{false, false, false, false};
    for (int i = 0; i < kFeetWidth / kProbeStep; ++i) {
        const int x = left + kProbeInset + kProbeStep * i;
        b.up = b.up || Wall(x, top);
        b.down = b.down || Wall(x, top + kFeetHeight);
    }
    for (int i = 0; i < kFeetHeight / kProbeStep; ++i) {
        const int y = top + kProbeInset + kProbeStep * i;
        b.left = b.left || Wall(left, y);
        b.right = b.right || Wall(left + kFeetWidth, y);
    }
    return b;
}
