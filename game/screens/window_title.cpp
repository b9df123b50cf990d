/*
 * Runs the title screen, its greeting and the choice between easy and hard. The title opens
 * screens that need a player through openWithPlayer(), which goes straight there or first asks for
 * a name and resumes in nameEntered(). The greeting caches its text in refresh() and draws it over
 * its window. The mode window stores the chosen difficulty and then hides; its onHideBegin()
 * decides which screen follows. The windows share no state directly: they meet in the screen host
 * and its current player.
 */
#include "game/screens/window_title.h"

#include "engine/graphics/font.h"
#include "engine/gui/button.h"
#include "engine/gui/dialogs.h"
#include "engine/gui/label.h"
#include "engine/gui/window_manager.h"
#include "engine/resources/string_table.h"
#include "game/progression/player_list.h"
#include "game/progression/player_solitaire.h"
#include "game/screens/screen_host.h"
#include "game/screens/screen_text.h"

#include <cmath>
#include <cstdlib>

namespace game {

namespace {

constexpr const char* kNameEntry = "player_enter_name";

std::u16string localized(const std::string& key) {
    gScreenHost* host = screenHost();
    if (host == nullptr || host->strings() == nullptr) {
        // Widened character by character, which is right for ASCII keys only.
        return std::u16string(key.begin(), key.end());
    }
    return host->strings()->wideText(key);
}

// Commands are looked up by window name and id; one without a row does nothing.
void runOwnFlow(TAM::G_WINDOW& window, int32_t id) {
    if (const gFlowRow* row = findFlow(window.name(), id)) {
        std::vector<gFlowStep> pending;
        runFlow(window, *row, pending);
    }
}

} // namespace

// -- title ----------------------------------------------------------------------------------

void SG_WINDOW_TITLE::onCommand(int32_t id) {
    switch (id) {
    case PLAY:
        // Only PLAY hides the title; options and shop open while it stays.
        openWithPlayer("mode_select", true);
        break;
    case OPTIONS:
        openWithPlayer("options", false);
        break;
    case SHOP:
        openWithPlayer("shop", false);
        break;
    case CONTINUE:
        // If the frame cannot be continued, the button goes away, so it is not offered again until
        // onShowBegin() finds a frame in progress.
        if (gScreenHost* host = screenHost(); host == nullptr || !host->continueFrame()) {
            gui().hideButton(CONTINUE);
        }
        break;
    default:
        runOwnFlow(*this, id);
        break;
    }
}

int32_t SG_WINDOW_TITLE::keyDown(int32_t key) {
    // The shortcut goes through onCommand() and so runs the same flow row as the command itself.
    // It needs a current player and a window at rest; otherwise the key takes the usual way.
    if (key == 'S' && isShown() && !inTransition() && screenHost() != nullptr &&
        screenHost()->currentPlayer() != nullptr) {
        onCommand(STATISTICS);
        return 1;
    }
    return G_WINDOW::keyDown(key);
}

// The focus starts on CONTINUE only while it is visible, which onShowBegin() settles; a hidden
// button would be a dead choice.
int32_t SG_WINDOW_TITLE::defaultFocusId() const {
    const TAM::TC_GUI_OBJECT* resume = gui().find(CONTINUE);
    return resume != nullptr && resume->visible ? CONTINUE : focusId();
}

void SG_WINDOW_TITLE::onShowBegin() {
    gScreenHost* host = screenHost();
    if (host != nullptr && host->titleFrameInProgress()) {
        gui().showButton(CONTINUE);
    } else {
        gui().hideButton(CONTINUE);
    }
}

void SG_WINDOW_TITLE::onShown() {
    gScreenHost* host = screenHost();
    TAM::gWindowManager* windows = owner();
    // Tested before the notice is taken, so a notice is not fetched when there is no manager to
    // show it.
    if (host == nullptr || windows == nullptr) {
        return;
    }
    std::u16string notice = host->takeTitleNotice();
    // Attached first: its fonts and pictures, which measure the text, exist from then on.
    TAM::G_WINDOW* window = notice.empty() ? nullptr : windows->attach(kNoticeWindow);
    if (window == nullptr) {
        return;
    }
    // The same window tells a finished pack with a heading of its own.
    if (TAM::TC_GUI_OBJECT* title = window->gui().find(21);
        title != nullptr && title->type == TAM::GUI_TYPE_WLABEL) {
        static_cast<TAM::TC_GUI_WLABEL*>(title)->setText(localized("notice_title"));
    }
    TAM::TC_GUI_OBJECT* label = window->gui().find(2);
    if (label != nullptr && label->type == TAM::GUI_TYPE_WLABEL) {
        // The notice names a file: long enough to need lines of its own, as wide as the panel
        // holds in the label's font (a character count would not do for every language).
        auto* words = static_cast<TAM::TC_GUI_WLABEL*>(label);
        TAM::TC_GUI_OBJECT* panel = window->gui().find(kNoticePanel);
        TAM::TC_FONT* font = words->font();
        // The margin is taken off on both sides. Without the panel the room is 0, and the text is
        // wrapped at 72 characters instead.
        float room = panel != nullptr ? panel->width() - 2.0f * kNoticeMargin : 0.0f;
        if (font != nullptr && room > 0.0f) {
            words->setText(wrapText(notice, [font, room](std::u16string_view line) {
                return static_cast<float>(font->lineWidth(line)) <= room;
            }));
        } else {
            words->setText(wrapText(notice, 72));
        }
    }
    // Shown last, once heading and text are in place.
    windows->show(kNoticeWindow, false);
}

void SG_WINDOW_TITLE::onHide() {
    if (TAM::gWindowManager* windows = owner()) {
        windows->hide("title_top", false);
        windows->hide("title_logo", false);
    }
}

void SG_WINDOW_TITLE::openWithPlayer(const std::string& screen, bool hideTitle) {
    gScreenHost* host = screenHost();
    TAM::gWindowManager* windows = owner();
    if (host == nullptr || windows == nullptr) {
        return;
    }
    // With a player the screen opens at once. Without one, the screen and the wish to hide the
    // title are stored, and nameEntered() carries them out after the name is given.
    if (host->currentPlayer() != nullptr) {
        if (hideTitle) {
            hide(false);
        }
        windows->show(screen, false);
        return;
    }
    auto* entry = dynamic_cast<TAM::G_WINDOW_EDITBOX*>(windows->find(kNameEntry));
    if (entry == nullptr) {
        return;
    }
    pendingScreen_ = screen;
    hideAfterName_ = hideTitle;
    // SG_WINDOW_PLAYERS names the same dialog, so the validator, the callback and the limits are
    // set at each opening rather than once.
    entry->setValidator(&nameIsFree, this);
    entry->setResultCallback(&nameEntered, this);
    entry->setMaxLength(kPlayerNameLength);
    entry->setDenied(nameEntryDenied());
    windows->show(kNameEntry, false);
}

bool SG_WINDOW_TITLE::nameIsFree(void*, const std::u16string& name) {
    gScreenHost* host = screenHost();
    // A name is refused when nothing is left of it after tidyName(), when a player already has it,
    // or when there is no host to ask.
    return host != nullptr && !tidyName(name).empty() && !host->playerExists(name);
}

void SG_WINDOW_TITLE::nameEntered(void* context, bool ok, const std::u16string& name) {
    auto* title = static_cast<SG_WINDOW_TITLE*>(context);
    std::string screen;
    // The swap empties pendingScreen_ on every outcome, a cancel included, so an old request
    // cannot open a screen later.
    screen.swap(title->pendingScreen_);
    gScreenHost* host = screenHost();
    if (!ok || host == nullptr || screen.empty()) {
        return;
    }
    gPlayer_Solitaire* player = host->createPlayer(name);
    // A failed creation changes nothing: the title stays and nothing is saved.
    if (player == nullptr) {
        return;
    }
    // The new player becomes current before the saves and before the screen opens, because screens
    // such as the mode window read the current player as they begin to show.
    host->setCurrentPlayer(player);
    host->savePlayers();
    host->saveSettings();
    if (TAM::gWindowManager* windows = title->owner()) {
        windows->show(screen, false);
    }
    if (title->hideAfterName_) {
        title->hide(false);
    }
}

// -- greeting -------------------------------------------------------------------------------

SG_WINDOW_TITLE_TOP::SG_WINDOW_TITLE_TOP(const pugi::xml_node& element) : G_WINDOW(element) {
    pugi::xml_node settings = element.child("SETTINGS");
    bigFontName_ = settings.attribute("font_big").value();
    shiftX_ = settings.attribute("shift_x").as_int(0);
    shiftY_ = settings.attribute("shift_y").as_int(0);
    if (pugi::xml_attribute color = settings.attribute("color")) {
        // A flag of its own, since 0 is a valid colour value. Without the attribute the font keeps
        // whatever colour it has.
        hasColor_ = true;
        // Read as hexadecimal: "FF5A2A06" gives 0xFF5A2A06.
        color_ = static_cast<uint32_t>(std::strtoul(color.value(), nullptr, 16));
    }
}

void SG_WINDOW_TITLE_TOP::render() {
    G_WINDOW::render();
    // No font name in the layout, or a name the font list does not know, leaves the window without
    // its greeting line.
    if (bigFont_ == nullptr) {
        return;
    }
    TAM::TS_TRANSFORM3 world = root().world();
    // The font comes from the host's list and others may draw with it, so alignment and colour are
    // set again before each use.
    bigFont_->setAlignment(TAM::HS_MID);
    if (hasColor_) {
        bigFont_->setColor(TAM::TS_COLOR(color_));
    }
    // Cut to whole units: a position of 100.7 with a shift of 12 gives 112, so the text does not
    // start between two units.
    bigFont_->drawWideText(std::trunc(world.position.x + static_cast<float>(shiftX_)),
                           std::trunc(world.position.y + static_cast<float>(shiftY_)),
                           greetingText());
}

// The base still handles the event, but its result is dropped and 0 returned; mouseMove() does the
// same, so the greeting claims neither clicks nor moves.
int32_t SG_WINDOW_TITLE_TOP::keyUp(int32_t key) {
    G_WINDOW::keyUp(key);
    return 0;
}

int32_t SG_WINDOW_TITLE_TOP::mouseMove() {
    G_WINDOW::mouseMove();
    return 0;
}

// The only place that reads the player's name: after a change of player the old greeting stays
// until this runs.
void SG_WINDOW_TITLE_TOP::refresh() {
    gScreenHost* host = screenHost();
    gPlayer_Solitaire* player = host != nullptr ? host->currentPlayer() : nullptr;
    if (player == nullptr) {
        greeting_ = localized("label_hello_player");
        playerName_.clear();
    } else {
        greeting_ = localized("label_hello_player_with_name");
        playerName_ = player->name();
    }
}

void SG_WINDOW_TITLE_TOP::onAttach() {
    gScreenHost* host = screenHost();
    TAM::gFontList* fonts = host != nullptr ? host->fonts() : nullptr;
    bigFont_ = fonts != nullptr && !bigFontName_.empty() ? fonts->findFont(bigFontName_) : nullptr;
}

void SG_WINDOW_TITLE_TOP::onCommand(int32_t id) {
    runOwnFlow(*this, id);
}

std::u16string SG_WINDOW_TITLE_TOP::greetingText() const {
    return formatWithText(greeting_, playerName_);
}

// -- mode selection -------------------------------------------------------------------------

void SG_WINDOW_GAME_MODE::onShowBegin() {
    gScreenHost* host = screenHost();
    gPlayer_Solitaire* player = host != nullptr ? host->currentPlayer() : nullptr;
    // Hard is greyed only while a new player's tutorial step runs here (started below): a
    // step left by another player must not keep it greyed and dead.
    if (auto* hard = dynamic_cast<TAM::TC_GUI_BUTTON5*>(gui().find(HARD))) {
        hard->setNormalState();
    }
    // A player implies a host, so the calls below use host without a test.
    if (player == nullptr) {
        return;
    }
    fillCounter(EASY_COUNTER, easyFormat_, easyCaptured_, player->packScoreSum(kEasy));
    fillCounter(HARD_COUNTER, hardFormat_, hardCaptured_, player->packScoreSum(kHard));
    refreshHard();
    // Comes last because it can start step 0, which greys Hard; refreshHard() after it would undo
    // that.
    host->tutorialScreenReady(name(), 0);
}

void SG_WINDOW_GAME_MODE::refreshHard() {
    gScreenHost* host = screenHost();
    gPlayer_Solitaire* player = host != nullptr ? host->currentPlayer() : nullptr;
    // A player who has bowled hard frames keeps hard mode open (every player starts with the
    // first hard pack's first frame open, unplayed).
    bool bowledHard = false;
    if (player != nullptr) {
        for (const gPackRecord& pack : player->hardPacks()) {
            for (const gLevelInfo& level : pack.levels) {
                // A single hard level with recorded progress is enough, in any of the packs.
                bowledHard = bowledHard || !level.progress.empty();
            }
        }
    }
    hardLocked_ = player == nullptr || !(player->hardModeUnlocked() || bowledHard);
    if (auto* hard = dynamic_cast<TAM::TC_GUI_BUTTON5*>(gui().find(HARD))) {
        if (hardLocked_) {
            hard->setDisabledState();
        } else {
            hard->setNormalState();
        }
    }
    if (auto* line = dynamic_cast<TAM::TC_GUI_WLABEL*>(gui().find(HARD_TEXT))) {
        // The layout's text is kept before the locked text first replaces it, so that unlocking
        // can bring it back.
        if (hardText_.empty()) {
            hardText_ = line->text();
        }
        line->setText(hardLocked_ ? localized("mode_hard_locked_text") : hardText_);
    }
}

int32_t SG_WINDOW_GAME_MODE::keyUp(int32_t key) {
    int32_t result = G_WINDOW::keyUp(key);
    auto* hard = dynamic_cast<TAM::TC_GUI_BUTTON5*>(gui().find(HARD));
    // A disabled button sends no command, so the click on it is looked for here. hardLocked_ is
    // tested rather than the button's state: Hard greyed by the tutorial alone opens no lock
    // window.
    if (key == TAM::VK_LBUTTON && hardLocked_ && isShown() && !inputLocked() && hard != nullptr &&
        hard->visible && hard->cursorInside()) {
        showLock();
    }
    return result;
}

void SG_WINDOW_GAME_MODE::showLock() {
    // Both keyUp() and onCommand() can lead here, so a lock window already on show is left as it
    // is.
    if (owner() != nullptr && !owner()->isShown(kLockWindow)) {
        if (TAM::G_WINDOW* lock = owner()->show(kLockWindow, false)) {
            lock->setClickCallback(TAM::GUI_EVENT_UP, this, &lockClicked);
        }
    }
}

void SG_WINDOW_GAME_MODE::fillCounter(int32_t id, std::u16string& format, bool& captured,
                                      int32_t value) {
    TAM::TC_GUI_OBJECT* widget = gui().find(id);
    if (widget == nullptr || widget->type != TAM::GUI_TYPE_WLABEL) {
        return;
    }
    auto* label = static_cast<TAM::TC_GUI_WLABEL*>(widget);
    // The label's own text is the format and is overwritten below, so it is read only once; a
    // second reading would find the filled text with no place for the number. The flag, unlike a
    // test for an empty format, also holds for an empty label.
    if (!captured) {
        format = label->text();
        captured = true;
    }
    label->setText(formatWithNumber(format, value));
}

void SG_WINDOW_GAME_MODE::onHideBegin() {
    gScreenHost* host = screenHost();
    // goBack_ holds the last choice: BACK returns to the title and resets the tutorial step, while
    // EASY and HARD go on to the packs. It has to be set before hide(), which leads here.
    if (goBack_) {
        if (host != nullptr) {
            host->showTitle();
            host->tutorialResetStep();
        }
    } else if (owner() != nullptr) {
        owner()->show("packs", false);
    }
}

void SG_WINDOW_GAME_MODE::onCommand(int32_t id) {
    gScreenHost* host = screenHost();
    gPlayer_Solitaire* player = host != nullptr ? host->currentPlayer() : nullptr;
    switch (id) {
    case BACK:
        goBack_ = true;
        hide(false);
        break;
    case EASY:
        if (host != nullptr) {
            host->tutorialStepDone();
        }
        // The difficulty is set before hide(), as the packs window is opened from onHideBegin()
        // and would otherwise open with the former one.
        if (player != nullptr) {
            player->setDifficulty(kEasy);
        }
        goBack_ = false;
        hide(false);
        break;
    case HARD:
        // A command for Hard can still arrive while it is locked, so the lock is checked here
        // again and answered with the lock window.
        if (player != nullptr && !hardLocked_) {
            player->setDifficulty(kHard);
            goBack_ = false;
            hide(false);
        } else {
            showLock();
        }
        break;
    default:
        break;
    }
}

int32_t SG_WINDOW_GAME_MODE::defaultFocusId() const {
    gScreenHost* host = screenHost();
    gPlayer_Solitaire* player = host != nullptr ? host->currentPlayer() : nullptr;
    // Hard gets the focus only if the player last chose it and has it unlocked; otherwise the
    // window's usual focus applies.
    return player != nullptr && player->difficulty() == kHard && player->hardModeUnlocked()
               ? HARD
               : focusId();
}

// Static, because showLock() registers it as a plain callback with this window as the context; a
// click on the lock window closes it.
void SG_WINDOW_GAME_MODE::lockClicked(void* context, int32_t) {
    auto* mode = static_cast<SG_WINDOW_GAME_MODE*>(context);
    if (mode->owner() != nullptr) {
        mode->owner()->hide(kLockWindow, false);
    }
}

void SG_WINDOW_GAME_MODE::tutorialStepStarted(int32_t stepId) {
    // Step 0 greys the button but leaves hardLocked_ alone, so the real lock state is not lost and
    // refreshHard() can restore the button.
    if (stepId == 0) {
        if (auto* hard = dynamic_cast<TAM::TC_GUI_BUTTON5*>(gui().find(HARD))) {
            hard->setDisabledState();
        }
    }
}

void SG_WINDOW_GAME_MODE::stepStarted(TC_TUTORIAL_STEP* step) {
    if (step != nullptr) {
        tutorialStepStarted(step->id());
    }
}

void SG_WINDOW_GAME_MODE::tutorialFinished() {
    // The lock is worked out again rather than the button simply enabled, so Hard stays greyed for
    // a player who has not unlocked it.
    refreshHard();
}

} // namespace game
