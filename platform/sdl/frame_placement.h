// Where the engine's frame lies in the real window when the window is larger than the frame: an
// integer window scale chosen by the player, or full screen filled with the aspect kept (black
// bars beside or above the picture). Window pixels take the nearest frame pixel; mouse positions
// and the cursor's confinement go the other way. At scale 1 every mapping is the identity.
#pragma once
#include <cstdint>
#include <string>

namespace os::place {

// Window pixel X (relative to the window) shows frame column floor((X - x) * frameWidth / width);
// likewise for rows. The frame covers [x, x + width) x [y, y + height) of the window.
struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    int frameWidth = 0, frameHeight = 0;
};

// The frame at `scale` times its size, at the window's origin.
Placement Scaled(int frameWidth, int frameHeight, int scale);
// The largest picture of the frame's aspect that fits the window, centred in it.
Placement Fitted(int frameWidth, int frameHeight, int windowWidth, int windowHeight);
// The frame in a window of any size outside full screen: the largest whole scale (1 … kMaxScale) at
// which the client area fits the window, centred with black around it, along a side the client
// area does not fit even at scale 1 at the window's origin. A window of exactly `clientWidth` x
// `clientHeight` times a scale shows it at that scale from the origin.
Placement InWindow(int frameWidth, int frameHeight, int clientWidth, int clientHeight,
                   int windowWidth, int windowHeight);
bool Identity(const Placement& p);

// The frame pixel a window pixel shows (outside the covered area too, by the same law).
int FrameX(const Placement& p, int windowX);
int FrameY(const Placement& p, int windowY);
// The first window pixel that shows frame pixel `frameX` (`frameWidth` gives the right edge).
int64_t WindowX(const Placement& p, int64_t frameX);
int64_t WindowY(const Placement& p, int64_t frameY);

// The window scale asked for by `setting` ("1" … "16", or "auto" for the largest that fits), for a
// frame of the given size on a desktop whose usable part is usableWidth x usableHeight. A number
// larger than fits is cut to the largest that does; an unreadable setting is scale 1. Either way
// `note` says what was done (empty when the setting was taken as it is).
int ChooseScale(const char* setting, int frameWidth, int frameHeight, int usableWidth,
                int usableHeight, std::string* note);
constexpr int kMaxScale = 16;

}  // namespace os::place
