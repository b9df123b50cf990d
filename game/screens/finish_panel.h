#pragma once
// "gameplay_finish": the end-of-level panel with the frame's result, the level number, this
// play's marks and the best, and Next (1), Restart (2) and Back to levels (3).
#include "engine/gui/window.h"
#include "game/screens/window_level_score.h"

#include <string>

namespace game {

class sgScreenHost;

class SG_FINISH_PANEL : public TAM::G_WINDOW {
public:
    enum : int32_t { NEXT = 1, RESTART = 2, BACK_TO_LEVELS = 3 };

    SG_FINISH_PANEL(const pugi::xml_node& element, sgScreenHost& host);

    // Label 4: the result text.
    void setResult(int32_t kind, int32_t value);
    // Label 5: its format with the level number; 6 and 7: their formats with first (this
    // play's marks) and second (the best).
    void setLevelInfo(const std::u16string& first, const std::u16string& second);

    void onShowBegin() override;
    void onCommand(int32_t id) override;
    void onHidden() override;

    int32_t closedBy() const { return closedBy_; }

private:
    // The label's text as it was laid out, kept as its format the first time it is filled.
    const std::u16string& formatOf(int32_t id);
    void setLabel(int32_t id, const std::u16string& text);

    sgScreenHost& host_;
    sgWindowSettings settings_;
    int32_t closedBy_ = 0;
    // setLevelInfo ran since the panel last closed.
    bool filled_ = false;
    bool captured_[3] = {false, false, false};
    std::u16string formats_[3];
};

} // namespace game
