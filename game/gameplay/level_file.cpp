/*
 * Reads a level's XML into plain records and turns a card record into the two states of a board
 * card. readLevel walks the cards in document order and stops at the first broken limit with an
 * error text. File offsets are stored next to what was read. fillStates completes the layout state
 * first and derives the live state from it.
 */
#include "game/gameplay/level_file.h"

#include "engine/graphics/transform.h"
#include "game/gameplay/card.h"

#include <cstring>

namespace game {

namespace {

constexpr float kDegrees = 3.14159265358979323846f / 180.0f;

// Ids and offsets are appended in pairs, so the same index in both lists belongs to one entry.
// Text that is not a number reads as 0.
void readIds(const pugi::xml_node& card, const char* name, std::vector<int32_t>& ids,
             std::vector<ptrdiff_t>& offsets) {
    for (pugi::xml_node entry : card.children(name)) {
        ids.push_back(entry.text().as_int());
        offsets.push_back(entry.offset_debug());
    }
}

} // namespace

void sgLevelCard::fillStates(sgCardState& layoutState, sgCardState& liveState) const {
    layoutState.id = id;
    layoutState.zLayer = zLayer;
    // Unless both coordinates were given, the position already in the layout state is kept.
    if (hasX && hasY) {
        layoutState.transform.position = {x, y, 0.0f};
    }
    // The layout angle is negated: 30 degrees becomes about -0.524 radians. A card with an empty
    // over list gets +0.524 in its live state below, while one with entries keeps -0.524 and a
    // half turn about y.
    layoutState.transform.rotation.z = -angle * kDegrees;
    layoutState.transform.rotation.y = over.empty() ? 0.0f : 3.14159265358979323846f;
    layoutState.value = assignedValue;
    layoutState.special = special;
    layoutState.under = under;
    layoutState.over = over;
    // The copy has to follow the last layout field, and the live-only rotation has to follow the
    // copy, or it would be overwritten.
    liveState.copyFrom(layoutState);
    if (over.empty()) {
        liveState.transform.rotation.z = angle * kDegrees;
    }
}

pugi::xml_node levelElement(const pugi::xml_document& document) {
    return document.child("level");
}

bool readLevel(const pugi::xml_node& level, sgLevelData& out, std::string& error) {
    // Clearing first keeps cards of an earlier read out of a reused object. After a failure it
    // holds whatever was read up to then.
    out = sgLevelData{};
    if (!level) {
        error = "no <level> element";
        return false;
    }
    out.offset = level.offset_debug();
    out.levelNumber = level.attribute("levelNumber").as_int(0);
    out.numberOfBonusCards = level.attribute("numberOfBonusCards").as_uint(0);
    out.numberOfCardsInStockPile = level.attribute("numberOfCardsInStockPile").as_int(0);
    if (out.numberOfCardsInStockPile > kMaxStockpileCards) {
        error = "numberOfCardsInStockPile " + std::to_string(out.numberOfCardsInStockPile) +
                " is more than " + std::to_string(kMaxStockpileCards);
        return false;
    }
    pugi::xml_node element = level.child("card");
    // The walk starts at the first "card" child and then takes each later sibling element,
    // whatever its name.
    for (; element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element) {
            continue;
        }
        // Tested before the card is added, so exactly kMaxBoardCards cards are still accepted.
        if (static_cast<int32_t>(out.cards.size()) >= kMaxBoardCards) {
            error = "more than " + std::to_string(kMaxBoardCards) + " cards";
            return false;
        }
        sgLevelCard card;
        card.offset = element.offset_debug();
        card.id = element.attribute("id").as_int(-1);
        card.zLayer = element.attribute("zLayer").as_int(0);
        pugi::xml_attribute x = element.attribute("x");
        pugi::xml_attribute y = element.attribute("y");
        // In pugixml empty() means that the attribute is absent, so x="" counts as given and reads
        // as 0.
        card.hasX = !x.empty();
        card.hasY = !y.empty();
        card.x = x.as_float(0.0f);
        card.y = y.as_float(0.0f);
        card.angle = element.attribute("angle").as_float(0.0f);
        card.assignedValue = element.attribute("assignedValue").as_int(-1);
        card.special = TAM::readXmlBool(element.attribute("isSpecial").as_string(""));
        readIds(element, "under", card.under, card.underOffsets);
        readIds(element, "over", card.over, card.overOffsets);
        out.cards.push_back(std::move(card));
    }
    return true;
}

} // namespace game
