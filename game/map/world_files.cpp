// Reading the stage file and the tile and attribute maps.
#include "game/map/world_files.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "game/common/geometry.h"
#include "game/map/integer_reader.h"
#include "game/state/game_state.h"

namespace {

void ReadTable(const char* name, int32_t (&table)[kMapRows][kMapColumns]) {
    IntegerReader in(name);
    if (!in.Opened()) return;
    for (auto& row : table)
        for (int32_t& cell : row)
            if (!in.Next(&cell)) return;
}

}  // namespace

void loadStage() {
    if (game.worldTables.stageLoaded) return;
    game.worldTables.stageLoaded = 1;
    // A start room or boss room outside the 3 x 3 world would put the camera and the room change
    // off the world: such a file is refused whole, and the game starts as without it.
    static const char* const kMeaning[3] = {"start room column", "start room row", "boss room"};
    IntegerReader in("stagedata.txt");
    int32_t values[4];
    std::memcpy(values, game.worldTables.stageData, sizeof values);
    bool refused = false;
    for (int i = 0; i < 4 && !refused; ++i) {
        std::string_view token;
        if (!in.Next(&values[i], &token)) break;
        if (i < 3 && (values[i] < 0 || values[i] > 2)) {
            std::fprintf(stderr,
                         "milterra: world file stagedata.txt: the %s %.*s is outside the 3 x 3 "
                         "world (0 to 2); the file is not used\n",
                         kMeaning[i], static_cast<int>(token.size()), token.data());
            refused = true;
        }
    }
    if (!refused) std::memcpy(game.worldTables.stageData, values, sizeof values);
    roomCol = game.worldTables.stageData[0];
    roomRow = game.worldTables.stageData[1];
    cameraX = static_cast<float>(game.worldTables.stageData[0] * kRoomWidth);
    cameraY = static_cast<float>(game.worldTables.stageData[1] * kRoomHeight);
}

void readMapTables() {
    ReadTable("map01_data.txt", game.worldTables.tileMap);
    ReadTable("map01_zk.txt", attrMap);
}
