#pragma once
// G_WINDOW: a screen-level panel built from one XML element. It owns a widget tree, an optional
// full-screen background, click sounds per widget and two lists of bots, and it animates
// itself on and off the screen with an opening and a closing effect.
#include "engine/core/base.h"
#include "engine/graphics/sprite.h"
#include "engine/gui/gui_object.h"
#include "engine/gui/show_effects.h"
#include "engine/gui/transform_auto.h"

#include <pugixml.hpp>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TAM {

class gWindowManager;
class gPages;

// Indices of the notification callbacks: each is called right after the hook it is named for.
enum : int32_t {
    WINDOW_ON_SHOW_BEGIN = 0,
    WINDOW_ON_SHOW = 1,
    WINDOW_ON_SHOWN = 2,
    WINDOW_ON_HIDE_BEGIN = 3,
    WINDOW_ON_HIDE = 4,
    WINDOW_ON_HIDDEN = 5,
    WINDOW_ON_DEACTIVATE = 6,
    WINDOW_ON_ACTIVATE = 7,
};

// Results of the input operations besides an event (1).
enum : int32_t {
    WINDOW_NO_EVENT = 0,
    WINDOW_EVENT = 1,
    WINDOW_BUSY = -109,
};

class G_WINDOW {
public:
    using Callback = void (*)(void* context);
    using ClickCallback = void (*)(void* context, int32_t id);
    using SoundPlayer = void (*)(const std::string& name);

    explicit G_WINDOW(const pugi::xml_node& element);
    G_WINDOW(const G_WINDOW&) = delete;
    G_WINDOW& operator=(const G_WINDOW&) = delete;
    virtual ~G_WINDOW();

    virtual void render();
    // 1 when the widgets produced an event or a bot (a pager) took the input, 0 when not (or
    // input is locked), -109 while an opening or closing effect runs.
    virtual int32_t keyDown(int32_t key);
    virtual int32_t keyUp(int32_t key);
    // 1 when the widgets produced an event or a bot took the move, else 0 (also during effects
    // and when locked).
    virtual int32_t mouseMove();
    virtual void onShowBegin() {}
    virtual void onShow() {}
    virtual void onShown() {}
    virtual void onHideBegin() {}
    virtual void onHide() {}
    virtual void onHidden() {}
    virtual void onDeactivate() {}
    virtual void onActivate() {}
    virtual void refresh() {}
    virtual void onAttach() {}
    virtual void onDetach() {}
    virtual void onRender() {}
    virtual void onUpdate() {}
    virtual void onSecond() {}
    virtual void onMessage(const std::string& key, int32_t value);
    // Pagers the window keeps itself, beside those among its bots: the keyboard focus reaches
    // their items too.
    virtual std::vector<gPages*> ownPagers() const { return {}; }
    // A widget with this id was clicked.
    virtual void onCommand(int32_t id) = 0;
    // 0 once the closing effect has ended (the manager then takes the window off its stack),
    // 1 to stop the manager's update for this frame, 2 otherwise.
    virtual int32_t update();

    void show(bool immediate);
    void hide(bool immediate);
    void attach();
    // Releases the resources; during an effect (unless forced) only when the effect has ended.
    void detach(bool force);
    void activate();
    void deactivate();

    const std::string& name() const { return name_; }
    gGui& gui() { return gui_; }
    const gGui& gui() const { return gui_; }
    bool isShown() const { return shown_; }
    bool isModal() const { return modal_; }
    bool isAttached() const { return attached_; }
    bool isHidden() const { return hidden_; }
    bool isActive() const { return active_; }
    bool inTransition() const { return inTransition_; }
    bool detachPending() const { return detachPending_; }
    bool inputLocked() const { return inputLocked_; }
    uint32_t layer() const { return layer_; }
    // The ids of the widget the keyboard focus starts on and of the one Escape presses; 0 for
    // none.
    int32_t focusId() const { return focusId_; }
    // The widget the focus starts on now: the file's, unless the window knows better.
    virtual int32_t defaultFocusId() const { return focusId_; }
    int32_t escapeId() const { return escapeId_; }
    int32_t typeOpen() const { return typeOpen_; }
    int32_t typeClose() const { return typeClose_; }
    int32_t typePos() const { return typePos_; }
    float timeShow() const { return timeShow_; }
    float timeHide() const { return timeHide_; }
    float delayShow() const { return delayShow_; }
    float delayHide() const { return delayHide_; }
    TS_COLOR startColor() const { return startColor_; }
    TS_COLOR endColor() const { return endColor_; }
    gGuiEvent* lastEvent() const { return lastEvent_; }
    G_SPRITE* background() const { return background_.get(); }
    TS_COLOR backgroundColor() const { return backgroundColor_; }
    const std::map<int32_t, std::string>& sounds() const { return sounds_; }
    const TS_TRANSFORM3_AUTO& root() const { return root_; }
    const TS_TRANSFORM3_AUTO& openFrom() const { return openFrom_; }
    const TS_TRANSFORM3_AUTO& normal() const { return normal_; }
    const TS_TRANSFORM3_AUTO& closeTo() const { return closeTo_; }
    gWindowManager* owner() const { return owner_; }
    void setOwner(gWindowManager* manager) { owner_ = manager; }

