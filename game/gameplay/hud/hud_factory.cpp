/*
 * Turns a window's XML document into a HUD window, with the class chosen by the root's _type
 * attribute, and packs that step as the factory of a window manager. makeHud gives the manager its
 * factory first and then loads the list. Labels are translated once, right after a window is
 * constructed. The value source may be set later for the whole manager.
 */
#include "game/gameplay/hud/hud_factory.h"

#include "engine/gui/label.h"
#include "engine/player/player.h"
#include "game/gameplay/hud/hud_button_label.h"
#include "game/gameplay/hud/hud_level_progress.h"
#include "game/gameplay/hud/hud_multipler.h"

#include <string_view>

namespace game {

// --- the factory ---------------------------------------------------------------------------

void translateLabels(TAM::G_WINDOW& window,
                     const std::function<std::u16string(const std::string&)>& translate) {
    if (!translate) {
        return;
    }
    // The lambda calls itself, which needs a named std::function captured by reference. Only the
    // descendants of the root are tested, not the root itself.
    std::function<void(TAM::TC_GUI_OBJECT&)> walk = [&](TAM::TC_GUI_OBJECT& widget) {
        for (TAM::TC_GUI_OBJECT* child : widget.children) {
            if (child->type == TAM::GUI_TYPE_WLABEL) {
                auto* label = static_cast<TAM::TC_GUI_WLABEL*>(child);
                // The label's own text is the key and is overwritten by the result, so a second
                // walk would look up text that is already translated.
                if (!label->text().empty()) {
                    label->setText(translate(TAM::utf16ToUtf8(label->text())));
                }
            }
            walk(*child);
        }
    };
    walk(window.gui().root());
}

namespace {

TAM::G_WINDOW* makeHudWindow(const pugi::xml_node& root, const sgHudEnvironment& environment) {
    std::string_view type = root.attribute("_type").as_string();
    if (type == "SG_HUD_BASE") {
        return new sgHUD_Base(root, environment);
    }
    if (type == "SG_HUD_LEVEL_PROGRESS") {
        return new sgHUD_LevelProgress(root, environment);
    }
    if (type == "HUD_MULTIPLER") {
        return new sgHUD_Multipler(root, environment);
    }
    if (type == "SG_HUD_BUTTON_LABEL") {
        return new sgHUD_ButtonWithLabel(root, environment);
    }
    return nullptr;
}

} // namespace

TAM::G_WINDOW* createHudWindow(const pugi::xml_document& document,
                               const sgHudEnvironment& environment) {
    pugi::xml_node root = document.document_element();
    std::string_view type = root.attribute("_type").as_string();
    std::string_view name = root.attribute("_name").as_string();
    // A missing attribute, or a document without a root element, also reads as an empty string and
    // ends here.
    if (type.empty() || name.empty()) {
        return nullptr;
    }
    TAM::G_WINDOW* window = makeHudWindow(root, environment);
    if (window != nullptr) {
        translateLabels(*window, environment.translate);
    }
    return window;
}

TAM::gWindowManager::Factory makeHudFactory(const sgHudEnvironment& environment) {
    // The environment is captured by copy, so the factory may outlive the caller's object. The
    // hub, values and fonts it points to are not copied and must stay alive.
    return [environment](const pugi::xml_document& document) {
        return createHudWindow(document, environment);
    };
}

std::unique_ptr<TAM::gWindowManager> makeHud(const sgHudEnvironment& environment,
                                             const std::string& windowList) {
    auto hud = std::make_unique<TAM::gWindowManager>(makeHudFactory(environment));
    hud->loadWindowSet(windowList);
    return hud;
}

void setHudValueSource(TAM::gWindowManager& hud, const TAM::gAnyDict* values) {
    for (TAM::G_WINDOW* window : hud.registered()) {
        // Windows of the manager that are not HUD windows fail the cast and are skipped.
        if (auto* base = dynamic_cast<sgHUD_Base*>(window)) {
            base->setValueSource(values);
        }
    }
}

} // namespace game
