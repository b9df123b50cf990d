#pragma once
// The shop: items as chains of price tiers, each tier applying while the player's count of
// the item is below its limit (or always, when it is endless).
#include "game/progression/player_solitaire.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class gShopItem {
public:
    bool endless = false;
    int32_t price = 0;
    int32_t limit = 0; // from "value"
    std::string name;  // the counter a purchase increases
    std::string annotation;
    std::string image;
    std::vector<std::unique_ptr<gShopItem>> tiers;

    void read(pugi::xml_node element, int depth = 0);
};

class gShopTable {
public:
    // False for a null element.
    bool load(pugi::xml_node root);
    const gShopItem* find(const std::string& name, int32_t count) const;
    static const gShopItem* match(const gShopItem& item, const std::string& name, int32_t count);
    // None without a player; names starting with "player_" are matched with the player's
    // counter of that name, other names with 0.
    const gShopItem* shopItem(const gPlayer_Solitaire* player, const std::string& name) const;
    const std::vector<std::unique_ptr<gShopItem>>& items() const { return items_; }

private:
    std::vector<std::unique_ptr<gShopItem>> items_;
};

// Buys one unit when the player has the price: adds 1 to the item's counter and takes the
// price from "player_money". True when bought (the caller refreshes the shop and shows
// "purchase_success"); the purchase is saved with the next save of the player list.
bool buy(const gShopItem* item, gPlayer_Solitaire* player);

} // namespace game
