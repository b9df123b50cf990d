/*
 * Builds one pack's level tiles from XML, shows the player's progress on them and starts the level
 * clicked. The tiles hold a reference back to the pager, so their look and the answer to a click
 * rest on the same levelOpen rule. Progress is read from the pack's record on attach and on
 * refreshStates; a change in the record shows after one of these. In hard mode the first level of
 * a longer pack goes through a confirm window, whose yes restarts the pack.
 */
#include "game/screens/pages_level.h"

#include "engine/gui/window_manager.h"
#include "engine/gui/xml_values.h"
#include "game/gameplay/bowling.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_solitaire.h"
#include "game/screens/screen_host.h"
#include "game/screens/screen_values.h"

namespace game {

// --- gLevel_Item ---------------------------------------------------------------------------

gLevel_Item::gLevel_Item(int32_t itemIndex, const pugi::xml_node& element, gPages_Level& pages)
    : sgTileItem(itemIndex, element), pages_(pages) {
    // A layout present once the base constructor is done counts as the tile's own, and
    // applyExample then leaves it alone.
    ownLayout_ = gui != nullptr;
    ownSize_ = readTileSize(element, *this);
    if (pugi::xml_attribute spaces = element.attribute("spaces")) {
        spaces_ = TAM::gui_values::utf16FromUtf8(spaces.as_string());
        ownSpaces_ = true;
    }
    setNumber();
}

void gLevel_Item::setNumber() {
    // The closed look of the tile carries the number too.
    setLabel(2, decimalText(index + 1));
    setLabel(15, decimalText(index + 1));
}

// Layout, size and spaces fall back separately: a tile with its own size but no layout takes the
// example's layout and keeps its size.
void gLevel_Item::applyExample(const pugi::xml_node& example) {
    if (!ownLayout_) {
        if (pugi::xml_node layout = example.child("GUI")) {
            loadGui(layout);
            // The labels belong to the layout, so numbers written before loadGui have to be
            // written again.
            setNumber();
        }
    }
    if (!ownSize_) {
        readTileSize(example, *this);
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
    const gPackRecord* record = packRecordOf(pages_.host(), pages_.pack());
    // The sign is tested before the cast, since -1 as size_t would be a huge number. A tile
    // without a level in the record stays disabled with blank marks.
    if (record == nullptr || index < 0 || static_cast<size_t>(index) >= record->levels.size()) {
        setItemEnabled(false);
        setPrefersFocus(false);
        return;
    }
    const std::vector<int32_t>& rolls = record->levels[static_cast<size_t>(index)].progress;
    // With lastLevel 2 in hard mode, tile 3 without rolls is open and prefers focus, tile 1 with
    // rolls is enabled but not clickable, and tile 5 without rolls is disabled.
    bool open = pages_.levelOpen(index);
    // A hard frame already bowled is closed to play, but shows its marks as an open tile does.
    setItemEnabled(open || !rolls.empty());
    setClickable(open);
    // The next frame to bowl: open and not bowled yet.
    setPrefersFocus(open && rolls.empty());
    setLabel(3, rollTextWide(rolls, spaces_));
    // A frame left in progress says so where its rolls would stand.
    if (pages_.host().levelInProgress(pages_.pack().name(), index)) {
        // Has to follow the marks, because it overwrites the same label.
        setLabel(3, pages_.host().text("levels_in_progress"));
    }
}

// --- gPages_Level --------------------------------------------------------------------------

gPages_Level::gPages_Level(const gPackDescription& pack, sgScreenHost& host)
    : pack_(pack), host_(host) {
    load(pack.levelsSettings());
    for (size_t i = 0; i < itemCount(); ++i) {
        auto* tile = static_cast<gLevel_Item*>(item(i));
        tile->translate([&host](const std::string& key) { return host.text(key); });
        // Written after translate, so the number is what labels 2 and 15 end up with.
        tile->setNumber();
    }
    pugi::xml_node settings = pack.levelsSettings();
    // One coordinate without the other is ignored.
    if (settings.attribute("pos_x") && settings.attribute("pos_y")) {
        setPosition(settings.attribute("pos_x").as_float(), settings.attribute("pos_y").as_float());
    }
}

TAM::G_PAGES_ITEM* gPages_Level::createItem(const pugi::xml_node& element, int32_t index) {
    // The casts of item(i) to gLevel_Item in this class rely on this type being made here.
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
        // With lastLevel 4, index 5 passes while 4 and 6 do not; index 0 never reaches this test
        // and stays open.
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
    // Set before the base runs, so code called from the base's onAttach already sees attached() as
    // true.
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
    // The rule is asked again at the click, so starting a level does not depend on how fresh the
    // tile's state is.
    if (!levelOpen(level)) {
        return;
    }
    const gPackRecord* record = packRecordOf(host_, pack_);
    // This branch returns without starting anything; level 0 then starts from confirmFromBegin. A
    // pack with a single level skips the question.
    if (hardMode(host_) && level == 0 && record != nullptr && record->levels.size() > 1) {
        // Starting a hard pack over loses its frames: ask first.
        TAM::gWindowManager& windows = host_.windows();
        if (windows.find("levels_confirm_from_begin") != nullptr) {
            windows.showConfirm("levels_confirm_from_begin", this, &gPages_Level::confirmFromBegin,
                                false);
        }
        return;
    }
    host_.tutorialCompleteStep();
    host_.startLevel(pack_.index(), level, std::string());
}

void gPages_Level::confirmFromBegin(void* self, bool yes) {
    auto* pages = static_cast<gPages_Level*>(self);
    if (!yes) {
        return;
    }
    gLevelCatalogue& catalogue = pages->host_.catalogue();
    // restartPack is given the player but no pack, so the pack has to be selected first.
    catalogue.selectPack(pages->pack_.index());
    catalogue.restartPack(pages->host_.currentPlayer());
    pages->host_.discardFrame();
    // Saved after the restart and the discard, so both are in place before level 0 starts.
    pages->host_.savePlayers();
    pages->host_.startLevel(pages->pack_.index(), 0, std::string());
}

} // namespace game
