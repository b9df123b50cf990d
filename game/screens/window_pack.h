#pragma once
// "packs": the pack list. A pager of pack tiles (pages_pack.h), page arrows, Back; an open
// pack leads through a black cover to its level list.
#include "engine/gui/pages.h"
#include "engine/gui/window.h"
#include "game/screens/pages_pack.h"

#include <string>

namespace game {

class sgScreenHost;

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
