/*
 * Turns presses, moves and releases of the mouse into a number along a line, in two separate ways.
 * The simple slider keeps a fraction of its travel, which it reads back from the runner's place.
 * TC_BASESLIDER keeps a value in a settings range on a segment at any angle: computeGeometry()
 * fixes the axis and the pixels per unit, distanceOf() turns a value into a distance and drag()
 * goes the other way. Its part states decide what a release does and which frame is drawn, and its
 * derived classes supply renderTrack(), drawn under the parts.
 */
#include "engine/gui/slider.h"

#include <algorithm>
#include <cmath>

namespace TAM {

// -- TC_GUI_SIMPLE_SLIDER -------------------------------------------------------------------

TC_GUI_SIMPLE_SLIDER::TC_GUI_SIMPLE_SLIDER(int32_t id, const std::string& track,
                                           const std::string& runner)
    : TC_GUI_OBJECT(id), trackTexture_(track), runnerTexture_(runner) {}

void TC_GUI_SIMPLE_SLIDER::onAttach() {
    TS_TEXTURE* track = trackTexture_.acquire();
    TS_TEXTURE* runner = runnerTexture_.acquire();
    // track_ doubles as the built flag: if no quad could be made, the next attach tries again.
    if (track_) {
        track_->setTexture(track);
        fill_.setTexture(track);
        runner_.setTexture(runner);
        return;
    }
    track_ = makeWidgetQuad(track, &transform);
    if (!track_) {
        return;
    }
    // The texture holds two frames side by side, the empty track on the left and the filled one on
    // the right: a width of 400 gives a track of 200.
    trackWidth_ = static_cast<float>(track->width / 2);
    showStripFrame(*track_, 2, 0, trackWidth_, static_cast<float>(track->height));
    track_->setHotSpot(HS_MID);
    fill_.build(track, &transform);
    fill_.transform.position.x = -trackWidth_ / 2;
    runner_.build(runner, &transform);
    if (runner_) {
        runner_.quad->setHotSpot(HS_MID);
        runnerWidth_ = runner_.quad->width();
        runnerHeight_ = runner_.quad->height();
    }
    // The runner's centre can move this far with its edges kept on the track, for example 200 - 20
    // = 180.
    travel_ = trackWidth_ - runnerWidth_;
    hitArea_ = TS_HIT_AREA::rectangle(&runner_.transform, runnerWidth_, runnerHeight_);
    // The whole track takes a press too: it moves the runner there.
    trackArea_ = TS_HIT_AREA::rectangle(&transform, trackWidth_,
                                        std::max(runnerHeight_, static_cast<float>(track->height)));
    placeRunner(trackLeft() + travel_ * value_);
}

void TC_GUI_SIMPLE_SLIDER::onDetach() {
    trackTexture_.release();
    runnerTexture_.release();
    if (track_) {
        track_->setTexture(trackTexture_.get());
    }
    fill_.setTexture(trackTexture_.get());
    runner_.setTexture(runnerTexture_.get());
}

// World x of the runner's centre at value 0, not the track's edge: a centre of 500 and a travel of
// 180 give 410.
float TC_GUI_SIMPLE_SLIDER::trackLeft() const {
    return transform.world().position.x - travel_ / 2;
}

void TC_GUI_SIMPLE_SLIDER::placeRunner(float x) {
    float left = trackLeft();
    // The value is worked out from the whole pixel, so it changes in steps of one pixel. With left
    // 410 and travel 180, x 455.7 becomes 455, the value 45 / 180 = 0.25 and the runner's own x
    // -45.
    x = std::trunc(std::clamp(x, left, left + travel_));
    value_ = travel_ > 0.0f ? (x - left) / travel_ : 0.0f;
    runner_.transform.position.x = value_ * travel_ - travel_ / 2;
}

void TC_GUI_SIMPLE_SLIDER::setValue(float value) {
    // Before the first attach the value is stored as given; onAttach() clamps it when it places
    // the runner.
    value_ = value;
    if (track_) {
        placeRunner(trackLeft() + travel_ * value);
    }
}

gGuiEvent* TC_GUI_SIMPLE_SLIDER::onKeyDown() {
    TS_VECTOR2 c = gui_input::cursor();
    if (!track_ || !(hitArea_.contains(c.x, c.y) || trackArea_.contains(c.x, c.y))) {
        return nullptr;
    }
    // Until onKeyUp() clears this, onMouseMove() follows the cursor even off the track, where
    // placeRunner() holds the runner at an end.
    grabbed_ = true;
    // A press on the track moves the runner there at once, as a drag would.
    placeRunner(c.x);
    return raise(GUI_EVENT_DOWN);
}

gGuiEvent* TC_GUI_SIMPLE_SLIDER::onMouseMove() {
    if (!grabbed_) {
        return nullptr;
    }
    placeRunner(cursor.x);
    return raise(GUI_EVENT_GRAB);
}

gGuiEvent* TC_GUI_SIMPLE_SLIDER::onKeyUp() {
    if (!grabbed_) {
        return nullptr;
    }
    grabbed_ = false;
    return raise(GUI_EVENT_UP);
}

void TC_GUI_SIMPLE_SLIDER::render() {
    if (!track_ || !visible) {
        return;
    }
    track_->draw();
    // The filled track runs from the left end of the track to the runner's centre.
    float filled = runner_.transform.position.x + trackWidth_ / 2;
    // Picture and quad grow together, so the fill is uncovered, not stretched: 55 of 200 pixels
    // shows the strip from 0.5 to 0.6375.
    if (fill_ && filled > 0.0f && trackWidth_ > 0.0f) {
        fill_.quad->setSubRegion(0.5f, 0.0f, 0.5f + 0.5f * filled / trackWidth_, 1.0f);
        fill_.quad->setSize(filled, track_->height());
        fill_.quad->setHotSpot(HS_ML);
        fill_.draw();
    }
    runner_.draw();
}

// -- TC_BASESLIDER --------------------------------------------------------------------------

TC_BASESLIDER::TC_BASESLIDER(int32_t id, const std::string& texture, const Settings& settings,
                             int32_t frames)
    : TC_GUI_OBJECT(id), settings_(settings), frames_(frames), texture_(texture) {
    // std::clamp needs its limits in order, whichever way round the settings give them.
    float low = std::min(settings.minimum, settings.maximum);
    float high = std::max(settings.minimum, settings.maximum);
    value_ = std::clamp(settings.value, low, high);
}

void TC_BASESLIDER::onAttach() {
    TS_TEXTURE* texture = texture_.acquire();
    if (created_) {
        for (TS_CHILD_QUAD& part : parts_) {
            part.setTexture(texture);
        }
        piece_.setTexture(texture);
        return;
    }
    if (texture == nullptr) {
        return;
    }
    created_ = true;
    frameWidth_ = static_cast<float>(texture->width / frames_);
    frameHeight_ = static_cast<float>(texture->height);
    // Needs frameWidth_, and comes before the parts are placed because it sets start_, end_,
    // direction_ and unit_.
    computeGeometry();
    float angle = std::atan2(direction_.y, direction_.x);
    const int32_t firstFrames[3] = {0, 3, 6};
    for (size_t i = 0; i < parts_.size(); ++i) {
        TS_CHILD_QUAD& part = parts_[i];
        part.build(texture, &transform);
        if (part) {
            showStripFrame(*part.quad, frames_, firstFrames[i], frameWidth_, frameHeight_);
            part.quad->setHotSpot(HS_MID);
            part.transform.rotation.z = angle;
        }
        hitAreas_[i] = TS_HIT_AREA::circle(&part.transform, settings_.radius);
    }
    parts_[FIRST_BUTTON].transform.position = {start_.x, start_.y, 0.0f};
    parts_[SECOND_BUTTON].transform.position = {end_.x, end_.y, 0.0f};
    placeRunnerAt(distanceOf(value_));
    piece_.build(texture, &transform);
    if (piece_) {
        piece_.transform.rotation.z = angle;
    }
}

void TC_BASESLIDER::onDetach() {
    texture_.release();
    for (TS_CHILD_QUAD& part : parts_) {
        part.setTexture(texture_.get());
    }
    piece_.setTexture(texture_.get());
}

void TC_BASESLIDER::computeGeometry() {
    float dx = settings_.endX - settings_.startX;
    float dy = settings_.endY - settings_.startY;
    float full = std::sqrt(dx * dx + dy * dy);
    direction_ = full > 0.0f ? TS_VECTOR2{dx / full, dy / full} : TS_VECTOR2{1.0f, 0.0f};
    // Each end moves a quarter frame inwards so that the buttons sit inside the segment.
    float half = static_cast<float>(static_cast<int32_t>(frameWidth_) / 2);
    float inset = half / 2;
    TS_VECTOR2 s{settings_.startX + direction_.x * inset, settings_.startY + direction_.y * inset};
    TS_VECTOR2 e{settings_.endX - direction_.x * inset, settings_.endY - direction_.y * inset};
    // The middle of the segment becomes the slider's own position, and the ends are kept relative
    // to it. From x 100 to 300 with a frame of 40 the inset is 10, so the ends are 110 and 290,
    // the middle 200, start_.x -90 and length_ 180.
    TS_VECTOR2 mid{(s.x + e.x) / 2, (s.y + e.y) / 2};
    transform.position.x = mid.x;
    transform.position.y = mid.y;
    start_ = {s.x - mid.x, s.y - mid.y};
    end_ = {e.x - mid.x, e.y - mid.y};
    length_ = std::sqrt((e.x - s.x) * (e.x - s.x) + (e.y - s.y) * (e.y - s.y));
    // Room kept at each end for a button. In that example a buttonDistance of 1.5 gives 30, and a
    // range of 0 to 100 gives (180 - 60) / 100 = 1.2 pixels per unit, so value 50 lies at 30 + 60
    // = 90.
    margin_ = settings_.buttonDistance * half;
    float range = std::fabs(settings_.maximum - settings_.minimum);
    unit_ = range > 0.0f ? (length_ - 2 * margin_) / range : 0.0f;
}

float TC_BASESLIDER::distanceOf(float value) const {
    return margin_ + (value - settings_.minimum) * unit_;
}

void TC_BASESLIDER::placeRunnerAt(float s) {
    parts_[RUNNER].transform.position = {start_.x + direction_.x * s, start_.y + direction_.y * s,
                                         0.0f};
}

void TC_BASESLIDER::setValue(float value) {
    float low = std::min(settings_.minimum, settings_.maximum);
    float high = std::max(settings_.minimum, settings_.maximum);
    value_ = std::clamp(value, low, high);
    if (created_) {
        placeRunnerAt(distanceOf(value_));
    }
    run(onValueChanged);
}

bool TC_BASESLIDER::inSliderArea(TS_VECTOR2 c) const {
    if (!created_) {
        return false;
    }
    TS_VECTOR2 p = toLocalFrame(transform, c.x, c.y);
    // On the segment the two distances add up to length_, so the limit draws an ellipse around it.
    // A length of 180 lets the cursor stray about 28 pixels sideways at the middle and 4.5 beyond
    // either end.
    float a = std::hypot(p.x - start_.x, p.y - start_.y);
    float b = std::hypot(p.x - end_.x, p.y - end_.y);
    return a + b <= 1.05f * length_;
}

gGuiEvent* TC_BASESLIDER::drag(TS_VECTOR2 c) {
    TS_VECTOR2 p = toLocalFrame(transform, c.x, c.y);
    // The cursor is projected onto the axis, so sideways movement changes nothing. With margin 30,
    // unit 1.2 and minimum 0, s = 99 gives 57.5, floored to 57, and a step of 10 makes it 50. The
    // runner still stays at 99, under the cursor.
    float s = std::max(0.0f, (p.x - start_.x) * direction_.x + (p.y - start_.y) * direction_.y);
    const Settings& k = settings_;
    float v = unit_ > 0.0f ? std::floor((s - margin_) / unit_ + k.minimum) : k.minimum;
    if (k.step > 0.0f) {
        v = std::floor(v / k.step) * k.step;
    }
    // Makes both limits reachable when they are not multiples of the step: with a maximum of 95
    // and a step of 10, 90 is above 85 and becomes 95. With a step of 0 the tests just clamp.
    if (v > k.maximum - k.step) {
        v = k.maximum;
        s = distanceOf(v);
    } else if (v < k.minimum + k.step) {
        v = k.minimum;
        s = distanceOf(v);
    }
    value_ = v;
    placeRunnerAt(s);
    return raise(GUI_EVENT_VALUE_CHANGED);
}

gGuiEvent* TC_BASESLIDER::onMouseMove() {
    if (!created_) {
        return nullptr;
    }
    bool inArea = inSliderArea(cursor);
    focused = inArea;
    if (states_[RUNNER] == PRESSED) {
        // Leaving the area ends the drag. setValue() moves the runner from the cursor to the exact
        // place of its value and runs the change handler, which drag() does not call itself.
        if (!inArea) {
            states_[RUNNER] = NORMAL;
            setValue(value_);
            return raise(GUI_EVENT_VALUE_CHANGED);
        }
        return drag(cursor);
    }
    // One event is returned per move, so when the cursor jumps from one part to another the second
    // change waits for the next move.
    for (size_t i = 0; i < parts_.size(); ++i) {
        bool inside = hitAreas_[i].contains(cursor.x, cursor.y);
        if (states_[i] == NORMAL && inside) {
            states_[i] = HOVER;
            return raise(GUI_EVENT_ENTER);
        }
        if (states_[i] == HOVER && !inside) {
            states_[i] = NORMAL;
            return raise(GUI_EVENT_LEAVE);
        }
    }
    return nullptr;
}

gGuiEvent* TC_BASESLIDER::onKeyDown() {
    if (!focused || !gui_input::isPressed(VK_LBUTTON)) {
        return nullptr;
    }
    // A part must already be in HOVER from an earlier move, so a press on the bare track does
    // nothing.
    for (int32_t& state : states_) {
        if (state == HOVER) {
            state = PRESSED;
            return raise(GUI_EVENT_DOWN);
        }
    }
    return nullptr;
}

gGuiEvent* TC_BASESLIDER::onKeyUp() {
    // A release counts wherever the cursor is, so that no part stays pressed.
    if (!gui_input::isReleased(VK_LBUTTON)) {
        return nullptr;
    }
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i] != PRESSED) {
            continue;
        }
        // Set even when the cursor has left the part; the next move outside it turns HOVER into
        // NORMAL. Buttons act here, on release, and setValue() keeps the step within the range.
        states_[i] = HOVER;
        if (i == FIRST_BUTTON) {
            setValue(value_ - settings_.step);
        } else if (i == SECOND_BUTTON) {
            setValue(value_ + settings_.step);
        } else {
            setValue(value_);
        }
        return raise(GUI_EVENT_VALUE_CHANGED);
    }
    return nullptr;
}

