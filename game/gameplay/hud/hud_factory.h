#pragma once
// The HUD factory and the HUD window manager the gameplay scene takes.
#include "engine/gui/window_manager.h"
#include "game/gameplay/hud/hud_base.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>

namespace game {

// The HUD window list the gameplay loads.
inline constexpr const char* kHudWindowList =
    "data/share/main/game_process/windows all_windows.xml";

// The HUD factory: a window for "SG_HUD_BASE", "SG_HUD_LEVEL_PROGRESS", "HUD_MULTIPLER" and
// "SG_HUD_BUTTON_LABEL" with a non-empty _name; nothing for anything else.
TAM::G_WINDOW* createHudWindow(const pugi::xml_document& document,
                               const sgHudEnvironment& environment);
TAM::gWindowManager::Factory makeHudFactory(const sgHudEnvironment& environment);
// A window manager with the HUD factory, loaded from the window list (an empty manager when
// the list cannot be read).
std::unique_ptr<TAM::gWindowManager> makeHud(const sgHudEnvironment& environment,
                                             const std::string& windowList = kHudWindowList);
// Replaces the text of every wide label of the window by the translation of that text.
void translateLabels(TAM::G_WINDOW& window,
                     const std::function<std::u16string(const std::string&)>& translate);
// Gives every HUD window of the manager the gameplay's values as its value source.
void setHudValueSource(TAM::gWindowManager& hud, const TAM::gAnyDict* values);

} // namespace game
