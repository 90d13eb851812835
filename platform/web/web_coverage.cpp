// The page's coverage masks, rasterised here: a pixel is covered when its centre lies inside the
// shape. Polygons are filled from the rows the desktop's rasteriser fills too
// (Coverage::CoverPolygon); a wide pen covers the centres within half its width of the path
// (round ends and joins); curves are flattened by halving each segment until its control points
// lie within a tenth of a pixel of its chord.
#include <algorithm>
#include <cmath>

#include "platform/shared/gdi_coverage.h"
#include "platform/shared/surface.h"

namespace os {

struct Coverage::Raster {
    std::vector<PathPoint> line;  // a flattened path, reused
};

namespace {

constexpr double kTolerance = 0.1;  // pixels between a flattened curve and the true one
constexpr int kMaxDepth = 16;       // halvings of one segment at most

double DistanceToLine(const PathPoint& p, const PathPoint& a, const PathPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return std::hypot(p.x - a.x, p.y - a.y);
    return std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

void Flatten(const PathPoint& p0, const PathPoint& p1, const PathPoint& p2, const PathPoint& p3,
             int depth, std::vector<PathPoint>* out) {
    if (depth >= kMaxDepth ||
        std::max(DistanceToLine(p1, p0, p3), DistanceToLine(p2, p0, p3)) <= kTolerance) {
        out->push_back(p3);
        return;
    }
    const auto mid = [](const PathPoint& a, const PathPoint& b) {
        return PathPoint{(a.x + b.x) / 2, (a.y + b.y) / 2};
    };
    const PathPoint a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3);
    const PathPoint d = mid(a, b), e = mid(b, c), m = mid(d, e);
    Flatten(p0, a, d, m, depth + 1, out);
    Flatten(m, e, c, p3, depth + 1, out);
}

double SegmentDistanceSquared(double px, double py, const PathPoint& a, const PathPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - px, ey = a.y + t * dy - py;
    return ex * ex + ey * ey;
}

}  // namespace

Coverage::Coverage(const Surface* s, double x0, double y0, double x1, double y1, double margin) {
    PlaceBox(s, x0, y0, x1, y1, margin);
    if (width_ == 0 || height_ == 0) return;
    stride_ = width_;
    // The mask and the work space are reused from call to call; they only grow.
    static std::vector<uint8_t> storage;
    static Raster raster;
    const size_t bytes = static_cast<size_t>(stride_) * height_;
    if (storage.size() < bytes) storage.resize(bytes);
    std::fill_n(storage.begin(), bytes, uint8_t{0});
    mask_ = storage.data();
    raster_ = &raster;
}

Coverage::~Coverage() = default;

const uint8_t* Coverage::Mask() {
    return mask_;
}

void Coverage::FillRectangle(double x, double y, double width, double height) {
    if (Empty()) return;
    // Centres px + 0.5 in [x, x + width): px from ceil(x - 0.5) to ceil(x + width - 0.5) - 1.
    const int x0 = std::max<int>(left_, static_cast<int>(std::ceil(x - 0.5)));
    const int x1 = std::min<int>(left_ + width_, static_cast<int>(std::ceil(x + width - 0.5)));
    const int y0 = std::max<int>(top_, static_cast<int>(std::ceil(y - 0.5)));
    const int y1 = std::min<int>(top_ + height_, static_cast<int>(std::ceil(y + height - 0.5)));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) mask_[(py - top_) * stride_ + (px - left_)] = 1;
}

void Coverage::FillPolygon(const Point* vertices, int count) {
    if (Empty() || count < 3) return;
    CoverPolygon(vertices, count);
}

void Coverage::StrokeLines(const PathPoint* p, int count, bool closed, int penWidth) {
    if (Empty() || count < 1) return;
    const double reach = penWidth / 2.0, reach2 = reach * reach;
    const int segments = closed ? count : count - 1;
    for (int py = top_; py < top_ + height_; ++py) {
        const double cy = py + 0.5;
        uint8_t* row = mask_ + static_cast<size_t>(py - top_) * stride_;
        for (int px = left_; px < left_ + width_; ++px) {
            const double cx = px + 0.5;
            bool in = segments == 0 && SegmentDistanceSquared(cx, cy, p[0], p[0]) <= reach2;
            for (int i = 0; i < segments && !in; ++i)
                in = SegmentDistanceSquared(cx, cy, p[i], p[(i + 1) % count]) <= reach2;
            if (in) row[px - left_] = 1;
        }
    }
}

void Coverage::StrokeCurves(const PathPoint* p, int count, int penWidth) {
    if (Empty()) return;
    FlattenCurves(p, count, &raster_->line);
    StrokeLines(raster_->line.data(), static_cast<int>(raster_->line.size()), false, penWidth);
}

void Coverage::FlattenCurves(const PathPoint* p, int count, std::vector<PathPoint>* line) {
    line->clear();
    if (Empty() || count < 1) return;
    line->push_back(p[0]);
    for (int i = 1; i + 2 < count; i += 3) Flatten(p[i - 1], p[i], p[i + 1], p[i + 2], 0, line);
}

}  // namespace os
