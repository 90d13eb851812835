// The map loader: the tables, then the player, the damenzu and the enemies placed from the marker
// map "map01_teki.txt", then the nine room pictures.
#include "game/world/map_loader.h"

#include "game/enemies/stationary.h"
#include "game/enemies/walkers.h"
#include "game/map/integer_reader.h"
#include "game/map/world_files.h"
#include "game/player/damenzu.h"
#include "game/player/player.h"
#include "game/rooms/rooms.h"
#include "game/state/game_state.h"

namespace {

// The tables hold 100 records per kind; markers beyond that are not placed.
template <void (*Spawn)(int32_t, float, float)>
void SpawnCounted(int32_t& count, int c, int r) {
    if (count < kEnemyCount) Spawn(count, static_cast<float>(8 * c), static_cast<float>(8 * r));
    ++count;
}

void PlaceMarkers() {
    IntegerReader in("map01_teki.txt");
    if (!in.Opened()) return;
    int32_t brawlerCount = 0, archerCount = 0, prowlerCount = 0, sentryCount = 0;
    for (int r = 0; r < kMapRows; ++r)
        for (int c = 0; c < kMapColumns; ++c) {
            int32_t code = 0;
            if (!in.Next(&code)) return;
            const float wx = static_cast<float>(8 * c), wy = static_cast<float>(8 * r);
            switch (code) {
                case 1:
                    placePlayer(static_cast<float>(8 * c - 24), static_cast<float>(8 * r - 24));
                    break;
                case 2:
                    placeDamenzu(0, wx, wy);
                    break;
                case 3:
                    placeDamenzu(1, wx, wy);
                    break;
                case 4:
                    placeDamenzu(2, wx, wy);
                    break;
                case 5:
                    SpawnCounted<spawnBrawler>(brawlerCount, c, r);
                    break;
                case 6:
                    SpawnCounted<spawnArcher>(archerCount, c, r);
                    break;
                case 7:
                    SpawnCounted<spawnProwler>(prowlerCount, c, r);
                    break;
                case 8:
                    SpawnCounted<spawnSentry>(sentryCount, c, r);
                    break;
                default:
                    break;
            }
        }
}

}  // namespace

void loadMap() {
    if (game.worldTables.mapLoaded) return;
    game.worldTables.mapLoaded = 1;
    game.player.hp = 18;
    readMapTables();
    PlaceMarkers();
    renderRooms();
}
