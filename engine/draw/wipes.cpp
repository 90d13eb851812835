// Clip-rectangle wipes: the clip rectangle, which limits every sprite draw, opened from or closed
// to an edge (patterns 1 … 4), a centre line (5, 6), the centre point (7) or through a slit (8,
// 9), one step per frame. While a wipe runs or the picture is closed, savedClipRect holds the
// clip rectangle of normal use.
//
// Decisions: a pattern outside 0 … 9 is refused (it would never end); each step moves an edge by
// at least one pixel and at most 2^30, also for negative or huge speeds; the edges are moved in 64
// bits and stored held to int's range; CloseClip while a wipe runs or the picture is already closed
// keeps the saved rectangle, so that the normal clip rectangle is never lost.
#include <cstdlib>

#include "engine/draw/effect_support.h"
#include "engine/system/el_system.h"

namespace elDraw {

namespace {

constexpr int32_t kOpening = 1, kClosing = 2, kClosed = -1, kIdle = 0;

// The clip rectangle's edges while a step moves them.
struct Edges {
    int64_t l, t, r, b;
};

Edges Current() {
    return {draw.clipRect.left, draw.clipRect.top, draw.clipRect.right, draw.clipRect.bottom};
}

void Store(const Edges& e) {
    draw.clipRect = os::Rect{effects::Saturate(e.l), effects::Saturate(e.t), effects::Saturate(e.r),
                             effects::Saturate(e.b)};
}

Edges Saved() {
    return {draw.savedClipRect.left, draw.savedClipRect.top, draw.savedClipRect.right,
            draw.savedClipRect.bottom};
}

int64_t MidX() {
    const Edges s = Saved();
    return s.l + (s.r - s.l) / 2;
}
int64_t MidY() {
    const Edges s = Saved();
    return s.t + (s.b - s.t) / 2;
}
int64_t HalfSlit() {
    return draw.wipeSlitWidth / 2;
}

// How far a moving edge goes in this step: trunc(frameTime × speed) + 1 pixels.
int64_t StepDistance() {
    const int64_t s = effects::TruncBounded(elSystem::frameTime * draw.wipeSpeed) + 1;
    return std::clamp<int64_t>(s, 1, int64_t{1} << 30);
}

// Opening of a pair of edges toward their saved values; both are set to them when either
// reaches or passes its own. True when they were.
bool OpenPair(int64_t* low, int64_t* high, int64_t savedLow, int64_t savedHigh, int64_t s) {
    *low -= s;
    *high += s;
    if (*low > savedLow && *high < savedHigh) return false;
    *low = savedLow;
    *high = savedHigh;
    return true;
}

// One edge moved toward its saved value (direction -1 or +1), set to it when it reaches or
// passes it. True when it was.
bool OpenEdge(int64_t* edge, int64_t saved, int64_t direction, int64_t s) {
    *edge += direction * s;
    if (direction < 0 ? *edge > saved : *edge < saved) return false;
    *edge = saved;
    return true;
}

void Open(Edges& e, const Edges& saved, int64_t s) {
    bool ended = false;
    switch (draw.wipePattern) {
        case 1:
            ended = OpenEdge(&e.t, saved.t, -1, s);
            break;
        case 2:
            ended = OpenEdge(&e.b, saved.b, +1, s);
            break;
        case 3:
            ended = OpenEdge(&e.l, saved.l, -1, s);
            break;
        case 4:
            ended = OpenEdge(&e.r, saved.r, +1, s);
            break;
        case 5:
            ended = OpenPair(&e.t, &e.b, saved.t, saved.b, s);
            break;
        case 6:
            ended = OpenPair(&e.l, &e.r, saved.l, saved.r, s);
            break;
        case 7:
            OpenPair(&e.l, &e.r, saved.l, saved.r, s);
            OpenPair(&e.t, &e.b, saved.t, saved.b, s);
            break;
        case 8:
            // The slit opens to the full height first, then to the full width.
            if (e.t == saved.t && e.b == saved.b)
                OpenPair(&e.l, &e.r, saved.l, saved.r, s);
            else
                OpenPair(&e.t, &e.b, saved.t, saved.b, s);
            break;
        case 9:
            if (e.l == saved.l && e.r == saved.r)
                OpenPair(&e.t, &e.b, saved.t, saved.b, s);
            else
                OpenPair(&e.l, &e.r, saved.l, saved.r, s);
            break;
    }
    if (draw.wipePattern >= 7)
        ended = e.l == saved.l && e.t == saved.t && e.r == saved.r && e.b == saved.b;
    if (ended) draw.wipeState = kIdle;
}

// Closing of a pair of edges down to the slit: both are set to it when either reaches it.
void NarrowToSlit(int64_t* low, int64_t* high, int64_t mid, int64_t g, int64_t s) {
    *low += s;
    *high -= s;
    if (*low >= mid - g || *high <= mid + g) {
        *low = mid - g;
        *high = mid + g;
    }
}

void Close(Edges& e, const Edges& saved, int64_t s) {
    bool closed = false;
    switch (draw.wipePattern) {
        case 1:
            e.t += s;
            closed = e.t >= saved.b;
            break;
        case 2:
            e.b -= s;
            closed = e.b <= saved.t;
            break;
        case 3:
            e.l += s;
            closed = e.l >= saved.r;
            break;
        case 4:
            e.r -= s;
            closed = e.r <= saved.l;
            break;
        case 5:
            e.t += s;
            e.b -= s;
            closed = e.t >= e.b;
            break;
        case 6:
            e.l += s;
            e.r -= s;
            closed = e.l >= e.r;
            break;
        case 7:
            e.l += s;
            e.r -= s;
            e.t += s;
            e.b -= s;
            if (e.l >= e.r) e.l = e.r = MidX();
            if (e.t >= e.b) e.t = e.b = MidY();
            closed = e.l == e.r && e.t == e.b;
            break;
        case 8: {
            const int64_t mid = MidX(), g = HalfSlit();
            if (e.l != mid - g && e.r != mid + g) {
                NarrowToSlit(&e.l, &e.r, mid, g, s);
            } else {
                e.t += s;
                e.b -= s;
                closed = e.t >= e.b;
            }
            break;
        }
        case 9: {
            const int64_t mid = MidY(), g = HalfSlit();
            if (e.t != mid - g && e.b != mid + g) {
                NarrowToSlit(&e.t, &e.b, mid, g, s);
            } else {
                e.l += s;
                e.r -= s;
                closed = e.l >= e.r;
            }
            break;
        }
    }
    if (closed) draw.wipeState = kClosed;
}

}  // namespace

void EndWipe() {
    if (draw.wipeState <= 0) return;
    draw.clipRect = draw.savedClipRect;
    draw.wipeState = 0;
}

int StartWipe(int direction, int pattern, float speed, int slitWidth) {
    if (draw.wipeState > 0 || pattern < 0 || pattern > 9) return 0;
    if (draw.wipeState == kClosed) draw.clipRect = draw.savedClipRect;
    draw.savedClipRect = draw.clipRect;
    if (pattern == 0) pattern = std::rand() % 9 + 1;
    draw.wipeDirection = direction;
    draw.wipePattern = pattern;
    draw.wipeSpeed = speed;
    draw.wipeSlitWidth = slitWidth;
    if (direction != 0) {
        draw.wipeState = kClosing;
        return 1;
    }
    draw.wipeState = kOpening;
    Edges e = Saved();
    const int64_t midX = MidX(), midY = MidY(), g = HalfSlit();
    switch (pattern) {
        case 1:
            e.t = e.b;
            break;
        case 2:
            e.b = e.t;
            break;
        case 3:
            e.l = e.r;
            break;
        case 4:
            e.r = e.l;
            break;
        case 5:
            e.t = e.b = midY;
            break;
        case 6:
            e.l = e.r = midX;
            break;
        case 7:
            e.l = e.r = midX;
            e.t = e.b = midY;
            break;
        case 8:
            e.l = midX - g;
            e.r = midX + g;
            e.t = e.b = midY;
            break;
        case 9:
            e.l = e.r = midX;
            e.t = midY - g;
            e.b = midY + g;
            break;
    }
    Store(e);
    return 1;
}

int StepWipe() {
    if (draw.wipeState <= 0) return 0;
    Edges e = Current();
    const int64_t s = StepDistance();
    if (draw.wipeState == kOpening)
        Open(e, Saved(), s);
    else
        Close(e, Saved(), s);
    Store(e);
    return 1;
}

void CloseClip() {
    if (draw.wipeState == kIdle) draw.savedClipRect = draw.clipRect;
    draw.clipRect = os::Rect{draw.savedClipRect.left, draw.savedClipRect.top,
                             draw.savedClipRect.left, draw.savedClipRect.top};
    draw.wipeState = kClosed;
}

}  // namespace elDraw
