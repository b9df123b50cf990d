#include "tools/common/program_window.h"

#include "engine/graphics/render.h"

namespace tools {

int32_t runProgramWindow(const std::string& title, uint32_t backdrop,
                         const TAM::gProgramSteps& steps) {
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    service->updateCap = 60;
    service->renderCap = 60;
    TAM::setProgramSteps(steps);
    int32_t started = service->init(title);
    // Nothing else sets the clear colour in these programs: once for the whole run.
    if (TAM::g_render != nullptr) {
        TAM::g_render->clearColor = backdrop;
    }
    service->run();
    return started;
}

} // namespace tools
