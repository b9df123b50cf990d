#pragma once
// sgHUD_Multipler: the multiplier meter, a grid of frames filled by the charge.
#include "game/gameplay/hud/hud_base.h"

namespace game {

class sgHUD_Multipler : public sgHUD_Base {
public:
    sgHUD_Multipler(const pugi::xml_node& element, const sgHudEnvironment& environment);

    void onAttach() override;
    void onSecond() override;
    void showValue(const std::string& name, const TAM::gAny& value) override;

    // The frame the meter shows; -1 before any was chosen.
    int32_t meterFrame() const { return meterFrame_; }
    uint32_t columns() const { return columns_; }
    uint32_t rows() const { return rows_; }
    uint32_t frames() const { return frames_; }
    // Chooses the frame from the value multipler_percent.
    void updateMeter();

protected:
    void onCardsMatched(sgCard* a, sgCard* b) override;

private:
    float percent() const;

    uint32_t columns_ = 3;
    uint32_t rows_ = 6;
    uint32_t frames_ = 10;
    int32_t meterFrame_ = -1;
    // The last multipler_percent heard, for a window without a value source.
    float heardPercent_ = 0.0f;
};

} // namespace game
