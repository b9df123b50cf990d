#include "engine/platform/sdl/window_size.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace TAM::platform {

namespace {

// The X window's own size, or false when the window is no X11 window.
bool x11Size(SDL_Window* window, Size& size) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) {
        return false;
    }
    size = {attributes.width, attributes.height};
    return size.width > 0 && size.height > 0;
#else
    (void)window;
    (void)size;
    return false;
#endif
}

} // namespace

Size realDrawableSize(SDL_Window* window) {
    Size size;
    if (window == nullptr) {
        return size;
    }
    // X11 has no points: a drawable pixel is a window unit.
    if (x11Size(window, size)) {
        return size;
    }
    SDL_GL_GetDrawableSize(window, &size.width, &size.height);
    return size;
}

Size realWindowSize(SDL_Window* window) {
    Size size;
    if (window == nullptr) {
        return size;
    }
    if (x11Size(window, size)) {
        return size;
    }
    SDL_GetWindowSize(window, &size.width, &size.height);
    return size;
}

} // namespace TAM::platform
