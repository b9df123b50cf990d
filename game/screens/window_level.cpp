#include "game/screens/window_level.h"

#include "engine/gui/dialogs.h"
#include "engine/gui/label.h"
#include "engine/gui/transform_auto.h"
#include "engine/gui/window_manager.h"
#include "engine/gui/xml_values.h"
#include "game/app/level_catalogue.h"
#include "game/app/player_solitaire.h"
#include "game/gameplay/bowling.h"
#include "game/screens/screen_host.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace game {

namespace {

std::u16string decimal(int32_t value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The "size" attribute: two numbers, width and height; false with fewer.
bool readSize(const pugi::xml_node& element, sgTileItem& item) {
    std::vector<float> n = TAM::gui_values::parseNumbers(element.attribute("size").as_string());
    if (n.size() < 2) {
        return false;
    }
    item.setSize(static_cast<int32_t>(n[0]), static_cast<int32_t>(n[1]));
    return true;
}

// The level records of the current pack in the current mode; null without a player or
// progress.
const gPackRecord* packRecord(sgScreenHost& host, const gPackDescription& pack) {
    gPlayer_Solitaire* player = host.currentPlayer();
    return player != nullptr ? player->findPack(pack.name()) : nullptr;
}

bool hardMode(sgScreenHost& host) {
    gPlayer_Solitaire* player = host.currentPlayer();
    return player != nullptr && player->difficulty() == kHard;
}

} // namespace

std::string packNameKey(const gPackDescription& pack) {
    char key[32];
    std::snprintf(key, sizeof key, "pack_%02d_name", pack.index() + 1);
    return key;
}

// --- gLevel_Item ---------------------------------------------------------------------------

gLevel_Item::gLevel_Item(int32_t itemIndex, const pugi::xml_node& element, gPages_Level& pages)
    : sgTileItem(itemIndex, element), pages_(pages) {
    ownLayout_ = gui != nullptr;
    ownSize_ = readSize(element, *this);
    if (pugi::xml_attribute spaces = element.attribute("spaces")) {
        spaces_ = TAM::gui_values::utf16FromUtf8(spaces.as_string());
        ownSpaces_ = true;
    }
    setNumber();
}

void gLevel_Item::setNumber() {
    // The closed look of the tile carries the number too.
    setLabel(2, decimal(index + 1));
    setLabel(15, decimal(index + 1));
}

void gLevel_Item::applyExample(const pugi::xml_node& example) {
    if (!ownLayout_) {
        if (pugi::xml_node layout = example.child("GUI")) {
            loadGui(layout);
            setNumber();
        }
    }
    if (!ownSize_) {
        readSize(example, *this);
    }
    if (!ownSpaces_) {
        spaces_ = TAM::gui_values::utf16FromUtf8(example.attribute("spaces").as_string());
    }
}

void gLevel_Item::onAttach() {
    sgTileItem::onAttach();
    refreshState();
}

void gLevel_Item::refreshState() {
    setLabel(3, u"");
    const gPackRecord* record = packRecord(pages_.host(), pages_.pack());
    if (record == nullptr || index < 0 || static_cast<size_t>(index) >= record->levels.size()) {
        setItemEnabled(false);
        return;
    }
    setItemEnabled(pages_.levelOpen(index));
    setLabel(3, rollTextWide(record->levels[static_cast<size_t>(index)].progress, spaces_));
}

// --- gPages_Level --------------------------------------------------------------------------

gPages_Level::gPages_Level(const gPackDescription& pack, sgScreenHost& host)
    : pack_(pack), host_(host) {
    load(pack.levelsSettings());
    for (size_t i = 0; i < itemCount(); ++i) {
        auto* tile = static_cast<gLevel_Item*>(item(i));
        tile->translate([&host](const std::string& key) { return host.text(key); });
        tile->setNumber();
    }
    pugi::xml_node settings = pack.levelsSettings();
    if (settings.attribute("pos_x") && settings.attribute("pos_y")) {
        setPosition(settings.attribute("pos_x").as_float(), settings.attribute("pos_y").as_float());
    }
}

TAM::G_PAGES_ITEM* gPages_Level::createItem(const pugi::xml_node& element, int32_t index) {
    return new gLevel_Item(index, element, *this);
}

void gPages_Level::onExample(const pugi::xml_node& element) {
    for (size_t i = 0; i < itemCount(); ++i) {
        static_cast<gLevel_Item*>(item(i))->applyExample(element);
    }
}

bool gPages_Level::levelOpen(int32_t index) const {
    gPlayer_Solitaire* player = host_.currentPlayer();
    const gPackRecord* record = player != nullptr ? player->findPack(pack_.name()) : nullptr;
    if (record == nullptr || index < 0 || static_cast<size_t>(index) >= record->levels.size()) {
        return false;
    }
    // Hard mode bowls the frames in order: the first, or the one after the last played.
    if (player->difficulty() == kHard && index != 0) {
        return index == record->lastLevel + 1;
    }
    return true;
}

void gPages_Level::refreshStates() {
    for (size_t i = 0; i < itemCount(); ++i) {
        static_cast<gLevel_Item*>(item(i))->refreshState();
    }
}

void gPages_Level::render() {
    renderItemsGrouped(itemGuis(*this));
}

void gPages_Level::onAttach() {
    attached_ = true;
    gPages::onAttach();
}

void gPages_Level::onDetach() {
    attached_ = false;
    gPages::onDetach();
}

void gPages_Level::onItemClicked(TAM::G_PAGES_ITEM* clicked) {
    int32_t level = clicked->index;
    host_.playSound("btnclick");
    if (!levelOpen(level)) {
        return;
    }
    const gPackRecord* record = packRecord(host_, pack_);
    if (hardMode(host_) && level == 0 && record != nullptr && record->levels.size() > 1) {
        // Starting a hard pack over loses its frames: ask first.
        TAM::gWindowManager& windows = host_.windows();
        if (windows.find("levels_confirm_from_begin") != nullptr) {
            windows.showConfirm("levels_confirm_from_begin", this, &gPages_Level::confirmFromBegin,
                                false);
        }
        return;
    }
    host_.startLevel(pack_.index(), level, std::string());
}

void gPages_Level::confirmFromBegin(void* self, bool yes) {
    auto* pages = static_cast<gPages_Level*>(self);
    if (!yes) {
        return;
    }
    gLevelCatalogue& catalogue = pages->host_.catalogue();
    catalogue.selectPack(pages->pack_.index());
    catalogue.restartPack(pages->host_.currentPlayer());
    pages->host_.savePlayers();
    pages->host_.startLevel(pages->pack_.index(), 0, std::string());
}

// --- gLevel_Score_Item ---------------------------------------------------------------------

gLevel_Score_Item::gLevel_Score_Item(int32_t itemIndex, const pugi::xml_node& element)
    : sgTileItem(itemIndex, element) {
    level_ = element.attribute("level").as_int(itemIndex + 1);
    ownLayout_ = gui != nullptr;
    ownSize_ = readSize(element, *this);
    if (pugi::xml_attribute spaces = element.attribute("spaces")) {
        spaces_ = TAM::gui_values::utf16FromUtf8(spaces.as_string());
        ownSpaces_ = true;
    }
}

void gLevel_Score_Item::applyExample(const pugi::xml_node& example) {
    if (!ownLayout_) {
        if (pugi::xml_node layout = example.child("GUI")) {
            loadGui(layout);
        }
    }
    if (!ownSize_) {
        readSize(example, *this);
    }
    if (!ownSpaces_) {
        spaces_ = TAM::gui_values::utf16FromUtf8(example.attribute("spaces").as_string());
    }
}

void gLevel_Score_Item::fill(sgScreenHost& host, const gPackDescription& pack) {
    setLabel(1, decimal(level_));
    const gPackRecord* record = packRecord(host, pack);
    std::u16string marks;
    int32_t last = level_ - 1;
    if (record != nullptr && last >= 0 && static_cast<size_t>(last) < record->levels.size()) {
        marks = rollTextWide(record->levels[static_cast<size_t>(last)].progress, spaces_);
    }
    // A mark that lands in a separator's place is the separator.
    for (size_t i = 1; i < marks.size(); i += 2) {
        if (marks[i] == u'/') {
            marks[i] = u' ';
        }
    }
    setLabel(2, marks);
    setLabel(3, decimal(!marks.empty() && record != nullptr ? packScore(*record, last) : 0));
}

// --- gPages_Level_Score --------------------------------------------------------------------

TAM::G_PAGES_ITEM* gPages_Level_Score::createItem(const pugi::xml_node& element, int32_t index) {
    return new gLevel_Score_Item(index, element);
}

void gPages_Level_Score::onExample(const pugi::xml_node& element) {
    for (size_t i = 0; i < itemCount(); ++i) {
        static_cast<gLevel_Score_Item*>(item(i))->applyExample(element);
    }
}

void gPages_Level_Score::render() {
    renderItemsGrouped(itemGuis(*this));
}

void gPages_Level_Score::fill(sgScreenHost& host, const gPackDescription& pack) {
    for (size_t i = 0; i < itemCount(); ++i) {
        static_cast<gLevel_Score_Item*>(item(i))->fill(host, pack);
    }
}

// --- SG_WINDOW_LEVEL -----------------------------------------------------------------------

SG_WINDOW_LEVEL::SG_WINDOW_LEVEL(const pugi::xml_node& element, sgScreenHost& host)
    : G_WINDOW(element), host_(host) {
    if (pugi::xml_node scores = element.child("gPagesScore")) {
        score_ = new gPages_Level_Score();
        score_->loadFile(scores.attribute("file").as_string());
        score_->setParent(&root());
        std::vector<float> pos = TAM::gui_values::parseNumbers(scores.attribute("pos").as_string());
        if (pos.size() >= 2) {
            score_->setPosition(pos[0], pos[1]);
        }
        addBot(score_);
    }
}

SG_WINDOW_LEVEL::~SG_WINDOW_LEVEL() {
    // The level pager is borrowed: the window's bots must not delete it.
    if (current_ != nullptr) {
        removeBot(current_);
    }
}

gPages_Level* SG_WINDOW_LEVEL::levelPages(const gPackDescription& pack) {
    std::unique_ptr<gPages_Level>& pages = levelPages_[pack.name()];
    if (!pages) {
        pages = std::make_unique<gPages_Level>(pack, host_);
    }
    return pages.get();
}

void SG_WINDOW_LEVEL::onShowBegin() {
    goBack_ = false;
    const gPackDescription* pack = host_.catalogue().currentPack();
    if (pack == nullptr) {
        return;
    }
    gPages_Level* pages = levelPages(*pack);
    if (current_ != pages) {
        if (current_ != nullptr) {
            removeBot(current_);
            if (current_->attached()) {
                current_->onDetach();
            }
        }
        current_ = pages;
        current_->setParent(&root());
        addBot(current_);
    }
    current_->refresh();
    if (isAttached() && !current_->attached()) {
        current_->onAttach(); // items' states are set as they attach
    } else {
        current_->refreshStates();
    }
    if (score_ != nullptr) {
        score_->fill(host_, *pack);
    }
    packBackground_ = std::make_unique<TAM::G_SPRITE>(pack->background());
    packBackground_->load();
    packBackground_->setHotSpot(TAM::HS_MID);
    TAM::TS_VECTOR2 screen = TAM::guiScreenSize();
    packBackground_->setPosition(std::trunc(screen.x / 2.0f), std::trunc(screen.y / 2.0f));
    if (TAM::TC_GUI_OBJECT* name = gui().find(PACK_NAME);
        name && name->type == TAM::GUI_TYPE_WLABEL) {
        static_cast<TAM::TC_GUI_WLABEL*>(name)->setText(host_.text(packNameKey(*pack)));
    }
    const gPackRecord* record = packRecord(host_, *pack);
    if (TAM::TC_GUI_OBJECT* total = gui().find(PACK_TOTAL);
        total && total->type == TAM::GUI_TYPE_WLABEL) {
        static_cast<TAM::TC_GUI_WLABEL*>(total)->setText(
            decimal(record != nullptr ? packScore(*record) : 0));
    }
}

void SG_WINDOW_LEVEL::render() {
    if (packBackground_) {
        packBackground_->draw();
    }
    G_WINDOW::render();
}

void SG_WINDOW_LEVEL::onHidden() {
    if (goBack_) {
        host_.windows().show("window_background", false);
        host_.windows().show("packs", false);
    }
    if (current_ != nullptr && current_->attached()) {
        current_->onDetach();
    }
    if (packBackground_) {
        packBackground_->unload();
    }
}

void SG_WINDOW_LEVEL::onDetach() {
    if (packBackground_) {
        packBackground_->unload();
    }
}

void SG_WINDOW_LEVEL::onCommand(int32_t id) {
    if (id == BACK) {
        goBack_ = true;
        hide(false);
    }
}

} // namespace game
