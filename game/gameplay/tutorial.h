#pragma once
// The tutorial: an ordered list of steps read from the edition's tutorial file that leads a
// new player through the mode screen, the pack screen and the first level. While a step runs
// its overlay (hints, arrows and a skip button) is drawn over everything and gets the input
// first; the gameplay lets the player touch only what the step names, and the step ends when
// the player does what its type names. Finishing or skipping marks the player as passed.
#include "engine/core/events.h"
#include "engine/gui/gui_object.h"
#include "game/gameplay/gameplay_host.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TAM {
class gPlayer;
class gStringTable;
class gWindowManager;
} // namespace TAM

namespace game {

class TC_TUTORIAL_STEP {
public:
    explicit TC_TUTORIAL_STEP(TAM::gEventHub* hub);
    TC_TUTORIAL_STEP(const TC_TUTORIAL_STEP&) = delete;
    TC_TUTORIAL_STEP& operator=(const TC_TUTORIAL_STEP&) = delete;

    // Reads one step element: its id and type, the disabled and enabled names and its GUI
    // layout, whose wide-text labels are then looked up in the strings (when given).
    void load(const pugi::xml_node& element, const TAM::gStringTable* strings);

    // Raises the step-started signal with this step, at once.
    void begin();
    TAM::gGuiEvent* keyDown() { return gui_.keyDown(); }
    TAM::gGuiEvent* keyUp() { return gui_.keyUp(); }
    TAM::gGuiEvent* mouseMove() { return gui_.mouseMove(); }
    void render() { gui_.render(); }

    const std::vector<std::string>& disabledNames() const { return disabled_; }
    const std::vector<std::string>& enabledNames() const { return enabled_; }
    const std::string& type() const { return type_; }
    int32_t id() const { return id_; }
    TAM::gGui& gui() { return gui_; }

private:
    std::vector<std::string> disabled_;
    std::vector<std::string> enabled_;
    std::string type_;
    TAM::gGui gui_;
    int32_t id_ = 0;
    TAM::gEventHub* hub_;
};

// Whoever reacts to the tutorial: the gameplay scene and the mode window.
class TI_TUTORIAL_LISTENER {
public:
    virtual ~TI_TUTORIAL_LISTENER() = default;
    virtual void stepStarted(TC_TUTORIAL_STEP* step) = 0;
    virtual void tutorialFinished() = 0;
};

// Gives the listener closures for the step-started and tutorial-finished signals that call
// the target; the owner adds the listener to the game's hub (and it leaves the hub when it
// dies).
void listenForTutorial(TAM::gListener& listener, TI_TUTORIAL_LISTENER* target);

class TC_TUTORIAL : public sgTutorialLink {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    // Last completed for a player who has passed the tutorial.
    static constexpr int32_t kPassed = 10000;
    // The step overlay's skip button and the question it opens.
    static constexpr int32_t kSkipButton = 3;
    static constexpr const char* kSkipWindow = "tutorial_skip";
    // A step's arrows and rings have ids from 5 up; they are not drawn while the purchase
    // notice covers what they point at.
    static constexpr int32_t kFirstMark = 5;
    static constexpr const char* kPurchaseNotice = "purchase_success";

    explicit TC_TUTORIAL(TAM::gEventHub& hub);
    ~TC_TUTORIAL() override;
    TC_TUTORIAL(const TC_TUTORIAL&) = delete;
    TC_TUTORIAL& operator=(const TC_TUTORIAL&) = delete;

    // The texts the steps' labels are looked up in (before load) and the windows the skip
    // question lives in; neither is owned and either may be null.
    void setStrings(const TAM::gStringTable* strings) { strings_ = strings; }
    void setWindows(TAM::gWindowManager* windows) { windows_ = windows; }

    // One step per child element, in order; false for an empty element (no steps).
    bool load(const pugi::xml_node& element);
    void setPlayer(TAM::gPlayer* player);

    void start(int32_t n) override;
    // The running step is done: the one after it starts (or the tutorial finishes).
    void next();
    // The running step is done; nothing runs until the next start.
    void completeStep();
    void stop() override;
    void skip();
    void pause() override { paused_ = true; }
    void resume() override { paused_ = false; }

    TC_TUTORIAL_STEP* currentStep() const;
    uint32_t currentIndex() const { return current_; }
    int32_t lastCompleted() const { return lastCompleted_; }
    bool paused() const { return paused_; }
    TAM::gPlayer* player() const { return player_; }
    size_t stepCount() const { return steps_.size(); }
    TC_TUTORIAL_STEP* step(size_t index) const {
        return index < steps_.size() ? steps_[index].get() : nullptr;
    }

    // Input before anything else in the game; true when it was consumed.
    bool keyDown();
    bool keyUp();
    bool mouseMove();
    void render();

    // Every step's overlay loads (or gives back) its pictures.
    void prepare();
    void release();

    // sgTutorialLink
    std::string currentStepType() const override;
    void moveOn() override { next(); }

private:
    bool running() const { return currentStep() != nullptr && !paused_; }
    void finish();
    static void onSkipAnswer(void* context, bool yes);

    std::vector<std::unique_ptr<TC_TUTORIAL_STEP>> steps_;
    uint32_t current_ = kNone;
    int32_t lastCompleted_ = -1;
    TAM::gEventHub& hub_;
    TAM::gPlayer* player_ = nullptr;
    bool paused_ = false;
    const TAM::gStringTable* strings_ = nullptr;
    TAM::gWindowManager* windows_ = nullptr;
};

} // namespace game
