// The process entry point of every game built on the engine: lets the game answer its command
// line first (no window opens for --help or a wrong option), installs the desktop platform,
// makes the start folder current and hands control to the game's registered main callback.
#include "engine/platform/folders.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/service/command_line.h"
#include "engine/service/delegate.h"

#include <memory>

int main(int argc, char** argv) {
    using namespace TAM;
    if (int status = handleCommandLine(argc, argv); status >= 0) {
        return status;
    }
    const StartChoices& choices = startChoices();
    platform::install(std::make_unique<platform::SdlPlatform>(choices.applicationId));
    platform::changeFolder(choices.startFolder.empty() ? platform::current().startFolder()
                                                       : choices.startFolder);
    return serviceCallbacks().onMain.invoke(0);
}
