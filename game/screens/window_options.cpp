/*
 * Lets the player change volumes, cursor, display mode and card pictures, and take the changes
 * back with Cancel. onShowBegin copies the player into backup_ and sets the widgets; after that,
 * volume, cursor and card choices go to the live player at once and are announced as option
 * events, while the display mode waits for OK. OK saves, and Cancel writes the backup back. The
 * two pagers work as radio groups of checkboxes, and the window itself passes them input, drawing
 * and attachment.
 */
#include "game/screens/window_options.h"

#include "engine/gui/slider.h"
#include "engine/gui/window_manager.h"
#include "game/gameplay/card_sheet.h"
#include "game/progression/player_solitaire.h"
#include "game/screens/screen_host.h"

#include <cmath>

namespace game {

namespace {

// The option events of the game object.
enum : int32_t {
    // These numbers go to the host's raiseOptionEvent unchanged, so they must agree with the ones
    // it handles.
    EVENT_SOUND = 2,
    EVENT_MUSIC = 3,
    EVENT_FULLSCREEN = 4,
    EVENT_CURSOR = 5,
    EVENT_BACK = 6,
    EVENT_FACES = 7,
};

// What an item returns when it took the input. The window tests pager results only against 0, so
// this must never be 0.
constexpr int32_t kItemConsumed = -109;

void raise(int32_t id) {
    if (gScreenHost* host = screenHost()) {
        host->raiseOptionEvent(id);
    }
}

// A pager read from the window element's "file"; null without one.
std::unique_ptr<gOptionsPages> makePager(const pugi::xml_node& settings,
                                         const TAM::TS_TRANSFORM3* parent) {
    // An empty node, which pugixml returns for a missing element, also gives no pager; every use
    // of the pagers therefore checks for null.
    if (!settings || !settings.attribute("file")) {
        return nullptr;
    }
    auto pages = std::make_unique<gOptionsPages>();
    pages->loadFile(settings.attribute("file").value());
    pages->setParent(parent);
    // Both coordinates are needed; one alone is ignored and the pager keeps its default position.
    if (settings.attribute("pos_x") && settings.attribute("pos_y")) {
        pages->setPosition(static_cast<float>(settings.attribute("pos_x").as_int()),
                           static_cast<float>(settings.attribute("pos_y").as_int()));
    }
    // The group starts with its first box checked; onShowBegin later selects the player's own
    // choice.
    pages->select(0);
    return pages;
}

float floatOf(const pugi::xml_node& node, const char* name, float otherwise) {
    pugi::xml_attribute attribute = node.attribute(name);
    // Only a missing attribute gives the fallback; one that is present but not a number reads as
    // 0.
    return attribute ? attribute.as_float() : otherwise;
}

} // namespace

// ---- gCardPicture ---------------------------------------------------------------------------

gCardPicture::gCardPicture(Kind kind, int32_t id, float x, float y, float scale,
                           const TAM::TS_TRANSFORM3* parent)
    : kind_(kind), id_(id) {
    // The parent is kept by address, so whoever owns that transform must outlive the picture.
    transform_.parent = parent;
    transform_.setPosition(x, y);
    transform_.scale = {scale, scale, 1.0f};
}

void gCardPicture::draw(const sgCardSheet* sheet) {
    // Holds the frames of the latest draw only. It is emptied even when there is no sheet, so
    // contains() then reports no hit for a picture that is not on the screen.
    drawn_.clear();
    if (sheet == nullptr || sheet->texture == nullptr) {
        return;
    }
    if (kind_ == FACE) {
        // A face is made of two layers: the frame common to all faces goes first and the card's
        // own frame is drawn over it.
        drawFrame(*sheet, sgCardSheet::kFaceFrame);
        drawFrame(*sheet, id_);
        return;
    }
    // A negative id stands for the sheet's current back. Otherwise id 0 gives the frame kBackBase
    // - kColumns + 1, and each higher id the next frame after it.
    drawFrame(*sheet, id_ < 0 ? sheet->backFrame()
                              : sgCardSheet::kBackBase - sgCardSheet::kColumns + 1 + id_);
}

void gCardPicture::drawFrame(const sgCardSheet& sheet, int32_t frame) {
    // Built at every draw: the sheet's texture changes with the faces chosen.
    quad_.build(TAM::TS_IMAGE_REGION(sheet.texture), &transform_);
    // The region is made from the whole texture, so the size and the frame must be set after the
    // build to bring the quad down to one cell.
    quad_.setSize(sheet.cellSize.x, sheet.cellSize.y);
    quad_.setFrame(sgCardSheet::kColumns, sgCardSheet::kRows, frame, false);
    // contains() measures from the transform's position as the centre, which holds only while the
    // hot spot is in the middle.
    quad_.setHotSpot(TAM::HS_MID, 0.0f, 0.0f);
    quad_.draw();
    drawn_.push_back(frame);
}

bool gCardPicture::contains(const TAM::TS_VECTOR2& point) const {
    // Without a drawn frame the quad has no current size to test against.
    if (drawn_.empty()) {
        return false;
    }
    TAM::TS_TRANSFORM3 world = transform_.world();
    // The world scale counts here: a cell 100 wide at scale 0.5 reaches 25 to each side. The edge
    // itself belongs to the picture, since the comparison below is not strict.
    float halfW = quad_.width() * world.scale.x / 2;
    float halfH = quad_.height() * world.scale.y / 2;
    return std::abs(point.x - world.position.x) <= halfW &&
           std::abs(point.y - world.position.y) <= halfH;
}

// ---- gOptionsPagesItem ----------------------------------------------------------------------

gOptionsPagesItem::gOptionsPagesItem(int32_t itemIndex, const pugi::xml_node& element)
    : G_PAGES_ITEM(itemIndex, element) {
    // The item's index doubles as the box's id. An item without this attribute has no box: it
    // measures 0 by 0 and ignores input.
    if (pugi::xml_attribute texture = element.attribute("checkbox")) {
        checkbox_ = std::make_unique<TAM::TC_GUI_CHECKBOX5>(itemIndex, texture.value());
        checkbox_->transform.parent = &transform;
    }
    if (pugi::xml_attribute back = element.attribute("back")) {
        // Place and scale of the picture come from the pager's element, not the item's, so every
        // back sits in the same place relative to its own box.
        pugi::xml_node pager = element.parent();
        picture_ = std::make_unique<gCardPicture>(
            gCardPicture::BACK, back.as_int(), floatOf(pager, "picture_x", 0.0f),
            floatOf(pager, "picture_y", 0.0f), floatOf(pager, "picture_scale", 1.0f), &transform);
    }
}

TAM::TS_VECTOR2 gOptionsPagesItem::cursorForBox() const {
    // Over the card picture the pointer is reported at the box's own position, so a click on the
    // picture works as a click on the box. The box is used without a check: callers must have made
    // sure that it exists.
    TAM::TS_VECTOR2 at = TAM::gui_input::cursor();
    if (picture_ && picture_->contains(at)) {
        TAM::TS_TRANSFORM3 box = checkbox_->transform.world();
        return {box.position.x, box.position.y};
    }
    return at;
}

int32_t gOptionsPagesItem::width() {
    return checkbox_ ? static_cast<int32_t>(checkbox_->width()) : 0;
}

int32_t gOptionsPagesItem::height() {
    return checkbox_ ? static_cast<int32_t>(checkbox_->height()) : 0;
}

void gOptionsPagesItem::onAttach() {
    if (checkbox_) {
        checkbox_->onAttach();
    }
}

void gOptionsPagesItem::onDetach() {
    if (checkbox_) {
        checkbox_->onDetach();
    }
}

void gOptionsPagesItem::render() {
    if (picture_) {
        gScreenHost* host = screenHost();
        picture_->draw(host != nullptr ? host->cardSheet() : nullptr);
    }
    if (checkbox_) {
        checkbox_->render();
    }
}

void gOptionsPagesItem::update() {
    if (checkbox_) {
        checkbox_->onUpdate();
    }
}

int32_t gOptionsPagesItem::keyDown(int32_t) {
    if (!checkbox_) {
        return 0;
    }
    checkbox_->cursor = cursorForBox();
    return checkbox_->onKeyDown() != nullptr ? kItemConsumed : 0;
}

int32_t gOptionsPagesItem::keyUp(int32_t) {
    if (!checkbox_) {
        return 0;
    }
    // The release counts only if it changed the box, so one that falls elsewhere returns 0.
    // Clicking the chosen box unchecks it and counts as well; onItemClicked then has to check it
    // again.
    bool before = checkbox_->isChecked();
    checkbox_->cursor = cursorForBox();
    checkbox_->onKeyUp();
    return checkbox_->isChecked() != before ? kItemConsumed : 0;
}

int32_t gOptionsPagesItem::mouseMove() {
    if (!checkbox_) {
        return 0;
    }
    // The pager hands the box its input itself, so it also tells it where the pointer is.
    checkbox_->cursor = cursorForBox();
    return checkbox_->onMouseMove() != nullptr ? kItemConsumed : 0;
}

void gOptionsPagesItem::setSelected(bool value) {
    if (checkbox_) {
        checkbox_->setChecked(value, true);
    }
}

// ---- gOptionsPages --------------------------------------------------------------------------

TAM::G_PAGES_ITEM* gOptionsPages::createItem(const pugi::xml_node& element, int32_t index) {
    return new gOptionsPagesItem(index, element);
}

void gOptionsPages::onItemClicked(TAM::G_PAGES_ITEM* item) {
    // Clearing every box before setting one leaves exactly one checked, even when the chosen box
    // was clicked again and has just lost its mark.
    deselectAll();
    // The cast holds because createItem makes nothing but gOptionsPagesItem.
    auto* choice = static_cast<gOptionsPagesItem*>(item);
    choice->setSelected(true);
    selected_ = choice;
}

void gOptionsPages::deselectAll() {
    for (size_t i = 0; i < itemCount(); ++i) {
        static_cast<gOptionsPagesItem*>(item(i))->setSelected(false);
    }
}

void gOptionsPages::select(int32_t id) {
    // An id out of range keeps the present choice: with 4 items, -1 and 4 change nothing.
    if (id < 0 || static_cast<size_t>(id) >= itemCount()) {
        return;
    }
    for (size_t i = 0; i < itemCount(); ++i) {
        if (item(i)->index == id) {
            // Goes the same way as a click, so the marks and selected_ cannot drift apart.
            onItemClicked(item(i));
            return;
        }
    }
}

int32_t gOptionsPages::selectedId() const {
    // Nothing is selected until select() or a click succeeds, so an empty pager always answers
    // kNone.
    return selected_ != nullptr ? selected_->index : kNone;
}

// ---- SG_WINDOW_OPTIONS ----------------------------------------------------------------------

SG_WINDOW_OPTIONS::SG_WINDOW_OPTIONS(const pugi::xml_node& element) : G_WINDOW(element) {
    pugi::xml_node faces = element.child("gPages");
    facesPages_ = makePager(faces, &rootTransform());
    // The backs pager must be the very next node after the faces pager; with anything else between
    // them it is not made. Without a first pager there is no sibling either, and both stay null.
    pugi::xml_node next = faces.next_sibling();
    if (next && std::string(next.name()) == "gPages") {
        backsPages_ = makePager(next, &rootTransform());
    }
    for (pugi::xml_node card : element.child("cardPreview").children()) {
        bool face = std::string(card.name()) == "face";
        // Any element not named "face" becomes a back. A missing value reads as -1, which for a
        // back means the sheet's current one.
        preview_.push_back(std::make_unique<gCardPicture>(
            face ? gCardPicture::FACE : gCardPicture::BACK, card.attribute("value").as_int(-1),
            floatOf(card, "pos_x", 0.0f), floatOf(card, "pos_y", 0.0f),
            floatOf(card, "scale", 1.0f), &rootTransform()));
    }
}

SG_WINDOW_OPTIONS::~SG_WINDOW_OPTIONS() = default;

void SG_WINDOW_OPTIONS::onShowBegin() {
    gScreenHost* host = screenHost();
    // Looked up at each showing, since the current player may have changed. Without one the
    // widgets stay as they are, and apply() and restore() do nothing.
    player_ = host != nullptr ? host->currentPlayer() : nullptr;
    if (player_ == nullptr) {
        return;
    }
    // The copy must be made before any widget can write to the player. It holds the whole player,
    // but restore() takes back only the values this window edits.
    backup_ = std::make_unique<gPlayer_Solitaire>(*player_);
    fullscreenBackup_ = host->fullscreenSetting();
    if (auto* music = dynamic_cast<TAM::TC_GUI_SIMPLE_SLIDER*>(gui().find(MUSIC))) {
        // The player keeps volumes as 0 to 100 and the slider as 0 to 1: 65 is shown at 0.65 and
        // apply() turns it back into 65.
        music->setValue(player_->musicVolume() / 100.0f);
    }
    if (auto* sound = dynamic_cast<TAM::TC_GUI_SIMPLE_SLIDER*>(gui().find(SOUND))) {
        sound->setValue(player_->soundVolume() / 100.0f);
    }
    if (facesPages_) {
        facesPages_->select(player_->counter(kPlayerFacesId));
    }
    if (backsPages_) {
        backsPages_->select(player_->counter(kPlayerBackId));
    }
    if (auto* cursor = dynamic_cast<TAM::TC_GUI_CHECKBOX5*>(gui().find(GAME_CURSOR))) {
        cursor->setChecked(player_->gameCursor(), true);
    }
    auto* fullscreen = dynamic_cast<TAM::TC_GUI_CHECKBOX5*>(gui().find(FULLSCREEN));
    // Hidden too, the box holds the mode as it is, so that OK changes nothing then.
    if (fullscreen != nullptr) {
        fullscreen->setChecked(host->fullscreenSetting(), true);
    }
    // Either side being too small is enough: a desktop of 1280 by 720 loses the display choice
    // because 720 is below 768.
    if (host->desktopWidth() < 1024 || host->desktopHeight() < 768) {
        if (TAM::TC_GUI_OBJECT* caption = gui().find(FULLSCREEN_CAPTION)) {
            caption->setVisible(false);
        }
        if (fullscreen != nullptr) {
            fullscreen->setEnabled(false);
            fullscreen->setVisible(false);
        }
    }
}

void SG_WINDOW_OPTIONS::refresh() {
    // The display mode was switched by its keys while the window is open: the box and the
    // mode Cancel goes back to both follow.
    gScreenHost* host = screenHost();
    if (host == nullptr || player_ == nullptr) {
        return;
    }
    fullscreenBackup_ = host->fullscreenSetting();
    if (auto* box = dynamic_cast<TAM::TC_GUI_CHECKBOX5*>(gui().find(FULLSCREEN))) {
        box->setChecked(fullscreenBackup_, true);
    }
}

void SG_WINDOW_OPTIONS::apply(int32_t id) {
    gScreenHost* host = screenHost();
    if (player_ == nullptr || host == nullptr) {
        return;
    }
    switch (id) {
    case FULLSCREEN:
        if (auto* box = dynamic_cast<TAM::TC_GUI_CHECKBOX5*>(gui().find(FULLSCREEN));
            box != nullptr && box->isChecked() != host->fullscreenSetting()) {
            // The setting is stored before the event is raised, so a handler that reads it finds
            // the new mode. When box and setting agree, neither step runs.
            host->setFullscreenSetting(box->isChecked());
            raise(EVENT_FULLSCREEN);
        }
        break;
    case GAME_CURSOR:
        if (auto* box = dynamic_cast<TAM::TC_GUI_CHECKBOX5*>(gui().find(GAME_CURSOR))) {
            player_->setGameCursor(box->isChecked());
            raise(EVENT_CURSOR);
        }
        break;
    case SOUND:
        if (auto* slider = dynamic_cast<TAM::TC_GUI_SIMPLE_SLIDER*>(gui().find(SOUND))) {
            // Rounded to a whole percentage: a slider at 0.654 stores 65.
            player_->setSoundVolume(std::round(slider->value() * 100.0f));
            raise(EVENT_SOUND);
        }
        break;
    case MUSIC:
        if (auto* slider = dynamic_cast<TAM::TC_GUI_SIMPLE_SLIDER*>(gui().find(MUSIC))) {
            player_->setMusicVolume(std::round(slider->value() * 100.0f));
            raise(EVENT_MUSIC);
        }
        break;
    default:
        break;
    }
}

void SG_WINDOW_OPTIONS::restore() {
    gScreenHost* host = screenHost();
    // backup_ exists only after a showing that found a player; without it there is nothing to go
    // back to.
    if (player_ == nullptr || !backup_ || host == nullptr) {
        return;
    }
    player_->setGameCursor(backup_->gameCursor());
    // The display mode belongs to the host and not to the player, so it has a backup of its own.
    host->setFullscreenSetting(fullscreenBackup_);
    player_->setMusicVolume(backup_->musicVolume());
    player_->setSoundVolume(backup_->soundVolume());
    player_->setCounter(kPlayerFacesId, backup_->counter(kPlayerFacesId));
    player_->setCounter(kPlayerBackId, backup_->counter(kPlayerBackId));
    // Making the player current again raises every option event, so the sound, the display,
    // the cursor and the board all take the restored values, and saves them.
    host->setCurrentPlayer(player_);
}

void SG_WINDOW_OPTIONS::onCommand(int32_t id) {
    gScreenHost* host = screenHost();
    switch (id) {
    case OK:
        if (host != nullptr) {
            // The display mode changes only now: a mode the desktop handles badly must not
            // take the window away from under the OK and Cancel buttons while choosing.
            apply(FULLSCREEN);
            // Saving follows apply(), so a display mode accepted by this OK is already set when
            // the settings are written.
            host->savePlayers();
            host->saveSettings();
        }
        hide(false);
        break;
    case CANCEL:
        // The old values are put back before the hide starts, so the window closes over a board
        // that already has them.
        restore();
        hide(false);
        break;
    case CREDITS:
        // This window is not hidden here, so the choices made so far and the backup remain while
        // the credits are open.
        if (owner() != nullptr) {
            owner()->show("credits", false);
        }
        break;
    case GAME_CURSOR:
    case SOUND:
    case MUSIC:
        apply(id);
        break;
    default:
        break;
    }
}

int32_t SG_WINDOW_OPTIONS::mouseMove() {
    // The base class handles the move first, because lastEvent() below is read for what that move
    // did to the sliders.
    G_WINDOW::mouseMove();
    // While the window moves in or out, or its input is locked, neither the sliders' values nor
    // the pagers react.
    if (inTransition() || inputLocked()) {
        return 0;
    }
    TAM::gGuiEvent* event = lastEvent();
    if (event != nullptr && (event->id == SOUND || event->id == MUSIC) &&
        event->kind != TAM::GUI_EVENT_NONE) {
        // Applied on the move itself and not on release, so the volume follows the slider while it
        // is dragged.
        apply(event->id);
    }
    // Both pagers get every move, whatever the first one returns, so a box the pointer has just
    // left also learns of it. Presses and releases instead stop at the first pager that takes
    // them.
    if (facesPages_) {
        facesPages_->mouseMove();
    }
    if (backsPages_) {
        backsPages_->mouseMove();
    }
    return 0;
}

int32_t SG_WINDOW_OPTIONS::keyDown(int32_t key) {
    G_WINDOW::keyDown(key);
    if (inTransition() || inputLocked()) {
        return 0;
    }
    if (facesPages_) {
        // The faces are asked first; a press they take never reaches the backs.
        if (int32_t result = facesPages_->keyDown(key); result != 0) {
            return result;
        }
    }
    return backsPages_ ? backsPages_->keyDown(key) : 0;
}

int32_t SG_WINDOW_OPTIONS::keyUp(int32_t key) {
    G_WINDOW::keyUp(key);
    if (inTransition() || inputLocked()) {
        return 0;
    }
    if (facesPages_) {
        if (int32_t result = facesPages_->keyUp(key); result != 0) {
            if (player_ != nullptr) {
                // The choice is read only after the pager has handled the release, and is stored
                // before the event so that a handler finds the new faces. It takes effect at once;
                // Cancel restores the old id from the backup.
                player_->setCounter(kPlayerFacesId, facesPages_->selectedId());
                raise(EVENT_FACES);
            }
            return result;
        }
    }
    if (backsPages_) {
        if (int32_t result = backsPages_->keyUp(key); result != 0) {
            // Without a player the click is still consumed, but nothing is stored or announced.
            if (player_ != nullptr) {
                player_->setCounter(kPlayerBackId, backsPages_->selectedId());
                raise(EVENT_BACK);
            }
            return result;
        }
    }
    return 0;
}

void SG_WINDOW_OPTIONS::render() {
    // The window goes first, so the preview cards and the pagers lie over its own widgets.
    G_WINDOW::render();
    gScreenHost* host = screenHost();
    for (const std::unique_ptr<gCardPicture>& card : preview_) {
        card->draw(host != nullptr ? host->cardSheet() : nullptr);
    }
    if (facesPages_) {
        facesPages_->render();
    }
    if (backsPages_) {
        backsPages_->render();
    }
}

void SG_WINDOW_OPTIONS::onAttach() {
    // The pagers are held by the window and not added to its bots, so attachment has to be passed
    // on by hand, here and in onDetach.
    if (facesPages_) {
        facesPages_->onAttach();
    }
    if (backsPages_) {
        backsPages_->onAttach();
    }
}

void SG_WINDOW_OPTIONS::onDetach() {
    if (facesPages_) {
        facesPages_->onDetach();
    }
    if (backsPages_) {
        backsPages_->onDetach();
    }
}

} // namespace game