void TC_BASESLIDER::drawPiece(int32_t frame, float s, float length, bool reversed) {
    if (!piece_ || length <= 0.0f) {
        return;
    }
    // One quad serves all track pieces, so its frame, size, place and angle are set anew for each
    // draw.
    showStripFrame(*piece_.quad, frames_, frame, length, frameHeight_);
    if (piece_.quad->texture != nullptr && piece_.quad->texture->width > 0) {
        // Track pieces join edge to edge: each keeps half a texel away from its neighbours in
        // the strip, which filtering would otherwise blend into the joins.
        float half = 0.5f / static_cast<float>(piece_.quad->texture->width);
        // In a strip 520 wide with 13 frames, frame 10 covers texels 400 to 440 and is sampled
        // from 400.5 to 439.5.
        float u0 = static_cast<float>(frame) / static_cast<float>(frames_);
        float u1 = static_cast<float>(frame + 1) / static_cast<float>(frames_);
        piece_.quad->setSubRegion(u0 + half, 0.0f, u1 - half, 1.0f);
    }
    piece_.quad->setHotSpot(HS_MID);
    piece_.transform.position = {start_.x + direction_.x * s, start_.y + direction_.y * s, 0.0f};
    float angle = std::atan2(direction_.y, direction_.x);
    // Half a turn lets the picture of one end serve as the other.
    piece_.transform.rotation.z = reversed ? angle + static_cast<float>(M_PI) : angle;
    piece_.draw();
}

