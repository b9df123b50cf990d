/*
 * Counts the pins of each roll and draws them. Match, stockpile and level events, and the value
 * "frame_rolls", change rolls_; the sum of its entries picks the cell of the pins grid in widget
 * 1. render() uses widget 2 as a stamp, drawn once per roll box with that roll's count on top.
 * onAttach() hides widget 2, so it shows only while render() is stamping it.
 */
#include "game/gameplay/hud/hud_level_progress.h"

#include "engine/gui/image_panel.h"
#include "engine/gui/xml_values.h"
#include "game/gameplay/card.h"

#include <cmath>

namespace game {

using hud_detail::cutIntoGrid;
using hud_detail::imageWidget;

// --- sgHUD_LevelProgress -------------------------------------------------------------------

sgHUD_LevelProgress::sgHUD_LevelProgress(const pugi::xml_node& element,
                                         const sgHudEnvironment& environment)
    : sgHUD_Base(element, environment) {
    // Without a SETTINGS child this is an empty node, and the defaults below apply: 11 columns, 1
    // row, no shift.
    pugi::xml_node settings = element.child("SETTINGS");
    pinsColumns_ = settings.attribute("special_cols").as_int(11);
    pinsRows_ = settings.attribute("special_rows").as_int(1);
    // The child element wins over the attribute of the same name. Fewer than two numbers leave the
    // shift at 0, 0.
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
    // The node is copied into a document this window owns, so onAttach() can read the font again
    // without needing the caller's XML.
    if (pugi::xml_node font = settings.child("font_score")) {
        fontElement_.append_copy(font);
        scoreFont_.readFontRef(fontElement_.first_child(), environment.fonts);
    }
    rolls_ = {0};
}

void sgHUD_LevelProgress::onAttach() {
    // A second try, for when the constructor got no font.
    if (scoreFont_.font == nullptr && fontElement_.first_child()) {
        scoreFont_.readFontRef(fontElement_.first_child(), environment().fonts);
    }
    // Must come before showPinsFrame(): cutting the grid puts the picture back on its first cell,
    // and the call below then restores the remembered frame.
    if (TAM::TC_GUI_IMAGE* pins = imageWidget(*this, 1); pins != nullptr && pins->quad()) {
        cutIntoGrid(*pins->quad(), pins->quad()->texture, pinsColumns_, pinsRows_);
    }
    showPinsFrame(pinsFrame_);
    if (TAM::TC_GUI_OBJECT* box = gui().find(2)) {
        box->visible = false;
    }
}

void sgHUD_LevelProgress::showPinsFrame(int32_t frame) {
    // The raw number is kept and only the shown cell is clamped. With 11 columns and 1 row the
    // cells are 0 to 10, so a sum of 12 shows cell 10 while pinsFrame_ stays 12.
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
    shownRollBoxes_ = 2;
    showPinsFrame(0);
}

void sgHUD_LevelProgress::onCardsMatched(sgCard* a, sgCard* b) {
    // An empty "frame_rolls" array leaves no entry, and back() needs one.
    if (rolls_.empty()) {
        rolls_.push_back(0);
    }
    for (sgCard* card : {a, b}) {
        if (card != nullptr && card->live.special) {
            ++rolls_.back();
        }
    }
    // The picture shows the whole frame, not the last roll: rolls {3, 2} show cell 5.
    int32_t sum = 0;
    for (int32_t roll : rolls_) {
        sum += roll;
    }
    showPinsFrame(sum);
}

void sgHUD_LevelProgress::showValue(const std::string& name, const TAM::gAny& value) {
    // A frame put back whole (continued, or a move taken back) tells its rolls at once.
    if (const auto* rolls = value.as<TAM::gAnyArray>(); rolls != nullptr && name == "frame_rolls") {
        rolls_.clear();
        int32_t sum = 0;
        for (const TAM::gAny& roll : *rolls) {
            const int32_t* pins = roll.as<int32_t>();
            // An entry that is not an int32_t counts as 0 but keeps its place, so later rolls stay
            // in their own boxes.
            rolls_.push_back(pins != nullptr ? *pins : 0);
            sum += rolls_.back();
        }
        showPinsFrame(sum);
        return;
    }
    sgHUD_Base::showValue(name, value);
}

void sgHUD_LevelProgress::onStockpileEmpty() {
    // Later matches count towards this new entry; the sum, and so the picture, stays as it is.
    rolls_.push_back(0);
}

void sgHUD_LevelProgress::render() {
    G_WINDOW::render();
    lastDrawn_.clear();
    TAM::TC_GUI_OBJECT* box = gui().find(2);
    if (box == nullptr) {
        return;
    }
    // Both positions are read before the box moves: own is relative to the parent and places the
    // box, screen is in world space and places the text.
    TAM::TS_VECTOR3 own = box->transform.position;
    TAM::TS_VECTOR3 screen = box->transform.world().position;
    bool withFont = scoreFont_.apply();
    box->visible = true;
    for (int32_t i = 0; i < shownRollBoxes_; ++i) {
        float dx = scoreShiftX_ * static_cast<float>(i);
        float dy = scoreShiftY_ * static_cast<float>(i);
        box->transform.position = {own.x + dx, own.y + dy, own.z};
        box->render();
        bool hasRoll = i < static_cast<int32_t>(rolls_.size());
        float x = std::trunc(screen.x + dx);
        float y = std::trunc(screen.y + dy);
        lastDrawn_.push_back({x, y, hasRoll ? rolls_[static_cast<size_t>(i)] : -1});
        if (hasRoll && withFont) {
            // The wide path centres a line on its point as the labels do.
            scoreFont_.font->wprint(x, y, u"%i", rolls_[static_cast<size_t>(i)]);
        }
    }
    // Without this the next render would start from the last box's place, and the row would drift
    // by the shift each time.
    box->transform.position = own;
    box->visible = false;
}

} // namespace game
