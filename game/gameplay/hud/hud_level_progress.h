#pragma once
// sgHUD_LevelProgress: the pins picture of the frame and the pins each roll knocked down.
#include "engine/graphics/font.h"
#include "game/gameplay/hud/hud_base.h"

#include <pugixml.hpp>

#include <vector>

namespace game {

class sgHUD_LevelProgress : public sgHUD_Base {
public:
    sgHUD_LevelProgress(const pugi::xml_node& element, const sgHudEnvironment& environment);

    void render() override;
    void onAttach() override;

    const std::vector<int32_t>& rolls() const { return rolls_; }
    int32_t shownRollBoxes() const { return shownRollBoxes_; }
    // The frame the pins picture shows (the pins knocked down so far).
    int32_t pinsFrame() const { return pinsFrame_; }
    int32_t pinsColumns() const { return pinsColumns_; }
    int32_t pinsRows() const { return pinsRows_; }
    float scoreShiftX() const { return scoreShiftX_; }
    float scoreShiftY() const { return scoreShiftY_; }
    // Where the roll boxes were drawn in the last render, and the counts written in them.
    struct DrawnBox {
        float x, y;
        int32_t count; // -1: an empty box
    };
    const std::vector<DrawnBox>& lastDrawn() const { return lastDrawn_; }

protected:
    void onLevelStarted() override;
    void onCardsMatched(sgCard* a, sgCard* b) override;
    void onStockpileEmpty() override;
    void showValue(const std::string& name, const TAM::gAny& value) override;

private:
    void showPinsFrame(int32_t frame);

    int32_t pinsColumns_ = 11;
    int32_t pinsRows_ = 1;
    std::vector<int32_t> rolls_;
    int32_t shownRollBoxes_ = 2;
    int32_t pinsFrame_ = 0;
    float scoreShiftX_ = 0.0f;
    float scoreShiftY_ = 0.0f;
    pugi::xml_document fontElement_;
    TAM::TS_FONT_REF scoreFont_;
    std::vector<DrawnBox> lastDrawn_;
};

} // namespace game
