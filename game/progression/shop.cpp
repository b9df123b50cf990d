/*
 * Builds a tree of shop items from XML, finds the one that applies to a player's count, and sells
 * it. A purchase raises the counter named after the item, and shopItem looks up "player_" names by
 * that same counter, so buying moves the player on to the next tier. The table owns its items;
 * pointers it hands out stay valid while it lives.
 */
#include "game/progression/shop.h"

namespace game {

namespace {

// Tier chains in real files are a few deep; a deeper file is refused rather than recursed.
constexpr int kMaxTierDepth = 64;

} // namespace

void gShopItem::read(pugi::xml_node element, int depth) {
    name = element.attribute("name").as_string();
    price = element.attribute("price").as_int(0);
    annotation = element.attribute("annotation").as_string();
    image = element.attribute("image").as_string();
    endless = TAM::xmlFlag(element.attribute("endless").value());
    limit = element.attribute("value").as_int(0);
    // An item at depth 64 keeps its own attributes and loses only its tiers; load still succeeds.
    if (depth >= kMaxTierDepth) {
        return;
    }
    for (pugi::xml_node tier = element.child("item"); tier; tier = tier.next_sibling()) {
        auto next = std::make_unique<gShopItem>();
        next->read(tier, depth + 1);
        tiers.push_back(std::move(next));
    }
}

bool gShopTable::load(pugi::xml_node root) {
    if (!root) {
        return false;
    }
    for (pugi::xml_node element = root.child("item"); element; element = element.next_sibling()) {
        auto item = std::make_unique<gShopItem>();
        item->read(element);
        items_.push_back(std::move(item));
    }
    return true;
}

const gShopItem* gShopTable::match(const gShopItem& item, const std::string& name, int32_t count) {
    // The item goes before its tiers, depth first. With a limit of 3 and a tier of the same name
    // limited to 5, counts 0 to 2 give the item, 3 and 4 the tier, and 5 gives null.
    if (item.name == name && (item.endless || count < item.limit)) {
        return &item;
    }
    for (const auto& tier : item.tiers) {
        if (const gShopItem* found = match(*tier, name, count)) {
            return found;
        }
    }
    return nullptr;
}

const gShopItem* gShopTable::find(const std::string& name, int32_t count) const {
    for (const auto& item : items_) {
        if (const gShopItem* found = match(*item, name, count)) {
            return found;
        }
    }
    return nullptr;
}

const gShopItem* gShopTable::shopItem(const gPlayer_Solitaire* player,
                                      const std::string& name) const {
    if (player == nullptr) {
        return nullptr;
    }
    if (name.compare(0, 7, "player_") == 0) {
        return find(name, player->counter(name));
    }
    return find(name, 0);
}

bool buy(const gShopItem* item, gPlayer_Solitaire* player) {
    // Money equal to the price is enough; a refusal changes no counter.
    if (item == nullptr || player == nullptr || player->money() < item->price) {
        return false;
    }
    player->addCounter(item->name, 1);
    player->takeCounter(kPlayerMoney, item->price);
    return true;
}

} // namespace game
