#include "game/screens/window_pause.h"

#include "engine/gui/window_manager.h"
#include "game/screens/screen_host.h"

namespace game {

void SG_WINDOW_PAUSE::onShowBegin() {
    // Each opening starts clean: the level closes this menu itself when it resumes (after a
    // restart, say), and that closing must not repeat the command of an earlier opening.
    lastCommand_ = 0;
}

void SG_WINDOW_PAUSE::onCommand(int32_t id) {
    lastCommand_ = id;
    switch (id) {
    case RESUME:
    case RESTART:
    case LEVELS:
    case MAIN_MENU:
        hide(false);
        break;
    case OPTIONS:
        if (owner() != nullptr) {
            owner()->show("options", false);
        }
        break;
    default:
        break;
    }
}

void SG_WINDOW_PAUSE::onHidden() {
    const char* command = nullptr;
    switch (lastCommand_) {
    case RESUME:
        command = "level_resume";
        break;
    case RESTART:
        command = "level_restart";
        break;
    case LEVELS:
        command = "level_close_levels";
        break;
    case MAIN_MENU:
        command = "level_close_main_menu";
        break;
    default:
        break;
    }
    lastCommand_ = 0;
    if (command != nullptr) {
        if (gScreenHost* host = screenHost()) {
            host->levelCommand(command);
        }
    }
}

void SG_WINDOW_CREDITS::onCommand(int32_t id) {
    if (id == CLOSE) {
        hide(false);
    }
}

} // namespace game
