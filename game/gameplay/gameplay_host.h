#pragma once
// What the gameplay scene needs from the game around it: the current player's counters, the
// current pack and level with the stored record, progression and saving, trophies, the
// windows the scene opens, sounds and texts. The game object implements it; tools and tests
// implement it over the progression library without windows or sound.
#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

class gPlayer_Solitaire;
struct sgFrameState;

// The current player's counters ("player_money", "player_joker_amount", ...). Every change
// made through setCounter must reach the event hub as a named value (signal 15), exactly as
// the game object broadcasts counter changes; the scene relies on it for the HUD, the slot
// count and the trophy checks.
class sgCounterStore {
public:
    virtual ~sgCounterStore() = default;
    // 0 when the counter is missing.
    virtual int32_t counter(const std::string& name) const = 0;
    virtual void setCounter(const std::string& name, int32_t value) = 0;

    void addCounter(const std::string& name, int32_t delta) {
        setCounter(name, counter(name) + delta);
    }
    // Never below 0: value − amount when amount ≤ value, else 0.
    void takeCounter(const std::string& name, int32_t amount) {
        int32_t value = counter(name);
        setCounter(name, amount <= value ? value - amount : 0);
    }
};

// The tutorial as the scene sees it; the scene works without one (a null link).
class sgTutorialLink {
public:
    virtual ~sgTutorialLink() = default;
    // The type of the running step ("select_card", "compare_cards", "any", "add_deck",
    // "joker", "shop", ...), empty when no step runs.
    virtual std::string currentStepType() const = 0;
    virtual void moveOn() = 0;
    virtual void start(int32_t step) = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
};

class sgGameplayHost {
public:
    virtual ~sgGameplayHost() = default;

    // Opens a level file by the name the game gives (a resource key in the game, a file path
    // in the tools); false when it cannot be read or parsed.
    virtual bool openLevelFile(const std::string& path, pugi::xml_document& document) = 0;

    // The current player; null when there is none (then the scene plays without counters).
    virtual gPlayer_Solitaire* currentPlayer() = 0;
    virtual sgCounterStore* counters() = 0;
    virtual bool passedTutorial() const = 0;

    // The current pack and level (the level catalogue's current indices).
    virtual int32_t currentPackIndex() const = 0;
    virtual int32_t currentLevelIndex() const = 0;
    virtual int32_t currentPackLevelCount() const = 0;
    // The localized name of the current pack.
    virtual std::u16string currentPackName() const = 0;
    // The rolls of the best frame stored for the current level; null when the player has no
    // record for it (then nothing is saved and the finish panel is not filled).
    virtual std::vector<int32_t>* currentLevelRecord() = 0;
    // The stored rolls of every frame of the current pack's sheet, in order (empty for a frame
    // not yet played); nothing when there is no pack record.
    virtual std::vector<std::vector<int32_t>> currentPackSheet() { return {}; }
    // Whether the edition plays by the bowling rules (tenth-frame replays).
    virtual bool bowlingEdition() const = 0;

    // Progression and saving, after every finished frame.
    virtual void levelWon() = 0;
    virtual void savePlayers() = 0;
    virtual void saveSettings() = 0;
    // Pack records of a difficulty (0 easy, 1 hard) whose pack score is at least minimum.
    virtual int32_t perfectPacks(int32_t minimum, int32_t difficulty) const = 0;
    // Every pack of the difficulty reached its target score.
    virtual bool allPacksReached(int32_t difficulty) const = 0;
    // Checks the trophy against the value; a trophy whose condition is a flag (the cups)
    // reads 0 as false and any other value as true.
    virtual void awardTrophy(const std::string& name, int32_t value) = 0;

    // The score window "gameplay_score" with a frame result; onClosed, when given, runs once
    // the window has finished hiding.
    virtual void showScoreResult(int32_t result, int32_t specials,
                                 std::function<void()> onClosed) = 0;
    // The score window with a message (a bonus).
    virtual void showScoreMessage(const std::u16string& text) = 0;
    // The finish panel "gameplay_finish"; hasRecord false: queued but not filled.
    virtual void showFinish(int32_t result, int32_t specials, const std::u16string& rollText,
                            const std::u16string& recordText, bool hasRecord) = 0;
    // Any other game window ("gameplay_pause", "shop", "levels").
    virtual void openWindow(const std::string& name) = 0;
    virtual void closeWindow(const std::string& name) = 0;
    // Back to the main menu (the scene has already made itself inactive).
    virtual void goToMainMenu() = 0;
    // Starts the level with this index of the current pack.
    virtual void startLevel(int32_t index) = 0;
    // Once the pack's last frame is left for the level list: a word on the pack's score and
    // what it opened.
    virtual void showPackComplete() {}

    virtual void playSound(const std::string& name) = 0;
    // The localized text of a key.
    virtual std::u16string text(const std::string& key) const = 0;

    // The frame in progress, after every move that changed it (once its cards have landed):
    // kept so that a closed game continues it. Discarded once the frame is finished, restarted
    // or given up for another level.
    virtual void saveFrame(const sgFrameState&) {}
    virtual void discardFrame() {}
    // A short notice over the table ("Continue frame 3", "Not enough coins").
    virtual void showNotice(const std::u16string& text) { showScoreMessage(text); }

    // The tutorial; null while there is none.
    virtual sgTutorialLink* tutorial() { return nullptr; }
};

} // namespace game
