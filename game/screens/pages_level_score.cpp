/*
 * Fills a score sheet with a row per frame: number, marks and running total. Construction and
 * applyExample settle a row's look, while its contents come from fill, which reads the player's
 * record at that moment. The sheet does not follow later progress by itself, so fill has to be
 * called again after a change.
 */
#include "game/screens/pages_level_score.h"

#include "engine/gui/xml_values.h"
#include "game/gameplay/bowling.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_solitaire.h"
#include "game/screens/screen_values.h"

namespace game {

// --- gLevel_Score_Item ---------------------------------------------------------------------

gLevel_Score_Item::gLevel_Score_Item(int32_t itemIndex, const pugi::xml_node& element)
    : sgTileItem(itemIndex, element) {
    // Levels count from 1 here: itemIndex 2 without the attribute gives level 3, which reads entry
    // 2 of the record.
    level_ = element.attribute("level").as_int(itemIndex + 1);
    ownLayout_ = gui != nullptr;
    ownSize_ = readTileSize(element, *this);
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
        readTileSize(example, *this);
    }
    if (!ownSpaces_) {
        spaces_ = TAM::gui_values::utf16FromUtf8(example.attribute("spaces").as_string());
    }
}

void gLevel_Score_Item::fill(sgScreenHost& host, const gPackDescription& pack) {
    setLabel(1, decimalText(level_));
    const gPackRecord* record = packRecordOf(host, pack);
    std::u16string marks;
    int32_t last = level_ - 1;
    // A "level" of 0 makes last -1 and fails this test, as does a level beyond the record; the row
    // then keeps its number and shows no marks or total.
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
    // An unplayed frame is blank, and a total shows once its strikes and spares have their
    // bonus balls, as on an alley's sheet.
    bool known =
        record != nullptr && !marks.empty() && frameTotalKnown(*record, last, pack.levelCount());
    // The empty string clears a total left by an earlier fill.
    setLabel(3, known ? decimalText(packScore(*record, last)) : std::u16string());
}

// --- gPages_Level_Score --------------------------------------------------------------------

TAM::G_PAGES_ITEM* gPages_Level_Score::createItem(const pugi::xml_node& element, int32_t index) {
    return new gLevel_Score_Item(index, element);
}

void gPages_Level_Score::onExample(const pugi::xml_node& element) {
    // Reaches the rows that exist at the time of the call; a row made later would not get the
    // example.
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

} // namespace game
