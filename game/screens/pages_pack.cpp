/*
 * Shows the catalogue's packs as tiles with score and target, and hands a click on to the pack
 * window. The tiles are made on the first rebuild that finds the pager empty; later rebuilds
 * refresh their scores and enabled state, so a changed catalogue adds no tiles.
 */
#include "game/screens/pages_pack.h"

#include "game/progression/level_catalogue.h"
#include "game/progression/player_solitaire.h"
#include "game/screens/screen_host.h"
#include "game/screens/screen_values.h"
#include "game/screens/window_pack.h"

#include <string>

namespace game {

// --- gPagesPack_Item -----------------------------------------------------------------------

gPagesPack_Item::gPagesPack_Item(int32_t itemIndex, const gPackDescription& pack)
    : sgTileItem(itemIndex, pugi::xml_node()), pack_(pack) {
    // The base was given an empty XML node, so look and size have to come from the pack.
    loadGui(pack.guiLayout());
    setSize(static_cast<int32_t>(pack.width()), static_cast<int32_t>(pack.height()));
}

void gPagesPack_Item::refreshFrom(sgScreenHost& host) {
    gPlayer_Solitaire* player = host.currentPlayer();
    const gPackRecord* record = player != nullptr ? player->findPack(pack_.name()) : nullptr;
    // Without a player or a record the total is 0: for a target of 150 the tile reads "0/150" and
    // is disabled.
    int32_t total = record != nullptr ? packScore(*record) : 0;
    scoreText_ = decimalText(total) + u"/" + decimalText(pack_.targetScore());
    setLabel(3, scoreText_);
    setItemEnabled(record != nullptr);
}

// --- gPages_Pack ---------------------------------------------------------------------------

void gPages_Pack::rebuild(sgScreenHost& host) {
    if (itemCount() == 0) {
        const gLevelCatalogue& catalogue = host.catalogue();
        for (int32_t i = 0; i < catalogue.packCount(); ++i) {
            if (const gPackDescription* pack = catalogue.pack(i)) {
                // The tile keeps a reference to the description, which must outlive it. Its index
                // is the catalogue's: if pack 1 is null, the second tile carries index 2.
                auto* item = new gPagesPack_Item(i, *pack);
                // The tiles' labels are translated as every window's are.
                item->translate([&host](const std::string& key) { return host.text(key); });
                addItem(item);
            }
        }
        recount();
        // Tiles added to a window that is already attached have missed its attach, so it is run
        // for them here.
        if (window_.isAttached()) {
            onAttach();
        }
    }
    for (size_t i = 0; i < itemCount(); ++i) {
        static_cast<gPagesPack_Item*>(item(i))->refreshFrom(host);
    }
}

void gPages_Pack::render() {
    renderItemsGrouped(itemGuis(*this));
}

void gPages_Pack::onItemClicked(TAM::G_PAGES_ITEM* clicked) {
    window_.packClicked(*static_cast<gPagesPack_Item*>(clicked));
}

void gPages_Pack::onAttach() {
    gPages::onAttach();
}

} // namespace game
