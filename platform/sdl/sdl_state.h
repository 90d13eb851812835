// State of the SDL backend shared by its modules.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/common/shown_frame.h"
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
// Decides the present path for the new, still hidden window; makes the texture path's renderer.
void ChoosePresentPath();
// Answers requests of a second copy of the program (called while pumping events).
void ServeRaiseRequests();
// Opens the socket that FindWindow of another copy connects to.
void ListenForRaiseRequests(const char* className, const char* titleSjis);
void StopListening();
void ApplyCursor();
// True when some audio output can be expected (a sound server's socket, a sound card, or a driver
// named by SDL_AUDIODRIVER): without one, starting SDL's audio only prints the sound library's
// complaints.
bool AudioOutputLikely();

}  // namespace os::sdl
