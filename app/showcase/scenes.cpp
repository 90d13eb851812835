// The list of scenes: each scene lives in its own file under scenes/ and is named here once.
#include "app/showcase/showcase.h"

extern const ShowcaseScene spritesScene;
extern const ShowcaseScene transitionsScene;
extern const ShowcaseScene scrollPageScene;
extern const ShowcaseScene packsScene;
extern const ShowcaseScene joystickScene;
extern const ShowcaseScene servicesScene;
extern const ShowcaseScene storyScene;
extern const ShowcaseScene effectBlitsScene;
extern const ShowcaseScene primitivesScene;
extern const ShowcaseScene filtersScene;
extern const ShowcaseScene captureScene;
extern const ShowcaseScene wavesScene;
extern const ShowcaseScene rowsScene;
extern const ShowcaseScene drumScene;
extern const ShowcaseScene mirrorStretchScene;
extern const ShowcaseScene floorScene;
extern const ShowcaseScene rippleScene;
extern const ShowcaseScene wipesScene;
extern const ShowcaseScene smearScene;
extern const ShowcaseScene hazeScene;
extern const ShowcaseScene tunnelScene;
extern const ShowcaseScene starsScene;
extern const ShowcaseScene soundPlayScene;
extern const ShowcaseScene soundPanScene;
extern const ShowcaseScene soundStepsScene;
extern const ShowcaseScene soundEchoScene;
extern const ShowcaseScene soundStreamScene;
extern const ShowcaseScene soundMidiScene;

const ShowcaseScene* const showcaseScenes[] = {
    &spritesScene,        // sprite objects and text
    &transitionsScene,    // screen transitions
    &scrollPageScene,     // the scroll page
    &packsScene,          // picture packs
    &joystickScene,       // joysticks
    &servicesScene,       // system services
    &storyScene,          // text blocks, smooth text and typing
    &effectBlitsScene,    // colour effect blits
    &primitivesScene,     // fills and drawing primitives
    &filtersScene,        // screen filters
    &captureScene,        // screen capture
    &wavesScene,          // line effects: waves
    &rowsScene,           // line effects: rows
    &drumScene,           // the rolling drum
    &mirrorStretchScene,  // mirroring and stretching
    &floorScene,          // rotation and zoom
    &rippleScene,         // the ripple
    &wipesScene,          // clip-rectangle wipes
    &smearScene,          // the smear
    &hazeScene,           // displacement
    &tunnelScene,         // the polar map
    &starsScene,          // glow rays
    &soundPlayScene,      // sound objects: play, loop, stop, pause
    &soundPanScene,       // pan
    &soundStepsScene,     // volume and frequency
    &soundEchoScene,      // the echo
    &soundStreamScene,    // streaming
    &soundMidiScene,      // MIDI
};
const int showcaseSceneCount = sizeof showcaseScenes / sizeof showcaseScenes[0];
