// The polar map: its columns follow the angle about the centre and its rows the distance; the
// texture drawn through it scrolls with the offsets; sizes beyond the table or the screen are cut.
#include <cmath>

#include "platform/testing.h"
#include "tests/engine/motion_fixture.h"

namespace {

using namespace elDraw;
using effect_test::Pixels;

class PolarMapTest : public MotionTest {
  protected:
    int U(int row, int column) { return tables.polarMap[row * draw.polarMapWidth + column][0]; }
    int V(int row, int column) { return tables.polarMap[row * draw.polarMapWidth + column][1]; }
};

TEST_F(PolarMapTest, RaysShareAColumnAndCirclesShareARow) {
    MakePolarMap(128, 128, 64, 64, -1, -1, -1, 0, 0, 0);  // centre (32, 32)
    EXPECT_EQ(draw.polarMapWidth, 64);
    EXPECT_EQ(draw.polarMapHeight, 64);
    // The angle measured from the right, a quarter turn a quarter of the columns.
    EXPECT_EQ(U(32, 40), 0);
    EXPECT_EQ(U(40, 32), 32);
    EXPECT_EQ(U(24, 32), 96);
    EXPECT_EQ(V(32, 32), 0);  // the centre itself: no distance to divide by
    const struct { int dx, dy; } rays[] = {{1, 0}, {1, 1}, {2, 1}, {-1, 2}, {-3, -1}, {0, -1}};
    for (const auto& r : rays) {
        SCOPED_TRACE(testing::Message() << r.dx << "," << r.dy);
        for (int k = 2; k <= 9; ++k)
            EXPECT_EQ(U(32 + k * r.dy, 32 + k * r.dx), U(32 + r.dy, 32 + r.dx));
        // The eight points at the same distance, and a farther one further along the depth.
        const int d[8][2] = {{r.dx, r.dy}, {-r.dx, r.dy}, {r.dx, -r.dy}, {-r.dx, -r.dy},
                             {r.dy, r.dx}, {-r.dy, r.dx}, {r.dy, -r.dx}, {-r.dy, -r.dx}};
        for (const auto& p : d)
            EXPECT_EQ(V(32 + 3 * p[1], 32 + 3 * p[0]), V(32 + 3 * r.dy, 32 + 3 * r.dx));
        EXPECT_NE(V(32 + 3 * r.dy, 32 + 3 * r.dx), V(32 + 5 * r.dy, 32 + 5 * r.dx));
    }
}

TEST_F(PolarMapTest, EveryKindAndMotionStoresEntriesInsideTheTexture) {
    for (int motion = 0; motion <= 5; ++motion)
        for (int distance = 0; distance <= 6; ++distance)
            for (int depth = 0; depth <= 5; ++depth) {
                SCOPED_TRACE(testing::Message() << motion << " " << distance << " " << depth);
                MakePolarMap(100, 37, 40, 30, motion == 5 ? 3 : -1, -1, motion, motion, distance,
                             depth);
                for (int n = 0; n < 40 * 30; ++n) {
                    ASSERT_GE(tables.polarMap[n][0], 0);
                    ASSERT_LT(tables.polarMap[n][0], 100);
                    ASSERT_GE(tables.polarMap[n][1], 0);
                    ASSERT_LT(tables.polarMap[n][1], 37);
                }
            }
}

TEST_F(PolarMapTest, RefusedArgumentsLeaveTheMapAsItWas) {
    MakePolarMap(64, 64, 20, 10, -1, -1, -1, 0, 0, 0);
    const int16_t first = tables.polarMap[5][1];
    const struct {
        int tw, th, w, h, distance, depth;
    } cases[] = {{0, 64, 20, 10, 0, 0},  {64, -1, 20, 10, 0, 0}, {40000, 64, 20, 10, 0, 0},
                 {64, 64, -3, 10, 0, 0}, {64, 64, 20, -1, 0, 0}, {64, 64, 20, 10, 7, 0},
                 {64, 64, 20, 10, 0, 6}, {64, 64, 20, 10, -1, 0}};
    for (const auto& c : cases) {
        MakePolarMap(c.tw, c.th, c.w, c.h, -1, -1, -1, 0, c.distance, c.depth);
        EXPECT_EQ(draw.polarMapWidth, 20);
        EXPECT_EQ(draw.polarMapHeight, 10);
        EXPECT_EQ(draw.polarTextureWidth, 64);
        EXPECT_EQ(tables.polarMap[5][1], first);
    }
    // A map larger than the table keeps the rows that fit.
    MakePolarMap(64, 64, 1000, 1000, -1, -1, -1, 0, 0, 0);
    EXPECT_EQ(draw.polarMapWidth, 1000);
    EXPECT_EQ(draw.polarMapHeight, kPolarMapEntries / 1000);
}

TEST_F(PolarMapTest, TheTextureScrollsThroughTheMap) {
    const int texture = Sprite(64, 32, Named);
    // Before any map, nothing is drawn.
    Back(0x1234);
    EXPECT_EQ(DrawPolarMap(0, 0, 0, 0, texture), 1);
    EXPECT_EQ(At(0, 0), 0x1234u);
    MakePolarMap(64, 32, 100, 80, -1, -1, -1, 0, 0, 0);
    auto expected = [&](int i, int j, int64_t du, int64_t dv) {
        const int64_t u = ((U(i, j) + du) % 64 + 64) % 64, v = ((V(i, j) + dv) % 32 + 32) % 32;
        return Named(static_cast<int>(u), static_cast<int>(v));
    };
    const struct {
        int du, dv;
    } offsets[] = {
        {0, 0}, {5, 3}, {-7, -40}, {64 * 1000 + 5, 32 * 3 + 3}, {-2147483647, 2147483647}};
    for (const auto& o : offsets) {
        SCOPED_TRACE(testing::Message() << o.du << "," << o.dv);
        Back(0x1234);
        EXPECT_EQ(DrawPolarMap(200, 100, o.du, o.dv, texture), 1);
        const Pixels got = Screen();
        for (int i = 0; i < 80; ++i)
            for (int j = 0; j < 100; ++j)
                ASSERT_EQ(got.At(200 + j, 100 + i), expected(i, j, o.du, o.dv)) << i << "," << j;
        EXPECT_EQ(got.At(199, 100), 0x1234u);
        EXPECT_EQ(got.At(300, 100), 0x1234u);
        EXPECT_EQ(got.At(200, 180), 0x1234u);
    }
    // du grown by the texture width draws the same picture.
    DrawPolarMap(200, 100, 5, 3, texture);
    const Pixels a = Screen();
    DrawPolarMap(200, 100, 5 + 64, 3, texture);
    EXPECT_EQ(Screen(), a);
}

TEST_F(PolarMapTest, MapsReachingPastTheScreenOrTheTextureStayInside) {
    const int small = Sprite(16, 8, Named);
    MakePolarMap(64, 64, 300, 200, -1, -1, -1, 0, 0, 0);
    Back(0x1234);
    // Half off the screen at every edge, through a texture smaller than the map was made for:
    // only the back buffer is written and only the texture read (its last column and row
    // repeat).
    for (const auto& p : {std::pair{-150, -100}, std::pair{650, 500}, std::pair{-1000, 0}}) {
        EXPECT_EQ(DrawPolarMap(p.first, p.second, 3, 4, small), 1);
    }
    const Pixels got = Screen();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x) {
            const int i = y + 100, j = x + 150;
            const int u = std::min((U(i, j) + 3) % 64, 15), v = std::min((V(i, j) + 4) % 64, 7);
            ASSERT_EQ(got.At(x, y), Named(u, v)) << x << "," << y;
        }
    EXPECT_EQ(got.At(200, 300), 0x1234u);
}

TEST_F(PolarMapTest, LockFailuresReturnZero) {
    const int texture = Sprite(64, 32, Named);
    MakePolarMap(64, 32, 10, 10, -1, -1, -1, 0, 0, 0);
    EXPECT_EQ(DrawPolarMap(0, 0, 0, 0, 300), 0);
    int calls = 0;
    os::testing::SetFaultHook(
        [&](const char* op) { return std::string(op) == "Lock" && ++calls == 2; });
    Back(0x1234);
    EXPECT_EQ(DrawPolarMap(0, 0, 0, 0, texture), 0);
    os::testing::SetFaultHook(nullptr);
    EXPECT_EQ(At(0, 0), 0x1234u);
}

}  // namespace
