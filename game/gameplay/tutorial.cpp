/*
 * Plays the tutorial's steps one at a time and reports to the rest of the game through the event
 * hub. current_ is the running step and lastCompleted_ the latest one done; start() weighs the
 * wanted number against lastCompleted_ to run, repeat, ignore or finish. The strings must be set
 * before load() and a player before start(), which does nothing without one. Input and drawing
 * reach a step only while one is current and the tutorial is not paused.
 */
#include "game/gameplay/tutorial.h"

#include "engine/gui/label.h"
#include "engine/gui/layout_loader.h"
#include "engine/gui/window_manager.h"
#include "engine/player/player.h"
#include "engine/resources/string_table.h"
#include "game/gameplay/signals.h"

namespace game {

namespace {

// A missing list element has no children and gives an empty vector; a child without a name
// attribute adds an empty string.
std::vector<std::string> namesOf(const pugi::xml_node& list) {
    std::vector<std::string> names;
    for (pugi::xml_node child : list.children()) {
        if (child.type() == pugi::node_element) {
            names.emplace_back(child.attribute("name").as_string());
        }
    }
    return names;
}

// Parents before children, as window texts are translated.
void translateLabels(TAM::TC_GUI_OBJECT& widget, const TAM::gStringTable& strings) {
    if (widget.type == TAM::GUI_TYPE_WLABEL) {
        auto& label = static_cast<TAM::TC_GUI_WLABEL&>(widget);
        // The label's own text is the key, so this works once per loaded layout: a second pass
        // would look up the translated text.
        label.setText(strings.wideText(TAM::utf16ToUtf8(label.text())));
    }
    for (TAM::TC_GUI_OBJECT* child : widget.children) {
        translateLabels(*child, strings);
    }
}

} // namespace

// --- TC_TUTORIAL_STEP ------------------------------------------------------------------------

TC_TUTORIAL_STEP::TC_TUTORIAL_STEP(TAM::gEventHub* hub) : hub_(hub) {}

void TC_TUTORIAL_STEP::load(const pugi::xml_node& element, const TAM::gStringTable* strings) {
    id_ = element.attribute("id").as_int(0);
    type_ = element.attribute("type").as_string();
    disabled_ = namesOf(element.child("disable_elements"));
    enabled_ = namesOf(element.child("enabled_elements"));
    TAM::loadLayout(gui_, element.child("GUI"));
    // The layout has to be loaded by now, since the translation walks its widgets.
    if (strings != nullptr) {
        translateLabels(gui_.root(), *strings);
    }
}

void TC_TUTORIAL_STEP::begin() {
    if (hub_ != nullptr) {
        raiseStep(*hub_, SIGNAL_TUTORIAL_STEP_STARTED, this);
    }
}

// --- TI_TUTORIAL_LISTENER ----------------------------------------------------------------------

void listenForTutorial(TAM::gListener& listener, TI_TUTORIAL_LISTENER* target) {
    // The closures hold the bare target pointer, so the target must live as long as the listener
    // can be signalled. It goes in as TI_TUTORIAL_LISTENER* and is cast back from void* to that
    // same type, which keeps the virtual calls valid for classes with several bases.
    listener.listen(SIGNAL_TUTORIAL_STEP_STARTED,
                    sgStepClosure{target, +[](void* self, TC_TUTORIAL_STEP* step) {
                                      static_cast<TI_TUTORIAL_LISTENER*>(self)->stepStarted(step);
                                  }});
    listener.listen(
        SIGNAL_TUTORIAL_FINISHED,
        TAM::gPlainClosure{target, +[](void* self) {
                               static_cast<TI_TUTORIAL_LISTENER*>(self)->tutorialFinished();
                           }});
}

// --- TC_TUTORIAL -------------------------------------------------------------------------------

TC_TUTORIAL::TC_TUTORIAL(TAM::gEventHub& hub) : hub_(hub) {}

TC_TUTORIAL::~TC_TUTORIAL() = default;

bool TC_TUTORIAL::load(const pugi::xml_node& element) {
    // Destroys the old steps, so pointers got from currentStep() or step() end here.
    // lastCompleted_ stays as it was.
    steps_.clear();
    current_ = kNone;
    if (!element) {
        return false;
    }
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        auto step = std::make_unique<TC_TUTORIAL_STEP>(&hub_);
        step->load(child, strings_);
        steps_.push_back(std::move(step));
    }
    return true;
}

void TC_TUTORIAL::setPlayer(TAM::gPlayer* player) {
    player_ = player;
    // -1 makes step 0 the next in order.
    lastCompleted_ = player != nullptr && player->passedTutorial() ? kPassed : -1;
}

TC_TUTORIAL_STEP* TC_TUTORIAL::currentStep() const {
    // kNone is the largest uint32_t, so the range check also covers the case of no running step.
    return current_ < steps_.size() ? steps_[current_].get() : nullptr;
}

std::string TC_TUTORIAL::currentStepType() const {
    TC_TUTORIAL_STEP* step = currentStep();
    return step != nullptr ? step->type() : std::string();
}

