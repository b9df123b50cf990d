#pragma once
// The player's statistics ("statistics"): the figures, a bar chart of the pins of the last
// frames (strikes and spares marked) and each pack's best score against its target, drawn
// with the engine's quads and fonts. 2 closes the window, 3 asks whether to reset them.
#include "engine/gui/window.h"
#include "game/progression/statistics.h"

#include <memory>
#include <string>
#include <vector>

namespace TAM {
class TC_FONT;
class TC_QUAD;
struct TS_TEXTURE;
} // namespace TAM

namespace game {

class sgScreenHost;

class SG_WINDOW_STATISTICS : public TAM::G_WINDOW {
public:
    enum : int32_t { CLOSE = 2, RESET = 3 };
    // The figures' value labels: 40 + the row (0 frames ... 11 time played).
    static constexpr int32_t kFirstValue = 40;
    static constexpr const char* kResetQuestion = "statistics_confirm_reset";

    SG_WINDOW_STATISTICS(const pugi::xml_node& element, sgScreenHost& host);
    ~SG_WINDOW_STATISTICS() override;

    void onCommand(int32_t id) override;
    void onShowBegin() override;
    void onAttach() override;
    void onDetach() override;
    void render() override;

    const gStatistics& shown() const { return shown_; }
    // Each pack's best score in the current difficulty and its target, in pack order.
    struct PackBest {
        int32_t best = 0;
        int32_t target = 0;
    };
    const std::vector<PackBest>& packBests() const { return packBests_; }

private:
    void fill();
    void drawBar(float x, float y, float w, float h, uint32_t argb);
    static void resetAnswered(void* self, bool yes);

    sgScreenHost& host_;
    gStatistics shown_;
    std::vector<PackBest> packBests_;
    std::string fontName_;
    // Where the two pictures stand, relative to the window's centre: x, y, width, height.
    float chart_[4] = {20.0f, -200.0f, 340.0f, 150.0f};
    float packs_[4] = {20.0f, 20.0f, 340.0f, 150.0f};
    TAM::TS_TEXTURE* texture_ = nullptr;
    std::unique_ptr<TAM::TC_QUAD> bar_;
};

} // namespace game
