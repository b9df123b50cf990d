#pragma once
// The size an SDL window really has. SDL takes a full-screen request as done at once; where no
// window manager carries it out the X window keeps its old size, and drawing or mapping the
// pointer for the size SDL assumes would cut the picture off. On X11 the server is asked.
#include "engine/platform/platform.h"

struct SDL_Window;

namespace TAM::platform {

// The client area in drawable pixels.
Size realDrawableSize(SDL_Window* window);
// The client area in the pointer's coordinates (points).
Size realWindowSize(SDL_Window* window);

} // namespace TAM::platform
