/*
 * Turns pack, player and layout data into the values the pack and level screens show, keeping no
 * state of its own; without a current player there is no record and the mode counts as not hard.
 */
#include "game/screens/screen_values.h"

#include "engine/gui/xml_values.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_solitaire.h"
#include "game/screens/screen_host.h"
#include "game/screens/tile_item.h"

#include <cstdio>
#include <vector>

namespace game {

std::u16string decimalText(int32_t value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

bool readTileSize(const pugi::xml_node& element, sgTileItem& item) {
    std::vector<float> n = TAM::gui_values::parseNumbers(element.attribute("size").as_string());
    if (n.size() < 2) {
        return false;
    }
    // Fractions are cut off toward zero and numbers after the second are ignored: 120.7 and 90
    // give a tile of 120 by 90.
    item.setSize(static_cast<int32_t>(n[0]), static_cast<int32_t>(n[1]));
    return true;
}

const gPackRecord* packRecordOf(sgScreenHost& host, const gPackDescription& pack) {
    gPlayer_Solitaire* player = host.currentPlayer();
    return player != nullptr ? player->findPack(pack.name()) : nullptr;
}

bool hardMode(sgScreenHost& host) {
    gPlayer_Solitaire* player = host.currentPlayer();
    return player != nullptr && player->difficulty() == kHard;
}

std::string packNameKey(const gPackDescription& pack) {
    char key[32];
    // The index counts from 0 and the key from 1, padded to two digits: index 4 gives
    // "pack_05_name".
    std::snprintf(key, sizeof key, "pack_%02d_name", pack.index() + 1);
    return key;
}

} // namespace game
