// SDL key symbols to virtual-key codes.
#pragma once
#include <SDL.h>

namespace os::sdl {

// 0 for keys the program has no code for.
int VirtualKeyOf(const SDL_Keysym& key);

}  // namespace os::sdl
