// The process entry point of every game built on the engine: installs the desktop platform,
// makes the start folder current and hands control to the game's registered main callback.
#include "engine/platform/folders.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/service/delegate.h"

#include <memory>

int main() {
    using namespace TAM;
    platform::install(std::make_unique<platform::SdlPlatform>());
    platform::changeFolder(platform::current().startFolder());
    return serviceCallbacks().onMain.invoke(0);
}
