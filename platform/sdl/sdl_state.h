// State of the SDL backend shared by its modules.
#pragma once
#include <SDL.h>

#include <string>

#include "platform/window.h"

namespace os::sdl {

struct State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0, textureBytesPerPixel = 0;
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
