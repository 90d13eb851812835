// Which way frames reach the window, chosen once when the window is made. Where OpenGL would be
// drawn by the processor itself (no graphics device this user can open, an X server without
// direct rendering, or a GL library told to render in software), the window's own surface is the
// cheapest: the frame is converted straight into memory the X server shares with the program, and
// no GL library, context or rasteriser thread is ever started. Where a graphics device and a
// directly rendering X server are there, a renderer is made and asked what draws for it; a
// hardware renderer presents through a streaming texture, a software one is dropped again in
// favour of the surface. MILTERRA_PRESENT=surface or =texture skips the choice.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_state.h"

namespace os::sdl {
namespace {

bool Named(const char* value, const char* name) {
    return value != nullptr && std::strcmp(value, name) == 0;
}

// The settings of the GL library that make it render in software whatever the machine has.
bool SoftwareGlAskedFor() {
    const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (always != nullptr && always[0] != 0 && !Named(always, "0")) return true;
    const char* driver = std::getenv("GALLIUM_DRIVER");
    return Named(driver, "llvmpipe") || Named(driver, "softpipe") || Named(driver, "swr");
}

// A render node or card of the kernel's graphics drivers, or the proprietary driver's control
// device, that this user may open.
bool GraphicsDeviceReachable() {
    bool found = false;
    if (DIR* dri = ::opendir("/dev/dri")) {
        while (const dirent* e = ::readdir(dri)) {
            const bool node = std::strncmp(e->d_name, "renderD", 7) == 0 ||
                              std::strncmp(e->d_name, "card", 4) == 0;
            const std::string path = std::string("/dev/dri/") + e->d_name;
            if (node && ::access(path.c_str(), R_OK | W_OK) == 0) {
                found = true;
                break;
            }
        }
        ::closedir(dri);
    }
    return found || ::access("/dev/nvidiactl", R_OK | W_OK) == 0;
}

// Whether the window's X server offers one of the extensions a GL library needs to draw on the
// graphics device (one request, answered from the connection SDL already has).
bool XServerRendersDirectly(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    int count = 0;
    char** names = XListExtensions(info.info.x11.display, &count);
    bool direct = false;
    for (int i = 0; i < count && !direct; ++i)
        direct = Named(names[i], "DRI3") || Named(names[i], "DRI2") || Named(names[i], "NV-GLX");
    if (names != nullptr) XFreeExtensionList(names);
    return direct;
}

// What the renderer draws with: SDL's own software renderer, or a GL implementation whose name
// says it runs on the processor.
bool RendererIsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) {
        return true;
    }
    if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr || SDL_GL_GetCurrentContext() == nullptr) return true;
    const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (name == nullptr) return true;
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"})
        if (std::strstr(name, software) != nullptr) return true;
    return false;
}

SDL_Renderer* MakeRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    return renderer != nullptr ? renderer : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

void ChoosePresentPath() {
    const char* forced = std::getenv("MILTERRA_PRESENT");
    const char* driver = SDL_GetCurrentVideoDriver();
    bool texture;
    if (Named(forced, "surface") || Named(forced, "texture")) {
        texture = Named(forced, "texture");
    } else if (Named(driver, "x11")) {
        texture = !SoftwareGlAskedFor() && GraphicsDeviceReachable() &&
                  XServerRendersDirectly(gState.window);
    } else {
        // SDL's dummy and off-screen drivers keep a plain surface; the others make their window
        // surfaces from a renderer anyway.
        texture = !Named(driver, "dummy") && !Named(driver, "offscreen");
    }
    gState.presentPath = PresentPath::Surface;
    if (!texture) return;
    // Made now, while the window is hidden: a renderer made later may replace the window the
    // user already sees.
    gState.renderer = MakeRenderer(gState.window);
    if (gState.renderer == nullptr) return;
    if (!Named(forced, "texture") && RendererIsSoftware(gState.renderer)) {
        SDL_DestroyRenderer(gState.renderer);
        gState.renderer = nullptr;
        return;
    }
    gState.presentPath = PresentPath::Texture;
}

}  // namespace os::sdl
