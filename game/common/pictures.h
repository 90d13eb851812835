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
extern GamePictures pictures;

inline int32_t& enObject = pictures.enObject;
inline int32_t& en1Object = pictures.en1Object;
inline int32_t& tileSheetObject = pictures.tileSheetObject;
inline int32_t (&roomSurface)[3][3] = pictures.roomSurface;
inline int32_t& fireballObject = pictures.fireballObject;
inline int32_t& frameObject = pictures.frameObject;
inline int32_t& shadowObject = pictures.shadowObject;
inline int32_t& itemObject = pictures.itemObject;
inline int32_t& shockFieldObject = pictures.shockFieldObject;
inline int32_t (&blowEffectObjects)[2] = pictures.blowEffectObjects;
inline int32_t& arrowObject = pictures.arrowObject;
inline int32_t& archerObject = pictures.archerObject;
inline int32_t& sentryObject = pictures.sentryObject;
inline int32_t& brawlerObject = pictures.brawlerObject;
inline int32_t& prowlerObject = pictures.prowlerObject;
inline int32_t& roarObject = pictures.roarObject;
inline int32_t& dragonShadowObject = pictures.dragonShadowObject;
inline int32_t& dragonHeadObject = pictures.dragonHeadObject;
inline int32_t& dragonBodyObject = pictures.dragonBodyObject;
inline int32_t& princessObject = pictures.princessObject;
inline int32_t (&damenzuObject)[3] = pictures.damenzuObject;
inline int32_t& damenzuEffectObject = pictures.damenzuEffectObject;
