/*
 * Shows trophies in two ways: a paged list whose items take their look from the trophy manager,
 * and a notice that a message fills in for one trophy. Both reach the manager and the texts
 * through the screen host, asked anew at each use, so no trophy pointer is kept between calls. The
 * list window hands input, updates and attach calls on to its pager, the pager draws the items'
 * widgets, and a page change comes back through the delegate to set the buttons and the page
 * marks. The notice pauses the level while it is up and saves when its close command arrives.
 */
#include "game/screens/window_trophy.h"

#include "engine/gui/button.h"
#include "engine/gui/image_panel.h"
#include "engine/gui/label.h"
#include "engine/gui/window_manager.h"
#include "engine/resources/string_table.h"
#include "game/progression/trophies.h"
#include "game/screens/screen_host.h"
#include "game/screens/screen_text.h"

#include <sstream>

namespace game {

namespace {

// Without a host or a string table the key itself becomes the text, so a label still gets
// something to show.
std::u16string localized(const std::string& key) {
    gScreenHost* host = screenHost();
    if (host == nullptr || host->strings() == nullptr) {
        return TAM::utf8ToUtf16(key);
    }
    return host->strings()->wideText(key);
}

// Answers null for an empty name or while there is no host or trophy manager; show() takes that
// null as "change nothing".
gTrophy* findTrophy(const std::string& name) {
    gScreenHost* host = screenHost();
    gTrophyManager* trophies = host != nullptr ? host->trophies() : nullptr;
    return trophies != nullptr && !name.empty() ? trophies->find(name) : nullptr;
}

// The layout's size of the frame (widget 1): the frame's picture is not loaded before the
// first attach, yet the pager lays its pages out from the item sizes at once.
void frameSize(const pugi::xml_node& element, int32_t& width, int32_t& height) {
    // The first widget with the frame's ID decides: a SIZE of "300 120" gives width 300 and height
    // 120. With no such widget both values stay as the caller set them, 0 for an item.
    for (pugi::xml_node widget : element.child("GUI").children()) {
        if (widget.attribute("ID").as_int() == gItem_Trophy::FRAME) {
            std::istringstream size(widget.child_value("SIZE"));
            size >> width >> height;
            return;
        }
    }
}

} // namespace

// -- item -----------------------------------------------------------------------------------

gItem_Trophy::gItem_Trophy(int32_t itemIndex, const pugi::xml_node& element)
    : G_PAGES_ITEM(itemIndex, element) {
    // The size is read before the early return, so an item without a trophy name still has its
    // place on the page. Its widget pointers then stay null.
    frameSize(element, width_, height_);
    name_ = element.attribute("name_tr").value();
    if (name_.empty() || !gui) {
        return;
    }
    picture_ = dynamic_cast<TAM::TC_GUI_IMAGE*>(gui->find(PICTURE));
    title_ = dynamic_cast<TAM::TC_GUI_WLABEL*>(gui->find(TITLE));
    description_ = dynamic_cast<TAM::TC_GUI_WLABEL*>(gui->find(DESCRIPTION));
    // The item is not attached yet, so this only sets the picture's name and the texts; nothing is
    // reloaded here.
    show(findTrophy(name_));
}

std::string gItem_Trophy::pictureName() const {
    return picture_ != nullptr ? picture_->textureName() : std::string{};
}

// Runs at construction and again on every refresh, so it must be cheap to repeat. A null trophy
// leaves the widgets as they are, and each widget the layout lacks is skipped.
void gItem_Trophy::show(const gTrophy* trophy) {
    if (trophy == nullptr) {
        return;
    }
    if (picture_ != nullptr) {
        const std::string& wanted = trophy->earned() ? trophy->imageOpen() : trophy->imageClosed();
        // An unchanged name skips the reload. When a trophy has been earned since the last call,
        // the locked picture's name differs from the open one and the swap happens once.
        if (!wanted.empty() && wanted != picture_->textureName()) {
            picture_->setTextureName(wanted);
            // An attached item goes through a full detach and attach so that the new picture is
            // loaded. The two calls leave attached_ true again.
            if (attached_) {
                onDetach();
                onAttach();
            }
        }
    }
    if (title_ != nullptr) {
        title_->setText(localized(trophy->name()));
    }
    if (description_ != nullptr) {
        description_->setText(localized(trophy->description()));
    }
}

void gItem_Trophy::refresh() {
    show(findTrophy(name_));
}

// The flag keeps attach and detach of the widgets paired: a second call in a row does nothing.
void gItem_Trophy::onAttach() {
    if (!attached_ && gui) {
        gui->attach();
        attached_ = true;
    }
}

void gItem_Trophy::onDetach() {
    if (attached_ && gui) {
        gui->detach();
        attached_ = false;
    }
}

// -- pager ----------------------------------------------------------------------------------

TAM::G_PAGES_ITEM* gPages_Trophy::createItem(const pugi::xml_node& element, int32_t index) {
    return new gItem_Trophy(index, element);
}

void gPages_Trophy::render() {
    for (size_t i = 0; i < itemCount(); ++i) {
        if (item(i)->gui) {
            item(i)->gui->render();
        }
    }
}

// -- list -----------------------------------------------------------------------------------

SG_WINDOW_TROPHY::SG_WINDOW_TROPHY(const pugi::xml_node& element) : G_WINDOW(element) {
    pugi::xml_node settings = element.child("gPages");
    if (settings) {
        pages_ = std::make_unique<gPages_Trophy>();
        pages_->loadFile(settings.attribute("file").value());
        pages_->setParent(&rootTransform());
        pages_->setDelegate(this);
        // The position is taken only when both coordinates are given; one alone is ignored.
        if (settings.attribute("pos_x") && settings.attribute("pos_y")) {
            pages_->setPosition(settings.attribute("pos_x").as_float(),
                                settings.attribute("pos_y").as_float());
        }
    }
    pugi::xml_node marks = element.child("settings");
    // Marks exist only together with a pager, since their count comes from its pages.
    if (pages_ && marks.attribute("page_number")) {
        marks_ = std::make_unique<TAM::gPageNumber>(marks.attribute("page_number").value());
        if (marks.attribute("pos")) {
            std::istringstream pos(marks.attribute("pos").value());
            float x = 0.0f;
            float y = 0.0f;
            pos >> x >> y;
            marks_->setPosition(x, y);
        }
        marks_->setParent(&rootTransform());
        // One page needs no marks.
        marks_->setCount(pages_->pageCount() > 1 ? static_cast<uint32_t>(pages_->pageCount()) : 0u);
    }
    gui().showButton(PREVIOUS);
    gui().showButton(NEXT);
    if (pages_) {
        pages_->setDragEnabled(false);
    }
    updatePageButtons();
}

// Disables a button that has no page to lead to; without a pager both are disabled. While the
// pages slide the buttons keep their state, and a later call sets them.
void SG_WINDOW_TROPHY::updatePageButtons() {
    if (pages_ && pages_->slide().moving()) {
        return;
    }
    for (int32_t id : {PREVIOUS, NEXT}) {
        auto* button = dynamic_cast<TAM::TC_GUI_BUTTON5*>(gui().find(id));
        if (button == nullptr) {
            continue;
        }
        bool useful = pages_ && (id == NEXT ? pages_->hasNextPage() : pages_->hasPreviousPage());
        if (useful) {
            button->setNormalState();
        } else {
            button->setDisabledState();
        }
        // Sent right after the state change, so the button handles the pointer's present position
        // without waiting for the mouse to move.
        button->dispatch(TAM::TC_GUI_OBJECT::Pass::MouseMove);
    }
}

void SG_WINDOW_TROPHY::onPageChanged(int32_t page) {
    updatePageButtons();
    if (marks_) {
        marks_->setCurrent(static_cast<uint32_t>(page));
    }
}

void SG_WINDOW_TROPHY::render() {
    G_WINDOW::render();
    if (pages_) {
        pages_->render();
    }
    if (marks_) {
        marks_->render();
    }
}

// The window's widgets get the event first, then the pager, whose answer is the one returned; the
// base answer counts only without a pager. keyUp and mouseMove follow the same order.
int32_t SG_WINDOW_TROPHY::keyDown(int32_t key) {
    int32_t result = G_WINDOW::keyDown(key);
    return pages_ ? pages_->keyDown(key) : result;
}

int32_t SG_WINDOW_TROPHY::keyUp(int32_t key) {
    int32_t result = G_WINDOW::keyUp(key);
    return pages_ ? pages_->keyUp(key) : result;
}

int32_t SG_WINDOW_TROPHY::mouseMove() {
    int32_t result = G_WINDOW::mouseMove();
    return pages_ ? pages_->mouseMove() : result;
}

void SG_WINDOW_TROPHY::onShowBegin() {
    updatePageButtons();
    if (pages_) {
        // Trophies earned since the list was last open get their open picture here.
        pages_->refresh();
    }
}

void SG_WINDOW_TROPHY::refresh() {
    if (pages_) {
        pages_->refresh();
    }
}

void SG_WINDOW_TROPHY::onAttach() {
    if (pages_) {
        pages_->onAttach();
    }
    if (marks_) {
        marks_->load();
    }
}

void SG_WINDOW_TROPHY::onDetach() {
    if (pages_) {
        pages_->onDetach();
    }
    if (marks_) {
        marks_->unload();
    }
}

void SG_WINDOW_TROPHY::onUpdate() {
    if (pages_) {
        pages_->update();
    }
}

void SG_WINDOW_TROPHY::onCommand(int32_t id) {
    switch (id) {
    case PREVIOUS:
        if (pages_) {
            pages_->previousPage();
        }
        break;
    case NEXT:
        if (pages_) {
            pages_->nextPage();
        }
        break;
    case CLOSE:
        hide(false);
        break;
    default:
        break;
    }
}

// -- notice ---------------------------------------------------------------------------------

SG_WINDOW_TROPHY_GET::SG_WINDOW_TROPHY_GET(const pugi::xml_node& element) : G_WINDOW(element) {
    picture_ = dynamic_cast<TAM::TC_GUI_IMAGE*>(gui().find(PICTURE));
    title_ = dynamic_cast<TAM::TC_GUI_WLABEL*>(gui().find(TITLE));
    description_ = dynamic_cast<TAM::TC_GUI_WLABEL*>(gui().find(DESCRIPTION));
    bonus_ = dynamic_cast<TAM::TC_GUI_WLABEL*>(gui().find(BONUS));
}

// Ignores other keys and any index outside 0 to size - 1, leaving the notice's widgets untouched.
void SG_WINDOW_TROPHY_GET::onMessage(const std::string& key, int32_t value) {
    gScreenHost* host = screenHost();
    gTrophyManager* trophies = host != nullptr ? host->trophies() : nullptr;
    if (key != "set_trophy" || trophies == nullptr || value < 0 ||
        static_cast<size_t>(value) >= trophies->size()) {
        return;
    }
    const gTrophy* trophy = trophies->at(static_cast<size_t>(value));
    if (title_ != nullptr) {
        title_->setText(localized(trophy->name()));
    }
    if (description_ != nullptr) {
        description_->setText(localized(trophy->description()));
    }
    if (bonus_ != nullptr) {
        // The layout's text is kept before the first setText replaces it. Read again later, the
        // label would hold the previous trophy's number in place of the format.
        if (bonusFormat_.empty()) {
            bonusFormat_ = bonus_->text();
        }
        bonus_->setText(formatWithNumber(bonusFormat_, trophy->bonus(), 256));
    }
    if (picture_ != nullptr && !trophy->imageOpen().empty()) {
        picture_->setTextureName(trophy->imageOpen());
        // Only an attached picture needs the reload.
        if (isAttached()) {
            picture_->onDetach();
            picture_->onAttach();
        }
    }
}

void SG_WINDOW_TROPHY_GET::onShowBegin() {
    if (gScreenHost* host = screenHost()) {
        host->levelCommand("level_pause");
    }
}

// Undoes the pause from onShowBegin, and only once the notice is hidden, not when the close
// command arrives.
void SG_WINDOW_TROPHY_GET::onHidden() {
    if (gScreenHost* host = screenHost()) {
        host->levelCommand("level_resume");
    }
}

void SG_WINDOW_TROPHY_GET::onCommand(int32_t id) {
    if (id != CLOSE) {
        return;
    }
    hide(false);
    if (gScreenHost* host = screenHost()) {
        // Saving belongs to the close command: hiding the notice another way resumes the level but
        // writes nothing here.
        host->savePlayers();
        host->saveSettings();
    }
}

} // namespace game
