#include "game/gameplay/hud/hud_level_progress.h"

#include "engine/gui/image_panel.h"
#include "engine/gui/xml_values.h"
#include "game/gameplay/bowling.h"
#include "game/gameplay/card.h"

#include <cmath>
#include <sstream>

namespace game {

using hud_detail::cutIntoGrid;
using hud_detail::imageWidget;

// --- sgHUD_LevelProgress -------------------------------------------------------------------

sgHUD_LevelProgress::sgHUD_LevelProgress(const pugi::xml_node& element,
                                         const sgHudEnvironment& environment)
    : sgHUD_Base(element, environment) {
    pugi::xml_node settings = element.child("SETTINGS");
    pinsColumns_ = settings.attribute("special_cols").as_int(11);
    pinsRows_ = settings.attribute("special_rows").as_int(1);
    if (pugi::xml_node shift = settings.child("score_shift")) {
        std::vector<float> n = TAM::gui_values::parseNumbers(shift.child_value());
        if (n.size() >= 2) {
            scoreShiftX_ = n[0];
            scoreShiftY_ = n[1];
        }
    } else if (pugi::xml_attribute shift = settings.attribute("score_shift")) {
        std::vector<float> n = TAM::gui_values::parseNumbers(shift.as_string());
        if (n.size() >= 2) {
            scoreShiftX_ = n[0];
            scoreShiftY_ = n[1];
        }
    }
    if (pugi::xml_node font = settings.child("font_score")) {
        fontElement_.append_copy(font);
        scoreFont_.readFontRef(fontElement_.first_child(), environment.fonts);
    }
    rolls_ = {0};
}

void sgHUD_LevelProgress::onAttach() {
    if (scoreFont_.font == nullptr && fontElement_.first_child()) {
        scoreFont_.readFontRef(fontElement_.first_child(), environment().fonts);
    }
    if (TAM::TC_GUI_IMAGE* pins = imageWidget(*this, 1); pins != nullptr && pins->quad()) {
        cutIntoGrid(*pins->quad(), pins->quad()->texture, pinsColumns_, pinsRows_);
    }
    showPinsFrame(pinsFrame_);
    if (TAM::TC_GUI_OBJECT* box = gui().find(2)) {
        box->visible = false;
    }
}

void sgHUD_LevelProgress::showPinsFrame(int32_t frame) {
    pinsFrame_ = frame;
    TAM::TC_GUI_IMAGE* pins = imageWidget(*this, 1);
    if (pins == nullptr || pins->quad() == nullptr || pinsColumns_ < 1 || pinsRows_ < 1) {
        return;
    }
    int32_t cells = pinsColumns_ * pinsRows_;
    int32_t shown = frame < 0 ? 0 : (frame >= cells ? cells - 1 : frame);
    pins->quad()->setFrame(pinsColumns_, pinsRows_, shown, false);
}

void sgHUD_LevelProgress::onLevelStarted() {
    rolls_ = {0};
    showPinsFrame(0);
}

void sgHUD_LevelProgress::showValue(const std::string& name, const TAM::gAny& value) {
    // The scene tells the frame as the board keeps it: the rolls with the try in progress
    // last, the pins down on the rack now (a tenth frame's rack is set up again after a strike
    // or a spare) and how many balls the frame can have.
    if (name == "frame_rolls") {
        rolls_.clear();
        std::istringstream in(hudValueText(value));
        for (int32_t roll = 0; in >> roll;) {
            rolls_.push_back(roll);
        }
    } else if (name == "rack_pins") {
        showPinsFrame(std::stoi("0" + hudValueText(value)));
    } else if (name == "roll_boxes") {
        const int32_t* boxes = value.as<int32_t>();
        shownRollBoxes_ = boxes != nullptr && *boxes >= 1 && *boxes <= 3 ? *boxes : 2;
    }
    sgHUD_Base::showValue(name, value);
}

void sgHUD_LevelProgress::render() {
    G_WINDOW::render();
    lastDrawn_.clear();
    TAM::TC_GUI_OBJECT* box = gui().find(2);
    if (box == nullptr) {
        return;
    }
    TAM::TS_VECTOR3 own = box->transform.position;
    TAM::TS_VECTOR3 ownScale = box->transform.scale;
    TAM::TS_VECTOR3 screen = box->transform.world().position;
    bool withFont = scoreFont_.apply();
    // Three boxes (the tenth frame) stand closer and a little smaller, inside the same width
    // as two: centred on where the two stand.
    bool three = shownRollBoxes_ > 2;
    float step = three ? 0.75f : 1.0f;
    float startX =
        (scoreShiftX_ - scoreShiftX_ * step * static_cast<float>(shownRollBoxes_ - 1)) / 2;
    float startY =
        (scoreShiftY_ - scoreShiftY_ * step * static_cast<float>(shownRollBoxes_ - 1)) / 2;
    std::vector<std::string> marks = rollMarks(rolls_);
    box->visible = true;
    if (three) {
        box->transform.scale = {ownScale.x * 0.85f, ownScale.y * 0.85f, ownScale.z};
    }
    for (int32_t i = 0; i < shownRollBoxes_; ++i) {
        float dx = startX + scoreShiftX_ * step * static_cast<float>(i);
        float dy = startY + scoreShiftY_ * step * static_cast<float>(i);
        box->transform.position = {own.x + dx, own.y + dy, own.z};
        box->render();
        bool hasRoll = i < static_cast<int32_t>(rolls_.size());
        float x = std::trunc(screen.x + dx);
        float y = std::trunc(screen.y + dy);
        std::u16string mark;
        if (hasRoll) {
            const std::string& m = marks[static_cast<size_t>(i)];
            mark.assign(m.begin(), m.end());
        }
        lastDrawn_.push_back({x, y, hasRoll ? rolls_[static_cast<size_t>(i)] : -1, mark});
        if (hasRoll && withFont) {
            // The wide path centres a line on its point as the labels do.
            scoreFont_.font->drawWideText(x, y, mark);
        }
    }
    box->transform.position = own;
    box->transform.scale = ownScale;
    box->visible = false;
}

} // namespace game
