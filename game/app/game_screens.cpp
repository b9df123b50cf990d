// The screens' host: the tutorial's screen steps and the windows the scene opens and closes.
#include "game/app/game.h"

#include "game/app/game_internal.h"

namespace game {

// ---- the tutorial's screen steps -------------------------------------------------------------

void gGame::tutorialScreenReady(const std::string&, int32_t step) {
    tutorialStart(step);
}
void gGame::tutorialStepDone() {
    tutorialCompleteStep();
}
void gGame::tutorialResetStep() {
    tutorialStop();
}
// Moves on only while the running step is of the given type, so a call meant for another step
// leaves the tutorial where it is.
void gGame::tutorialMoveOnFor(const std::string& type) {
    TC_TUTORIAL* tutorial = gameTutorial();
    if (tutorial != nullptr && tutorial->currentStep() != nullptr &&
        tutorial->currentStepType() == type) {
        tutorial->next();
    }
}
// Like its neighbours, does nothing when the game has no tutorial.
void gGame::tutorialStart(int32_t step) {
    if (TC_TUTORIAL* tutorial = gameTutorial()) {
        tutorial->start(step);
    }
}
void gGame::tutorialCompleteStep() {
    if (TC_TUTORIAL* tutorial = gameTutorial()) {
        tutorial->completeStep();
    }
}
void gGame::tutorialStop() {
    if (TC_TUTORIAL* tutorial = gameTutorial()) {
        tutorial->stop();
    }
}
// Both a missing tutorial and kNone come back as -1, so a caller has one value to test; a running
// step keeps its own index, 2 staying 2.
int32_t gGame::tutorialCurrentIndex() const {
    const TC_TUTORIAL* tutorial = gameTutorial();
    if (tutorial == nullptr || tutorial->currentIndex() == TC_TUTORIAL::kNone) {
        return -1;
    }
    return static_cast<int32_t>(tutorial->currentIndex());
}

void gGame::openWindow(const std::string& name) {
    windows().show(name, false);
}

void gGame::closeWindow(const std::string& name) {
    windows().hide(name, false);
}

// Hides nothing itself; a caller that wants other windows gone has to close them.
void gGame::goToMainMenu() {
    showTitle();
}

} // namespace game
