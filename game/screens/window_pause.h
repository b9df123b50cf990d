#pragma once
// The pause menu of a level ("gameplay_pause") and the credits ("credits").
//
// The pause menu's commands reach the level only once the menu has finished closing, so the
// board never restarts or leaves under a menu that is still sliding away.
#include "engine/gui/window.h"

namespace game {

class SG_WINDOW_PAUSE : public TAM::G_WINDOW {
public:
    enum : int32_t { RESUME = 1, RESTART = 2, OPTIONS = 3, LEVELS = 4, MAIN_MENU = 5 };

    explicit SG_WINDOW_PAUSE(const pugi::xml_node& element) : G_WINDOW(element) {}

    void onShowBegin() override;
    void onHidden() override;
    void onCommand(int32_t id) override;

    int32_t lastCommand() const { return lastCommand_; }

private:
    int32_t lastCommand_ = 0;
};

class SG_WINDOW_CREDITS : public TAM::G_WINDOW {
public:
    enum : int32_t { CLOSE = 1 };

    explicit SG_WINDOW_CREDITS(const pugi::xml_node& element) : G_WINDOW(element) {}
    void onCommand(int32_t id) override;
};

} // namespace game
