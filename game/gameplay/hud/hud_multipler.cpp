/*
 * Turns the fraction multipler_percent into a frame of the grid picture in widget 1. The value
 * source has priority, and the last broadcast value that showValue stored is the fallback. A
 * broadcast only updates that stored number; the picture follows at the next updateMeter, which
 * runs on attach, from onSecond and on a card match.
 */
#include "game/gameplay/hud/hud_multipler.h"

#include "engine/gui/image_panel.h"

#include <cmath>
#include <optional>

namespace game {

using hud_detail::cutIntoGrid;
using hud_detail::imageWidget;

// --- sgHUD_Multipler -----------------------------------------------------------------------

sgHUD_Multipler::sgHUD_Multipler(const pugi::xml_node& element, const sgHudEnvironment& environment)
    : sgHUD_Base(element, environment) {
    pugi::xml_node settings = element.child("SETTINGS");
    columns_ = settings.attribute("anim_cols").as_uint(3);
    rows_ = settings.attribute("anim_rows").as_uint(6);
    frames_ = settings.attribute("anim_frames").as_uint(10);
}

void sgHUD_Multipler::onAttach() {
    if (TAM::TC_GUI_IMAGE* meter = imageWidget(*this, 1); meter != nullptr && meter->quad()) {
        cutIntoGrid(*meter->quad(), meter->quad()->texture, static_cast<int32_t>(columns_),
                    static_cast<int32_t>(rows_));
        // The cut leaves cell 0 showing, and this records it in case updateMeter returns without
        // choosing a frame.
        meterFrame_ = 0;
    }
    updateMeter();
}

float sgHUD_Multipler::percent() const {
    if (valueSource() != nullptr) {
        if (std::optional<float> p = valueSource()->getFloat("multipler_percent")) {
            return *p;
        }
    }
    return heardPercent_;
}

void sgHUD_Multipler::updateMeter() {
    float p = percent();
    // The test is negated because NaN fails every ordered comparison; "p < 0" would let it through
    // to the integer cast.
    if (!(p >= 0.0f)) {
        return; // not a number, or below zero: no frame of the meter means it
    }
    // With 10 frames, 0.37 gives 3.7 and so frame 3, while 1.0 gives 10 and is turned away below.
    // Comparing as floats keeps huge values from reaching the cast.
    float whole = std::floor(static_cast<float>(frames_) * p);
    if (whole >= static_cast<float>(frames_)) {
        return; // a full meter keeps the last frame it showed
    }
    int32_t frame = static_cast<int32_t>(whole);
    TAM::TC_GUI_IMAGE* meter = imageWidget(*this, 1);
    if (meter == nullptr || meter->quad() == nullptr || columns_ < 1 || rows_ < 1) {
        return;
    }
    meterFrame_ = frame;
    meter->quad()->setFrame(static_cast<int32_t>(columns_), static_cast<int32_t>(rows_), frame,
                            false);
}

void sgHUD_Multipler::onSecond() {
    updateMeter();
}

void sgHUD_Multipler::onCardsMatched(sgCard*, sgCard*) {
    updateMeter();
}

void sgHUD_Multipler::showValue(const std::string& name, const TAM::gAny& value) {
    if (name == "multipler_percent") {
        // A value of another type leaves the stored number unchanged, but is still passed to the
        // base for a linked text widget.
        if (const float* f = value.as<float>()) {
            heardPercent_ = *f;
        } else if (const double* d = value.as<double>()) {
            heardPercent_ = static_cast<float>(*d);
        }
    }
    sgHUD_Base::showValue(name, value);
}

} // namespace game
