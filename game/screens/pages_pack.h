#pragma once
// gPages_Pack: the pager of pack tiles; each gPagesPack_Item shows the pack's own look, its
// bowling total and its target in the current mode, and only open packs are enabled.
#include "engine/gui/pages.h"
#include "game/screens/tile_item.h"

#include <string>

namespace game {

class gPackDescription;
class sgScreenHost;
class SG_WINDOW_PACK;

class gPagesPack_Item : public sgTileItem {
public:
    gPagesPack_Item(int32_t index, const gPackDescription& pack);

    // Total and target from the player's progress in the current mode; open packs only are
    // enabled.
    void refreshFrom(sgScreenHost& host);

    const gPackDescription& pack() const { return pack_; }
    const std::u16string& scoreText() const { return scoreText_; }

private:
    const gPackDescription& pack_;
    std::u16string scoreText_;
};

class gPages_Pack : public TAM::gPages {
public:
    explicit gPages_Pack(SG_WINDOW_PACK& window) : window_(window) {}

    // One item per pack of the catalogue, in catalogue order.
    void rebuild(sgScreenHost& host);
    void render() override;
    TAM::G_PAGES_ITEM* createItem(const pugi::xml_node&, int32_t) override { return nullptr; }
    void onItemClicked(TAM::G_PAGES_ITEM* item) override;
    void onAttach() override;

private:
    SG_WINDOW_PACK& window_;
};

} // namespace game
