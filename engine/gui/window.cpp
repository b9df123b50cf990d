/*
 * Builds a window from its XML element, slides or fades it on and off the screen, and passes input
 * to its widgets and bots. The widget tree hangs from one root transform, so an effect animates
 * that transform and the widgets follow. Showing and hiding fill a list of transition bots, whose
 * last job is to set a signal word; the per-frame update runs those bots, reads the words and
 * finishes the transition. While a transition runs, key and mouse input is turned away and an
 * unforced detach is put off until the window is hidden.
 */
#include "engine/gui/window.h"

#include "engine/graphics/bots.h"
#include "engine/graphics/render.h"
#include "engine/gui/gui_resources.h"
#include "engine/gui/layout_loader.h"
#include "engine/gui/window_manager.h"
#include "engine/gui/xml_values.h"
#include "engine/service/timer.h"

namespace TAM {

// Read anew at each call, but setRelative stores the pixels it works out, so the transforms
// computed in the constructor keep the screen size of that moment.
TS_VECTOR2 guiScreenSize() {
    if (g_render != nullptr) {
        return {static_cast<float>(g_render->width), static_cast<float>(g_render->height)};
    }
    return {1024.0f, 768.0f};
}

namespace {

// Bots that end an effect: wait, then set a word the window looks at after its bots ran.
TC_BASE* signalAfter(int32_t* word, float seconds) {
    return makeSleepBot(word, nullptr, seconds, 1);
}

// Copies a transform into another without taking over its parent link.
void placeLike(TS_TRANSFORM3_AUTO& target, const TS_TRANSFORM3_AUTO& source) {
    // Plain assignment would copy the source's parent pointer as well, so the target's own link is
    // saved first and put back afterwards.
    const TS_TRANSFORM3* parent = target.parent;
    target = source;
    target.parent = parent;
}

} // namespace

G_WINDOW::G_WINDOW(const pugi::xml_node& element) {
    // Tying the tree to root_ is what lets the effects move the window as a whole: the bots write
    // to root_ alone.
    gui_.root().transform.parent = &root_;
    readAttributes(element);
    if (pugi::xml_node layout = element.child("GUI")) {
        loadLayout(gui_, layout);
    }
    readBackground(element);
    for (pugi::xml_node item : element.child("sounds").children("item")) {
        sounds_[item.attribute("id").as_int()] = item.attribute("sound").as_string();
    }
    // Needs the effects and the position already read by readAttributes, and leaves root_ at the
    // opening effect's starting place.
    computeEffectTransforms();
}

G_WINDOW::~G_WINDOW() {
    // The bots point at the window's transforms and colour: they go first.
    transitionBots_.clear();
    bots_.clear();
}

void G_WINDOW::readAttributes(const pugi::xml_node& e) {
    // Read by name in this order, so the effects decide whether the times apply wherever the
    // attributes stand in the file.
    // The keyboard's defaults: the widget focused when the window opens, and the widget whose
    // press Escape stands for (its Back, Cancel or close).
    focusId_ = e.attribute("_focus").as_int(0);
    escapeId_ = e.attribute("_escape").as_int(0);
    if (pugi::xml_attribute a = e.attribute("_name")) {
        name_ = a.as_string();
    }
    if (pugi::xml_attribute a = e.attribute("_typeOpen")) {
        typeOpen_ = showEffectFromWord(a.as_string());
    }
    if (pugi::xml_attribute a = e.attribute("_typeClose")) {
        typeClose_ = showEffectFromWord(a.as_string());
    }
    if (pugi::xml_attribute a = e.attribute("_typePos")) {
        typePos_ = positionModeFromWord(a.as_string());
    }
    // The opening time also becomes the closing time unless _timeHide follows with its own. With
    // _timeShow 0.3 alone both are 0.3; adding _timeHide 0.2 gives 0.3 and 0.2. When the opening
    // effect is SH_NONE the attribute is ignored and both keep their 0.5.
    if (pugi::xml_attribute a = e.attribute("_timeShow"); a && typeOpen_ != SH_NONE) {
        timeShow_ = a.as_float();
        timeHide_ = timeShow_;
    }
    if (pugi::xml_attribute a = e.attribute("_timeHide"); a && typeClose_ != SH_NONE) {
        timeHide_ = a.as_float();
    }
    if (pugi::xml_attribute a = e.attribute("_delayHide")) {
        delayHide_ = a.as_float();
    }
    if (pugi::xml_attribute a = e.attribute("_delayShow")) {
        delayShow_ = a.as_float();
    }
    if (pugi::xml_attribute a = e.attribute("_modal")) {
        modal_ = readXmlBool(a.as_string());
    }
    if (pugi::xml_attribute a = e.attribute("layer")) {
        layer_ = a.as_uint();
    }
    // Read after the plain spelling, so _layer wins when an element carries both.
    if (pugi::xml_attribute a = e.attribute("_layer")) {
        layer_ = a.as_uint();
    }
    // Ignored for a window in the middle of the screen, whose place computeEffectTransforms sets.
    // Fewer than two numbers leave normal_ as it was.
    if (pugi::xml_attribute a = e.attribute("_position"); a && typePos_ != POS_MIDDLE_SCREEN) {
        std::vector<float> n = gui_values::parseNumbers(a.as_string());
        if (n.size() >= 2) {
            if (typePos_ == POS_IN_PIX) {
                normal_.setPixel(n[0], n[1], 0.0f);
            } else {
                normal_.setRelative(n[0], n[1]);
            }
        }
    }
}

void G_WINDOW::readBackground(const pugi::xml_node& element) {
    pugi::xml_node node = element.child("background");
    if (!node) {
        return;
    }
    // Fewer than four numbers leave a colour as it was.
    readColor(node.attribute("START_COLOR").as_string(), startColor_);
    readColor(node.attribute("END_COLOR").as_string(), endColor_);
    TS_GUI_DOCUMENT description(node.child_value());
    if (!description) {
        return; // a missing picture is skipped
    }
    background_ = std::make_unique<G_SPRITE>(description.root());
    std::vector<float> size = gui_values::parseNumbers(node.attribute("SIZE").as_string());
    if (size.size() >= 2) {
        background_->setSize(static_cast<float>(gui_values::wholePixels(size[0])),
                             static_cast<float>(gui_values::wholePixels(size[1])));
    }
    backgroundColor_ = startColor_;
    background_->setColor(startColor_);
    TS_VECTOR2 screen = guiScreenSize();
    // The halves are cut to whole pixels: a width of 1365 gives 682, not 682.5. The place comes
    // from the screen size, not from root_.
    background_->setPosition(static_cast<float>(static_cast<int32_t>(screen.x) / 2),
                             static_cast<float>(static_cast<int32_t>(screen.y) / 2), 0.0f);
    background_->setHotSpot(HS_MID);
}

// Works out the three places of a window: where it opens from, where it rests and where it closes
// to. An effect that does not move keeps the resting place at its end, so a fading window stands
// there from the start.
void G_WINDOW::computeEffectTransforms() {
    if (typePos_ == POS_MIDDLE_SCREEN) {
        normal_.setRelative(0.5f, 0.5f);
    }
    TS_RELATIVE_POINT n{normal_.relativeX, normal_.relativeY};
    openFrom_ = normal_;
    if (isMovingEffect(typeOpen_)) {
        openFrom_ = TS_TRANSFORM3_AUTO{};
        TS_RELATIVE_POINT p = openingStart(typeOpen_, n);
        openFrom_.setRelative(p.x, p.y);
    }
    closeTo_ = normal_;
    if (isMovingEffect(typeClose_)) {
        closeTo_ = TS_TRANSFORM3_AUTO{};
        TS_RELATIVE_POINT p = closingEnd(typeClose_, n);
        closeTo_.setRelative(p.x, p.y);
    }
    // The whole starting transform, not only its relative position: a window placed in pixels
    // keeps the relative position (0, 0), and a fading one would otherwise sit in the corner.
    placeLike(root_, openFrom_);
}

// The index is not checked here, so callers must pass one of the WINDOW_ON_ values; an entry
// without a function is skipped.
void G_WINDOW::call(int32_t index) {
    const Notification& n = callbacks_[static_cast<size_t>(index)];
    if (n.function != nullptr) {
        n.function(n.context);
    }
}

void G_WINDOW::setClickCallback(int32_t kind, void* context, ClickCallback function) {
    if (kind != GUI_EVENT_UP) {
        return;
    }
    clickContext_ = context;
    clickCallback_ = function;
}

// An index outside the table is ignored. Passing a null function switches the notification off,
// since call skips it.
void G_WINDOW::setCallback(int32_t index, void* context, Callback function) {
    if (index < 0 || index >= static_cast<int32_t>(callbacks_.size())) {
        return;
    }
    callbacks_[static_cast<size_t>(index)] = {context, function};
}

void G_WINDOW::onMessage(const std::string&, int32_t) {}

// -- showing and hiding ---------------------------------------------------------------------

void G_WINDOW::show(bool immediate) {
    // shown_ stays true until onHiddenCall, so asking to show a window that is still closing does
    // nothing.
    if (shown_) {
        return;
    }
    transitionBots_.clear();
    pointerSyncPending_ = false;
    // A word left set from an earlier run would end the new effect at the next update.
    shownSignal_ = 0;
    hiddenSignal_ = 0;
    onShowBegin();
    call(WINDOW_ON_SHOW_BEGIN);
    hidden_ = false;
    shown_ = true;
    inTransition_ = true;
    float t = timeShow_;
    // Without an effect the window waits off screen at (-1000, -1000) until the bot gives root_
    // its normal place after delayShow_.
    if (typeOpen_ == SH_NONE || immediate) {
        t = 0.0f;
        root_.setPixel(-1000.0f, -1000.0f, 0.0f);
        if (TC_BASE* bot = makeSleepTemplateBot(&root_, nullptr, delayShow_, normal_)) {
            transitionBots_.add(bot);
        }
    } else if (typeOpen_ != SH_FADE) {
        if (TC_BASE* bot = makeMoveBot(&root_, t, normal_.position.x, normal_.position.y,
                                       normal_.position.z, delayShow_)) {
            transitionBots_.add(bot);
        }
    }
    // The signal comes when delay and effect are both over: a delay of 0.2 and a time of 0.5 end
    // the opening after 0.7 seconds. An immediate show still waits for the delay.
    if (TC_BASE* bot = signalAfter(&shownSignal_, delayShow_ + t)) {
        transitionBots_.add(bot);
    }
    if (background_ && startColor_ != endColor_) {
        backgroundColor_ = startColor_;
        if (TC_BASE* bot = makeColorBot(&backgroundColor_, t, endColor_, delayShow_)) {
            transitionBots_.add(bot);
        }
    }
    onShow();
    call(WINDOW_ON_SHOW);
}

void G_WINDOW::onShownCall() {
    // Cleared before the hook and the callback, so that input or a detach they ask for is no
    // longer refused as during the effect.
    inTransition_ = false;
    onShown();
    call(WINDOW_ON_SHOWN);
    // Moves are not dispatched while the window opens; a pointer that has stood still over a
    // button since then would leave it without its hover, and the first click would be lost.
    // The position is dispatched once the effect's last bot has put the window in its place.
    pointerSyncPending_ = true;
}

void G_WINDOW::syncPointer() {
    pointerSyncPending_ = false;
    if (owner_ != nullptr) {
        owner_->mouseMove(); // routed as a real move, so that windows above keep theirs
    } else {
        mouseMove();
    }
}

void G_WINDOW::hide(bool immediate) {
    if (!shown_) {
        return;
    }
    onHideBegin();
    call(WINDOW_ON_HIDE_BEGIN);
    inTransition_ = true;
    float t = timeHide_;
    // The window keeps its place through delayHide_ and then goes to closeTo_ in one step. shown_
    // is left alone here; onHiddenCall clears it.
    if (typeClose_ == SH_NONE || immediate) {
        t = 0.0f;
        if (TC_BASE* bot = makeSleepTemplateBot(&root_, nullptr, delayHide_, closeTo_)) {
            transitionBots_.add(bot);
        }
    } else if (typeClose_ != SH_FADE) {
        if (TC_BASE* bot = makeMoveBot(&root_, t, closeTo_.position.x, closeTo_.position.y,
                                       closeTo_.position.z, delayHide_)) {
            transitionBots_.add(bot);
        }
    }
    if (background_ && startColor_ != endColor_) {
        // The opening's colour run backwards, from the end colour to the start colour.
        backgroundColor_ = endColor_;
        if (TC_BASE* bot = makeColorBot(&backgroundColor_, t, startColor_, delayHide_)) {
            transitionBots_.add(bot);
        }
    }
    if (TC_BASE* bot = signalAfter(&hiddenSignal_, delayHide_ + t)) {
        transitionBots_.add(bot);
    }
    onHide();
    call(WINDOW_ON_HIDE);
}

void G_WINDOW::onHiddenCall() {
    hidden_ = true;
    inTransition_ = false;
    shown_ = false;
    // show does not set the starting place for a moving effect, so the window is put back here,
    // ready for the next opening.
    placeLike(root_, openFrom_);
    onHidden();
    call(WINDOW_ON_HIDDEN);
    // A detach asked for during the effect was only noted. inTransition_ is already false, so this
    // call goes through, after the hook and the callback have run.
    if (detachPending_) {
        detach(false);
    }
}

// The words are read right after the bots ran, so an effect ends in the same frame as its signal.
// Each word is zeroed before its call, which keeps the call from repeating and leaves alone
// whatever the hooks start.
void G_WINDOW::runTransitionBots() {
    transitionBots_.update();
    if (shownSignal_ != 0) {
        shownSignal_ = 0;
        onShownCall();
    }
    if (hiddenSignal_ != 0) {
        hiddenSignal_ = 0;
        onHiddenCall();
    }
}

// -- resources ------------------------------------------------------------------------------

void G_WINDOW::attach() {
    if (attached_) {
        return;
    }
    attached_ = true;
    gui_.attach();
    if (background_) {
        background_->load();
    }
    bots_.send(MSG_ATTACHED);
    onAttach();
}

void G_WINDOW::detach(bool force) {
    if (!attached_) {
        return;
    }
    if (inTransition_ && !force) {
        detachPending_ = true;
        return;
    }
    detachPending_ = false;
    attached_ = false;
    gui_.detach();
    if (background_) {
        background_->unload();
    }
    bots_.send(MSG_DETACHED);
    onDetach();
    // Comes last, once the widgets, the background, the bots and the hook have had their chance to
    // let go of resources.
    purgeUnusedResources();
}

void G_WINDOW::activate() {
    active_ = true;
    // Brings the hover up to date with where the pointer stands. During an opening this call does
    // nothing, and syncPointer does the work later.
    mouseMove();
    onActivate();
    call(WINDOW_ON_ACTIVATE);
}

void G_WINDOW::deactivate() {
    active_ = false;
    onDeactivate();
    call(WINDOW_ON_DEACTIVATE);
}

// -- input ----------------------------------------------------------------------------------

bool G_WINDOW::sendInputToBots(int32_t code, int32_t key) {
    // Every bot hears the input; a pager answers non-zero when one of its items took it.
    bool consumed = false;
    for (size_t i = 0; i < bots_.size(); ++i) {
        if (bots_.at(i)->message(code, 0, 0, 0, key, nullptr) != 0) {
            consumed = true;
        }
    }
    return consumed;
}

int32_t G_WINDOW::keyDown(int32_t key) {
    if (inTransition_) {
        return WINDOW_BUSY;
    }
    if (inputLocked_) {
        return WINDOW_NO_EVENT;
    }
    gGuiEvent* event = gui_.keyDown();
    lastEvent_ = event;
    // A press can already produce a click event. It reaches onCommand, but without the sound and
    // the click callback that keyUp adds.
    if (event != nullptr && event->kind == GUI_EVENT_UP) {
        onCommand(event->id);
    }
    bool consumed = sendInputToBots(MSG_KEY_DOWN, key);
    return event != nullptr || consumed ? WINDOW_EVENT : WINDOW_NO_EVENT;
}

int32_t G_WINDOW::keyUp(int32_t key) {
    if (inTransition_) {
        return WINDOW_BUSY;
    }
    if (inputLocked_) {
        return WINDOW_NO_EVENT;
    }
    gGuiEvent* event = gui_.keyUp();
    lastEvent_ = event;
    if (event != nullptr && event->kind == GUI_EVENT_UP) {
        // Copied because the id is needed again after onCommand, which may run code that changes
        // the event.
        int32_t id = event->id;
        if (soundPlayer_ != nullptr) {
            auto it = sounds_.find(id);
            // The player is called for a widget without a sound entry too, with an empty name.
            soundPlayer_(it != sounds_.end() ? it->second : std::string());
        }
        onCommand(id);
        if (clickCallback_ != nullptr) {
            clickCallback_(clickContext_, id);
        }
    }
    bool consumed = sendInputToBots(MSG_KEY_UP, key);
    return event != nullptr || consumed ? WINDOW_EVENT : WINDOW_NO_EVENT;
}

int32_t G_WINDOW::mouseMove() {
    if (inTransition_ || inputLocked_) {
        return WINDOW_NO_EVENT;
    }
    gGuiEvent* event = gui_.mouseMove();
    lastEvent_ = event;
    bool consumed = sendInputToBots(MSG_MOUSE_MOVE, 0);
    return event != nullptr || consumed ? WINDOW_EVENT : WINDOW_NO_EVENT;
}

// -- frame ----------------------------------------------------------------------------------

int32_t G_WINDOW::update() {
    if (hidden_) {
        return 0;
    }
    runTransitionBots();
    if (pointerSyncPending_ && !inTransition_ && transitionBots_.size() == 0) {
        syncPointer();
    }
    lastEvent_ = gui_.update();
    // Asked again because the closing effect may have ended in runTransitionBots above; the
    // window's own hooks and bots then no longer run.
    if (hidden_) {
        return 0;
    }
    onUpdate();
    bots_.update();
    secondTimer_ += g_frameDelta;
    if (secondTimer_ >= 1.0f) {
        onSecond();
        // Restarts from zero rather than keeping the excess: with frames of 0.4 seconds onSecond
        // runs at every third frame, 1.2 seconds apart. A long frame gives one call, not several.
        secondTimer_ = 0.0f;
    }
    return 2;
}

void G_WINDOW::paintBackground() {
    if (background_ && background_->color() != backgroundColor_) {
        background_->setColor(backgroundColor_);
    }
}

void G_WINDOW::render() {
    // Drawn from back to front: background, widgets, bots, then whatever onRender adds on top.
    if (background_) {
        paintBackground();
        background_->draw();
    }
    gui_.render();
    bots_.draw();
    onRender();
}

} // namespace TAM
