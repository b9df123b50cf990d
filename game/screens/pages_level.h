#pragma once
// gPages_Level: the level pager of one pack, made from the pack's "levels" settings; its
// gLevel_Item tiles show the frame number and the marks of the best roll, and are enabled by
// the player's progress and the mode's rules (hard mode bowls the frames in order).
#include "engine/gui/pages.h"
#include "game/screens/tile_item.h"

#include <pugixml.hpp>

#include <string>

namespace game {

class gPackDescription;
class gPages_Level;
class sgScreenHost;

class gLevel_Item : public sgTileItem {
public:
    gLevel_Item(int32_t index, const pugi::xml_node& element, gPages_Level& pages);

    // Takes the shared layout, size and spaces when the item's own element has none.
    void applyExample(const pugi::xml_node& example);
    // Clears the marks and enables the level by the player's progress and the mode's rules.
    void onAttach() override;
    void refreshState();

    const std::u16string& spaces() const { return spaces_; }
    // The frame number in the tile's labels.
    void setNumber();

private:
    gPages_Level& pages_;
    std::u16string spaces_;
    bool ownLayout_ = false;
    bool ownSize_ = false;
    bool ownSpaces_ = false;
};

// The level pager of one pack: one item per level element of the pack's "levels" settings.
class gPages_Level : public TAM::gPages {
public:
    gPages_Level(const gPackDescription& pack, sgScreenHost& host);

    TAM::G_PAGES_ITEM* createItem(const pugi::xml_node& element, int32_t index) override;
    void onExample(const pugi::xml_node& element) override;
    void onItemClicked(TAM::G_PAGES_ITEM* item) override;
    void render() override;
    void onAttach() override;
    void onDetach() override;

    // Every item's marks and enabled state from the current player's progress.
    void refreshStates();
    bool attached() const { return attached_; }
    const gPackDescription& pack() const { return pack_; }
    sgScreenHost& host() { return host_; }
    // Whether the level with this index may be started now.
    bool levelOpen(int32_t index) const;

private:
    static void confirmFromBegin(void* self, bool yes);

    const gPackDescription& pack_;
    sgScreenHost& host_;
    bool attached_ = false;
};

} // namespace game
