// State of the SDL backend shared by its modules.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/frame_placement.h"
#include "platform/sdl/pixel_convert.h"
#include "platform/shared/shown_frame.h"
#include "platform/shared/surface.h"
#include "platform/window.h"

namespace os::sdl {

// How frames reach the window: converted into the window's own surface, or through a texture of
// a (hardware) renderer.
enum class PresentPath { Surface, Texture };

struct State {
    SDL_Window* window = nullptr;
    PresentPath presentPath = PresentPath::Surface;
    SDL_Renderer* renderer = nullptr;  // the texture path's only
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0, textureBytesPerPixel = 0;
    SDL_Surface* shownSurface = nullptr;  // the window surface the last frame went into
    int shownWidth = 0, shownHeight = 0;
    bool surfaceStale = false;  // the window changed size: draw its borders again
    ShownFrame shownFrame;      // what the window surface holds, to send only what changes
    SDL_Rect shownArea{};       // where in the window, and from where in the back buffer:
    Rect shownSource;           // when either moves, the whole frame goes again
    std::vector<RowChange> rowChanges;
    std::vector<SDL_Rect> changedRects;
    int scale = 1;               // window pixels per frame pixel, windowed (the player's setting)
    place::Placement placement;  // where the frame lies in the window, for the mouse
    place::Placement shownPlacement;
    std::vector<int> columnSources;  // scaled presents: the frame column of each window column
    std::vector<uint8_t> convertedRow;
    uint32_t style = 0;
    Rect client;  // screen coordinates
    int cursorCounter = 0;
    bool cursorRemoved = false;
    bool fullscreen = false;
    int windowListener = -1;  // socket through which a second copy asks this one to come forward
    std::string windowSocketPath;
};

extern State gState;

// SDL's video subsystem, started on first use.
bool EnsureVideo();
// On an X server: a lost connection ends the program at once, an event sent to a window that
// has gone is let pass (sdl_x_errors.cpp). The first before SDL starts its video, the second after
// it did so on X.
void WatchXConnectionsBeforeVideo();
void WatchXConnectionsAboveSdl();
// SIGHUP and SIGQUIT end the program as SIGTERM does (sdl_signals.cpp); called once SDL handles
// SIGTERM.
void EndOnHangUpAndQuit();
// Decides the present path for the new, still hidden window; makes the texture path's renderer.
void ChoosePresentPath();
// Answers requests of a second copy of the program (called while pumping events).
void ServeRaiseRequests();
// Opens the socket that FindWindow of another copy connects to.
void ListenForRaiseRequests(const char* className, const char* titleSjis);
void StopListening();
void ApplyCursor();
// Rows of 16 or 32-bit surface pixels into rows of the given SDL format.
void ConvertRows(uint8_t* to, int toPitch, Uint32 toFormat, const Surface& source,
                 const uint8_t* from, int width, int rows,
                 convert::Stores stores = convert::Stores::Cached);
// Presents into the window surface `out` a frame that the placement makes larger (or smaller)
// than the surface's pixels, nearest-neighbour; `whole` when the surface was just cleared.
// (frameX, frameY) is where the frame's top-left lies in the engine's client area.
void PresentScaledToSurface(SDL_Surface* out, bool whole, const Surface& source,
                            const Rect& srcRect, int frameX, int frameY,
                            const place::Placement& placement);
// The placement a frame of the client's size gets in a window of this size: the player's scale,
// or in full screen the largest picture of the frame's aspect.
place::Placement PlacementFor(int frameWidth, int frameHeight, int windowWidth, int windowHeight);
// Takes the placement anew for the window's size now (made, resized, into or out of full screen),
// so that the mouse is mapped right before the next present.
void UpdatePlacement();
// Window pixels to the engine's client coordinates and back, by the current placement.
void WindowToClient(int* x, int* y);
void ClientToWindow(int* x, int* y);

// Game controllers as the game's keys (sdl_pad_keys.cpp): started with the window, fed from the
// event pump.
void StartPadKeys();
void StopPadKeys();
void PadEvent(const SDL_Event& e);

// True when some audio output can be expected (a sound server's socket, a sound card, or a driver
// named by SDL_AUDIODRIVER): without one, starting SDL's audio only prints the sound library's
// complaints.
bool AudioOutputLikely();

}  // namespace os::sdl
