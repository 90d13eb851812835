// The drawing context's primitives on small surfaces: the exact pixels each rule touches, shown
// as pictures ('#' pen or brush colour, '+' background colour, '.' untouched).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/shared/gdi_coverage.h"
#include "platform/shared/surface.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/surface_pixels.h"

namespace {

constexpr uint32_t kPen = 0x0000FF;   // red
constexpr uint32_t kBack = 0x00FF00;  // green
constexpr uint16_t kUntouched = 0x0841;

// Every primitive at both display depths, in one process: each test's surfaces take the depth
// its desktop reports.
class GdiPrimitiveTest : public DepthTest {
  protected:
    void TearDown() override {
        // The pens and brushes the tests selected are deleted with their contexts.
        for (os::Surface* s : surfaces_) {
            os::DeleteObject(os::SelectObject(&s->dc, static_cast<os::GdiPen*>(nullptr)));
            os::DeleteObject(os::SelectObject(&s->dc, static_cast<os::GdiBrush*>(nullptr)));
            os::ReleaseDC(s, &s->dc);
            os::Release(s);
        }
        EngineTest::TearDown();
    }
    os::DeviceContext* Context(int w, int h) {
        os::Surface* s = nullptr;
        const os::SurfaceDesc desc{os::DDSD_CAPS | os::DDSD_WIDTH | os::DDSD_HEIGHT,
                                   os::DDSCAPS_OFFSCREENPLAIN, w, h};
        EXPECT_EQ(os::CreateSurface(elDraw::draw.directDraw, desc, &s), os::DD_OK);
        surfaces_.push_back(s);
        EXPECT_EQ(s->bytesPerPixel, BytesPerPixel());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) PutSurfacePixel(s, x, y, kUntouched);
        os::DeviceContext* dc = nullptr;
        EXPECT_EQ(os::GetDC(s, &dc), os::DD_OK);
        return dc;
    }
    static std::vector<std::string> Picture(os::DeviceContext* dc) {
        os::Surface* s = dc->surface;
        const uint32_t pen = os::ColorToPixel(kPen, s->bytesPerPixel);
        const uint32_t back = os::ColorToPixel(kBack, s->bytesPerPixel);
        const uint32_t untouched = kUntouched;
        std::vector<std::string> rows;
        for (int y = 0; y < s->height; ++y) {
            std::string row;
            for (int x = 0; x < s->width; ++x) {
                const uint32_t v = SurfacePixel(s, x, y);
                row += v == pen ? '#' : v == back ? '+' : v == untouched ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    void Pen(os::DeviceContext* dc, int width) {
        os::SelectObject(dc, os::CreatePen(os::PS_SOLID, width, kPen));
    }
    std::vector<os::Surface*> surfaces_;
};

using Rows = std::vector<std::string>;

TEST_P(GdiPrimitiveTest, OnePixelLinesLeaveOutTheirLastPoint) {
    const struct {
        int x1, y1, x2, y2;
        Rows expected;
    } cases[] = {
        {1, 1, 6, 1, {"........", ".#####..", "........", "........"}},
        {6, 2, 1, 2, {"........", "........", "..#####.", "........"}},
        {2, 0, 2, 3, {"..#.....", "..#.....", "..#.....", "........"}},
        {0, 0, 4, 3, {"#.......", ".#......", "..##....", "........"}},
        {0, 0, 6, 2, {"##......", "..###...", ".....#..", "........"}},
        // Halfway points go to the larger coordinate, in both directions.
        {0, 0, 4, 1, {"##......", "..##....", "........", "........"}},
        {4, 1, 0, 0, {".#......", "..###...", "........", "........"}},
        {3, 3, 3, 3, {"........", "........", "........", "........"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        os::DeviceContext* dc = Context(8, 4);
        Pen(dc, 1);
        os::MoveToEx(dc, c.x1, c.y1, nullptr);
        EXPECT_TRUE(os::LineTo(dc, c.x2, c.y2));
        EXPECT_EQ(Picture(dc), c.expected);
        EXPECT_EQ(dc->penX, c.x2);
        EXPECT_EQ(dc->penY, c.y2);
    }
}

TEST_P(GdiPrimitiveTest, OnePixelLinesAreCutWithoutMovingTheirPoints) {
    // A line mostly outside a small surface touches the same pixels as on a large one.
    const struct {
        int x1, y1, x2, y2;
    } lines[] = {{-100, -37, 213, 91},
                 {50, -300, -20, 400},
                 {-2000000000, 5, 2000000000, 7},
                 {7, 2000000000, 3, -2000000000},
                 {11, 0, -5, 9}};
    for (const auto& l : lines) {
        SCOPED_TRACE(testing::Message() << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2);
        os::DeviceContext* small = Context(12, 10);
        os::DeviceContext* large = Context(12 + 40, 10 + 40);
        for (auto [dc, offset] : {std::pair{small, 0}, std::pair{large, 20}}) {
            Pen(dc, 0);
            os::MoveToEx(dc, l.x1 + offset, l.y1 + offset, nullptr);
            os::LineTo(dc, l.x2 + offset, l.y2 + offset);
        }
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(SurfacePixel(small->surface, x, y),
                          SurfacePixel(large->surface, x + 20, y + 20))
                    << x << "," << y;
    }
}

TEST_P(GdiPrimitiveTest, RectangleDrawsItsOutlineInsideAndFillsWithin) {
    os::DeviceContext* dc = Context(9, 7);
    Pen(dc, 1);
    os::SelectObject(dc, os::CreateSolidBrush(kBack));
    EXPECT_TRUE(os::Rectangle(dc, 1, 1, 7, 6));
    EXPECT_EQ(Picture(dc), (Rows{".........", ".######..", ".#++++#..", ".#++++#..", ".#++++#..",
                                 ".######..", "........."}));
    // Corners given the other way round draw the same; a 1 x 1 rectangle is its pixel.
    os::DeviceContext* other = Context(9, 7);
    Pen(other, 1);
    os::SelectObject(other, os::CreateSolidBrush(kBack));
    os::Rectangle(other, 7, 6, 1, 1);
    EXPECT_EQ(Picture(other), Picture(dc));
    os::DeviceContext* dot = Context(3, 3);
    Pen(dot, 1);
    os::Rectangle(dot, 1, 1, 2, 2);
    EXPECT_EQ(Picture(dot), (Rows{"...", ".#.", "..."}));
}

TEST_P(GdiPrimitiveTest, WidePensAreRoundAtTheirEnds) {
    os::DeviceContext* dc = Context(14, 9);
    Pen(dc, 3);
    os::MoveToEx(dc, 3, 4, nullptr);
    os::LineTo(dc, 10, 4);
    EXPECT_EQ(Picture(dc), (Rows{"..............", "..............", "..............",
                                 "..##########..", "..##########..", "..##########..",
                                 "..............", "..............", ".............."}));
    // A width-5 dot: the disc of radius 2.5 around the pixel's centre.
    os::DeviceContext* dot = Context(9, 9);
    Pen(dot, 5);
    os::MoveToEx(dot, 4, 4, nullptr);
    os::LineTo(dot, 4, 4);
    EXPECT_EQ(Picture(dot), (Rows{".........", ".........", "...###...", "..#####..", "..#####..",
                                  "..#####..", "...###...", ".........", "........."}));
    // A wide outline's corners are round (not mitred), and a hollow brush leaves the inside.
    os::DeviceContext* frame = Context(24, 22);
    Pen(frame, 7);
    os::SelectObject(frame, os::CreateBrushIndirect(os::LogBrush{os::BS_NULL, 0, 0}));
    EXPECT_TRUE(os::Rectangle(frame, 4, 4, 20, 18));
    const Rows p = Picture(frame);
    EXPECT_EQ(p[0][0], '.');
    EXPECT_EQ(p[1][1], '.');
    EXPECT_EQ(p[2][2], '#');
    EXPECT_EQ(p[1][10], '#');
    EXPECT_EQ(p[11][12], '.');
}

TEST_P(GdiPrimitiveTest, PolygonsFillByTheAlternateRuleWithAHatchAlignedToTheSurface) {
    // A square and, inside the same outline, a square going round it again: the inner one is
    // crossed twice and stays empty.
    const os::Point ring[] = {{0, 0}, {12, 0}, {12, 12}, {0, 12}, {0, 0},
                              {3, 3}, {9, 3},  {9, 9},   {3, 9},  {3, 3}};
    os::DeviceContext* dc = Context(14, 14);
    os::SelectObject(dc, os::CreatePen(os::PS_SOLID, 1, 0x808080));
    os::SelectObject(dc, os::CreateSolidBrush(kBack));
    EXPECT_TRUE(os::Polygon(dc, ring, 10));
    const Rows p = Picture(dc);
    EXPECT_EQ(p[1][6], '+');
    EXPECT_EQ(p[6][6], '.');
    EXPECT_EQ(p[10][10], '+');
    // The hatch: both diagonals of every 8 x 8 cell of the surface, wherever the polygon is;
    // gaps in the background colour when opaque, untouched when transparent.
    for (int mode : {os::OPAQUE, os::TRANSPARENT})
        for (int shift : {0, 3}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " shift " << shift);
            os::DeviceContext* h = Context(20, 20);
            os::SelectObject(h, os::CreatePen(os::PS_SOLID, 1, 0x808080));
            os::SelectObject(h, os::CreateHatchBrush(os::HS_DIAGCROSS, kPen));
            os::SetBkMode(h, mode);
            os::SetBkColor(h, kBack);
            const os::Point square[] = {
                {shift, shift}, {16 + shift, shift}, {16 + shift, 16 + shift}, {shift, 16 + shift}};
            os::Polygon(h, square, 4);
            const Rows q = Picture(h);
            for (int y = shift + 1; y < shift + 16; ++y)
                for (int x = shift + 1; x < shift + 16; ++x) {
                    const bool line = (x & 7) == (y & 7) || (x & 7) + (y & 7) == 7;
                    ASSERT_EQ(q[y][x], line ? '#' : (mode == os::OPAQUE ? '+' : '.'))
                        << x << "," << y;
                }
        }
}

TEST_P(GdiPrimitiveTest, PolygonOutlinesJoinTheirPoints) {
    const os::Point triangle[] = {{1, 1}, {7, 1}, {1, 5}};
    os::DeviceContext* dc = Context(9, 7);
    Pen(dc, 1);
    os::SelectObject(dc, os::CreateBrushIndirect(os::LogBrush{os::BS_NULL, 0, 0}));
    EXPECT_TRUE(os::Polygon(dc, triangle, 3));
    EXPECT_EQ(Picture(dc), (Rows{".........", ".#######.", ".#...##..", ".#..#....", ".###.....",
                                 ".#.......", "........."}));
    EXPECT_FALSE(os::Polygon(dc, triangle, 1));
    const os::Point far[] = {{0, 0}, {os::kMaxShapeCoordinate + 1, 0}, {0, 5}};
    EXPECT_FALSE(os::Polygon(dc, far, 3));
}

// Whether the point (x, y) lies inside the polygon by the alternate rule, counting the edges
// that cross the row to its right. A point on an edge counts as if moved right by a hair and down
// by far less: on a left or top edge it is inside, on a right or bottom edge outside.
bool InsideByAlternateRule(const std::vector<os::Point>& polygon, int x, int y) {
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const os::Point a = polygon[i], b = polygon[(i + 1) % n];
        if ((a.y <= y) == (b.y <= y)) continue;  // the edge does not cross just below y
        // (crossing - x) × dy, the crossing being at a.x + (y - a.y) dx / dy.
        const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
        const int64_t right = (int64_t{a.x} - x) * dy + (int64_t{y} - a.y) * dx;
        if (right != 0 && (right > 0) == (dy > 0)) inside = !inside;
    }
    return inside;
}

// Labels the 4-connected regions of the pixels that are not '#': -1 for the outline, 0 for every
// region that reaches the picture's border, 1, 2, … for the regions the outline encloses.
std::vector<std::vector<int>> RegionsInside(const Rows& picture) {
    const int h = static_cast<int>(picture.size()), w = static_cast<int>(picture[0].size());
    std::vector<std::vector<int>> label(h, std::vector<int>(w, -2));
    int next = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (picture[y][x] == '#') label[y][x] = -1;
            if (label[y][x] != -2) continue;
            std::vector<std::pair<int, int>> todo{{x, y}}, region;
            label[y][x] = 0;
            bool border = false;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                region.push_back({px, py});
                border = border || px == 0 || py == 0 || px == w - 1 || py == h - 1;
                const std::pair<int, int> around[] = {
                    {px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
                for (auto [qx, qy] : around)
                    if (qx >= 0 && qy >= 0 && qx < w && qy < h && label[qy][qx] == -2 &&
                        picture[qy][qx] != '#') {
                        label[qy][qx] = 0;
                        todo.push_back({qx, qy});
                    }
            }
            const int id = border ? 0 : next++;
            for (auto [px, py] : region) label[py][px] = id;
        }
    return label;
}

struct PolygonShape {
    const char* name;
    int width, height;
    std::vector<os::Point> points;
};

// Self-crossing polygons with slanted edges, which meet pixel centres and each other on them.
const std::vector<PolygonShape>& CrossingShapes() {
    static const std::vector<PolygonShape> shapes = {
        {"pentagram", 120, 240, {{60, 150}, {83, 221}, {23, 177}, {97, 177}, {37, 221}}},
        // Its diagonals pass through pixel centres every other column and cross on one.
        {"bow tie", 46, 28, {{4, 4}, {40, 22}, {40, 4}, {4, 22}}},
        {"crossed quadrilateral", 50, 40, {{5, 30}, {45, 6}, {40, 34}, {8, 3}}},
    };
    return shapes;
}

// The brush fills the pixels whose centres (x, y) lie inside by the alternate rule: the same grid
// as the outline's, which therefore closes every filled region without a fringe on either side.
TEST_P(GdiPrimitiveTest, PolygonBrushFillsThePixelCentresInsideOnTheOutlinesGrid) {
    for (const PolygonShape& shape : CrossingShapes()) {
        const int count = static_cast<int>(shape.points.size());
        // The pen alone.
        os::DeviceContext* outline = Context(shape.width, shape.height);
        Pen(outline, 1);
        os::SelectObject(outline, os::CreateBrushIndirect(os::LogBrush{os::BS_NULL, 0, 0}));
        ASSERT_TRUE(os::Polygon(outline, shape.points.data(), count));
        const Rows pen = Picture(outline);
        for (int width : {1, 3}) {
            SCOPED_TRACE(testing::Message() << shape.name << ", pen " << width);
            os::DeviceContext* dc = Context(shape.width, shape.height);
            Pen(dc, width);
            os::SelectObject(dc, os::CreateSolidBrush(kBack));
            ASSERT_TRUE(os::Polygon(dc, shape.points.data(), count));
            const Rows p = Picture(dc);
            int filled = 0;
            for (int y = 0; y < shape.height; ++y)
                for (int x = 0; x < shape.width; ++x) {
                    const bool inside = InsideByAlternateRule(shape.points, x, y);
                    filled += inside;
                    const char want = width == 1 && pen[y][x] == '#' ? '#' : (inside ? '+' : '.');
                    // Under a wide pen the brush shows where the pen does not reach.
                    if (width > 1 && p[y][x] == '#') continue;
                    ASSERT_EQ(p[y][x], want) << x << "," << y;
                }
            ASSERT_GT(filled, 50);
            // The outline encloses every filled pixel, and each region it encloses is filled
            // throughout or left empty throughout.
            const auto regions = RegionsInside(p);
            std::vector<int> kind;  // per region: -1 unseen, 0 empty, 1 filled
            for (int y = 0; y < shape.height; ++y)
                for (int x = 0; x < shape.width; ++x) {
                    const int r = regions[y][x];
                    if (r < 0) continue;
                    const int here = p[y][x] == '+';
                    if (r == 0) {
                        ASSERT_EQ(here, 0) << "filled outside the outline at " << x << "," << y;
                        continue;
                    }
                    if (kind.size() <= static_cast<size_t>(r)) kind.resize(r + 1, -1);
                    if (kind[r] == -1) kind[r] = here;
                    ASSERT_EQ(here, kind[r]) << "a ragged region at " << x << "," << y;
                }
        }
    }
}

// The brush alone, as the coverage mask fills it: here the rule for pixel centres on an edge
// shows, which the outline covers in a drawing. Left and top edges are in, right and bottom out.
TEST_P(GdiPrimitiveTest, PolygonBrushTakesLeftAndTopEdgesAndLeavesRightAndBottom) {
    std::vector<PolygonShape> shapes = CrossingShapes();
    shapes.push_back({"square", 12, 10, {{2, 2}, {10, 2}, {10, 8}, {2, 8}}});
    shapes.push_back({"square the other way round", 12, 10, {{2, 2}, {2, 8}, {10, 8}, {10, 2}}});
    shapes.push_back({"diamond", 20, 20, {{10, 1}, {18, 9}, {10, 17}, {2, 9}}});
    for (const PolygonShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        os::DeviceContext* dc = Context(shape.width, shape.height);
        os::Coverage area(dc->surface, 0, 0, shape.width, shape.height, 0);
        area.FillPolygon(shape.points.data(), static_cast<int>(shape.points.size()));
        Rows got(shape.height, std::string(shape.width, '.')), want = got;
        area.EachCovered([&](int x, int y) { got[y][x] = '#'; });
        for (int y = 0; y < shape.height; ++y)
            for (int x = 0; x < shape.width; ++x)
                if (InsideByAlternateRule(shape.points, x, y)) want[y][x] = '#';
        EXPECT_EQ(got, want);
    }
}

TEST_P(GdiPrimitiveTest, BezierCurvesAreFlattenedIntoLines) {
    // Control points on a line give the line, without its end point.
    const os::Point straight[] = {{0, 2}, {3, 2}, {6, 2}, {9, 2}};
    os::DeviceContext* dc = Context(12, 5);
    Pen(dc, 1);
    EXPECT_TRUE(os::PolyBezier(dc, straight, 4));
    EXPECT_EQ(Picture(dc), (Rows{"............", "............", "#########...", "............",
                                 "............"}));
    // A curve: its start, its middle at the curve's point for t = 1/2, a symmetric shape.
    const os::Point arch[] = {{0, 10}, {0, 0}, {20, 0}, {20, 10}};
    os::DeviceContext* a = Context(22, 12);
    Pen(a, 1);
    EXPECT_TRUE(os::PolyBezier(a, arch, 4));
    const Rows p = Picture(a);
    EXPECT_EQ(p[10][0], '#');
    EXPECT_EQ(p[10][20], '.');  // the end point is left out
    EXPECT_EQ(p[3][10], '#');   // B(1/2) = (10, 2.5), rounded to row 3
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 22; ++x) EXPECT_EQ(p[y][x], '.');
    for (int x = 0; x < 20; ++x) {  // the flattened lines join up: every column is reached
        bool reached = false;
        for (int y = 0; y < 12; ++y) reached = reached || p[y][x] == '#';
        EXPECT_TRUE(reached) << x;
    }
    // 1 + 3n points only.
    os::DeviceContext* b = Context(4, 4);
    EXPECT_FALSE(os::PolyBezier(b, arch, 3));
    EXPECT_FALSE(os::PolyBezier(b, arch, 5));
    // A wide pen strokes the curve itself.
    os::DeviceContext* w = Context(22, 12);
    Pen(w, 3);
    os::PolyBezier(w, arch, 4);
    const Rows q = Picture(w);
    EXPECT_EQ(q[3][10], '#');
    EXPECT_EQ(q[2][10], '#');
    EXPECT_EQ(q[10][20], '#');
}

TEST_P(GdiPrimitiveTest, InvertRectInvertsEveryColourBitInsideTheSurface) {
    os::DeviceContext* dc = Context(6, 4);
    PutSurfacePixel(dc->surface, 1, 1, 0x1234);
    EXPECT_TRUE(os::InvertRect(dc, os::Rect{-5, -5, 3, 2}));
    const int bpp = dc->surface->bytesPerPixel;
    const uint32_t all = bpp == 2 ? 0xFFFF : 0xFFFFFF;
    EXPECT_EQ(SurfacePixel(dc->surface, 1, 1), 0x1234u ^ all);
    EXPECT_EQ(SurfacePixel(dc->surface, 0, 0), kUntouched ^ all);
    EXPECT_EQ(SurfacePixel(dc->surface, 3, 0), kUntouched);
    EXPECT_EQ(SurfacePixel(dc->surface, 0, 2), kUntouched);
    EXPECT_TRUE(os::InvertRect(dc, os::Rect{5, 3, 100, 100}));
    EXPECT_EQ(SurfacePixel(dc->surface, 5, 3), kUntouched ^ all);
    EXPECT_TRUE(os::InvertRect(dc, os::Rect{4, 4, 2, 2}));  // empty
}

TEST_P(GdiPrimitiveTest, ShapesOffTheSurfaceDrawNothingAndTouchNothingOutsideIt) {
    os::DeviceContext* dc = Context(8, 8);
    const Rows blank = Picture(dc);
    Pen(dc, 9);
    os::SelectObject(dc, os::CreateHatchBrush(os::HS_DIAGCROSS, kPen));
    const os::Point away[] = {{100, 100}, {140, 100}, {120, 130}};
    EXPECT_TRUE(os::Polygon(dc, away, 3));
    EXPECT_TRUE(os::Rectangle(dc, -50, -50, -10, -10));
    const os::Point left[] = {{-90, 0}, {-80, 50}, {-70, 0}, {-60, 9}};
    EXPECT_TRUE(os::PolyBezier(dc, left, 4));
    EXPECT_EQ(Picture(dc), blank);
    // Shapes larger than the surface cover it.
    const os::Point huge[] = {{-1000, -1000}, {1000, -1000}, {0, 1000}};
    EXPECT_TRUE(os::Polygon(dc, huge, 3));
    EXPECT_NE(Picture(dc), blank);
}

INSTANTIATE_TEST_SUITE_P(BothDepths, GdiPrimitiveTest, testing::Values(16, 32), DepthName);

}  // namespace