    // The window's own bots and other objects (pagers): they get its messages, are updated and
    // drawn with it, and are owned by it.
    void addBot(TC_BASE* bot) { bots_.add(bot); }
    bool removeBot(TC_BASE* bot) { return bots_.remove(bot); }
    gObjectList& bots() { return bots_; }
    size_t transitionBotCount() const { return transitionBots_.size(); }

    // Kept only for kind 8 (a click); other kinds are ignored.
    void setClickCallback(int32_t kind, void* context, ClickCallback function);
    void setCallback(int32_t index, void* context, Callback function);
    void setSoundPlayer(SoundPlayer player) { soundPlayer_ = player; }
    void setInputLocked(bool value) { inputLocked_ = value; }

protected:
    TS_TRANSFORM3_AUTO& rootTransform() { return root_; }

private:
    void readAttributes(const pugi::xml_node& element);
    void readBackground(const pugi::xml_node& element);
    void computeEffectTransforms();
    void call(int32_t index);
    void onShownCall();
    void onHiddenCall();
    void runTransitionBots();
    // Dispatches the pointer where it stands, through the owner when there is one.
    void syncPointer();
    // Delivers an input message to every bot; true when one of them took the input.
    bool sendInputToBots(int32_t code, int32_t key);
    // The background takes the colour the effect bots animate.
    void paintBackground();

    gWindowManager* owner_ = nullptr;
    gGui gui_;
    gGuiEvent* lastEvent_ = nullptr;
    std::unique_ptr<G_SPRITE> background_;
    std::string name_ = "gWidnow";
    TS_TRANSFORM3_AUTO root_;
    TS_TRANSFORM3_AUTO openFrom_;
    TS_TRANSFORM3_AUTO normal_;
    TS_TRANSFORM3_AUTO closeTo_;
    gObjectList transitionBots_;
    gObjectList bots_;
    int32_t typeOpen_ = SH_MOVE_DOWN;
    int32_t typeClose_ = SH_MOVE_DOWN;
    int32_t typePos_ = POS_MIDDLE_SCREEN;
    bool hidden_ = false;
    bool modal_ = false;
    bool shown_ = false;
    bool attached_ = false;
    bool active_ = false;
    bool inTransition_ = false;
    bool detachPending_ = false;
    bool inputLocked_ = false;
    uint32_t layer_ = 0;
    int32_t focusId_ = 0;
    int32_t escapeId_ = 0;
    float timeShow_ = 0.5f;
    float timeHide_ = 0.5f;
    float delayShow_ = 0.0f;
    float delayHide_ = 0.0f;
    TS_COLOR startColor_;
    TS_COLOR endColor_;
    TS_COLOR backgroundColor_;
    // Set by the sleep bots that end the opening and the closing effects.
    int32_t shownSignal_ = 0;
    // The opening effect has ended; the pointer is dispatched once its bots are done.
    bool pointerSyncPending_ = false;
    int32_t hiddenSignal_ = 0;
    std::map<int32_t, std::string> sounds_;
    float secondTimer_ = 0.0f;
    void* clickContext_ = nullptr;
    ClickCallback clickCallback_ = nullptr;
    struct Notification {
        void* context = nullptr;
        Callback function = nullptr;
    };
    std::array<Notification, 8> callbacks_{};
    SoundPlayer soundPlayer_ = nullptr;
};

} // namespace TAM
