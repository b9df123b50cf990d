// The window types of the menu registry, one line each, in the order the factory compares
// them. A screen whose own class has not arrived yet is made as SG_WINDOW_FLOW, the plain
// window that follows the screen-flow table; its line changes to the class when it comes.
#include "engine/gui/dialogs.h"
#include "game/screens/finish_panel.h"
#include "game/screens/screen_flow.h"
#include "game/screens/screen_host.h"
#include "game/screens/window_factory.h"
#include "game/screens/window_help.h"
#include "game/screens/window_level.h"
#include "game/screens/window_level_score.h"
#include "game/screens/window_options.h"
#include "game/screens/window_pack.h"
#include "game/screens/window_pause.h"
#include "game/screens/window_players.h"
#include "game/screens/window_shop.h"
#include "game/screens/window_statistics.h"
#include "game/screens/window_title.h"
#include "game/screens/window_trophy.h"

namespace game {

namespace {

template <typename Window> TAM::G_WINDOW* make(const pugi::xml_node& element) {
    return new Window(element);
}

// The level screens take the game's play host; without one they are plain flow windows.
template <typename Window> TAM::G_WINDOW* makeWithPlayHost(const pugi::xml_node& element) {
    if (sgScreenHost* host = playScreenHost()) {
        return new Window(element, *host);
    }
    return new SG_WINDOW_FLOW(element);
}

} // namespace

const std::vector<gWindowType>& windowTypes() {
    static const std::vector<gWindowType> types = {
        {"SG_WINDOW_TITLE_TOP", &make<SG_WINDOW_TITLE_TOP>},
        {"SG_WINDOW_TITLE", &make<SG_WINDOW_TITLE>},
        {"SG_WINDOW_OPTIONS", &make<SG_WINDOW_OPTIONS>},
        {"SG_WINDOW_HELP", &make<SG_WINDOW_HELP>},
        {"SG_WINDOW_PACK", &makeWithPlayHost<SG_WINDOW_PACK>},
        {"SG_WINDOW_PLAYERS", &make<SG_WINDOW_PLAYERS>},
        {"G_WINDOW_CONFIRM", &make<TAM::G_WINDOW_CONFIRM>},
        {"G_WINDOW_EDITBOX", &make<TAM::G_WINDOW_EDITBOX>},
        {"SG_WINDOW_LEVEL", &makeWithPlayHost<SG_WINDOW_LEVEL>},
        {"G_WINDOW_SIMPLE", &make<SG_WINDOW_FLOW>},
        {"SG_WINDOW_CONFIRM_EX", &make<SG_WINDOW_CONFIRM_EX>},
        {"SG_WINDOW_GAME_MODE", &make<SG_WINDOW_GAME_MODE>},
        {"SG_WINDOW_PAUSE", &make<SG_WINDOW_PAUSE>},
        {"SG_WINDOW_CREDITS", &make<SG_WINDOW_CREDITS>},
        {"SG_FINISH_PANEL", &makeWithPlayHost<SG_FINISH_PANEL>},
        {"SG_WINDOW_LEVEL_SCORE", &makeWithPlayHost<SG_WINDOW_LEVEL_SCORE>},
        {"SG_WINDOW_SHOP", &make<SG_WINDOW_SHOP>},
        {"SG_WINDOW_TROPHY_GET", &make<SG_WINDOW_TROPHY_GET>},
        {"SG_WINDOW_TROPHY", &make<SG_WINDOW_TROPHY>},
        {"SG_WINDOW_STATISTICS", &makeWithPlayHost<SG_WINDOW_STATISTICS>},
    };
    return types;
}

} // namespace game
