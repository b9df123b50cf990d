#pragma once
// gGame: the one game object. It owns the gameplay scene, the default player template, the
// shop table, the card look and the earned-trophy queue; it reads the settings, the edition
// and the display mode, loads the game data on the loading thread, switches players, starts
// levels, reacts to the option events, routes input and draws the menus over the scene.
//
// The game-wide managers live in gGameSingletons, created in a fixed order before the game
// object and destroyed after it; free accessors below reach them from anywhere.
#include "engine/core/any.h"
#include "engine/core/events.h"
#include "engine/gui/window_manager.h"
#include "game/gameplay/card_sheet.h"
#include "game/gameplay/gameplay_host.h"
#include "game/gameplay/tutorial.h"
#include "game/progression/shop.h"
#include "game/screens/screen_host.h"

#include <pugixml.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TAM {
class G_SPRITE;
class G_WINDOW;
class TC_SOUND_MANAGER;
class gFontList;
class gStringTable;
class TC_LOADER;
class TC_RANDOM;
class gDataFolders;
} // namespace TAM

namespace game {

class gGame;
class gLevelCatalogue;
class gPackDescription;
class gPlayerList;
class gPlayer_Solitaire;
class gTrace;
class gTrophy;
class gTrophyManager;
class sgClock;
class sgGameplay;
class sgGameSettings;
struct sgFrameState;

// Option events raised on the event hub after an option was stored (the options window, the
// game object itself when a player becomes current).
enum gOptionEvent : int32_t {
    OPTION_EVENT_SOUND_VOLUME = 2,
    OPTION_EVENT_MUSIC_VOLUME = 3,
    OPTION_EVENT_FULLSCREEN = 4,
    OPTION_EVENT_GAME_CURSOR = 5,
    OPTION_EVENT_BACK = 6,
    OPTION_EVENT_FACES = 7,
};

// A listener that answers the option events 2 to 7 with six overridable operations.
class gOptionsListener : public TAM::gListener {
public:
    gOptionsListener();
    virtual ~gOptionsListener() = default;
    virtual void onSoundVolume() {}
    virtual void onMusicVolume() {}
    virtual void onFullscreen() {}
    virtual void onGameCursor() {}
    virtual void onBackChanged() {}
    virtual void onFacesChanged() {}
};

// How the screens are made: the menu window factory (the screens' createWindow by default)
// and whether the gameplay scene gets the HUD. Tests give plain ones.
struct gGameWiring {
    TAM::gWindowManager::Factory windowFactory;
    bool hud = true;
};

// The game-wide managers, in the order they are created; destroyed in the order
// destroySingletons gives.
struct gGameSingletons {
    std::unique_ptr<gLevelCatalogue> catalogue;
    std::unique_ptr<TAM::TC_SOUND_MANAGER> sounds;
    std::unique_ptr<TAM::gEventHub> hub;
    std::unique_ptr<gTrophyManager> trophies;
    std::unique_ptr<TAM::gStringTable> strings;
    std::unique_ptr<gPlayerList> players;
    std::unique_ptr<TAM::gWindowManager> windows;
    std::unique_ptr<TAM::gFontList> fonts;
    std::unique_ptr<gGame> game;
    // Made with the event hub; given every current player, prepared with the scene.
    std::unique_ptr<TC_TUTORIAL> tutorial;
};

// Creates the singletons in order (the window registry with wiring.windowFactory); false when
// they exist already.
bool createSingletons(gGameWiring wiring);
// Releases the border sprites and the sound groups, then deletes the singletons.
void destroySingletons();

// Accessors; null before createSingletons and after destroySingletons.
gLevelCatalogue* levelCatalogue();
TAM::TC_SOUND_MANAGER* soundManager();
TAM::gEventHub* eventHub();
gTrophyManager* trophyManager();
TAM::gStringTable* stringTable();
gPlayerList* playerList();
TAM::gWindowManager* windowRegistry();
TAM::gFontList* fontList();
gGame* theGame();
TC_TUTORIAL* gameTutorial();
// The current player, or null.
gPlayer_Solitaire* currentPlayer();
// 0 while loading, 1 once running.
int32_t applicationState();
void setApplicationState(int32_t state);

// The localized text of a key as UTF-16 (the key itself when there is no string table).
std::u16string localText(const std::string& key);

// The two bar flags of a screen shape against the 4:3 picture.
struct gScreenBars {
    bool leftRight = false; // wider than 4:3, or exactly 4:3
    bool topBottom = false; // taller than 4:3
};
// What applying the display mode decides for a desktop of width x height: whether full screen
// is forced (a desktop smaller than the picture) and which bars the shape has.
struct gDisplayDecision {
    bool fullscreen = false;
    gScreenBars bars;
};
gDisplayDecision decideDisplay(int32_t desktopWidth, int32_t desktopHeight, bool fullscreen);

class gGame : public gOptionsListener,
              public sgGameplayHost,
              public sgCounterStore,
              public gScreenHost,
              public sgScreenHost {
public:
    static constexpr int32_t kLogicalWidth = 1024;
    static constexpr int32_t kLogicalHeight = 768;

    explicit gGame(gGameWiring wiring);
    ~gGame() override;
    gGame(const gGame&) = delete;
    gGame& operator=(const gGame&) = delete;

    // ---- Start-up and shutdown (the service callbacks call these).
    // Settings, edition, borders, saved settings, display mode, card faces. False (after its
    // message box) when the edition is unknown.
    bool gameInit(const std::string& settingsFileName);
    bool addLanguageData(const std::string& resourceListName);
    // The language whose texts addLanguageData added ("en", "de", ...).
    const std::string& language() const { return language_; }
    // The loading task: 1, or -112 when a step failed.
    int32_t loadingTask(TAM::TC_LOADER& loader);
    bool load();
    // Makes the gameplay scene with its HUD (the last step of load).
    void createScene();
    bool preloadWindows();
    void startScene();
    void showTitle() override;
    // Main thread, once the loading screen has finished.
    void enterRunningState();
    void releaseGame();

    // ---- Players.
    // A new player copied from the template; none for an empty or used name.
    gPlayer_Solitaire* createPlayer(const std::u16string& name) override;
    void setCurrentPlayer(gPlayer_Solitaire* player) override;
    bool playerExists(const std::u16string& name) const override;
    // Once: what happened to a damaged players file, for the title to show.
    std::u16string takeTitleNotice() override;
    gPlayer_Solitaire* currentPlayer() const override;
    // The options screen: option events at once, the "fullscreen" setting, the desktop.
    void raiseOptionEvent(int32_t id) override;
    bool fullscreenSetting() const override;
    void setFullscreenSetting(bool value) override;
    const sgCardSheet* cardSheet() const override { return &cardLook_; }
    int32_t desktopWidth() const override;
    int32_t desktopHeight() const override;
    gPlayer_Solitaire* player() const;
    std::vector<std::u16string> playerNames() const override;
    gPlayer_Solitaire* findPlayer(const std::u16string& name) const override;
    bool removePlayer(const std::u16string& name) override;
    const gPlayer_Solitaire& defaultPlayer() const { return *defaultPlayer_; }

    // ---- Levels.
    // Starts a level of the current pack (or of packName when not empty); false when the
    // level cannot be loaded.
    bool startLevel(int32_t levelIndex, const std::string& packName);

    // The frame in progress (game_frames.cpp): kept in the save folder after every move.
    void saveFrame(const sgFrameState& state) override;
    void discardFrame() override;
    // The current player's saved frame; a damaged, foreign or out-of-date one is moved aside
    // (the player is told once) and answers none.
    std::optional<sgFrameState> savedFrame();
    // A saved frame of the current difficulty, of that pack and level (any, for an empty pack).
    bool hasFrameInProgress(const std::string& packName = {}, int32_t levelIndex = 0);
    // Starts the saved frame's level, which continues it.
    bool continueFrame() override;
    bool titleFrameInProgress() override { return hasFrameInProgress(); }
    bool levelInProgress(const std::string& pack, int32_t level) override {
        return hasFrameInProgress(pack, level);
    }
    // Passes names beginning with "level_" to the gameplay scene; ignores the rest.
    void levelCommand(const std::string& name) override;

    // The screens' tutorial steps (the mode and pack screens).
    void tutorialScreenReady(const std::string& screen, int32_t step) override;
    void tutorialStepDone() override;
    void tutorialResetStep() override;
    void tutorialMoveOnFor(const std::string& type) override;
    void tutorialStart(int32_t step) override;
    void tutorialCompleteStep() override;
    void tutorialStop() override;
    int32_t tutorialCurrentIndex() const override;
    // A level of a pack by index (levelName empty: the pack's file at that index).
    bool startLevel(int32_t pack, int32_t level, const std::string& levelName) override;

private:
    std::string frameFilePath() const;
    void setAsideFrame(const std::string& path, const std::string& why);
    bool loadLevelOrFrame(const std::string& levelFile);
    bool redirectToFrame(int32_t& levelIndex, std::string& packName);
    void showFrameNotice();
    void countPlayTime();
    std::u16string frameNotice_;
    float playSeconds_ = 0.0f;

public:
    sgGameplay* gameplay() const { return gameplay_.get(); }

    // ---- Trophies and shop.
    // The queue of earned trophies waiting for "trophy_get": newest at the front, shown from
    // the back (the trophy manager keeps it).
    const std::deque<gTrophy*>& earnedTrophies() const;
    const gShopItem* shopItem(const std::string& name) const override;
    gShopTable& shop() { return shop_; }

    // ---- Per frame (application state 1).
    void update();
    void render();
    void keyDown(int32_t code);
    void keyUp(int32_t code);
    void mouseMove();
    // Every frame, last, in both states.
    void drawScreenBorders();
    void focusLost();
    void focusGained();

    // ---- Services for the screens.
    // Plays a named effect of the sound group "sounds".
    void playSound(const std::string& name) override;
    // Writes "players.save" into the save folder; false when it could not be written.
    void savePlayers() override;
    bool savePlayersChecked();
    // Writes "game.plist" into the save folder.
    void saveSettings() override;
    bool saveSettingsChecked();
    // Applies "fullscreen" and the desktop size to the window.
    void applyDisplayMode();
    // F11 and Alt+Enter: the other display mode, at once, saved as the options' box saves it.
    void toggleFullscreen();
    // The window went down to the task bar: a level in play pauses, as its pause button does.
    void windowMinimized();
    // Clears the service's running flag: the program ends after this frame.
    void quit() override;

    TAM::gAny& settings() { return settings_; }
    const TAM::gAny& edition() const { return edition_; }
    bool settingBool(const std::string& key) const;
    void setSettingBool(const std::string& key, bool value);
    const std::string& saveFolder() const { return saveFolder_; }
    gScreenBars bars() const { return bars_; }
    sgCardSheet& cardLook() { return cardLook_; }
    // References and const forms as the screens' host interfaces have them.
    TAM::gWindowManager& windows() override;
    gLevelCatalogue& catalogue() override;
    const gLevelCatalogue& catalogue() const;
    gTrophyManager* trophies() const override;
    const TAM::gStringTable* strings() const override;
    TAM::gFontList* fonts() const override;
    TAM::TC_SOUND_MANAGER* sounds() const;
    TAM::gEventHub* hub() const override;
    // The click sound given to every window: plays the name from "sounds".
    static void clickSound(const std::string& name);

    void setTutorial(sgTutorialLink* tutorial) { tutorial_ = tutorial; }
    // The start-up routine's folders: the archive password and where language folders go.
    void setDataFolders(TAM::gDataFolders* folders) { dataFolders_ = folders; }
    // What a missing game data file does: by default its message box, then exit code -1.
    using DataFileFailure = void (*)(const std::string& resourceName);
    static void setDataFileFailure(DataFileFailure failure);
    // On the main thread at once; on the loading thread the name is kept for the main thread,
    // which calls reportPendingDataFileFailure once the task has ended.
    static void reportDataFileFailure(const std::string& resourceName);
    static void reportPendingDataFileFailure();

    // ---- gOptionsListener.
    void onSoundVolume() override;
    void onMusicVolume() override;
    void onFullscreen() override;
    void onGameCursor() override;
    void onBackChanged() override;
    void onFacesChanged() override;

    // ---- sgCounterStore (the current player's counters).
    int32_t counter(const std::string& name) const override;
    void setCounter(const std::string& name, int32_t value) override;

    // ---- sgGameplayHost.
    bool openLevelFile(const std::string& path, pugi::xml_document& document) override;
    gPlayer_Solitaire* currentPlayer() override;
    sgCounterStore* counters() override;
    bool passedTutorial() const override;
    int32_t currentPackIndex() const override;
    int32_t currentLevelIndex() const override;
    int32_t currentPackLevelCount() const override;
    std::u16string currentPackName() const override;
    std::vector<int32_t>* currentLevelRecord() override;
    std::vector<std::vector<int32_t>> currentPackSheet() override;
    void showPackComplete() override;
    bool bowlingEdition() const override;
    void levelWon() override;
    int32_t perfectPacks(int32_t minimum, int32_t difficulty) const override;
    bool allPacksReached(int32_t difficulty) const override;
    void awardTrophy(const std::string& name, int32_t value) override;
    void showScoreResult(int32_t result, int32_t specials, std::function<void()> onClosed) override;
    void showScoreMessage(const std::u16string& text) override;
    void showFinish(int32_t result, int32_t specials, const std::u16string& rollText,
                    const std::u16string& recordText, bool hasRecord) override;
    void openWindow(const std::string& name) override;
    void closeWindow(const std::string& name) override;
    void goToMainMenu() override;
    void startLevel(int32_t index) override;
    std::u16string text(const std::string& key) const override;
    sgTutorialLink* tutorial() override { return tutorial_; }

    // For tests: the clock and the generator the scene gets (the real ones by default).
    void setClock(const sgClock* clock) { clock_ = clock; }

private:
    // Whether a modal window stands over everything (the level then hears no input).
    bool modalWindowShown();
    // ---- The keyboard (game_keys.cpp): the focus keys of the menus and of the level, each
    // press carried out as a click of the pointer's own.
    // True when the key was the focus model's (it then goes nowhere else).
    bool focusKey(int32_t code);
    // Whether the level takes the focus keys: one is on and no menu window offers anything.
    bool levelTakesKeys();
    // The tutorial's Skip on its hint, when a step shows one and no question is open.
    std::vector<TAM::gFocusItem> tutorialFocusItems();
    void clickAt(TAM::TS_VECTOR2 at);
    void dragFrom(TAM::TS_VECTOR2 from, TAM::TS_VECTOR2 to);
    // The focused item's name for the trace ("" when none).
    std::string focusName();
    void renderFocusMark();
    // The pointer moves only as a key's click moves it: the focus mark stays.
    bool keyPointer_ = false;
    friend void destroySingletons();
    struct Borders;

    // A file of the game's data, checked: the damaged-file box and exit -1 when it is missing.
    bool openChecked(const std::string& name, pugi::xml_document& document);
    bool readBorders();
    bool startLevelFile(const gPackDescription& pack, const std::string& levelFile);
    void showNextTrophy();
    // The trophy notice is shown or waits in the window queue.
    bool trophyNoticeBusy();
    void releaseBorders();
    static void onCounterChanged(void* self, const std::string& key, TAM::gAny& value);

    gGameWiring wiring_;
    std::unique_ptr<gPlayer_Solitaire> defaultPlayer_;
    std::unique_ptr<TAM::G_SPRITE> cursor_;
    bool cursorEnabled_ = false;
    gShopTable shop_;
    sgCardSheet cardLook_;
    std::unique_ptr<sgGameSettings> gameSettings_;
    std::unique_ptr<sgClock> ownClock_;
    const sgClock* clock_ = nullptr;
    std::unique_ptr<sgGameplay> gameplay_;
    sgTutorialLink* tutorial_ = nullptr;
    TAM::gDataFolders* dataFolders_ = nullptr;
    std::unique_ptr<Borders> borders_;

    TAM::gAny settings_;
    TAM::gAny edition_;
    std::string saveFolder_;
    // The string table's language: "lang" of the settings, "auto" resolved from the locale.
    std::string language_;
    std::vector<std::string> languageFolders_;
    gScreenBars bars_;
    // The saved display mode while --fullscreen or --windowed overrides it for this start.
    std::optional<bool> keptFullscreen_;
    gPlayer_Solitaire* observed_ = nullptr;
    // The end-to-end tests' trace (trace.h); only with PINFALL_TRACE=1.
    std::unique_ptr<gTrace> trace_;
};

} // namespace game
