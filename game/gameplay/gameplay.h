#pragma once
// sgGameplay: the scene in which a level is played. It owns the board, the HUD windows, the
// multiplier and the level's shown values; it gates the player's input, reacts to the game
// signals, scores matches, hands out bonuses and boosters, and ends the frame in bowling
// terms. Everything it needs from the game around it goes through sgGameplayHost; time comes
// only from the clock it is given.
#include "engine/core/any.h"
#include "engine/core/events.h"
#include "engine/core/scene.h"
#include "engine/gui/window_manager.h"
#include "game/gameplay/bowling.h"
#include "game/gameplay/context.h"
#include "game/gameplay/gameplay_host.h"
#include "game/gameplay/key_focus.h"
#include "game/gameplay/multiplier.h"
#include "game/gameplay/scoring.h"
#include "game/gameplay/stockpile.h"
#include "game/gameplay/tutorial.h"
#include "game/progression/frame_file.h"

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TAM {
class G_SPRITE;
class TC_APARTICLE_SYSTEM;
class TC_APARTICLE_SYSTEM_FONT;
class TC_APARTICLE_SYSTEM_S;
class TC_QUAD;
class TC_REPOSITORY;
class gFontList;
struct TS_TEXTURE;
} // namespace TAM

namespace game {

class sgBoard;
class sgCard;
class sgCardSheet;
class sgGameSettings;

// A move the hint shows: cards to match (board cards and slot tops), else the deck to deal
// from, else the end of the try.
struct sgHint {
    enum Kind { NONE, CARDS, DECK, END_TRY } kind = NONE;
    std::vector<sgCard*> cards;
};

class sgGameplay : public TAM::G_GAMEPLAY, private TI_TUTORIAL_LISTENER {
public:
    // settings: the game settings as read from "settings_game.xml"; the board and the scoring
    // take their parts. hud: the HUD window manager (an empty one is made when null).
    // context: the event hub, the generator and the clock the level runs on.
    sgGameplay(const sgContext& context, sgGameplayHost& host, sgCardSheet* sheet,
               const sgGameSettings& settings, std::unique_ptr<TAM::gWindowManager> hud = nullptr);
    ~sgGameplay() override;

    bool loadLevel(const std::string& path) override;
    // Builds the level from an open level document (its "level" element); deal false leaves
    // the cards where they were built (a continued frame places them first).
    bool loadLevelDocument(const pugi::xml_document& document, bool deal = true);
    void update() override;
    void draw() override;
    void release(int32_t code) override;
    void press(int32_t code) override;
    void pointerMoved() override;
    void pause() override;
    void resume() override;
    void restart() override;
    // The background gives its texture back to the repository.
    void releaseBackground() override;
    // The pack's background picture, centred on the screen (the game sets it per level).
    void setBackground(const std::string& file);
    void namedEvent(const std::string& name) override;
    void openPauseWindow() override;

    // One piece of the press path on its own, behind the same gates (tools and tests).
    // A board card: refused while input is blocked.
    void pressBoardCard(sgCard* card, int32_t code);
    // A slot card: taken even while input is blocked.
    void pressSlotCard(sgCard* card, int32_t code);
    // The deck area: deals, or ends the try when the stockpile is empty.
    void pressDeckArea();

    // Once, while the game loads: the match effect from the settings' effect element, its text
    // system with the named font, its sprite system on the named picture (either is left out
    // when its font or picture is missing).
    void loadResources(const sgGameSettings& settings, const TAM::gFontList* fonts,
                       TAM::TC_REPOSITORY* repository);
    // At shutdown: the board's resources and the effect picture's texture.
    void unloadResources();
    // A particle system of the match effect by name ("font", "sprite"); not owned.
    void setEffect(const std::string& name, TAM::TC_APARTICLE_SYSTEM* system);

    sgBoard& board() { return *board_; }
    const sgBoard& board() const { return *board_; }
    TAM::gWindowManager& hud() { return *hud_; }
    const sgMultiplier& multiplier() const { return multiplier_; }
    const TAM::gAnyDict& values() const { return values_; }
    int32_t scoreEarned() const;
    int32_t scoreStart() const;
    bool jokerArmed() const { return jokerArmed_; }
    // The level's keyboard focus (the game turns its keys into presses).
    sgKeyFocus& keyFocus() { return keyFocus_; }
    sgBonusChooser& bonusChooser() { return chooser_; }

    // The frame once ended: its result, and whether it has ended since the level was loaded
    // or restarted.
    bool frameEnded() const { return frameEnded_; }
    int32_t lastResult() const { return lastResult_; }
    // The result the frame would have now (strike, spare or other).
    int32_t frameResultNow() const;

    // The score window's closing callback "finish": the finish panel with both roll texts.
    void finish();

    // The frame as it stands, whole, and back. applyFrame refuses (changing nothing) a state
    // that does not fit the loaded level; with dealIn the board cards still standing are dealt
    // in to their places, otherwise everything is put where it lay at once.
    sgFrameState captureFrame() const;
    bool applyFrame(const sgFrameState& state, bool dealIn);
    // Loads the level and continues the saved frame on it. 1: continued; 0: the state does not
    // belong to this level's contents, which were loaded fresh; -1: the level cannot be read.
    int32_t continueLevel(const std::string& path, const sgFrameState& state);
    // Nothing flies, deals in, clears away or returns to the stockpile.
    bool settled() const;
    // The resource name and digest of the loaded level.
    const std::string& levelFile() const { return levelFile_; }
    uint64_t levelDigest() const { return levelDigest_; }

