// Reading the stage file and the three map files, and acting on the actor markers.
#include "game/world/world_files.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/system/el_system.h"
#include "game/common/geometry.h"
#include "game/enemies/stationary.h"
#include "game/enemies/walkers.h"
#include "game/player/damenzu.h"
#include "game/player/player.h"
#include "game/world/rooms.h"

WorldTables worldTables;

namespace {

// One stderr line per world file that gives nothing, so that a game started from the wrong
// folder says where it looked.
void ReportFile(const char* name, const std::string& problem) {
    std::fprintf(stderr, "milterra: world file %s %s\n", name, problem.c_str());
}

// Whitespace-separated decimal integers, read the way "%d" reads them. A file that ends early or
// holds something else stops the reading there: the values not read keep what they were.
class IntegerReader {
  public:
    explicit IntegerReader(const char* name) {
        std::string problem;
        opened_ = elSystem::ReadTextFile(name, &text_, &problem) != 0;
        if (!opened_) ReportFile(name, problem);
    }
    bool Opened() const { return opened_; }

    // The next value; `token` (optional) gets its text as written in the file.
    bool Next(int32_t* value, std::string_view* token = nullptr) {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
        if (p >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[p]))) return false;
        long long v = 0;
        for (; p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p])); ++p)
            if (v <= INT_MAX) v = v * 10 + (text_[p] - '0');  // huge numbers saturate
        if (token) *token = std::string_view(text_).substr(pos_, p - pos_);
        pos_ = p;
        if (negative) v = -v;
        *value = static_cast<int32_t>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
        return true;
    }

  private:
    bool opened_ = false;
    std::string text_;
    size_t pos_ = 0;
};

void ReadTable(const char* name, int32_t (&table)[kMapRows][kMapColumns]) {
    IntegerReader in(name);
    if (!in.Opened()) return;
    for (auto& row : table)
        for (int32_t& cell : row)
            if (!in.Next(&cell)) return;
}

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

void loadStage() {
    if (stageLoaded) return;
    stageLoaded = 1;
    // A start room or boss room outside the 3 x 3 world would put the camera and the room change
    // off the world: such a file is refused whole, and the game starts as without it.
    static const char* const kMeaning[3] = {"start room column", "start room row", "boss room"};
    IntegerReader in("stagedata.txt");
    int32_t values[4];
    std::memcpy(values, stageData, sizeof values);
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
    if (!refused) std::memcpy(stageData, values, sizeof values);
    roomCol = stageData[0];
    roomRow = stageData[1];
    cameraX = static_cast<float>(stageData[0] * kRoomWidth);
    cameraY = static_cast<float>(stageData[1] * kRoomHeight);
}

void loadMap() {
    if (mapLoaded) return;
    mapLoaded = 1;
    player.hp = 18;
    ReadTable("map01_data.txt", tileMap);
    ReadTable("map01_zk.txt", attrMap);
    PlaceMarkers();
    renderRooms();
}