void TC_BASESLIDER::render() {
    if (!created_ || !visible) {
        return;
    }
    renderTrack();
    const int32_t firstFrames[3] = {0, 3, 6};
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i]) {
            showStripFrame(*parts_[i].quad, frames_, firstFrames[i] + states_[i], frameWidth_,
                           frameHeight_);
            parts_[i].draw();
        }
    }
}

void TC_GUI_SLIDER12::renderTrack() {
    float f = frameWidth_;
    float b = settings_.buttonDistance;
    float length = segmentLength();
    // With a frame of 40, a buttonDistance of 1.5 and a length of 180, the ends cover 20 to 60 and
    // 120 to 160. The middle is 62 long around 90, from 59 to 121, so it overlaps each end by one
    // pixel and leaves no gap.
    drawPiece(9, f * (b - 0.5f), f);
    drawPiece(11, length - f * (b - 0.5f), f);
    drawPiece(10, length / 2, length - 2 * f * b + 2);
}

float TC_GUI_SLIDER13::fillStart() const {
    // The centre of the first end piece, which hides where the fill begins.
    return frameWidth_ * (settings_.buttonDistance - 0.5f);
}

float TC_GUI_SLIDER13::fillEnd() const {
    // The runner itself, so that the fill keeps up with it while it is dragged between steps.
    const TS_VECTOR3& r = runnerTransform().position;
    TS_VECTOR2 s = start();
    TS_VECTOR2 d = direction();
    // The runner's distance along the axis, never less than fillStart(). At the minimum the runner
    // can stand before that point; the fill then has length 0 and drawPiece() skips it.
    return std::max(fillStart(), (r.x - s.x) * d.x + (r.y - s.y) * d.y);
}

void TC_GUI_SLIDER13::renderTrack() {
    float f = frameWidth_;
    float b = settings_.buttonDistance;
    float length = segmentLength();
    drawPiece(10, length / 2, length - 2 * f * b + 2);
    // The filled part lies under the two ends, so it starts and stops cleanly inside them.
    float from = fillStart();
    float to = fillEnd();
    drawPiece(12, (from + to) / 2, to - from);
    // At the minimum the first end is drawn as the far end's frame turned round, so it matches the
    // unfilled end; above it, frame 9 joins the fill.
    bool empty = value() <= minimum();
    drawPiece(empty ? 11 : 9, f * (b - 0.5f), f, empty);
    drawPiece(11, length - f * (b - 0.5f), f);
}

} // namespace TAM
