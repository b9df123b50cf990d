#include "game/screens/window_help.h"

#include "engine/gui/gui_object.h"
#include "game/screens/screen_host.h"
#include "game/screens/window_factory.h"

#include <sstream>

namespace game {

gHelpItem::gHelpItem(int32_t itemIndex, const pugi::xml_node& element)
    : G_PAGES_ITEM(itemIndex, element) {
    std::istringstream size(element.attribute("size").value());
    size >> width_ >> height_;
    gScreenHost* host = screenHost();
    if (gui && host != nullptr && host->strings() != nullptr) {
        translateLabels(gui->root(), *host->strings());
    }
}

void gHelpItem::onAttach() {
    if (gui) {
        gui->attach();
    }
}

void gHelpItem::onDetach() {
    if (gui) {
        gui->detach();
    }
}

void gHelpItem::render() {
    if (gui) {
        gui->render();
    }
}

TAM::G_PAGES_ITEM* gPages_Help::createItem(const pugi::xml_node& element, int32_t index) {
    return new gHelpItem(index, element);
}

SG_WINDOW_HELP::SG_WINDOW_HELP(const pugi::xml_node& element) : G_WINDOW(element) {
    if (pugi::xml_node settings = element.child("gPages")) {
        pages_ = new gPages_Help();
        pages_->load(settings);
        pages_->setParent(&rootTransform());
        if (settings.attribute("pos_x") && settings.attribute("pos_y")) {
            pages_->setPosition(settings.attribute("pos_x").as_float(),
                                settings.attribute("pos_y").as_float());
        }
        addBot(pages_);
    }
    gui().hideButton(PREVIOUS);
}

void SG_WINDOW_HELP::onCommand(int32_t id) {
    switch (id) {
    case CLOSE:
        hide(false);
        break;
    case PREVIOUS:
        if (pages_ != nullptr) {
            pages_->previousPage();
        }
        gui().hideButton(PREVIOUS);
        gui().showButton(NEXT);
        break;
    case NEXT:
        if (pages_ != nullptr) {
            pages_->nextPage();
        }
        gui().showButton(PREVIOUS);
        gui().hideButton(NEXT);
        break;
    default:
        break;
    }
}

} // namespace game
