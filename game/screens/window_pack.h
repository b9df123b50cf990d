#pragma once
// "packs": the pack list. A pager of pack tiles (the pack's own look, its bowling total and
// target in the current mode), page arrows, Back; an open pack leads through a black cover to
// its level list.
#include "engine/gui/pages.h"
#include "engine/gui/window.h"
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

class SG_WINDOW_PACK : public TAM::G_WINDOW, public TAM::TIPagesDelegate {
public:
    enum : int32_t { BACK = 1, TITLE_EASY = 2, TITLE_HARD = 3, PREVIOUS = 4, NEXT = 5 };

    SG_WINDOW_PACK(const pugi::xml_node& element, sgScreenHost& host);
    ~SG_WINDOW_PACK() override;

    void onShowBegin() override;
    void onHidden() override;
    void onCommand(int32_t id) override;
    void onPageChanged(int32_t page) override;

    // A tile was clicked.
    void packClicked(gPagesPack_Item& item);
    void updateArrows();

    gPages_Pack& pager() { return *pager_; }
    bool goBack() const { return goBack_; }

private:
    static void blackScreenShown(void* self);

    sgScreenHost& host_;
    gPages_Pack* pager_; // one of the window's bots
    bool goBack_ = false;
};

} // namespace game
