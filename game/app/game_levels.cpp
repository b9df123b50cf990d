// Level flow and the gameplay's host: starting levels, trophies and shop, what the scene asks.
#include "game/app/game.h"

#include "game/app/game_internal.h"

#include "engine/gui/label.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/statistics_record.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/trophies.h"
#include "game/screens/finish_panel.h"
#include "game/screens/window_level.h"

#include <algorithm>

namespace game {

// ---- levels ---------------------------------------------------------------------------------

bool gGame::startLevel(int32_t levelIndex, const std::string& packName) {
    if (!gameplay_) {
        return false;
    }
    gLevelCatalogue* levels = &catalogue();
    std::string chosenPack = packName;
    // The redirect runs before the catalogue is told anything, so the index and pack selected
    // below are whatever these two locals hold after it.
    redirectToFrame(levelIndex, chosenPack);
    levels->setCurrentLevelIndex(levelIndex);
    // An empty name keeps the pack the catalogue already has, which is how the one-argument
    // startLevel() plays another level of the same pack.
    if (!chosenPack.empty()) {
        levels->setCurrentPackName(chosenPack);
    }
    // The selection made above is not undone when a check below returns false.
    const gPackDescription* pack = levels->currentPack();
    if (pack == nullptr) {
        return false;
    }
    const std::string* file = pack->levelFile(levelIndex);
    if (file == nullptr) {
        return false;
    }
    // A level file named as a bare file lives in the pack's folder; the shipped descriptions
    // already give the whole resource name ("Pack01 level_01.xml").
    std::string name = file->find(' ') == std::string::npos ? pack->folder() + " " + *file : *file;
    // With folder "Pack01" a bare "level_03.xml" becomes "Pack01 level_03.xml"; an entry that
    // already holds a space is passed on unchanged.
    return startLevelFile(*pack, name);
}

// The level is loaded before a single window is touched, so a file that fails to load leaves the
// player on the screen they came from. Once it has loaded, the menus are cleared away, and only
// then do the pack's background and the frame notice appear.
bool gGame::startLevelFile(const gPackDescription& pack, const std::string& levelFile) {
    if (!loadLevelOrFrame(levelFile)) {
        return false;
    }
    TAM::gWindowManager* registry = &windows();
    // The loop walks its own copy of the stack, so hiding a window cannot upset the iteration.
    std::vector<TAM::G_WINDOW*> shown = registry->stack();
    for (TAM::G_WINDOW* window : shown) {
        registry->hide(window->name(), false);
    }
    // A window that still reports itself shown after the hiding above stays attached; the rest are
    // detached until they are needed again.
    for (TAM::G_WINDOW* window : registry->registered()) {
        if (!window->isShown()) {
            window->detach(false);
        }
    }
    gameplay_->setBackground(pack.background());
    showFrameNotice();
    return true;
}

// The pack index is checked before it is selected, because currentPack() is dereferenced below
// without a test of its own. A given levelName is loaded directly, without redirectToFrame() or
// the pack's own file list; an empty one takes the path by index through the other overload.
bool gGame::startLevel(int32_t pack, int32_t level, const std::string& levelName) {
    if (!gameplay_ || catalogue().pack(pack) == nullptr) {
        return false;
    }
    catalogue().selectPack(pack);
    if (levelName.empty()) {
        return startLevel(level, std::string());
    }
    catalogue().setCurrentLevelIndex(level);
    return startLevelFile(*catalogue().currentPack(), levelName);
}

void gGame::startLevel(int32_t index) {
    startLevel(index, std::string());
}

// The whole name is handed to the scene, prefix included, and anything else is dropped silently:
// "level_x" goes through, while "levels" differs at its sixth character and is ignored.
void gGame::levelCommand(const std::string& name) {
    if (name.size() >= 6 && name.compare(0, 6, "level_") == 0 && gameplay_) {
        gameplay_->namedEvent(name);
    }
}

// ---- trophies and shop ----------------------------------------------------------------------

const std::deque<gTrophy*>& gGame::earnedTrophies() const {
    return trophies()->earnedQueue();
}

void gGame::awardTrophy(const std::string& name, int32_t value) {
    if (g_currentPlayer == nullptr) {
        return;
    }
    // The scene hands every value over as a number; a trophy whose condition is a flag (the
    // cups) reads it as one, or an "== true" condition would never be met.
    gTrophyCondition condition = gTrophyCondition::ofInt(value);
    // Only a trophy with exactly one condition, and that one a flag, gets its value turned into a
    // flag: 3 becomes true and 0 becomes false. An unknown name or a trophy with several
    // conditions keeps the number.
    gTrophy* trophy = trophies()->find(name);
    if (trophy != nullptr && trophy->conditions().size() == 1 &&
        trophy->conditions().front().valueType == gTrophyCondition::Bool) {
        condition = gTrophyCondition::ofBool(value != 0);
    }
    trophies()->awardTrophy(name, condition, g_currentPlayer);
}

const gShopItem* gGame::shopItem(const std::string& name) const {
    return shop_.shopItem(g_currentPlayer, name);
}

// Takes at most one trophy per call, from the back of the queue, so the newest is announced first
// and the others wait until the notice is free again.
void gGame::showNextTrophy() {
    std::deque<gTrophy*>& queue = trophies()->earnedQueue();
    TAM::gWindowManager* registry = &windows();
    if (queue.empty() || trophyNoticeBusy()) {
        return;
    }
    gTrophy* next = queue.back();
    // The notice is told the trophy's position in the trophy list, not its pointer; -1 stands for
    // one that is not in the list.
    int32_t index = -1;
    for (size_t i = 0; i < trophies()->size(); ++i) {
        if (trophies()->at(i) == next) {
            index = static_cast<int32_t>(i);
        }
    }
    // The message goes out before the window is queued, so the notice already knows its trophy
    // when it comes up.
    registry->sendMessage("trophy_get", "set_trophy", index);
    // The trophy leaves the queue only if the notice was queued or at least exists. Without such a
    // window it stays there for a later call.
    if (registry->queue("trophy_get", false) != nullptr || registry->find("trophy_get")) {
        queue.pop_back();
    }
}

bool gGame::trophyNoticeBusy() {
    // A notice queued behind another window (the frame's score notice) is as busy as a shown
    // one: setting the next trophy on it would overwrite the one still waiting to be seen.
    TAM::gWindowManager& registry = windows();
    if (registry.isShown("trophy_get")) {
        return true;
    }
    const std::deque<TAM::G_WINDOW*>& waiting = registry.queued();
    TAM::G_WINDOW* notice = registry.find("trophy_get");
    return notice != nullptr && std::find(waiting.begin(), waiting.end(), notice) != waiting.end();
}

// ---- what the scene asks --------------------------------------------------------------------

bool gGame::openLevelFile(const std::string& path, pugi::xml_document& document) {
    return openChecked(path, document);
}

gPlayer_Solitaire* gGame::currentPlayer() {
    return g_currentPlayer;
}

// The game itself is the counter store; null tells the scene that there is no player to count for.
sgCounterStore* gGame::counters() {
    return g_currentPlayer ? this : nullptr;
}

bool gGame::passedTutorial() const {
    return g_currentPlayer != nullptr && g_currentPlayer->passedTutorial();
}

int32_t gGame::currentPackIndex() const {
    return catalogue().currentPackIndex();
}

int32_t gGame::currentLevelIndex() const {
    return catalogue().currentLevelIndex();
}

int32_t gGame::currentPackLevelCount() const {
    const gPackDescription* pack = catalogue().currentPack();
    return pack ? pack->levelCount() : 0;
}

std::u16string gGame::currentPackName() const {
    const gPackDescription* pack = catalogue().currentPack();
    return pack ? localText(packNameKey(*pack)) : std::u16string();
}

// The pointer leads into the record itself and not to a copy, so whatever is written through it
// changes the record. It is null when there is no record for the current level.
std::vector<int32_t>* gGame::currentLevelRecord() {
    gLevelInfo* record = catalogue().currentLevelRecord(g_currentPlayer);
    return record ? &record->progress : nullptr;
}

std::vector<std::vector<int32_t>> gGame::currentPackSheet() {
    return packSheet(catalogue().currentPackRecord(g_currentPlayer), currentPackLevelCount());
}

// Attaches the notice, fills in its labels and shows it last, so that it never appears with old
// words. Without a current pack, a record of it or the window itself, nothing is shown.
void gGame::showPackComplete() {
    const gPackDescription* pack = catalogue().currentPack();
    const gPackRecord* record = catalogue().currentPackRecord(g_currentPlayer);
    TAM::G_WINDOW* window =
        pack != nullptr && record != nullptr ? windows().attach("save_notice") : nullptr;
    if (window == nullptr) {
        return;
    }
    int32_t score = packScore(*record);
    std::u16string text = formatWithValue(localText("pack_done_score"), score);
    // The following pack decides the second line: none means this was the last one, a record of it
    // with the player means it is open, and otherwise the line says how many points are short.
    const gPackDescription* next = catalogue().pack(pack->index() + 1);
    if (next == nullptr) {
        text += u"\n" + localText("pack_done_last");
    } else if (g_currentPlayer->findPack(next->name()) != nullptr) {
        text +=
            u"\n" + formatWithText(localText("pack_done_opened"), localText(packNameKey(*next)));
    } else {
        // The number goes in first and the pack's name second. With a target of 700 and a score of
        // 650, the text gets 50 and then the name of the next pack.
        text += u"\n" + formatWithText(formatWithValue(localText("pack_done_short"),
                                                       pack->targetScore() - score),
                                       localText(packNameKey(*next)));
    }
    // Label 21 takes the title and label 2 the text. The type is tested before the static_cast,
    // and a label that is missing or of another type is skipped.
    for (auto [id, words] :
         {std::pair<int32_t, std::u16string>{21, localText("pack_done_title")}, {2, text}}) {
        TAM::TC_GUI_OBJECT* label = window->gui().find(id);
        if (label != nullptr && label->type == TAM::GUI_TYPE_WLABEL) {
            static_cast<TAM::TC_GUI_WLABEL*>(label)->setText(words);
        }
    }
    windows().show("save_notice", false);
}

bool gGame::bowlingEdition() const {
    return boolOf(edition_, "bowling");
}

void gGame::levelWon() {
    if (g_currentPlayer != nullptr) {
        catalogue().levelWon(g_currentPlayer);
        // The record is fetched after the catalogue has dealt with the win, so the pack score kept
        // for this difficulty comes from the record as the win left it.
        if (const gPackRecord* record = catalogue().currentPackRecord(g_currentPlayer)) {
            recordPackScore(*this, g_currentPlayer->difficulty(), packScore(*record));
        }
    }
}

int32_t gGame::perfectPacks(int32_t minimum, int32_t difficulty) const {
    return g_currentPlayer ? g_currentPlayer->perfectPacks(minimum, difficulty) : 0;
}

bool gGame::allPacksReached(int32_t difficulty) const {
    return catalogue().allPacksReached(g_currentPlayer, difficulty);
}

// Hands the result to the notice and queues it; onClosed travels with it so that the frame can go
// on afterwards.
void gGame::showScoreResult(int32_t result, int32_t specials, std::function<void()> onClosed) {
    TAM::gWindowManager* registry = &windows();
    auto* notice = dynamic_cast<SG_WINDOW_LEVEL_SCORE*>(registry->find("gameplay_score"));
    if (notice == nullptr) {
        // No notice window: the frame goes on as if it had closed.
        if (onClosed) {
            onClosed();
        }
        return;
    }
    // onClosed is moved from here on and must not be used again in this method.
    notice->setResult(result, specials, std::move(onClosed));
    registry->queue("gameplay_score", false);
}

// Uses the same window as showScoreResult() but passes no callback. If the window does not exist,
// the text is dropped.
void gGame::showScoreMessage(const std::u16string& text) {
    TAM::gWindowManager* registry = &windows();
    if (auto* notice = dynamic_cast<SG_WINDOW_LEVEL_SCORE*>(registry->find("gameplay_score"))) {
        notice->setBonus(text);
        registry->queue("gameplay_score", false);
    }
}

// The panel is queued whatever hasRecord says. Without a record its result and texts are simply
// not set by this call.
void gGame::showFinish(int32_t result, int32_t specials, const std::u16string& rollText,
                       const std::u16string& recordText, bool hasRecord) {
    TAM::gWindowManager* registry = &windows();
    registry->queue("gameplay_finish", false);
    auto* panel = dynamic_cast<SG_FINISH_PANEL*>(registry->find("gameplay_finish"));
    if (panel != nullptr && hasRecord) {
        panel->setResult(result, specials);
        panel->setLevelInfo(rollText, recordText);
    }
}

} // namespace game
