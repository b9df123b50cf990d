/*
 * Runs the pack list from its opening to one of two exits. Showing it rebuilds the tiles for the
 * current player, and a page turn comes back through the pager's delegate call to refresh the
 * arrows. A tile click stores the pack in the catalogue and, if the player has that pack, hands
 * over to the level list behind a black cover. Back instead sets goBack_, which onHidden() reads
 * to tell the two exits apart once the window has closed.
 */
#include "game/screens/window_pack.h"

#include "engine/gui/window_manager.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_solitaire.h"
#include "game/screens/screen_host.h"

namespace game {

// --- SG_WINDOW_PACK ------------------------------------------------------------------------

SG_WINDOW_PACK::SG_WINDOW_PACK(const pugi::xml_node& element, sgScreenHost& host)
    : G_WINDOW(element), host_(host), pager_(new gPages_Pack(*this)) {
    addBot(pager_);
    pugi::xml_node settings = element.child("gPages");
    pager_->load(settings);
    pager_->setParent(&root());
    pager_->setDelegate(this);
    if (settings.attribute("pos_x") && settings.attribute("pos_y")) {
        pager_->setPosition(settings.attribute("pos_x").as_float(),
                            settings.attribute("pos_y").as_float());
    }
    gui().showButton(PREVIOUS);
    gui().showButton(NEXT);
    pager_->setDragEnabled(false);
    pager_->rebuild(host_);
}

SG_WINDOW_PACK::~SG_WINDOW_PACK() = default;

void SG_WINDOW_PACK::onShowBegin() {
    // Without a current player there is no difficulty to show, so titles, tiles and arrows stay as
    // they are.
    gPlayer_Solitaire* player = host_.currentPlayer();
    if (player == nullptr) {
        return;
    }
    bool hard = player->difficulty() == kHard;
    if (TAM::TC_GUI_OBJECT* easy = gui().find(TITLE_EASY)) {
        easy->setVisible(!hard);
    }
    if (TAM::TC_GUI_OBJECT* hardTitle = gui().find(TITLE_HARD)) {
        hardTitle->setVisible(hard);
    }
    pager_->rebuild(host_);
    // Clears the mark of an earlier Back; otherwise closing after a pack click would show the mode
    // screen again.
    goBack_ = false;
    // Comes before updateArrows(), which reads the tutorial index: the other order could leave the
    // arrows visible during the pack step.
    host_.tutorialStart(1);
    updateArrows();
}

void SG_WINDOW_PACK::onHidden() {
    // Back climbs one screen, to the choice of easy or hard that led here.
    if (goBack_) {
        TAM::gWindowManager* windows = owner();
        if (windows != nullptr && windows->find("mode_select") != nullptr) {
            windows->show("mode_select", false);
        } else {
            host_.showTitle();
        }
    }
}

void SG_WINDOW_PACK::updateArrows() {
    // While the tutorial shows the pack list, the pages stay where they are.
    bool tutorial = host_.tutorialCurrentIndex() == 1;
    if (pager_->hasNextPage() && !tutorial) {
        gui().showButton(NEXT);
    } else {
        gui().hideButton(NEXT);
    }
    if (pager_->hasPreviousPage() && !tutorial) {
        gui().showButton(PREVIOUS);
    } else {
        gui().hideButton(PREVIOUS);
    }
}

void SG_WINDOW_PACK::onPageChanged(int32_t) {
    updateArrows();
}

void SG_WINDOW_PACK::onCommand(int32_t id) {
    switch (id) {
    case PREVIOUS:
        pager_->previousPage();
        break;
    case NEXT:
        pager_->nextPage();
        break;
    case BACK:
        host_.tutorialStop();
        goBack_ = true;
        hide(false);
        break;
    default:
        break;
    }
}

void SG_WINDOW_PACK::packClicked(gPagesPack_Item& item) {
    gLevelCatalogue& catalogue = host_.catalogue();
    // Runs before the player check, so a click on a pack the player lacks still moves the
    // catalogue's selection but opens nothing.
    catalogue.selectPack(item.pack().index());
    host_.playSound("btnclick");
    gPlayer_Solitaire* player = host_.currentPlayer();
    if (player == nullptr || player->findPack(item.pack().name()) == nullptr) {
        return;
    }
    host_.tutorialCompleteStep();
    TAM::gWindowManager& windows = host_.windows();
    if (TAM::G_WINDOW* black = windows.find("window_black_screen")) {
        // The level list opens from this callback, so it is set before the cover is told to show.
        black->setCallback(TAM::WINDOW_ON_SHOWN, this, &SG_WINDOW_PACK::blackScreenShown);
        windows.show("window_black_screen", false);
    } else {
        blackScreenShown(this); // no cover in the data: straight to the level list
    }
    hide(false);
}

void SG_WINDOW_PACK::blackScreenShown(void* self) {
    auto* window = static_cast<SG_WINDOW_PACK*>(self);
    TAM::gWindowManager& windows = window->host_.windows();
    // Once only: the cover may be shown again for other reasons.
    if (TAM::G_WINDOW* black = windows.find("window_black_screen")) {
        black->setCallback(TAM::WINDOW_ON_SHOWN, nullptr, nullptr);
    }
    windows.detach("levels");
    windows.show("levels", false);
    // The cover goes only after the level list has been told to show, so the change of screens
    // happens behind it.
    windows.hide("window_black_screen", false);
    windows.hide("window_background", false);
}

} // namespace game