    // When the game closes: cards still flying land at once and the frame is saved.
    void saveBeforeClosing();
    // Undo, easy mode only: the last move of the try (a match or a deal) is taken back.
    bool undoAllowed() const;
    // Undo and the hint wait until the tutorial has been passed.
    bool helpAllowed() const;
    bool canUndo() const;
    bool undo();

    // The move the greedy choice would make now (nothing is shown).
    sgHint findHint() const;
    // Shows the hint's cards glowing for two seconds; in hard mode it costs the settings'
    // coins and is refused with a notice when the player cannot pay. False when refused.
    bool showHint();
    const sgHint& shownHint() const { return hint_; }

private:
    void registerSignals();
    void resetMultiplier();
    void refreshMultiplierValues();
    void fillShownValues();
    // The named values "frame_rolls" (the rolls so far, the try in progress last), "rack_pins"
    // (the pins down on the board now) and "joker_ready" (the armed joker's words, empty when
    // none is armed), set when they change.
    void refreshRollValues();
    void setValue(const std::string& key, TAM::gAny value);

    // Whether input reaches the level at all: not while paused or while cards deal in,
    // clear away or return to the stockpile.
    bool takesInput() const;
    // What a click on the empty deck does now, for the deck's words and its question.
    sgStockpile::EmptyClick emptyDeckClick() const;
    // A pair among the face-up cards and the slots' top cards, a joker or a reshuffle in hand.
    bool movePossible() const;
    void nextTry();
    void endOfFrame();
    void saveResult(int32_t result);
    void nextLevel();
    void goToLevels();
    void goToMainMenu();
    void clearAwayAndLeave(bool toMainMenu);
    void hideHud();

    void armJoker();
    void reshuffle();
    void cardSelected(sgCard* card);
    void scoreMatch(sgCard* a, sgCard* b);
    // a and b: the pair being matched, whose bonus card earned the bonus.
    void awardBonus(const sgCard* a, const sgCard* b);
    void giveBonus(const sgBonusType& type);
    // "All pins": matches every special still on the board, leaving the pair a, b out.
    void collectSpecials(const sgCard* a, const sgCard* b);
    void checkTrophies(const std::string& name);
    // A move changed the frame: it is saved once everything has landed; endsUndo: the undo
    // history starts again from there (a joker, a reshuffle, a bonus, the end of a try).
    void frameChanged(bool endsUndo);
    void settleFrame();
    void refreshUndoButton();
    void clearHint();
    void updateHint(float dt);
    void tutorialMoveOnFor(std::initializer_list<const char*> types);

    // The tutorial: a step lets only what it names take input; the end frees everything.
    void stepStarted(TC_TUTORIAL_STEP* step) override;
    void tutorialFinished() override;
    // Opens what a step names: its cards (unless namedCards is false), its HUD windows, the
    // deck.
    void enableNamed(const std::vector<std::string>& names, bool namedCards);
    // A tutorial step is running, and it is the one whose locks were last applied.
    bool stepRunning() const;
    // Locks board, deck and HUD as the last started step wants them.
    void applyStepLocks(bool namedCards);
    // No tutorial lock at all: board, deck and HUD take input and every card is allowed.
    void clearInputLocks();
    static void onLevelStarted(void* self);
    static void onBoardShown(void* self);
    static void onAllSpecials(void* self);
    static void onCardSelected(void* self, sgCard* card);
    static void onCardsMatched(void* self, sgCard* a, sgCard* b);
    static void onCardsDealt(void* self);
    static void onStockpileEmpty(void* self);
    static void onNamedValue(void* self, const std::string& name, TAM::gAny* value);
    static void onNextLevel(void* self);
    static void onValueChanged(void* self, const std::string& key, TAM::gAny& value);

    sgContext context_;
    TAM::gEventHub& hub_;
    sgGameplayHost& host_;
    const sgClock& clock_;
    TAM::gListener listener_;
    bool jokerArmed_ = false;
    TAM::gAnyDict values_;
    sgScoreTable scores_;
    sgMultiplier multiplier_;
    sgBonusChooser chooser_;
    std::map<std::string, int32_t> bonusLimits_;
    std::map<std::string, int32_t> bonusValues_;
    std::map<std::string, std::u16string> bonusTexts_;
    std::unique_ptr<TAM::G_SPRITE> background_;
    std::unique_ptr<sgBoard> board_;
    std::unique_ptr<TAM::gWindowManager> hud_;
    std::map<std::string, TAM::TC_APARTICLE_SYSTEM*> effects_;
    std::unique_ptr<TAM::TC_APARTICLE_SYSTEM_FONT> fontEffect_;
    std::unique_ptr<TAM::TC_APARTICLE_SYSTEM_S> spriteEffect_;
    std::unique_ptr<TAM::TC_QUAD> effectPicture_;
    TAM::TS_TEXTURE* effectTexture_ = nullptr;
    TAM::TC_REPOSITORY* repository_ = nullptr;
    bool frameEnded_ = false;
    int32_t lastResult_ = -1;
    // The last started tutorial step's locks, kept to restore them after a notice.
    struct StepLocks {
        bool allCards = false;
        std::vector<std::string> enabled;
    };
    std::optional<StepLocks> stepLocks_;
    sgKeyFocus keyFocus_;
    std::string levelFile_;
    uint64_t levelDigest_ = 0;
    // The settled states of the current try, the last being the one shown now.
    std::vector<sgFrameState> history_;
    bool frameDirty_ = false;
    bool needBase_ = false;
    bool undoBarrier_ = false;
    int32_t hintCost_ = 50;
    sgHint hint_;
    float hintTime_ = 0.0f;
};

} // namespace game
