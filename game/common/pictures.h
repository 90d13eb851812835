// The object numbers of every picture the game draws, in the order the game's set-up loads or
// makes them; 0 until then (a failed load also leaves 0).
#pragma once
#include <cstdint>

struct GamePictures {
    int32_t enObject, en1Object;
    int32_t tileSheetObject;
    int32_t roomSurface[3][3];  // [column][row]: the pre-rendered rooms, blank 768 x 576 objects
    int32_t fireballObject;
    int32_t frameObject;
    int32_t shadowObject;
    int32_t itemObject;
    int32_t shockFieldObject;
    int32_t blowEffectObjects[2];
    int32_t arrowObject;
    int32_t archerObject, sentryObject;
    int32_t brawlerObject, prowlerObject;
    int32_t roarObject, dragonShadowObject, dragonHeadObject, dragonBodyObject;
    int32_t princessObject;
    int32_t damenzuObject[3];
    int32_t damenzuEffectObject;
};
