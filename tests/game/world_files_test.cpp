#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/enemies/walkers.h"
#include "game/map/attributes.h"
#include "game/map/world_files.h"
#include "game/player/damenzu.h"
#include "game/player/player.h"
#include "game/state/game_state.h"
#include "game/world/map_loader.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scratch_folders.h"

namespace {

// Each test reads its world files from a folder of its own, the working directory.
class WorldFilesTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        game.worldTables.stageLoaded = game.worldTables.mapLoaded = 0;
        ASSERT_TRUE(folder_.entered());
    }
    static void Write(const char* name, const std::string& text) {
        FILE* f = std::fopen(name, "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    // A full 216 x 288 map whose cell (c, r) holds value(c, r).
    template <typename Value>
    static std::string Map(Value value) {
        std::string text;
        for (int r = 0; r < kMapRows; ++r) {
            for (int c = 0; c < kMapColumns; ++c) {
                text += std::to_string(value(c, r));
                text += c + 1 < kMapColumns ? ' ' : '\n';
            }
        }
        return text;
    }
    WorkingFolder folder_;
};

TEST_F(WorldFilesTest, StageFileNamesTheStartRoom) {
    Write("stagedata.txt", "1 2 2 2\n");
    loadStage();
    EXPECT_EQ(roomCol, 1);
    EXPECT_EQ(roomRow, 2);
    EXPECT_EQ(cameraX, 768.0f);
    EXPECT_EQ(cameraY, 1152.0f);
    EXPECT_EQ(game.worldTables.stageData[2], 2);
    Write("stagedata.txt", "0 0 0 0");
    loadStage();  // runs once only
    EXPECT_EQ(roomCol, 1);
}

TEST_F(WorldFilesTest, TheFirstFrameReadsTheStageBeforeTheMap) {
    Write("stagedata.txt", "1 2 2 2");
    // The princess's marker at cell (100, 150): world (776, 1176).
    Write("map01_teki.txt", Map([](int c, int r) { return c == 100 && r == 150 ? 1 : 0; }));
    Frame();
    EXPECT_EQ(game.player.x, 776.0f - 768);
    EXPECT_EQ(game.player.y, 1176.0f - 1152);
    EXPECT_EQ(game.player.hp, 18);
}

TEST_F(WorldFilesTest, MissingFilesLeaveTheDefaults) {
    loadStage();
    loadMap();
    EXPECT_EQ(roomCol, 0);
    EXPECT_EQ(cameraX, 0.0f);
    EXPECT_EQ(game.player.hp, 18);
    EXPECT_EQ(game.player.x, 0.0f);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(game.damenzuState[k], Absent);
    EXPECT_EQ(attributeAt(100, 100), 0);
}

TEST_F(WorldFilesTest, MarkersActInReadingOrder) {
    Write("map01_teki.txt", Map([](int c, int r) {
              if (r == 0 && c == 0) return 1;
              if (r == 10 && (c == 20 || c == 40)) return 5;
              if (r == 5 && c == 200) return 5;
              if (r == 30 && c == 3) return 1;  // the last princess marker wins
              if (r == 31 && c == 7) return 4;
              return 0;
          }));
    PutCameraOn(0, 0);
    loadMap();
    EXPECT_EQ(game.player.x, 3 * 8 - 24.0f);
    EXPECT_EQ(game.player.y, 30 * 8 - 24.0f);
    EXPECT_EQ(game.brawlers[0].x, 1600.0f);  // the topmost first
    EXPECT_EQ(game.brawlers[1].x, 160.0f);
    EXPECT_EQ(game.brawlers[2].x, 320.0f);
    EXPECT_EQ(game.brawlers[2].y, 80.0f);
    EXPECT_EQ(game.brawlers[3].state, Inactive);
    EXPECT_EQ(game.damenzuState[2], Waiting);
    EXPECT_EQ(game.damenzu[2].x, 56.0f);
    EXPECT_EQ(game.damenzuSlot[2], -1);
}

TEST_F(WorldFilesTest, AMarkerInTheCornerPlacesThePrincessOffTheWorld) {
    Write("map01_teki.txt", Map([](int c, int r) { return c == 0 && r == 0 ? 1 : 0; }));
    PutCameraOn(0, 0);
    loadMap();
    EXPECT_EQ(game.player.x, -24.0f);
    EXPECT_EQ(game.player.y, -24.0f);
}

TEST_F(WorldFilesTest, ShortOrBrokenFilesReadWhatIsThereAndLeaveTheRest) {
    game.worldTables.tileMap[0][3] = 77;
    game.worldTables.tileMap[1][0] = 88;
    Write("map01_data.txt", "5 6 -7\n");
    attrMap[0][2] = 9;
    Write("map01_zk.txt", "1 1 x 1 1");
    loadMap();
    EXPECT_EQ(game.worldTables.tileMap[0][0], 5);
    EXPECT_EQ(game.worldTables.tileMap[0][2], -7);
    EXPECT_EQ(game.worldTables.tileMap[0][3], 77);
    EXPECT_EQ(game.worldTables.tileMap[1][0], 88);
    EXPECT_EQ(attrMap[0][1], 1);
    EXPECT_EQ(attrMap[0][2], 9);  // the reading stopped at the stray character
    EXPECT_EQ(attrMap[0][3], 0);
}

TEST_F(WorldFilesTest, MoreThanAHundredEnemiesOfAKindAreNotPlaced) {
    Write("map01_teki.txt", Map([](int c, int r) { return r < 2 && c < 60 ? 7 : 0; }));
    loadMap();
    EXPECT_EQ(game.prowlers[99].state, Active);
    EXPECT_EQ(game.prowlers[99].x,
              39 * 8.0f);  // record 99 is the hundredth marker: row 1, column 39
    EXPECT_EQ(game.prowlers[99].y, 8.0f);
    EXPECT_EQ(game.brawlers[0].state, Inactive);  // nothing spilled into the next table
}

// Start or boss rooms outside the 3 x 3 world, including values whose products with the room
// size overflow: the file is refused whole, with one line naming it and the value, and the game
// starts as without a stage file, in room (0, 0).
TEST_F(WorldFilesTest, AStageFileOutsideTheWorldIsRefusedWithAMessage) {
    struct Case {
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        {"0 -3728270 2 0", "start room row -3728270"},
        {"2796203 0 2 0", "start room column 2796203"},
        {"-2796202 0 2 0", "start room column -2796202"},
        {"99999999999 0 2 0", "start room column 99999999999"},
        {"3 3", "start room column 3"},
        {"5 0", "start room column 5"},
        {"-1 -1", "start room column -1"},
        {"1 2 3 0", "boss room 3"},
        {"2 -0 -5", "boss room -5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ResetGameState();
        Write("stagedata.txt", c.text);
        ::testing::internal::CaptureStderr();
        loadStage();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("stagedata.txt"), std::string::npos) << said;
        EXPECT_NE(said.find(c.named), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        for (int32_t v : game.worldTables.stageData) EXPECT_EQ(v, 0);
        EXPECT_EQ(roomCol, 0);
        EXPECT_EQ(roomRow, 0);
        EXPECT_EQ(cameraX, 0.0f);
        EXPECT_EQ(cameraY, 0.0f);
    }
}

TEST_F(WorldFilesTest, EveryRoomOfTheWorldIsAccepted) {
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) {
            ResetGameState();
            Write("stagedata.txt", std::to_string(col) + " " + std::to_string(row) + " " +
                                       std::to_string((col + row) % 3) + " -99999999999");
            ::testing::internal::CaptureStderr();
            loadStage();
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(roomCol, col);
            EXPECT_EQ(roomRow, row);
            EXPECT_EQ(game.worldTables.stageData[2], (col + row) % 3);
            EXPECT_EQ(cameraX, 768.0f * col);
            EXPECT_EQ(cameraY, 576.0f * row);
        }
}

// Every file that gives nothing says so on one line with the folder it was looked for in; the
// game goes on with what it has.
TEST_F(WorldFilesTest, FilesThatGiveNothingAreNamedWithTheFolder) {
    Write("stagedata.txt", "");
    ASSERT_EQ(mkdir("map01_zk.txt", 0700), 0);
    ::testing::internal::CaptureStderr();
    loadStage();
    loadMap();
    const std::string said = ::testing::internal::GetCapturedStderr();
    rmdir("map01_zk.txt");
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = said.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(said.substr(start, end - start));
    ASSERT_EQ(lines.size(), 4u) << said;
    const char* names[] = {"stagedata.txt", "map01_data.txt", "map01_zk.txt", "map01_teki.txt"};
    const char* why[] = {"is empty", "not found in", "is not a regular file", "not found in"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(lines[i].find(names[i]), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(why[i]), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(folder_.path()), std::string::npos) << lines[i];
    }
    EXPECT_EQ(game.player.hp, 18);
    EXPECT_EQ(roomCol, 0);
}

// A name that leads to an endless device or a pipe nobody writes to is passed over at once.
TEST_F(WorldFilesTest, DevicesAndPipesAreNeitherReadNorWaitedFor) {
    ASSERT_EQ(symlink("/dev/zero", "stagedata.txt"), 0);
    ASSERT_EQ(mkfifo("map01_data.txt", 0600), 0);
    ::testing::internal::CaptureStderr();
    loadStage();
    loadMap();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("stagedata.txt is not a regular file"), std::string::npos) << said;
    EXPECT_NE(said.find("map01_data.txt is not a regular file"), std::string::npos) << said;
    EXPECT_EQ(roomCol, 0);
    EXPECT_EQ(game.worldTables.tileMap[0][0], 0);
}

}  // namespace
