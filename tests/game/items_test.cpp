// Healing items: what a defeated enemy drops, where the items are drawn, and their pick-up.
#include <cstdlib>

#include "game/player/items.h"
#include "game/player/player.h"
#include "game/state/game_state.h"
#include "tests/support/game_fixture.h"

namespace {

class ItemsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        PrincessInRoom(1, 1);
        game.player.x = 352;  // centre (400, 300)
        game.player.y = 252;
    }

    static int ActiveItems() {
        int n = 0;
        for (const Item& item : game.items) n += item.active ? 1 : 0;
        return n;
    }

    // An item whose centre lies (dx, dy) from the princess's centre on the screen.
    static Item& PutItem(int i, double dx, double dy, int kind) {
        game.items[i] = Item{};
        placeItem(game.items[i], 376 + dx + cameraX, 276 + dy + cameraY, kind);
        return game.items[i];
    }

    // A seed whose first two draws give this row and column.
    static unsigned SeedFor(int row, int column) {
        for (unsigned seed = 1; seed < 100000; ++seed) {
            std::srand(seed);
            const int r = std::rand() % 10;
            const int c = std::rand() % 10;
            if (r == row && c == column) return seed;
        }
        ADD_FAILURE() << "no seed for " << row << ", " << column;
        return 0;
    }
};

TEST_F(ItemsTest, DropsSmallHealsFifteenTimesAndLargeOnesFiveTimesInAHundred) {
    int small = 0, large = 0;
    constexpr int kSeeds = 20000;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        game.items[0] = Item{};
        std::srand(seed);
        dropItem(100, 200);
        if (!game.items[0].active) continue;
        (game.items[0].kind == 0 ? small : large) += 1;
        EXPECT_EQ(game.items[0].x, 100.0);
        EXPECT_EQ(game.items[0].y, 200.0);
    }
    EXPECT_NEAR(small / double(kSeeds), 0.15, 0.01);
    EXPECT_NEAR(large / double(kSeeds), 0.05, 0.006);
    EXPECT_EQ(game.items[1].active, 0u);  // every drop went to the free first record
}

