#pragma once
// The level file: the `level` element of the document, with its three counts and one child
// per board card (the first `card` and every element after it, whatever its name).
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct sgCardState;

struct sgLevelCard {
    int32_t id = -1;
    int32_t zLayer = 0;
    float x = 0.0f;
    float y = 0.0f;
    bool hasX = false;
    bool hasY = false;
    float angle = 0.0f; // degrees
    int32_t assignedValue = -1;
    bool special = false;
    std::vector<int32_t> under;
    std::vector<int32_t> over;
    // Where the element starts in the file (a byte offset, for messages).
    ptrdiff_t offset = -1;

    // Offsets of each under / over entry, in the order of the lists.
    std::vector<ptrdiff_t> underOffsets;
    std::vector<ptrdiff_t> overOffsets;

    // The layout state (face down, shown from behind, when something lies on it) and the live
    // state the card starts with.
    void fillStates(sgCardState& layout, sgCardState& live) const;
};

struct sgLevelData {
    int32_t levelNumber = 0;
    uint32_t numberOfBonusCards = 0;
    int32_t numberOfCardsInStockPile = 0;
    std::vector<sgLevelCard> cards;
    ptrdiff_t offset = -1;
};

// Larger levels are refused: no real board or stockpile comes near them, and building one would
// stall the game.
constexpr int32_t kMaxBoardCards = 1000;
constexpr int32_t kMaxStockpileCards = 1000;

// Reads the `level` element as the game does. False, with the reason, when the level cannot be
// built safely (too many cards); missing attributes take their defaults.
bool readLevel(const pugi::xml_node& level, sgLevelData& out, std::string& error);

// The document's `level` element, or an empty node.
pugi::xml_node levelElement(const pugi::xml_document& document);

} // namespace game
