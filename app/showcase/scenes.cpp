// The list of scenes: each scene lives in its own file under scenes/ and is named here once.
#include "app/showcase/showcase.h"

extern const ShowcaseScene spritesScene;

const ShowcaseScene* const showcaseScenes[] = {
    &spritesScene,
};
const int showcaseSceneCount = sizeof showcaseScenes / sizeof showcaseScenes[0];
