/*
 * Builds the help pages from the window's XML and turns them with two buttons. When the window's
 * element has a gPages child, the window creates one pager, whose createItem makes a gHelpItem per
 * call. The item reads its size and picture frames once, in its constructor, but applies the
 * frames each time it is attached. After each page command the window compares the slide's target
 * page with the page count to decide which turn buttons show.
 */
#include "game/screens/window_help.h"

#include "engine/gui/gui_object.h"
#include "engine/gui/image_panel.h"
#include "game/screens/screen_host.h"
#include "game/screens/window_factory.h"

#include <cmath>
#include <sstream>

namespace game {

gHelpItem::gHelpItem(int32_t itemIndex, const pugi::xml_node& element)
    : G_PAGES_ITEM(itemIndex, element) {
    std::istringstream size(element.attribute("size").value());
    size >> width_ >> height_;
    for (pugi::xml_node frame : element.children("frame")) {
        Frame f;
        f.id = frame.attribute("id").as_int();
        std::istringstream grid(frame.attribute("grid").value());
        grid >> f.columns >> f.rows;
        f.cell = frame.attribute("cell").as_int();
        f.scale = frame.attribute("scale").as_float(1.0f);
        // A frame is dropped unless the cell lies inside the grid: "13 6" gives cells 0 to 77, so
        // 78 is refused. Without a grid attribute the 1 by 1 default stays and cell 0 is the whole
        // picture. The test also keeps the divisions in applyFrames away from zero.
        if (f.columns > 0 && f.rows > 0 && f.cell >= 0 && f.cell < f.columns * f.rows &&
            f.scale > 0.0f) {
            frames_.push_back(f);
        }
    }
    gScreenHost* host = screenHost();
    if (gui && host != nullptr && host->strings() != nullptr) {
        translateLabels(gui->root(), *host->strings());
    }
}

void gHelpItem::onAttach() {
    if (gui) {
        gui->attach();
        // Frames go on after the attach; a quad that has no texture by then is skipped until the
        // next attach.
        applyFrames();
    }
}

void gHelpItem::applyFrames() {
    for (const Frame& f : frames_) {
        // The cast gives null both for an id that is not in the layout and for an object that is
        // not an image.
        auto* image = dynamic_cast<TAM::TC_GUI_IMAGE*>(gui->find(f.id));
        if (image == nullptr || image->quad() == nullptr) {
            continue;
        }
        TAM::TC_QUAD* quad = image->quad();
        if (quad->texture == nullptr) {
            continue;
        }
        // Sized from the texture, not from the quad, so a page attached again keeps its size.
        quad->setFrame(f.columns, f.rows, f.cell, false);
        // The division is done in whole pixels before the cast: a sheet 1000 wide with 13 columns
        // gives 76, and a scale of 0.8 then gives 60.8, cut to 60.
        float cellWidth = static_cast<float>(quad->texture->width / f.columns);
        float cellHeight = static_cast<float>(quad->texture->height / f.rows);
        quad->setSize(std::trunc(cellWidth * f.scale), std::trunc(cellHeight * f.scale));
        quad->setHotSpot(image->hotSpot());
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
    showTurnButtons();
}

void SG_WINDOW_HELP::showTurnButtons() {
    // The page being turned to counts, so a second click during a slide sees where it goes.
    int32_t count = pages_ != nullptr ? pages_->pageCount() : 1;
    int32_t page = pages_ != nullptr ? pages_->slide().targetPage() : 0;
    // With three pages, page 0 shows only NEXT, page 1 both and page 2 only PREVIOUS. Without a
    // pager the count is 1 and the page 0, so both are hidden.
    if (page > 0) {
        gui().showButton(PREVIOUS);
    } else {
        gui().hideButton(PREVIOUS);
    }
    if (page + 1 < count) {
        gui().showButton(NEXT);
    } else {
        gui().hideButton(NEXT);
    }
}

void SG_WINDOW_HELP::onCommand(int32_t id) {
    switch (id) {
    case CLOSE:
        hide(false);
        break;
    case PREVIOUS:
        // The limits are tested here as well, so a command that arrives at the first or last page
        // turns nothing.
        if (pages_ != nullptr && pages_->slide().targetPage() > 0) {
            pages_->previousPage();
        }
        showTurnButtons();
        break;
    case NEXT:
        if (pages_ != nullptr && pages_->slide().targetPage() + 1 < pages_->pageCount()) {
            pages_->nextPage();
        }
        showTurnButtons();
        break;
    default:
        break;
    }
}

} // namespace game
