#pragma once
// Sliders: TC_GUI_SIMPLE_SLIDER (a track with a runner, value 0 to 1) and the segment sliders
// over TC_BASESLIDER (two step buttons at the ends of a segment and a runner between them):
// TC_GUI_SLIDER12 and TC_GUI_SLIDER13, the latter with a filled track that follows the value.
#include "engine/gui/gui_object.h"
#include "engine/gui/gui_texture.h"
#include "engine/gui/widget_quad.h"

#include <array>

namespace TAM {

class TC_GUI_SIMPLE_SLIDER : public TC_GUI_OBJECT {
public:
    TC_GUI_SIMPLE_SLIDER(int32_t id, const std::string& track, const std::string& runner);

    gGuiEvent* onKeyUp() override;
    gGuiEvent* onKeyDown() override;
    gGuiEvent* onMouseMove() override;
    void render() override;
    float width() const override { return trackWidth_; }
    float height() const override { return track_ ? track_->height() : 0.0f; }
    const void* drawKey() const override { return trackTexture_.key(); }
    void onAttach() override;
    void onDetach() override;

    // Stores the value; once the track exists the runner goes to the nearest whole pixel at
    // or before it and the value is taken back from there.
    void setValue(float value);
    float value() const { return value_; }
    bool grabbed() const { return grabbed_; }
    float travel() const { return travel_; }
    const TS_TRANSFORM3& runnerTransform() const { return runner_.transform; }

private:
    void placeRunner(float screenX);
    float trackLeft() const;

    TS_GUI_TEXTURE trackTexture_;
    TS_GUI_TEXTURE runnerTexture_;
    std::unique_ptr<TC_QUAD> track_;
    TS_CHILD_QUAD fill_;
    TS_CHILD_QUAD runner_;
    TS_HIT_AREA hitArea_;
    TS_HIT_AREA trackArea_;
    float trackWidth_ = 0.0f;
    float runnerWidth_ = 0.0f;
    float runnerHeight_ = 0.0f;
    float travel_ = 0.0f;
    float value_ = 0.0f;
    bool grabbed_ = false;
};

class TC_BASESLIDER : public TC_GUI_OBJECT {
public:
    enum Part : int32_t { FIRST_BUTTON = 0, SECOND_BUTTON = 1, RUNNER = 2 };
    enum State : int32_t { NORMAL = 0, HOVER = 1, PRESSED = 2 };

    struct Settings {
        float startX = 0.0f, startY = 0.0f;
        float endX = 0.0f, endY = 0.0f;
        float radius = 20.0f;
        float buttonDistance = 1.5f;
        float minimum = 0.0f;
        float maximum = 100.0f;
        float step = 5.0f;
        float value = 0.0f;
    };

    TC_BASESLIDER(int32_t id, const std::string& texture, const Settings& settings, int32_t frames);

    gGuiEvent* onKeyUp() override;
    gGuiEvent* onKeyDown() override;
    gGuiEvent* onMouseMove() override;
    void render() override;
    const void* drawKey() const override { return texture_.key(); }
    void onAttach() override;
    void onDetach() override;

    // Clamps to MIN..MAX, moves the runner and runs the VALUE_CHANGED script.
    virtual void setValue(float value);

    float value() const { return value_; }
    int32_t partState(int32_t part) const { return states_[static_cast<size_t>(part)]; }
    float minimum() const { return settings_.minimum; }
    float maximum() const { return settings_.maximum; }
    float step() const { return settings_.step; }
    // The segment's length and the length of one value unit along it (0 before the first
    // attach, or when MIN equals MAX).
    float segmentLength() const { return length_; }
    float unitLength() const { return unit_; }
    float margin() const { return margin_; }
    float frameWidth() const { return frameWidth_; }
    // The ends, relative to the widget's position (after the first attach).
    TS_VECTOR2 start() const { return start_; }
    TS_VECTOR2 end() const { return end_; }
    TS_VECTOR2 direction() const { return direction_; }
    const TS_TRANSFORM3& runnerTransform() const { return parts_[RUNNER].transform; }

    void setValueChangedScript(const std::string& name) { onValueChanged = makeScript(name); }
    std::unique_ptr<gDelegate> onValueChanged;

protected:
    // The track under the buttons and the runner.
    virtual void renderTrack() = 0;
    // Draws frame i of the strip centred at distance s along the segment, stretched to
    // length pixels along it; reversed turns it half a turn.
    void drawPiece(int32_t frame, float s, float length, bool reversed = false);
    // Where the runner sits for a value, as a distance from the start.
    float distanceOf(float value) const;

    Settings settings_;
    float frameWidth_ = 0.0f;
    float frameHeight_ = 0.0f;

private:
    bool inSliderArea(TS_VECTOR2 c) const;
    void computeGeometry();
    void placeRunnerAt(float s);
    gGuiEvent* drag(TS_VECTOR2 c);

    int32_t frames_;
    TS_GUI_TEXTURE texture_;
    bool created_ = false;
    std::array<TS_CHILD_QUAD, 3> parts_;
    TS_CHILD_QUAD piece_;
    std::array<TS_HIT_AREA, 3> hitAreas_;
    std::array<int32_t, 3> states_{};
    float value_ = 0.0f;
    TS_VECTOR2 start_;
    TS_VECTOR2 end_;
    TS_VECTOR2 direction_{1.0f, 0.0f};
    float length_ = 0.0f;
    float margin_ = 0.0f;
    float unit_ = 0.0f;
};

class TC_GUI_SLIDER12 : public TC_BASESLIDER {
public:
    TC_GUI_SLIDER12(int32_t id, const std::string& texture, const Settings& settings)
        : TC_BASESLIDER(id, texture, settings, 12) {}

protected:
    void renderTrack() override;
};

// Frames 9 to 12: the left end of the track, filled; the empty track; the right end, empty;
// the filled track. The filled part runs from the middle of the left end to the runner's
// centre, under both ends. At MIN nothing is filled, and the left end is the right end turned
// half a turn.
class TC_GUI_SLIDER13 : public TC_BASESLIDER {
public:
    TC_GUI_SLIDER13(int32_t id, const std::string& texture, const Settings& settings)
        : TC_BASESLIDER(id, texture, settings, 13) {
        type = GUI_TYPE_SLIDER13;
    }

    // The stretch of the filled track: its start and end as distances from the segment's start.
    float fillStart() const;
    float fillEnd() const;

protected:
    void renderTrack() override;
};

} // namespace TAM
