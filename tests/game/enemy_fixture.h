// The enemies' tests: a game state with the camera on room (1, 1), the princess and the damenzu
// far from everything, and pictures whose every 48 x 48 cell has its own colour, so that a test
// can tell from the back buffer which cell of which sheet was drawn where.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/enemies/enemy_loops.h"
#include "game/enemies/enemy_model.h"
#include "game/enemies/shots.h"
#include "game/enemies/stationary.h"
#include "game/enemies/walkers.h"
#include "game/map/world_files.h"
#include "game/player/damenzu.h"
#include "game/player/items.h"
#include "game/player/player.h"
#include "game/state/game_state.h"
#include "game/world/map_loader.h"
#include "platform/system.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scratch_folders.h"

struct Cell {
    int sheet = -1;  // -1 nothing drawn (black)
    int column = 0, row = 0;
    bool operator==(const Cell&) const = default;
};

inline void PrintTo(const Cell& c, std::ostream* os) {
    *os << "sheet " << c.sheet << " cell (" << c.column << ", " << c.row << ")";
}

class EnemyTest : public GameTest {
  protected:
    // The camera's world position; enemies placed at kLeft + sx show at screen x sx.
    static constexpr float kLeft = 768, kTop = 576;

    void SetUp() override {
        GameTest::SetUp();
        elSystem::frameTime = 1.0f / 60.0f;
        PutCameraOn(1, 1);
        game.player.hp = 20;
        MoveAway();
        // The object table starts empty in every test: no picture number of an earlier test.
        game.pictures.brawlerObject = game.pictures.prowlerObject = game.pictures.archerObject =
            game.pictures.sentryObject = game.pictures.shockFieldObject = 0;
        game.pictures.blowEffectObjects[0] = game.pictures.blowEffectObjects[1] =
            game.pictures.arrowObject = game.pictures.fireballObject = 0;
    }

    // The princess and the three damenzu far away from every enemy of the room.
    static void MoveAway() {
        game.player.x = game.player.y = -5000;
        for (int k = 0; k < 3; ++k) game.damenzu[k].x = game.damenzu[k].y = 5000.0f + 500.0f * k;
    }

    // A sheet of `columns` x `rows` cells of `cell` px; sheet number s gives its cells colours
    // that CellAt reads back.
    int Sheet(int s, int columns = 7, int rows = 5, int cell = 48) {
        const std::string file = "sheet" + std::to_string(s) + ".bmp";
        const std::string path = pictures.PathOf(file);
        sheetCell = cell;
        sheetNumber = s;
        WriteBmp24(path, columns * cell, rows * cell,
                   [](int x, int y) { return Colour(sheetNumber, x / sheetCell, y / sheetCell); });
        return elDraw::LoadObject(("enemy-pics\\" + file).c_str(), 2);
    }
    static uint32_t Colour(int s, int column, int row) {
        return static_cast<uint32_t>(0x20 + column * 0x20) << 16 |
               static_cast<uint32_t>(0x30 + row * 0x30) << 8 |
               static_cast<uint32_t>(0x30 + s * 0x30);
    }
    // Which sheet and cell shows at screen pixel (x, y) of the back buffer.
    static Cell CellAt(int x, int y) {
        const uint32_t c = BackBufferPixel(x, y);
        if (c == 0) return Cell{};
        auto level = [](uint32_t v, int base, int step) {
            return (static_cast<int>(v) - base + step / 2) / step;
        };
        return Cell{level(c & 0xFF, 0x30, 0x30), level(c >> 16 & 0xFF, 0x20, 0x20),
                    level(c >> 8 & 0xFF, 0x30, 0x30)};
    }

    // One frame of a kind's loop alone, on a cleared back buffer.
    template <typename Update>
    void Run(Update update, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            elDraw::Clear();
            update();
        }
    }

    // The frame on which a float timer advanced by frameTime from 0 first passes `limit`.
    static int FramesToPass(float limit) {
        float t = 0;
        int n = 0;
        while (!(t > limit) && n < 100000) {
            t += elSystem::frameTime;
            ++n;
        }
        return n;
    }

    FolderBesideProgram pictures{"enemy-pics"};
    static inline int sheetCell = 48, sheetNumber = 0;
};
