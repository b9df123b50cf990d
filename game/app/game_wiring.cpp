#include "game/app/game_wiring.h"

#include "engine/gui/dialogs.h"

#include <cstring>

namespace game {

namespace {

// The engine's own dialogs and plain windows; the game's screens come with their library.
TAM::G_WINDOW* createPlainWindow(const pugi::xml_document& document) {
    pugi::xml_node root = document.document_element();
    const char* type = root.attribute("_type").as_string();
    if (*type == '\0' || *root.attribute("_name").as_string() == '\0') {
        return nullptr;
    }
    if (std::strcmp(type, "G_WINDOW_CONFIRM") == 0) {
        return new TAM::G_WINDOW_CONFIRM(root);
    }
    if (std::strcmp(type, "G_WINDOW_EDITBOX") == 0) {
        return new TAM::G_WINDOW_EDITBOX(root);
    }
    if (std::strcmp(type, "G_WINDOW_SIMPLE") == 0) {
        return new TAM::G_WINDOW_SIMPLE(root);
    }
    return nullptr;
}

} // namespace

gGameWiring gameWiring() {
    gGameWiring wiring;
    wiring.windowFactory = &createPlainWindow;
    return wiring;
}

} // namespace game
