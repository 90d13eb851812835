// The game screen: set-up of the display and the frame. (The world arrives in later modules.)
#include "el_draw.h"
#include "el_system.h"

void GameInit() {
    elDraw::Screen(800, 600, 1);
    elSystem::SetFrameRate(75);
    elSystem::scene = 1;
    elSystem::previousScene = 0;
}

void GameFrame() {
    elSystem::frameTime = 1.0f / 60.0f;
    elDraw::Clear();
    elDraw::Refresh();
}
