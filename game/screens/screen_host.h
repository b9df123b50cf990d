#pragma once
// Two views of the game for the screens. gScreenHost: what the menu screens need of the game. The
// game object answers through the host installed with setScreenHost; tests install their own, so
// the screens run without the whole game behind them.
#include <cstdint>
#include <string>
#include <vector>

namespace TAM {
class gEventHub;
class gFontList;
class gStringTable;
class gWindowManager;
} // namespace TAM

namespace game {

class gPlayer_Solitaire;
class gShopItem;
class sgCardSheet;
class gTrophyManager;

class gScreenHost {
public:
    virtual ~gScreenHost() = default;

    // Null when the game has none yet.
    virtual const TAM::gStringTable* strings() const = 0;
    virtual TAM::gFontList* fonts() const = 0;
    // Plays a named effect of the sound group "sounds"; empty names are silent.
    virtual void playSound(const std::string& name) = 0;

    virtual gPlayer_Solitaire* currentPlayer() const = 0;
    // True when a player of that name exists.
    virtual bool playerExists(const std::u16string& name) const = 0;
    // A new player copied from the template; null for an empty or used name.
    virtual gPlayer_Solitaire* createPlayer(const std::u16string& name) = 0;
    virtual void setCurrentPlayer(gPlayer_Solitaire* player) = 0;
    virtual void savePlayers() = 0;
    virtual void saveSettings() = 0;

    // Shows the title screens ("window_background", "title", "title_top", "title_logo").
    virtual void showTitle() = 0;
    // Passes names beginning with "level_" to the level in play.
    virtual void levelCommand(const std::string& name) = 0;
    // The frame loop ends after this frame.
    virtual void quit() = 0;

    // A message the player must read when the title opens (a damaged save was replaced by its
    // backup, say), already localized; empty when there is none. Answered once.
    virtual std::u16string takeTitleNotice() { return {}; }

    // The tutorial's side of the screens; a game without a tutorial ignores them.
    // A screen's step may start (screen is the window name, step its step index).
    virtual void tutorialScreenReady(const std::string& screen, int32_t step) {
        (void)screen;
        (void)step;
    }
    // The running step of this screen is done.
    virtual void tutorialStepDone() {}
    // The player left the screen: the step starts again next time.
    virtual void tutorialResetStep() {}
    // When the running step has this type (the shop closed during its step), the next starts.
    virtual void tutorialMoveOnFor(const std::string& type) { (void)type; }

    // The options screen's side. An option event (2 sound volume, 3 music volume, 4 full
    // screen, 5 game cursor, 6 card back, 7 card faces) is raised at once, after the new value
    // was stored, so the game applies it while the player still looks at the control.
    virtual void raiseOptionEvent(int32_t id) { (void)id; }
    // The game setting "fullscreen".
    virtual bool fullscreenSetting() const { return false; }
    virtual void setFullscreenSetting(bool value) { (void)value; }
    // The sheet the board draws its cards from, so the options can show the look chosen;
    // null when the game has none.
    virtual const sgCardSheet* cardSheet() const { return nullptr; }
    // The desktop size in pixels (full screen is offered only when the picture fits it).
    virtual int32_t desktopWidth() const { return 1024; }
    virtual int32_t desktopHeight() const { return 768; }
    // The player list, the shop and the trophy screens. A host without them answers nothing.
    // The names of every player, in list order.
    virtual std::vector<std::u16string> playerNames() const { return {}; }
    virtual gPlayer_Solitaire* findPlayer(const std::u16string& name) const {
        (void)name;
        return nullptr;
    }
    // Deletes the player of that name; when it is the current one there is no current player
    // afterwards. False when there is no such player.
    virtual bool removePlayer(const std::u16string& name) {
        (void)name;
        return false;
    }
    // The tier of a shop item that applies to the current player; null when none does.
    virtual const gShopItem* shopItem(const std::string& name) const {
        (void)name;
        return nullptr;
    }
    virtual gTrophyManager* trophies() const { return nullptr; }
    // Where the current player's counter changes are raised (signal 15, with their names).
    virtual TAM::gEventHub* hub() const { return nullptr; }

    // The current player left a frame in progress; continueFrame starts its level again.
    virtual bool titleFrameInProgress() { return false; }
    virtual bool continueFrame() { return false; }
};

// The host the screens talk to; null until one is installed.
gScreenHost* screenHost();
// Installs the host (not owned); null uninstalls it.
void setScreenHost(gScreenHost* host);

// sgScreenHost: what the pack and level lists, the score notice and the finish panel need.
class gLevelCatalogue;

class sgScreenHost {
public:
    virtual ~sgScreenHost() = default;

    // Null when there is none.
    virtual gPlayer_Solitaire* currentPlayer() = 0;
    virtual gLevelCatalogue& catalogue() = 0;
    // The menu window registry.
    virtual TAM::gWindowManager& windows() = 0;
    // "window_background", "title", "title_top", "title_logo".
    virtual void showTitle() = 0;
    // Starts a level of a pack; levelName empty: the pack's level file at that index.
    virtual bool startLevel(int32_t pack, int32_t level, const std::string& levelName) = 0;
    // A named command for the level ("level_..."), passed on to the gameplay scene.
    virtual void levelCommand(const std::string& name) = 0;
    virtual void playSound(const std::string& name) = 0;
    // The localized text of a key (the string table's answer for unknown keys).
    virtual std::u16string text(const std::string& key) const = 0;
    virtual void savePlayers() = 0;
    // The current player's frame in progress: whether it is this level's, and giving it up.
    virtual bool levelInProgress(const std::string& /*pack*/, int32_t /*level*/) { return false; }
    virtual void discardFrame() {}

    // The tutorial's screen steps; nothing happens without a tutorial.
    virtual void tutorialStart(int32_t /*step*/) {}
    virtual void tutorialCompleteStep() {}
    virtual void tutorialStop() {}
    // The running step's index; -1 when none runs.
    virtual int32_t tutorialCurrentIndex() const { return -1; }
};

// The host the pack and level lists, the score notice and the finish panel are made with;
// null until one is installed (the factory then makes those screens as plain flow windows).
sgScreenHost* playScreenHost();
void setPlayScreenHost(sgScreenHost* host);

} // namespace game
