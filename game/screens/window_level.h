#pragma once
// "levels": the level list of the selected pack. The pack's level pager (tiles with the
// frame number and the bowling marks of the best roll), the pack's score sheet (one box per
// frame with its marks and the running total), the pack's name and total, Back. In hard mode
// the frames are bowled in order, and going back to the first asks first.
#include "engine/graphics/sprite.h"
#include "engine/gui/pages.h"
#include "engine/gui/window.h"
#include "game/screens/tile_item.h"

#include <map>
#include <memory>
#include <string>

namespace game {

class gPackDescription;
class gPages_Level;
class sgScreenHost;
class SG_WINDOW_LEVEL;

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

class gLevel_Score_Item : public sgTileItem {
public:
    gLevel_Score_Item(int32_t index, const pugi::xml_node& element);

    void applyExample(const pugi::xml_node& example);
    // Row for level n: its number, the marks of level n - 1's record, the running total.
    void fill(sgScreenHost& host, const gPackDescription& pack);

    int32_t level() const { return level_; }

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

class SG_WINDOW_LEVEL : public TAM::G_WINDOW {
public:
    enum : int32_t { BACK = 1, PACK_NAME = 2, PACK_TOTAL = 4 };

    SG_WINDOW_LEVEL(const pugi::xml_node& element, sgScreenHost& host);
    ~SG_WINDOW_LEVEL() override;

    void render() override;
    void onShowBegin() override;
    void onHidden() override;
    void onDetach() override;
    void onCommand(int32_t id) override;

    // The level pager of a pack (made on first use and kept with the window).
    gPages_Level* levelPages(const gPackDescription& pack);
    gPages_Level* currentPages() const { return current_; }
    gPages_Level_Score* scorePages() const { return score_; }
    bool goBack() const { return goBack_; }

private:
    sgScreenHost& host_;
    std::map<std::string, std::unique_ptr<gPages_Level>> levelPages_;
    gPages_Level* current_ = nullptr;     // borrowed while shown; one of the bots
    gPages_Level_Score* score_ = nullptr; // one of the bots
    std::unique_ptr<TAM::G_SPRITE> packBackground_;
    bool goBack_ = false;
};

// The localized name of a pack: the text of "pack_NN_name" for the pack with index NN - 1.
std::string packNameKey(const gPackDescription& pack);

} // namespace game
