// The gameplay scene's flow: pause and restart, named events, leaving, the tutorial's steps and the
// scene's signals.
#include "game/gameplay/gameplay.h"

#include "game/gameplay/board.h"
#include "game/gameplay/signals.h"

#include <charconv>
#include <limits>

namespace game {

namespace {

// The N of a tutorial name "card_N" (a whole decimal number); none for any other name.
std::optional<int32_t> tutorialCardId(const std::string& name) {
    constexpr std::string_view prefix = "card_";
    if (name.rfind(prefix, 0) != 0) {
        return std::nullopt;
    }
    int32_t id = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [end, error] = std::from_chars(first, last, id);
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return id;
}

// Stockpile cards have ids below -1, apart from the board's; the slot card a step pairs gets
// one of its own, below all of them, so that only it, and not every slot card, becomes
// pressable.
int32_t freeCardId(const sgDeck& deck) {
    int32_t lowest = -1;
    for (const auto& card : deck.cards()) {
        lowest = std::min(lowest, card->live.id);
    }
    return lowest > std::numeric_limits<int32_t>::min() + 1 ? lowest - 1 : -2;
}

} // namespace

// --- pause, restart -----------------------------------------------------------------------

void sgGameplay::pause() {
    ++pauseCount;
}

void sgGameplay::resume() {
    // Restart, next level and leaving a level resume whether or not anything paused: the
    // count never goes below 0, or the next pause would not stop play.
    if (pauseCount > 0) {
        --pauseCount;
    }
    if (pauseCount < 1) {
        host_.closeWindow("gameplay_pause");
        if (sgTutorialLink* tutorial = host_.tutorial()) {
            tutorial->resume();
        }
    }
}

void sgGameplay::openPauseWindow() {
    if (board_->busy) {
        return;
    }
    pause();
    host_.openWindow("gameplay_pause");
    if (sgTutorialLink* tutorial = host_.tutorial()) {
        tutorial->pause();
    }
}

void sgGameplay::restart() {
    if (board_->busy) {
        return;
    }
    frameEnded_ = false;
    lastResult_ = -1;
    // A frame bowled again starts from nothing, as the next frame does; the coins the
    // earlier attempt won stay the player's.
    setValue("score_earned", 0);
    // A frame begun again is a new frame: the saved one and its undo history go.
    clearHint();
    history_.clear();
    frameDirty_ = false;
    undoBarrier_ = false;
    needBase_ = true;
    host_.discardFrame();
    board_->restart();
    resume();
}

// --- named events -------------------------------------------------------------------------

void sgGameplay::namedEvent(const std::string& name) {
    if (name == "level_use_joker") {
        armJoker();
    } else if (name == "level_use_shuffle") {
        reshuffle();
    } else if (name == "level_close_levels" || name == "level_close_main_menu") {
        resume();
        clearAwayAndLeave(name == "level_close_main_menu");
    } else if (name == "level_pause") {
        pause();
    } else if (name == "level_pause_windows") {
        openPauseWindow();
    } else if (name == "level_resume") {
        resume();
    } else if (name == "level_restart") {
        restart();
    } else if (name == "level_block_input") {
        for (TAM::G_WINDOW* window : hud_->registered()) {
            window->setInputLocked(true);
        }
        board_->stockpile().inputBlocked = true;
        board_->inputBlocked = true;
    } else if (name == "level_unblock_input") {
        // A notice shown during a tutorial step (a bonus) unblocks as it hides: the step's
        // own locks come back, not none.
        if (stepRunning()) {
            applyStepLocks(false);
        } else {
            clearInputLocks();
        }
    } else if (name == "level_undo") {
        undo();
    } else if (name == "level_hint") {
        showHint();
    } else if (name == "level_open_shop") {
        // A purchase is not taken back.
        frameChanged(true);
        tutorialMoveOnFor({"shop"});
        pause();
        host_.openWindow("shop");
    } else if (name == "level_next_level") {
        nextLevel();
    }
}

void sgGameplay::hideHud() {
    std::vector<TAM::G_WINDOW*> shown = hud_->stack();
    for (TAM::G_WINDOW* window : shown) {
        window->hide(false);
    }
}

void sgGameplay::clearAwayAndLeave(bool toMainMenu) {
    if (toMainMenu) {
        board_->clearAwayWithCallback([this] { goToMainMenu(); });
    } else {
        board_->clearAwayWithCallback([this] { goToLevels(); });
    }
    hideHud();
    if (sgTutorialLink* tutorial = host_.tutorial()) {
        tutorial->stop();
    }
}

void sgGameplay::goToLevels() {
    board_->active = false;
    host_.openWindow("levels");
}

void sgGameplay::goToMainMenu() {
    board_->active = false;
    host_.goToMainMenu();
    loaded = false;
}

void sgGameplay::nextLevel() {
    if (host_.currentLevelIndex() == host_.currentPackLevelCount() - 1) {
        board_->clearAwayWithCallback([this] {
            goToLevels();
            host_.showPackComplete();
        });
        hideHud();
        return;
    }
    resume();
    board_->clearAwayWithCallback([this] { hub_.raise(SIGNAL_NEXT_LEVEL, true); });
}

// --- signals ------------------------------------------------------------------------------

void sgGameplay::tutorialFinished() {
    // Everything takes input again; the saved profile keeps the passed tutorial.
    stepLocks_.reset();
    clearInputLocks();
    host_.savePlayers();
    host_.saveSettings();
}

void sgGameplay::stepStarted(TC_TUTORIAL_STEP* step) {
    if (step == nullptr) {
        return;
    }
    StepLocks locks;
    for (const std::string& name : step->disabledNames()) {
        if (name == "all_cards") {
            locks.allCards = true;
        }
    }
    locks.enabled = step->enabledNames();
    stepLocks_ = std::move(locks);
    // The allowed ids are not cleared: they add up over the steps until a match is carried
    // out or the input is unblocked.
    applyStepLocks(true);
}

bool sgGameplay::stepRunning() const {
    const sgTutorialLink* tutorial = host_.tutorial();
    return stepLocks_.has_value() && tutorial != nullptr && !tutorial->currentStepType().empty();
}

void sgGameplay::applyStepLocks(bool namedCards) {
    if (!stepLocks_) {
        return;
    }
    board_->stockpile().inputBlocked = true;
    for (TAM::G_WINDOW* window : hud_->registered()) {
        window->setInputLocked(true);
    }
    board_->inputBlocked = stepLocks_->allCards;
    enableNamed(stepLocks_->enabled, namedCards);
}

void sgGameplay::clearInputLocks() {
    for (TAM::G_WINDOW* window : hud_->registered()) {
        window->setInputLocked(false);
    }
    board_->stockpile().inputBlocked = false;
    board_->inputBlocked = false;
    board_->deck().clearAllowedIds();
}

void sgGameplay::enableNamed(const std::vector<std::string>& names, bool namedCards) {
    sgDeck& deck = board_->deck();
    sgStockpile& stockpile = board_->stockpile();
    sgCard* remembered = nullptr;
    for (const std::string& name : names) {
        std::optional<int32_t> id = tutorialCardId(name);
        if (id && !namedCards) {
            // Restoring a step's locks: its cards' ids are still allowed.
            continue;
        }
        if (id && *id != -1) {
            sgCard* card = deck.findById(*id);
            // A second named card completes the pair the first one began.
            remembered = remembered != nullptr ? nullptr : card;
        } else if (id && remembered != nullptr) {
            // The top slot card becomes the remembered card's twin, so the step's match is
            // always there to be made.
            if (sgCard* slot = stockpile.topSlotCard()) {
                slot->takeValue(remembered->live.value);
                slot->live.id = freeCardId(deck);
                deck.allowedIds().push_back(slot->live.id);
            }
            remembered = nullptr;
        } else if (id) {
            remembered = deck.findById(-1);
        } else if (name.rfind("HUD_", 0) == 0) {
            if (TAM::G_WINDOW* window = hud_->find(name)) {
                window->setInputLocked(false);
            }
        } else if (name == "ADD_DECK") {
            stockpile.inputBlocked = false;
        }
    }
}

void sgGameplay::onLevelStarted(void* self) {
    auto* gameplay = static_cast<sgGameplay*>(self);
    gameplay->resetMultiplier();
    gameplay->refreshMultiplierValues();
}

void sgGameplay::onBoardShown(void* self) {
    auto* gameplay = static_cast<sgGameplay*>(self);
    if (gameplay->host_.currentPackIndex() == 0 && gameplay->host_.currentLevelIndex() == 0) {
        if (sgTutorialLink* tutorial = gameplay->host_.tutorial()) {
            tutorial->start(3); // after the mode, pack and level-list steps
        }
    }
}

void sgGameplay::onAllSpecials(void* self) {
    static_cast<sgGameplay*>(self)->endOfFrame();
}

void sgGameplay::onCardSelected(void* self, sgCard* card) {
    static_cast<sgGameplay*>(self)->cardSelected(card);
}

void sgGameplay::onCardsMatched(void* self, sgCard* a, sgCard* b) {
    static_cast<sgGameplay*>(self)->scoreMatch(a, b);
}

void sgGameplay::onCardsDealt(void* self) {
    static_cast<sgGameplay*>(self)->frameChanged(false);
    static_cast<sgGameplay*>(self)->tutorialMoveOnFor({"add_deck", "any"});
}

void sgGameplay::onStockpileEmpty(void* self) {
    static_cast<sgGameplay*>(self)->nextTry();
}

void sgGameplay::onNamedValue(void* self, const std::string& name, TAM::gAny*) {
    static_cast<sgGameplay*>(self)->checkTrophies(name);
}

void sgGameplay::onNextLevel(void* self) {
    auto* gameplay = static_cast<sgGameplay*>(self);
    gameplay->host_.startLevel(gameplay->host_.currentLevelIndex() + 1);
}

void sgGameplay::tutorialMoveOnFor(std::initializer_list<const char*> types) {
    sgTutorialLink* tutorial = host_.tutorial();
    if (tutorial == nullptr) {
        return;
    }
    std::string step = tutorial->currentStepType();
    for (const char* type : types) {
        if (step == type) {
            tutorial->moveOn();
            return;
        }
    }
}

// --- tries and the end of the frame ---------------------------------------------------------

} // namespace game
