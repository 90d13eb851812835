// A fresh game for every test: the engine and display as GameInit leaves them (without pictures),
// and every record and table of the game back at its start value.
#pragma once
#include "tests/support/engine_fixture.h"

class GameTest : public EngineTest {
  protected:
    void SetUp() override;
    // One GameFrame; and `frames` of them.
    void Frame();
    void Frames(int frames);
    // The camera on room (col, row), as the stage loader leaves it, without reading files.
    void PutCameraOn(int col, int row);
    // The camera on room (col, row) and the princess in control there with her 18 hit points.
    void PrincessInRoom(int col, int row);
    // Presses or releases a key as the window would; it is seen by the next frame.
    void Press(int vk);
    void Release(int vk);
};

// Every game record and table back to its start value (zero at program start).
void ResetGameState();
