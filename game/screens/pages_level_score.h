#pragma once
// gPages_Level_Score: the pack's score sheet under the level list, one gLevel_Score_Item per
// frame with its marks and the running total.
#include "engine/gui/pages.h"
#include "game/screens/tile_item.h"

#include <pugixml.hpp>

#include <string>

namespace game {

class gPackDescription;
class sgScreenHost;

class gLevel_Score_Item : public sgTileItem {
public:
    gLevel_Score_Item(int32_t index, const pugi::xml_node& element);

    void applyExample(const pugi::xml_node& example);
    // Row for level n: its number, the marks of level n - 1's record, the running total.
    void fill(sgScreenHost& host, const gPackDescription& pack);

    int32_t level() const { return level_; }
    // A row of the score table shows; it is nothing to press.
    bool takesFocus() const override { return false; }

private:
    int32_t level_ = 0;
    std::u16string spaces_;
    bool ownLayout_ = false;
    bool ownSize_ = false;
    bool ownSpaces_ = false;
};

class gPages_Level_Score : public TAM::gPages {
public:
    TAM::G_PAGES_ITEM* createItem(const pugi::xml_node& element, int32_t index) override;
    void onExample(const pugi::xml_node& element) override;
    void onItemClicked(TAM::G_PAGES_ITEM*) override {}
    void render() override;

    void fill(sgScreenHost& host, const gPackDescription& pack);
};

} // namespace game
