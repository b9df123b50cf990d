#pragma once
// The window of a small program beside the game (the engine's showcase, the screens preview):
// the program's own steps over the service, at the game's frame rates, on a backdrop colour.
#include "engine/service/game_service.h"

#include <cstdint>
#include <string>

namespace tools {

// The dark blue-grey that the showcase and the screens preview draw their windows over.
constexpr uint32_t kProgramBackdrop = 0xFF101820u;

// Puts STEPS in the service's slots, opens the window titled TITLE cleared to BACKDROP, and runs
// the frame loop at 60 updates and 60 frames a second until the close request ends it; answers
// the result of the program's init step (1 when it started).
int32_t runProgramWindow(const std::string& title, uint32_t backdrop,
                         const TAM::gProgramSteps& steps);

} // namespace tools
