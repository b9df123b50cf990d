// The keyboard: the focus keys of the menu windows and of the level. Every press a key makes
// is a click of the pointer's own at the focused item, through the same path as a hand's
// click (the tutorial's overlay first, the level, the windows), so the same locks and
// refusals hold; the pointer is put back where it was afterwards.
#include "game/app/game.h"

#include "engine/service/input.h"
#include "game/gameplay/board.h"
#include "game/gameplay/gameplay.h"

#include <cmath>

namespace game {

bool gGame::levelTakesKeys() {
    return gameplay_ && gameplay_->loaded && gameplay_->board().active && !modalWindowShown() &&
           windows().focusItems().empty();
}

std::vector<TAM::gFocusItem> gGame::tutorialFocusItems() {
    std::vector<TAM::gFocusItem> items;
    TC_TUTORIAL* tutorial = gameTutorial();
    if (tutorial == nullptr || tutorial->currentStep() == nullptr || tutorial->paused() ||
        modalWindowShown()) {
        return items;
    }
    const TAM::TC_GUI_OBJECT* skip = tutorial->currentStep()->gui().find(TC_TUTORIAL::kSkipButton);
    if (skip != nullptr && skip->visible && skip->enabled) {
        items.push_back(TAM::focusItemOf(*skip, "tutorial"));
    }
    return items;
}

bool gGame::focusKey(int32_t code) {
    TAM::gKeyAnswer answer;
    std::vector<TAM::gFocusItem> tutorial = tutorialFocusItems();
    if (levelTakesKeys() && code == TAM::VK_ESCAPE && !tutorial.empty()) {
        // A tutorial step over the level: Escape is its Skip (its question), not the pause.
        answer.kind = TAM::gKeyAnswer::Click;
        answer.at = {std::round(tutorial.front().rect.centreX()),
                     std::round(tutorial.front().rect.centreY())};
    } else if (levelTakesKeys()) {
        answer = gameplay_->keyFocus().key(code, gameplay_->board(), gameplay_->hud());
    } else {
        bool shift = TAM::g_input != nullptr && TAM::g_input->state(TAM::VK_SHIFT) > 0;
        // Escape over a tutorial step on a menu screen asks to skip it, as its Skip does.
        answer = windows().focusKey(code, shift, tutorial,
                                    tutorial.empty() ? nullptr : &tutorial.front());
    }
    switch (answer.kind) {
    case TAM::gKeyAnswer::None:
        return false;
    case TAM::gKeyAnswer::Click:
        clickAt(answer.at);
        break;
    case TAM::gKeyAnswer::Drag:
        dragFrom(answer.at, answer.to);
        break;
    case TAM::gKeyAnswer::Moved:
    case TAM::gKeyAnswer::Busy:
        break;
    }
    return true;
}

void gGame::clickAt(TAM::TS_VECTOR2 at) {
    TAM::TC_INPUT* input = TAM::g_input;
    if (input == nullptr) {
        return;
    }
    TAM::TS_POINT was = input->mouse();
    keyPointer_ = true;
    input->mouseMoved(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    mouseMove();
    input->keyDown(TAM::VK_LBUTTON);
    keyDown(TAM::VK_LBUTTON);
    input->keyUp(TAM::VK_LBUTTON);
    keyUp(TAM::VK_LBUTTON);
    input->mouseMoved(was.x, was.y);
    mouseMove();
    keyPointer_ = false;
}

void gGame::dragFrom(TAM::TS_VECTOR2 from, TAM::TS_VECTOR2 to) {
    TAM::TC_INPUT* input = TAM::g_input;
    if (input == nullptr) {
        return;
    }
    TAM::TS_POINT was = input->mouse();
    keyPointer_ = true;
    input->mouseMoved(static_cast<int32_t>(from.x), static_cast<int32_t>(from.y));
    mouseMove();
    input->keyDown(TAM::VK_LBUTTON);
    keyDown(TAM::VK_LBUTTON);
    input->mouseMoved(static_cast<int32_t>(to.x), static_cast<int32_t>(to.y));
    mouseMove();
    input->keyUp(TAM::VK_LBUTTON);
    keyUp(TAM::VK_LBUTTON);
    input->mouseMoved(was.x, was.y);
    mouseMove();
    keyPointer_ = false;
}

std::string gGame::focusName() {
    if (levelTakesKeys()) {
        return gameplay_->keyFocus().name(gameplay_->board());
    }
    return windows().focusName(tutorialFocusItems());
}

void gGame::renderFocusMark() {
    if (!levelTakesKeys()) {
        windows().renderFocusMark(tutorialFocusItems());
    }
}

} // namespace game
