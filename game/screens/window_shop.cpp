/*
 * Runs the shop window and the items it sells. A click released on an item's Buy goes from the
 * window through the pager to the item; the pager's click handler then buys one of the item's
 * type, refreshes the items and has the window show the money and queue a notice. A second path
 * starts at the hub: a change of the money counter updates the label, and the items too while the
 * window is shown. Items keep copies of their tier's texts and price, so these are only as fresh
 * as the last refreshData().
 */
#include "game/screens/window_shop.h"

#include "engine/gui/button.h"
#include "engine/gui/image_panel.h"
#include "engine/gui/label.h"
#include "engine/gui/window_manager.h"
#include "engine/resources/string_table.h"
#include "engine/service/input.h"
#include "game/gameplay/scoring.h"
#include "game/gameplay/signals.h"
#include "game/progression/player_solitaire.h"
#include "game/progression/shop.h"
#include "game/screens/screen_host.h"
#include "game/screens/window_factory.h"

#include <sstream>

namespace game {

namespace {

// Without a host or its string table the key itself is returned, so the label still shows
// something.
std::u16string localized(const std::string& key) {
    gScreenHost* host = screenHost();
    if (host == nullptr || host->strings() == nullptr) {
        return TAM::utf8ToUtf16(key);
    }
    return host->strings()->wideText(key);
}

// No host or no current player counts as 0 coins, so an item with a price above 0 then has its Buy
// greyed.
int32_t currentMoney() {
    gScreenHost* host = screenHost();
    gPlayer_Solitaire* player = host != nullptr ? host->currentPlayer() : nullptr;
    return player != nullptr ? player->money() : 0;
}

// Only the first character decides: "1", "true" and "Yes" are true, while "0", "on", an empty text
// and null are false.
bool startsTrue(const char* text) {
    char c = text != nullptr ? text[0] : '\0';
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

// Null covers three cases alike: no gui, no object with the id, or an object of another class.
template <typename Widget> Widget* widget(TAM::gGui* gui, int32_t id) {
    return gui != nullptr ? dynamic_cast<Widget*>(gui->find(id)) : nullptr;
}

} // namespace

// -- item -----------------------------------------------------------------------------------

gPages_Shop_Item::gPages_Shop_Item(int32_t itemIndex, const pugi::xml_node& element)
    : G_PAGES_ITEM(itemIndex, element) {
    type_ = element.attribute("type").value();
    gameplayOnly_ = startsTrue(element.attribute("gameplayonly").value());
    // Two whole numbers parted by blanks: "120 80" gives width 120 and height 80. A missing or
    // unreadable part leaves 0.
    std::istringstream size(element.attribute("size").value());
    size >> width_ >> height_;
    // The layout's description and picture are kept before anything overwrites them; refreshData()
    // falls back to them when no tier applies.
    if (auto* description = widget<TAM::TC_GUI_WLABEL>(gui.get(), DESCRIPTION)) {
        defaultAnnotation_ = TAM::utf16ToUtf8(description->text());
    }
    if (auto* picture = widget<TAM::TC_GUI_IMAGE>(gui.get(), PICTURE)) {
        defaultImage_ = picture->textureName();
    }
    // The sold-out mark is a key of the string table like the rest of the item's texts.
    if (gScreenHost* host = screenHost(); gui && host != nullptr && host->strings() != nullptr) {
        // The label's text is the key and is replaced by its translation, so this belongs in the
        // constructor: a second pass would look up the translated text.
        if (auto* mark = widget<TAM::TC_GUI_WLABEL>(gui.get(), SOLD_OUT)) {
            mark->setText(host->strings()->wideText(TAM::utf16ToUtf8(mark->text())));
        }
        if (auto* buyLabel = widget<TAM::TC_GUI_WLABEL>(gui.get(), 101)) {
            buyLabel->setText(host->strings()->wideText(TAM::utf16ToUtf8(buyLabel->text())));
        }
    }
}

void gPages_Shop_Item::refresh() {
    refreshData();
    // onDetach() has to come first: it clears attached_, without which onAttach() would return at
    // once and the gui would not be attached anew with the changed data.
    if (attached_) {
        onDetach();
        onAttach();
    }
}

void gPages_Shop_Item::refreshData() {
    // Any refresh ends the message about missing coins, even if the coins still fall short.
    tellingWhy_ = false;
    if (TAM::TC_GUI_OBJECT* mark = gui ? gui->find(SOLD_OUT) : nullptr) {
        mark->setVisible(false);
    }
    gScreenHost* host = screenHost();
    // Looked up afresh each time, because a purchase can move the type on to another tier. Null
    // means that no tier applies or that there is no host.
    shopItem_ = host != nullptr ? host->shopItem(type_) : nullptr;
    if (shopItem_ != nullptr) {
        annotation_ = shopItem_->annotation;
        price_ = shopItem_->price;
        image_ = shopItem_->image;
    } else {
        annotation_ = defaultAnnotation_;
        price_ = 0;
        image_ = defaultImage_;
        if (TAM::TC_GUI_OBJECT* mark = gui ? gui->find(SOLD_OUT) : nullptr) {
            mark->setVisible(true);
        }
    }
    available_ = shopItem_ != nullptr;
    if (auto* buy = widget<TAM::TC_GUI_BUTTON5>(gui.get(), BUY)) {
        // At a price of 50, 50 coins enable Buy and 49 grey it. available_ is tested too, since a
        // sold-out item has price 0, which even an empty purse would cover.
        if (available_ && price_ <= currentMoney()) {
            buy->setNormalState();
        } else {
            buy->setDisabledState();
        }
    }
    fillWidgets();
}

void gPages_Shop_Item::fillWidgets() {
    if (auto* title = widget<TAM::TC_GUI_WLABEL>(gui.get(), TITLE); title && !type_.empty()) {
        title->setText(localized(type_));
    }
    if (auto* description = widget<TAM::TC_GUI_WLABEL>(gui.get(), DESCRIPTION);
        description && !annotation_.empty()) {
        // A refused Buy says what it lacks, in the description's place, until the next change.
        description->setText(
            tellingWhy_ ? formatWithValue(localized("shop_need_coins"), price_ - currentMoney())
                        : localized(annotation_));
    }
    // How many the player has: the price rises with it.
    if (auto* owned = widget<TAM::TC_GUI_WLABEL>(gui.get(), OWNED); owned && !type_.empty()) {
        gScreenHost* host = screenHost();
        gPlayer_Solitaire* player = host != nullptr ? host->currentPlayer() : nullptr;
        owned->setText(player != nullptr
                           ? formatWithValue(localized("shop_owned"), player->counter(type_))
                           : std::u16string());
    }
    if (auto* price = widget<TAM::TC_GUI_WLABEL>(gui.get(), PRICE)) {
        price->setText(price_ > 0 ? TAM::utf8ToUtf16(std::to_string(price_)) : std::u16string{});
    }
    if (auto* picture = widget<TAM::TC_GUI_IMAGE>(gui.get(), PICTURE); picture && !image_.empty()) {
        if (picture->textureName() != image_) {
            picture->setTextureName(image_);
        }
    }
}

void gPages_Shop_Item::onAttach() {
    if (attached_) {
        return;
    }
    // Filled before the gui attaches, so that it attaches with the current texts and picture name.
    fillWidgets();
    if (gui) {
        gui->attach();
    }
    attached_ = true;
}

void gPages_Shop_Item::onDetach() {
    if (!attached_) {
        return;
    }
    if (gui) {
        gui->detach();
    }
    attached_ = false;
}

void gPages_Shop_Item::render() {
    if (gui) {
        gui->render();
    }
}

int32_t gPages_Shop_Item::keyDown(int32_t) {
    return gui && gui->keyDown() != nullptr ? TAM::RESULT_STOP_PASS : 0;
}

int32_t gPages_Shop_Item::keyUp(int32_t key) {
    // The greyed-out Buy takes no click of its own: a click on it while the coins fall short
    // says how many more it needs.
    auto* buy = widget<TAM::TC_GUI_BUTTON5>(gui.get(), BUY);
    // At a price of 120 with 90 coins the description then asks for 30 more. The money is read
    // again here, and available_ rules out a sold-out item, which has no price to fall short of.
    if (key == TAM::VK_LBUTTON && available_ && buy != nullptr && buy->visible &&
        buy->state() == TAM::TC_GUI_BUTTON5::DISABLED && buy->cursorInside() &&
        price_ > currentMoney()) {
        tellingWhy_ = true;
        fillWidgets();
    }
    TAM::gGuiEvent* event = gui ? gui->keyUp() : nullptr;
    // Only a release on Buy is reported as handled; events of the item's other widgets give 0.
    return event != nullptr && event->id == BUY && event->kind == TAM::GUI_EVENT_UP
               ? TAM::RESULT_STOP_PASS
               : 0;
}

int32_t gPages_Shop_Item::mouseMove() {
    if (gui) {
        gui->mouseMove();
    }
    return 0;
}

// -- pager ----------------------------------------------------------------------------------

TAM::G_PAGES_ITEM* gPagesShop::createItem(const pugi::xml_node& element, int32_t index) {
    return new gPages_Shop_Item(index, element);
}

void gPagesShop::onItemClicked(TAM::G_PAGES_ITEM* item) {
    auto* shopItem = dynamic_cast<gPages_Shop_Item*>(item);
    // The order of the tests matters: the purchase is made first and does not depend on a window,
    // while the notice needs both a completed purchase and a window.
    if (shopItem != nullptr && buy(shopItem->type()) && window_ != nullptr) {
        window_->purchased();
    }
}

bool gPagesShop::buy(const std::string& type) {
    gScreenHost* host = screenHost();
    // The tier is asked for again rather than taken from the item, so the sale uses the one that
    // applies at the click. The game:: is needed because the member buy() hides the free function
    // of that name.
    if (host == nullptr || !game::buy(host->shopItem(type), host->currentPlayer())) {
        return false;
    }
    refresh();
    return true;
}

// -- window ---------------------------------------------------------------------------------

SG_WINDOW_SHOP::SG_WINDOW_SHOP(const pugi::xml_node& element) : G_WINDOW(element) {
    // A layout without this element leaves pages_ null, so every use outside this block tests it
    // first.
    if (pugi::xml_node settings = element.child("gPages")) {
        pages_ = std::make_unique<gPagesShop>();
        pages_->setWindow(this);
        pages_->load(settings);
        pages_->setParent(&rootTransform());
        // One coordinate alone is ignored; the position is set only when both are given.
        if (settings.attribute("pos_x") && settings.attribute("pos_y")) {
            pages_->setPosition(settings.attribute("pos_x").as_float(),
                                settings.attribute("pos_y").as_float());
        }
    }
    listen(SIGNAL_NAMED_VALUE, this, &SG_WINDOW_SHOP::namedValue);
    if (gScreenHost* host = screenHost(); host != nullptr && host->hub() != nullptr) {
        host->hub()->addListener(this);
    }
}

SG_WINDOW_SHOP::~SG_WINDOW_SHOP() {
    // The hub was given a pointer to this window, so listening has to end before the window is
    // gone.
    stopListening();
}

void SG_WINDOW_SHOP::namedValue(void* self, const std::string& name, TAM::gAny*) {
    static_cast<SG_WINDOW_SHOP*>(self)->counterChanged(name);
}

void SG_WINDOW_SHOP::counterChanged(const std::string& name) {
    if (name != kPlayerMoney) {
        return;
    }
    showMoney();
    // A hidden window skips the items, because onShowBegin() refreshes them before they are seen
    // again.
    if (isShown()) {
        refreshItems();
    }
}

void SG_WINDOW_SHOP::showMoney() {
    if (auto* label = dynamic_cast<TAM::TC_GUI_WLABEL*>(gui().find(MONEY))) {
        label->setText(TAM::utf8ToUtf16(std::to_string(currentMoney())));
    }
}

void SG_WINDOW_SHOP::purchased() {
    // The game's money signal does the same; a host without one still sees the label follow.
    showMoney();
    if (TAM::gWindowManager* windows = owner()) {
        windows->queue(kPurchaseNotice, false);
    }
}

void SG_WINDOW_SHOP::refreshItems() {
    if (pages_) {
        pages_->refresh();
    }
}

void SG_WINDOW_SHOP::render() {
    G_WINDOW::render();
    if (pages_) {
        pages_->render();
    }
}

int32_t SG_WINDOW_SHOP::keyDown(int32_t key) {
    int32_t result = G_WINDOW::keyDown(key);
    // The window's own widgets come first, and the pager gets the key only if they did not stop
    // it. The caller sees the window's result, not the pager's.
    if (result != TAM::RESULT_STOP_PASS && pages_) {
        pages_->keyDown(key);
    }
    return result;
}

int32_t SG_WINDOW_SHOP::keyUp(int32_t key) {
    int32_t result = G_WINDOW::keyUp(key);
    if (result != TAM::RESULT_STOP_PASS && pages_) {
        pages_->keyUp(key);
    }
    return result;
}

int32_t SG_WINDOW_SHOP::mouseMove() {
    int32_t result = G_WINDOW::mouseMove();
    if (result != TAM::RESULT_STOP_PASS && pages_) {
        pages_->mouseMove();
    }
    return result;
}

void SG_WINDOW_SHOP::onShowBegin() {
    refreshItems();
    showMoney();
}

void SG_WINDOW_SHOP::onHidden() {
    if (gScreenHost* host = screenHost()) {
        host->levelCommand("level_resume");
    }
    if (TAM::gWindowManager* windows = owner()) {
        windows->detach(name());
    }
}

void SG_WINDOW_SHOP::refresh() {
    refreshItems();
}

void SG_WINDOW_SHOP::onAttach() {
    if (pages_) {
        pages_->onAttach();
    }
}

void SG_WINDOW_SHOP::onDetach() {
    if (pages_) {
        pages_->onDetach();
    }
}

void SG_WINDOW_SHOP::onCommand(int32_t id) {
    // CLOSE is the only command handled here; a click on Buy comes through the pager instead.
    if (id != CLOSE) {
        return;
    }
    hide(false);
    if (gScreenHost* host = screenHost()) {
        host->tutorialMoveOnFor("shop");
    }
}

} // namespace game
