#pragma once
// The main menu ("title"), the greeting above it ("title_top") and the mode selection
// ("mode_select").
#include "engine/core/events.h"
#include "engine/gui/window.h"
#include "game/gameplay/tutorial.h"
#include "game/screens/screen_flow.h"

#include <string>
#include <vector>

namespace TAM {
class TC_FONT;
} // namespace TAM

namespace game {

class SG_WINDOW_TITLE : public TAM::G_WINDOW {
public:
    enum : int32_t {
        PLAY = 1,
        OPTIONS = 2,
        EXIT = 3,
        TROPHIES = 4,
        HELP = 5,
        PLAYERS = 6,
        SHOP = 7,
        CONTINUE = 8,
        STATISTICS = 9
    };

    // The notice that tells of a damaged save: its label 2 takes the text.
    static constexpr const char* kNoticeWindow = "save_notice";
    // The notice's cream panel and the room its text leaves on either side.
    static constexpr int32_t kNoticePanel = 20;
    static constexpr float kNoticeMargin = 56.0f;

    using G_WINDOW::G_WINDOW;
    void onCommand(int32_t id) override;
    // Continue is there while the current player has a frame in progress.
    void onShowBegin() override;
    // S opens the statistics.
    int32_t keyDown(int32_t key) override;
    // Continue while it is there, else Play.
    int32_t defaultFocusId() const override;
    // A message waiting for the player (a damaged save) opens over the menu.
    void onShown() override;
    // The greeting and the logo leave with the menu.
    void onHide() override;

    // What the name entry leads to once a new player was made ("" while it is not open).
    const std::string& pendingScreen() const { return pendingScreen_; }

private:
    // Opens the screen at once with a current player; otherwise asks for a name first.
    void openWithPlayer(const std::string& screen, bool hideTitle);
    static bool nameIsFree(void* context, const std::u16string& name);
    static void nameEntered(void* context, bool ok, const std::u16string& name);

    std::string pendingScreen_;
    bool hideAfterName_ = false;
};

class SG_WINDOW_TITLE_TOP : public TAM::G_WINDOW {
public:
    explicit SG_WINDOW_TITLE_TOP(const pugi::xml_node& element);

    void render() override;
    // Never stops a release or a move from reaching the menu below.
    int32_t keyUp(int32_t key) override;
    int32_t mouseMove() override;
    void refresh() override;
    void onAttach() override;
    void onCommand(int32_t id) override;

    // The greeting as drawn: the format filled with the player's name.
    std::u16string greetingText() const;
    const std::string& bigFontName() const { return bigFontName_; }
    TAM::TC_FONT* bigFont() const { return bigFont_; }
    int32_t shiftX() const { return shiftX_; }
    int32_t shiftY() const { return shiftY_; }

private:
    std::string bigFontName_;
    TAM::TC_FONT* bigFont_ = nullptr;
    int32_t shiftX_ = 0;
    int32_t shiftY_ = 0;
    bool hasColor_ = false;
    uint32_t color_ = 0xFFFFFFFFu;
    std::u16string greeting_;
    std::u16string playerName_;
};

class SG_WINDOW_GAME_MODE : public TAM::G_WINDOW,
                            public TAM::gListener,
                            public TI_TUTORIAL_LISTENER {
public:
    enum : int32_t {
        BACK = 1,
        EASY = 2,
        HARD = 3,
        EASY_COUNTER = 4,
        HARD_COUNTER = 5,
        HARD_TEXT = 23
    };
    static constexpr const char* kLockWindow = "mode_select_pack_lock";

    using G_WINDOW::G_WINDOW;
    void onShowBegin() override;
    void onHideBegin() override;
    void onCommand(int32_t id) override;
    // A click on Hard while it is locked (greyed out, so the button itself takes none) tells
    // why.
    int32_t keyUp(int32_t key) override;
    // The mode last played (Easy for a new player).
    int32_t defaultFocusId() const override;

    // The tutorial's step 0 of this screen keeps hard mode shut until the tutorial ends.
    void tutorialStepStarted(int32_t stepId);
    void stepStarted(TC_TUTORIAL_STEP* step) override;
    void tutorialFinished() override;

    bool goBack() const { return goBack_; }

private:
    void fillCounter(int32_t id, std::u16string& format, bool& captured, int32_t value);
    // Hard is drawn greyed out, with a line saying how it opens, exactly while it is locked.
    void refreshHard();
    void showLock();
    bool hardLocked_ = false;
    std::u16string hardText_;
    static void lockClicked(void* context, int32_t id);

    bool goBack_ = false;
    std::u16string easyFormat_;
    std::u16string hardFormat_;
    bool easyCaptured_ = false;
    bool hardCaptured_ = false;
};

} // namespace game
