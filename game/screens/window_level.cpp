/*
 * Shows the levels of the catalogue's current pack, keeping one level pager per pack and lending
 * the current one to the window as a bot. Each showing swaps the pagers if the pack has changed,
 * refreshes their states, fills the score sheet and loads the background that is drawn beneath the
 * window. Back only sets goBack_ and starts the hide; onHidden then opens the pack windows,
 * detaches the pager and unloads the background.
 */
#include "game/screens/window_level.h"

#include "engine/gui/label.h"
#include "engine/gui/transform_auto.h"
#include "engine/gui/window_manager.h"
#include "engine/gui/xml_values.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_solitaire.h"
#include "game/screens/screen_host.h"
#include "game/screens/screen_values.h"

#include <cmath>

namespace game {

// --- SG_WINDOW_LEVEL -----------------------------------------------------------------------

SG_WINDOW_LEVEL::SG_WINDOW_LEVEL(const pugi::xml_node& element, sgScreenHost& host)
    : G_WINDOW(element), host_(host) {
    if (pugi::xml_node scores = element.child("gPagesScore")) {
        score_ = new gPages_Level_Score();
        score_->loadFile(scores.attribute("file").as_string());
        score_->setParent(&root());
        std::vector<float> pos = TAM::gui_values::parseNumbers(scores.attribute("pos").as_string());
        if (pos.size() >= 2) {
            score_->setPosition(pos[0], pos[1]);
        }
        addBot(score_);
    }
}

SG_WINDOW_LEVEL::~SG_WINDOW_LEVEL() {
    // The level pager is borrowed: the window's bots must not delete it.
    if (current_ != nullptr) {
        // Members are destroyed before the base class, so levelPages_ would free a pager that
        // G_WINDOW still counted among its bots.
        removeBot(current_);
    }
}

gPages_Level* SG_WINDOW_LEVEL::levelPages(const gPackDescription& pack) {
    // A new name gets an empty slot, filled just below. The pager then keeps its address, which
    // lets onShowBegin compare pagers by pointer.
    std::unique_ptr<gPages_Level>& pages = levelPages_[pack.name()];
    if (!pages) {
        pages = std::make_unique<gPages_Level>(pack, host_);
    }
    return pages.get();
}

void SG_WINDOW_LEVEL::onShowBegin() {
    goBack_ = false;
    const gPackDescription* pack = host_.catalogue().currentPack();
    if (pack == nullptr) {
        return;
    }
    gPages_Level* pages = levelPages(*pack);
    if (current_ != pages) {
        if (current_ != nullptr) {
            removeBot(current_);
            // The old pager lives on in levelPages_, so it is detached before being set aside and
            // can be attached again later.
            if (current_->attached()) {
                current_->onDetach();
            }
        }
        current_ = pages;
        current_->setParent(&root());
        addBot(current_);
    }
    current_->refresh();
    if (isAttached() && !current_->attached()) {
        current_->onAttach(); // items' states are set as they attach
    } else {
        current_->refreshStates();
    }
    // A new player is shown which frame to bowl first.
    host_.tutorialStart(2);
    if (score_ != nullptr) {
        score_->fill(host_, *pack);
    }
    packBackground_ = std::make_unique<TAM::G_SPRITE>(pack->background());
    packBackground_->load();
    packBackground_->setHotSpot(TAM::HS_MID);
    TAM::TS_VECTOR2 screen = TAM::guiScreenSize();
    // Halves are cut to whole coordinates: a screen 1365 wide centres the picture at 682, not
    // 682.5.
    packBackground_->setPosition(std::trunc(screen.x / 2.0f), std::trunc(screen.y / 2.0f));
    if (TAM::TC_GUI_OBJECT* name = gui().find(PACK_NAME);
        name && name->type == TAM::GUI_TYPE_WLABEL) {
        static_cast<TAM::TC_GUI_WLABEL*>(name)->setText(host_.text(packNameKey(*pack)));
    }
    const gPackRecord* record = packRecordOf(host_, *pack);
    if (TAM::TC_GUI_OBJECT* total = gui().find(PACK_TOTAL);
        total && total->type == TAM::GUI_TYPE_WLABEL) {
        static_cast<TAM::TC_GUI_WLABEL*>(total)->setText(
            decimalText(record != nullptr ? packScore(*record) : 0));
    }
}

void SG_WINDOW_LEVEL::render() {
    if (packBackground_) {
        packBackground_->draw();
    }
    G_WINDOW::render();
}

void SG_WINDOW_LEVEL::onHidden() {
    // Only a hide started by Back opens the pack windows; onShowBegin clears the flag for the next
    // showing.
    if (goBack_) {
        host_.windows().show("window_background", false);
        host_.windows().show("packs", false);
    }
    if (current_ != nullptr && current_->attached()) {
        current_->onDetach();
    }
    if (packBackground_) {
        packBackground_->unload();
    }
}

void SG_WINDOW_LEVEL::onDetach() {
    if (packBackground_) {
        packBackground_->unload();
    }
}

void SG_WINDOW_LEVEL::onCommand(int32_t id) {
    if (id == BACK) {
        host_.tutorialStop();
        // Set before the hide, so onHidden finds it however soon it runs.
        goBack_ = true;
        hide(false);
    }
}

} // namespace game
