/*
 * Shows the result of a finished level and passes the chosen button on as level commands. The
 * laid-out label texts serve as formats, so each is captured before it is first overwritten. Input
 * is blocked when showing begins and unblocked in onHidden; closedBy_ carries the choice from
 * onCommand to there. setLevelInfo belongs before each showing, otherwise the panel fills in empty
 * marks.
 */
#include "game/screens/finish_panel.h"

#include "engine/gui/label.h"
#include "engine/gui/window_manager.h"
#include "game/gameplay/scoring.h"
#include "game/progression/level_catalogue.h"
#include "game/screens/screen_host.h"
#include "game/screens/screen_values.h"

namespace game {

namespace {

constexpr size_t kMaxInfoLength = 255;

std::u16string capped(std::u16string text) {
    if (text.size() > kMaxInfoLength) {
        text.resize(kMaxInfoLength);
    }
    return text;
}

TAM::TC_GUI_WLABEL* wideLabel(TAM::G_WINDOW& window, int32_t id) {
    TAM::TC_GUI_OBJECT* widget = window.gui().find(id);
    // The type is tested before the cast, since the id may belong to another kind of widget;
    // setLabel then does nothing.
    return widget != nullptr && widget->type == TAM::GUI_TYPE_WLABEL
               ? static_cast<TAM::TC_GUI_WLABEL*>(widget)
               : nullptr;
}

} // namespace

SG_FINISH_PANEL::SG_FINISH_PANEL(const pugi::xml_node& element, sgScreenHost& host)
    : G_WINDOW(element), host_(host), settings_(readWindowSettings(element)) {}

const std::u16string& SG_FINISH_PANEL::formatOf(int32_t id) {
    // Valid for ids 5 to 7 only: 5 gives slot 0 and 7 gives slot 2, the last.
    size_t slot = static_cast<size_t>(id - 5);
    // A flag marks the capture because a format may itself be empty. Reading the label again later
    // would return the filled text instead of the format.
    if (!captured_[slot]) {
        TAM::TC_GUI_WLABEL* label = wideLabel(*this, id);
        formats_[slot] = label != nullptr ? label->text() : std::u16string();
        captured_[slot] = true;
    }
    return formats_[slot];
}

void SG_FINISH_PANEL::setLabel(int32_t id, const std::u16string& text) {
    if (TAM::TC_GUI_WLABEL* label = wideLabel(*this, id)) {
        label->setText(text);
    }
}

void SG_FINISH_PANEL::setResult(int32_t kind, int32_t value) {
    setLabel(4, resultText(host_, settings_, kind, value));
}

void SG_FINISH_PANEL::setLevelInfo(const std::u16string& first, const std::u16string& second) {
    // The index counts from 0, so index 4 is shown as 5.
    int32_t level = host_.catalogue().currentLevelIndex() + 1;
    setLabel(5, capped(formatWithValue(formatOf(5), level)));
    setLabel(6, capped(formatWithText(formatOf(6), first)));
    setLabel(7, capped(formatWithText(formatOf(7), second)));
    filled_ = true;
}

void SG_FINISH_PANEL::onShowBegin() {
    // Forgets the last choice, so a panel hidden without a button sends no follow-up command.
    closedBy_ = 0;
    // Hard mode bowls each frame once, in order: a bowled frame is not offered again here
    // (the level list asks before the pack starts over).
    if (hardMode(host_)) {
        gui().hideButton(RESTART);
    } else {
        gui().showButton(RESTART);
    }
    // Shown without a record: the level number still, no marks, and never a bare format.
    if (!filled_) {
        setLevelInfo(std::u16string(), std::u16string());
    }
    host_.levelCommand("level_block_input");
}

void SG_FINISH_PANEL::onCommand(int32_t id) {
    closedBy_ = id;
    // Other ids are remembered but leave the panel open. The level commands wait for onHidden.
    if (id >= NEXT && id <= BACK_TO_LEVELS) {
        hide(false);
    }
}

void SG_FINISH_PANEL::onHidden() {
    filled_ = false;
    // Input comes back before the choice is acted on, whichever way the panel was closed.
    host_.levelCommand("level_unblock_input");
    switch (closedBy_) {
    case NEXT:
        host_.levelCommand("level_next_level");
        break;
    case RESTART:
        host_.levelCommand("level_restart");
        break;
    case BACK_TO_LEVELS:
        host_.levelCommand("level_resume");
        host_.levelCommand("level_close_levels");
        break;
    default:
        break;
    }
    // Its pictures go until the next level ends.
    if (owner() != nullptr) {
        owner()->detach(name());
    }
}

} // namespace game