// With five steps and lastCompleted_ at 2, start(3) runs step 3, start(1) repeats step 1 and
// start(4) runs nothing. With lastCompleted_ at 4, start(5) finishes.
void TC_TUTORIAL::start(int32_t n) {
    if (player_ == nullptr || player_->passedTutorial()) {
        return;
    }
    // A step still running counts as done as soon as another start is asked for, even when that
    // start then runs nothing.
    if (current_ != kNone) {
        lastCompleted_ = static_cast<int32_t>(current_);
        current_ = kNone;
    }
    int32_t count = static_cast<int32_t>(steps_.size());
    // A step again that was already done (its screen shown a second time); never past the
    // steps there are.
    if (n >= 0 && n <= lastCompleted_ && n < count) {
        // Set before begin(), because the signal goes out at once and its receivers may ask for
        // the current step.
        current_ = static_cast<uint32_t>(n);
        steps_[current_]->begin();
    } else if (lastCompleted_ + 1 >= count) {
        // Also the way out for a tutorial without steps: -1 + 1 >= 0, so the first start marks the
        // player as passed.
        finish();
    } else if (n == lastCompleted_ + 1) {
        current_ = static_cast<uint32_t>(n);
        steps_[current_]->begin();
    }
}

void TC_TUTORIAL::next() {
    if (current_ == kNone) {
        return;
    }
    int32_t done = static_cast<int32_t>(current_);
    // Must be set before start(), which accepts done + 1 only as the successor of lastCompleted_.
    // After step 4 of five (counted from 0), start(5) finds no step left and finishes.
    lastCompleted_ = done;
    current_ = kNone;
    start(done + 1);
}

void TC_TUTORIAL::completeStep() {
    if (current_ != kNone) {
        lastCompleted_ = static_cast<int32_t>(current_);
        current_ = kNone;
    }
}

void TC_TUTORIAL::stop() {
    // lastCompleted_ is not touched, so the stopped step can be started again under the same
    // number.
    current_ = kNone;
}

void TC_TUTORIAL::skip() {
    current_ = kNone;
    lastCompleted_ = static_cast<int32_t>(steps_.size()) - 1;
    finish();
}

void TC_TUTORIAL::finish() {
    if (player_ != nullptr) {
        // The player is marked before the signal, so receivers already see the tutorial as passed.
        // The signal is raised even without a player.
        player_->setPassedTutorial(true);
    }
    hub_.raise(SIGNAL_TUTORIAL_FINISHED, true);
}

// --- input -------------------------------------------------------------------------------------

bool TC_TUTORIAL::keyDown() {
    return running() && currentStep()->keyDown() != nullptr;
}

bool TC_TUTORIAL::mouseMove() {
    // A move that only leaves the hint's button (the pointer was on Skip when the question
    // opened) is not the overlay's: the board must still see the pointer arrive on a card.
    if (!running()) {
        return false;
    }
    const TAM::gGuiEvent* event = currentStep()->mouseMove();
    return event != nullptr && event->kind != TAM::GUI_EVENT_LEAVE;
}

bool TC_TUTORIAL::keyUp() {
    if (!running()) {
        return false;
    }
    TAM::gGuiEvent* event = currentStep()->keyUp();
    // Releases on other widgets of the overlay are not consumed and go on to the game.
    if (event == nullptr || event->id != kSkipButton) {
        return false;
    }
    if (windows_ != nullptr &&
        windows_->showConfirm(kSkipWindow, this, &TC_TUTORIAL::onSkipAnswer, false) != nullptr) {
        // Paused only when the question really opened; otherwise no answer would come to resume
        // the step. The release is consumed in both cases.
        paused_ = true;
    }
    return true;
}

void TC_TUTORIAL::onSkipAnswer(void* context, bool yes) {
    auto* tutorial = static_cast<TC_TUTORIAL*>(context);
    // Either answer ends the pause; if it stayed set, running() would keep the overlay from
    // drawing and from getting input.
    tutorial->paused_ = false;
    // The answer may come after the step was left another way; only a running step is
    // skipped, so a passed player is not finished a second time.
    if (yes && tutorial->current_ != kNone) {
        tutorial->skip();
    }
}

void TC_TUTORIAL::render() {
    if (!running()) {
        return;
    }
    // While the purchase notice stands over the shop, the step's arrows and rings (5 and up)
    // would point through it at what it covers: only the hint is drawn.
    std::vector<TAM::TC_GUI_OBJECT*> hidden;
    if (windows_ != nullptr && windows_->isShown(kPurchaseNotice)) {
        for (TAM::TC_GUI_OBJECT* widget : currentStep()->gui().root().children) {
            // Widgets that were already invisible are not noted, so the loop after the drawing
            // does not show them by mistake. Only direct children of the root are looked at.
            if (widget->id() >= kFirstMark && widget->visible) {
                widget->visible = false;
                hidden.push_back(widget);
            }
        }
    }
    currentStep()->render();
    for (TAM::TC_GUI_OBJECT* widget : hidden) {
        widget->visible = true;
    }
}

void TC_TUTORIAL::prepare() {
    // Covers all steps, not just the running one, and is undone by release().
    for (auto& step : steps_) {
        step->gui().attach();
    }
}

void TC_TUTORIAL::release() {
    for (auto& step : steps_) {
        step->gui().detach();
    }
}

} // namespace game