// The first draw picks the row, the second the column.
TEST_F(ItemsTest, TheRowIsDrawnBeforeTheColumn) {
    struct Case {
        int row, column;
        int kind;  // -1 nothing
    };
    const Case cases[] = {{0, 9, 0}, {0, 5, 0}, {5, 0, -1}, {1, 4, 0},  {1, 5, -1},
                          {2, 0, 1}, {2, 4, 1}, {2, 5, -1}, {3, 0, -1}, {9, 4, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        game.items[0] = Item{};
        std::srand(SeedFor(c.row, c.column));
        dropItem(10, 20);
        EXPECT_EQ(game.items[0].active, c.kind >= 0 ? 1u : 0u);
        if (c.kind >= 0) {
            EXPECT_EQ(game.items[0].kind, c.kind);
        }
    }
}

TEST_F(ItemsTest, ADropTakesTheFirstFreeRecordAndIsLostWhenAllAreInUse) {
    for (int i = 0; i < kItemCount; ++i) PutItem(i, 1000, 1000, 1);
    game.items[37].active = 0;
    const unsigned seed = SeedFor(0, 0);
    std::srand(seed);
    dropItem(55, 66);
    EXPECT_EQ(game.items[37].active, 1u);
    EXPECT_EQ(game.items[37].kind, 0);
    EXPECT_EQ(game.items[37].x, 55.0);

    std::srand(seed);
    dropItem(77, 88);  // nowhere to go
    EXPECT_EQ(ActiveItems(), kItemCount);
    for (const Item& item : game.items) EXPECT_NE(item.x, 77.0);
}

TEST_F(ItemsTest, APlacedRecordRefusesAnother) {
    Item item{};
    EXPECT_EQ(placeItem(item, 1, 2, 1), 1);
    EXPECT_EQ(placeItem(item, 3, 4, 0), 0);
    EXPECT_EQ(item.x, 1.0);
    EXPECT_EQ(item.kind, 1);
}

TEST_F(ItemsTest, PickedUpCloserThan72PixelsOnly) {
    struct Case {
        double dx, dy;
        bool picked;
    };
    const Case cases[] = {{71.9, 0, true}, {72, 0, false},     {0, -72, false},
                          {0, 71.9, true}, {50.9, 50.9, true}, {51, 51, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        game.player.hp = 18;
        Item& item = PutItem(0, c.dx, c.dy, 0);
        updateItems();
        EXPECT_EQ(item.active, c.picked ? 0u : 1u);
        EXPECT_EQ(game.player.hp, c.picked ? 21 : 18);
    }
}

TEST_F(ItemsTest, HealsAddThreeOrFiveWithoutLimitAndInEveryState) {
    struct Case {
        int kind;
        int hp, control;
        int after;
    };
    const Case cases[] = {{1, 18, 1, 23},
                          {0, 18, 1, 21},
                          {1, 40, 1, 45},
                          {0, 2, 0, 5},   // recoiling
                          {1, 0, 1, 5}};  // defeated
    for (const Case& c : cases) {
        game.player.hp = c.hp;
        game.player.control = c.control;
        PutItem(5, 10, 10, c.kind);
        updateItems();
        EXPECT_EQ(game.player.hp, c.after) << "kind " << c.kind << " hp " << c.hp;
    }
    game.player.inputLocked = 1;  // during a room change
    game.player.hp = 18;
    PutItem(5, 10, 10, 1);
    updateItems();
    EXPECT_EQ(game.player.hp, 23);
}

// Items are drawn at world minus camera, from the column of their kind, also on the frame that
// picks them up.
TEST_F(ItemsTest, DrawnWhereTheWorldPutsThemAlsoWhenPickedUp) {
    game.pictures.itemObject = elDraw::CreateObject(96, 48, 2);
    const os::Rect small{0, 0, 48, 48}, large{48, 0, 96, 48};
    os::Blt(elDraw::draw.objects[game.pictures.itemObject].surface, &small, nullptr, nullptr,
            os::DDBLT_COLORFILL, 0xFFFF);
    os::Blt(elDraw::draw.objects[game.pictures.itemObject].surface, &large, nullptr, nullptr,
            os::DDBLT_COLORFILL, 0x001F);
    elDraw::Clear();
    elDraw::DrawObject(0, 0, game.pictures.itemObject, 0, 0, 96, 48);
    const uint32_t smallColour = BackBufferPixel(10, 10), largeColour = BackBufferPixel(58, 10);
    ASSERT_NE(smallColour, largeColour);

    PutItem(0, -200, 100, 1);  // corner at screen (176, 376)
    PutItem(1, 10, 0, 0);      // corner at (386, 276), within reach
    elDraw::Clear();
    updateItems();
    EXPECT_EQ(BackBufferPixel(176, 376), largeColour);
    EXPECT_EQ(BackBufferPixel(223, 423), largeColour);
    EXPECT_EQ(BackBufferPixel(175, 376), 0u);
    EXPECT_EQ(BackBufferPixel(224, 376), 0u);
    EXPECT_EQ(game.items[1].active, 0u);
    EXPECT_EQ(BackBufferPixel(386, 276), smallColour);

    cameraX += 100.5f;  // the camera slides on: the item stays where it lies in the world
    elDraw::Clear();
    updateItems();
    EXPECT_EQ(BackBufferPixel(76, 376), largeColour);  // 176 - 100.5 = 75.5, truncated to 75
    EXPECT_EQ(BackBufferPixel(75, 376), largeColour);
    EXPECT_EQ(BackBufferPixel(74, 376), 0u);
    EXPECT_EQ(BackBufferPixel(386, 276), 0u);  // picked up last frame: gone
}

}  // namespace
