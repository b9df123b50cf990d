#pragma once
// sgTileItem: the pager item the pack and level lists are made of. A rectangle of a given size
// centred on the item's position, with its own small layout; it is clicked by a press and a
// release of the left button inside it while it is enabled. A disabled tile draws its pictures
// dimmed (or swapped for their "_locked" twins where the data has them).
#include "engine/gui/pages.h"

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

namespace game {

class sgTileItem : public TAM::G_PAGES_ITEM {
public:
    // A layout may hold two looks of the tile: the widget with this id (and its children) is
    // shown while the tile is enabled, the other while it is not.
    enum : int32_t { kShownWhenEnabled = 90, kShownWhenDisabled = 91 };
    // The size of an open tile under the pointer.
    static constexpr float kHoverScale = 1.06f;

    sgTileItem(int32_t index, const pugi::xml_node& element);

    int32_t width() override { return width_; }
    int32_t height() override { return height_; }
    void onAttach() override;
    void onDetach() override;
    void render() override;
    int32_t keyDown(int32_t key) override;
    int32_t keyUp(int32_t key) override;
    int32_t mouseMove() override;

    // Replaces the layout with the element's widgets.
    void loadGui(const pugi::xml_node& layout);
    void setSize(int32_t w, int32_t h) {
        width_ = w;
        height_ = h;
    }
    void setItemEnabled(bool value);
    // An enabled tile that takes no click (a hard frame already bowled shows its marks).
    void setClickable(bool value) { clickable_ = value; }
    bool itemEnabled() const { return enabled_; }
    bool itemClickable() const { return enabled_ && clickable_; }
    // The keyboard focus rests on open tiles; a window's focus starts on the one preferred.
    bool takesFocus() const override { return itemClickable() && attached_; }
    bool prefersFocus() const override { return preferred_ && takesFocus(); }
    void setPrefersFocus(bool value) { preferred_ = value; }
    bool attached() const { return attached_; }
    // Whether a screen point lies inside the tile.
    bool contains(float x, float y) const;
    // The text of a wide label of the layout (nothing when there is no such label).
    void setLabel(int32_t id, const std::u16string& text);
    std::u16string label(int32_t id) const;

    // Every wide label's layout text is a key of the string table: replaced by its text.
    void translate(const std::function<std::u16string(const std::string&)>& text);

private:
    void paintEnabledState();

    int32_t width_ = 0;
    int32_t height_ = 0;
    bool enabled_ = true;
    bool clickable_ = true;
    bool attached_ = false;
    bool pressed_ = false;
    bool preferred_ = false;
};

// Draws the layouts of many items as one: level by level, every widget of a level grouped by
// its texture across all the items, so a page of tiles costs a few draw calls; each item's
// own widgets keep their order (its labels stay over its picture).
void renderItemsGrouped(const std::vector<TAM::gGui*>& guis);
// The layouts of every item of a pager.
std::vector<TAM::gGui*> itemGuis(const TAM::gPages& pages);

} // namespace game
