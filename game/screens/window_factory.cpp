/*
 * Makes a menu window from its XML document: the root's type name selects a creator, the creator
 * builds the window, and the labels and click sound are then set up. The host is looked up when it
 * is needed, so windows can also be made without one, with labels untranslated and clicks silent.
 */
#include "game/screens/window_factory.h"

#include "engine/gui/gui_object.h"
#include "engine/gui/label.h"
#include "engine/player/player.h"
#include "engine/resources/string_table.h"
#include "game/screens/screen_host.h"

namespace game {

gWindowCreator findWindowCreator(const std::string& typeName) {
    for (const gWindowType& type : windowTypes()) {
        if (typeName == type.name) {
            return type.create;
        }
    }
    return nullptr;
}

TAM::G_WINDOW* createWindow(const pugi::xml_document& document) {
    pugi::xml_node element = document.document_element();
    pugi::xml_attribute type = element.attribute("_type");
    // Checked before anything is created, so a rejected document leaves no half-made window
    // behind.
    if (!type || !element.attribute("_name")) {
        return nullptr;
    }
    gWindowCreator create = findWindowCreator(type.value());
    if (create == nullptr) {
        return nullptr;
    }
    TAM::G_WINDOW* window = create(element);
    if (window == nullptr) {
        return nullptr;
    }
    gScreenHost* host = screenHost();
    // Without a string table the labels keep their keys as text.
    if (host != nullptr && host->strings() != nullptr) {
        translateLabels(window->gui().root(), *host->strings());
    }
    window->setSoundPlayer(&playClickSound);
    return window;
}

// Replaces keys in place, so it should run once per tree, before the window fills in its own
// texts.
void translateLabels(TAM::TC_GUI_OBJECT& root, const TAM::gStringTable& strings) {
    if (root.type == TAM::GUI_TYPE_WLABEL) {
        auto& label = static_cast<TAM::TC_GUI_WLABEL&>(root);
        // A label left empty in its layout is filled by its window; it has no key to look up.
        if (!label.text().empty()) {
            label.setText(strings.wideText(TAM::utf16ToUtf8(label.text())));
        }
    }
    for (TAM::TC_GUI_OBJECT* child : root.children) {
        translateLabels(*child, strings);
    }
}

void playClickSound(const std::string& name) {
    if (name.empty()) {
        return;
    }
    // The host is looked up at each click, so windows made earlier use the one installed now.
    if (gScreenHost* host = screenHost()) {
        host->playSound(name);
    }
}

} // namespace game
