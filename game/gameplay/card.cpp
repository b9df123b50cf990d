/*
 * Keeps a card's state, draws it and moves it by queued flights. The layout state says where the
 * card belongs, the live state where it is now, and the pictures follow the live transform. A
 * flight is a bot plus one start and one end callback; update runs the bots, which report back
 * when they begin and land, and the card then takes the next callback from the front of its queue.
 * Changes of pose outside a flight, and each landing, refresh the polygon that hovering tests, and
 * a press acts only on a hovered card, with the deck deciding what it means.
 */
#include "game/gameplay/card.h"

#include "engine/service/input.h"
#include "game/gameplay/card_sheet.h"
#include "game/gameplay/deck.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace TAM;

namespace {

// A transform bot that tells its card when it starts to move and when it lands. Queued flights
// start from wherever the previous one left the card, so the start is taken when it begins.
class sgFlightBot : public TC_BOT_TRANSFORM {
public:
    sgFlightBot(sgCard* card, const TS_TRANSFORM3& end, float time, float delay)
        : TC_BOT_TRANSFORM(&card->live.transform, end, time, delay), card_(card) {}

protected:
    int32_t advance(float dt) override {
        if (!started_ && delay <= 0.0f) {
            begin();
        }
        int32_t result = TC_BOT_TRANSFORM::advance(dt);
        if (!started_ && delay <= 0.0f) {
            begin(); // the delay ran out in this frame
        }
        return result;
    }
    void finish() override {
        // A flight finished before its delay ran out still reports its start, so start and end
        // callbacks stay paired.
        if (!started_) {
            begin();
        }
        TC_BOT_TRANSFORM::finish();
        // A second finish must not report again: it would take the end callback of the next queued
        // flight.
        if (!landed_) {
            landed_ = true;
            card_->flightEnded();
        }
    }

private:
    void begin() {
        started_ = true;
        start = card_->live.transform;
        card_->flightStarted();
    }

    sgCard* card_;
    bool started_ = false;
    bool landed_ = false;
};

} // namespace

// -- sgCardState, sgFlyProperty ---------------------------------------------------------------

void sgCardState::copyFrom(const sgCardState& source) {
    // A source value of -1 stands for no value: a card holding 17 keeps it, while everything else
    // is taken over.
    int32_t kept = value;
    *this = source;
    if (source.value == -1) {
        value = kept;
    }
}

void sgFlyProperty::readXml(const pugi::xml_node& element) {
    time = element.attribute("time").as_float(0.0f);
    transform = TS_TRANSFORM3{};
    readTransform(element.attribute("transform").as_string(), transform);
    // A missing time becomes 0 and the transform starts from its default, but the delay range
    // keeps its earlier values unless the attribute can be read.
    float low = delayMin, high = delayMax;
    if (readPoint(element.attribute("delayminmax").as_string(), low, high)) {
        delayMin = low;
        delayMax = high;
    }
}

// -- sgCard -----------------------------------------------------------------------------------

sgCard::sgCard(sgCardSheet* sheet, sgDeck* deck) : sheet_(sheet), deck_(deck) {}

// The bots point to this card and its live transform, so they go before the other members are
// destroyed.
sgCard::~sgCard() {
    bots_.clear();
}

bool sgCard::showsFace() const {
    // At rotation 0 the cosine is 1 and the face shows; past a quarter turn it is negative and the
    // back shows. A card turning in flight therefore changes picture when it is edge on.
    return std::cos(live.transform.rotation.x) > 0.0f && std::cos(live.transform.rotation.y) > 0.0f;
}

void sgCard::draw() {
    if (showsFace()) {
        if (live.selected || live.hovered || live.hinted) {
            pictures_[HIGHLIGHT].draw();
        }
        pictures_[live.special ? SPECIAL_FACE : FACE].draw();
        pictures_[VALUE].draw();
        if (live.bonus) {
            pictures_[BONUS].draw();
        }
    } else {
        // The hint shows the stockpile's top card when dealing is the move.
        if (live.hinted) {
            pictures_[HIGHLIGHT].draw();
        }
        pictures_[BACK].draw();
        if (live.special) {
            pictures_[SPECIAL_BACK].draw();
        }
    }
}

int32_t sgCard::release(int32_t) {
    return 0;
}

bool sgCard::press(int32_t code) {
    if (code == VK_RIGHT) {
        live.transform.rotation.z += 0.01f;
    }
    if (live.flying || !live.hovered || live.selected) {
        return false;
    }
    // An answer of 0 makes this card the selection and 2 reports a match; after any other answer
    // the card is not selected here.
    int32_t result = deck_->pressHandling(this);
    // A card that completed a match has been removed with its partner: it is not the
    // selection any more.
    if (result == 0) {
        live.selected = true;
    }
    return result == 2;
}

bool sgCard::hoverTest() {
    if (live.flying) {
        return false;
    }
    if (!showsFace()) {
        live.hovered = false;
        return false;
    }
    float x = 0.0f, y = 0.0f;
    if (g_mousePosition != nullptr) {
        x = static_cast<float>(g_mousePosition->x);
        y = static_cast<float>(g_mousePosition->y);
    }
    live.hovered = hitTest(x, y);
    return live.hovered;
}

bool sgCard::update() {
    bots_.update();
    return true;
}

void sgCard::setValue(int32_t v) {
    // A value fixed by the layout wins: with 12 there, a call with 30 still gives 12. takeValue
    // and makeJoker pass over this rule.
    live.value = layout.value != -1 ? layout.value : v;
    pictures_[VALUE].setFrame(sgCardSheet::kColumns, sgCardSheet::kRows, live.value, false);
}

void sgCard::takeValue(int32_t v) {
    live.value = v;
    pictures_[VALUE].setFrame(sgCardSheet::kColumns, sgCardSheet::kRows, live.value, false);
}

void sgCard::makeJoker() {
    live.value = sgCardSheet::kJokerFrame;
    pictures_[VALUE].setFrame(sgCardSheet::kColumns, sgCardSheet::kRows, live.value, false);
}

bool sgCard::isJoker() const {
    return live.value == sgCardSheet::kJokerFrame;
}

void sgCard::removeFromOver(int32_t id) {
    live.over.erase(std::remove(live.over.begin(), live.over.end(), id), live.over.end());
    turnByOverList();
}

// Sets the pose at once, without a flight. An uncovered card gets y 0 and the layout's z turn with
// its sign changed, 0.2 becoming -0.2; a covered one gets the layout's y and z back.
void sgCard::turnByOverList() {
    if (live.over.empty()) {
        live.transform.rotation.y = 0.0f;
        live.transform.rotation.z = -layout.transform.rotation.z;
    } else {
        live.transform.rotation.y = layout.transform.rotation.y;
        live.transform.rotation.z = layout.transform.rotation.z;
    }
    refreshHitPolygon();
}

void sgCard::markRemoved() {
    live.removed = true;
    live.selected = false;
    // The uncovered pose is set whatever the over list holds, so a removed card does not depend on
    // it.
    live.transform.rotation.y = 0.0f;
    live.transform.rotation.z = -layout.transform.rotation.z;
    refreshHitPolygon();
}

void sgCard::markBonus() {
    // Marked in both states, so copying the layout into the live state later keeps the bonus.
    layout.bonus = true;
    live.bonus = true;
}

void sgCard::resetToLayout() {
    live.zLayer = layout.zLayer;
    // Uncovering erases ids from the live list alone, so the layout still has the full lists to
    // restore. Value, transform and bonus are not touched here.
    live.under = layout.under;
    live.over = layout.over;
    live.removed = false;
    live.selected = false;
}

void sgCard::setPosition(float x, float y) {
    live.transform.position.x = x;
    live.transform.position.y = y;
    refreshHitPolygon();
}

void sgCard::setRotation(float x, float y, float z) {
    live.transform.rotation = {x, y, z};
    refreshHitPolygon();
}

void sgCard::setZLayer(int32_t z) {
    live.zLayer = z;
    refreshHitPolygon();
}

void sgCard::fly(const sgFlyProperty& property, sgCardCallback onEnd, sgCardCallback onStart) {
    // Empty callbacks are queued too. Each flight takes one entry from each queue, so leaving one
    // out would give this flight the callback of a later one.
    startCallbacks_.push_back(std::move(onStart));
    endCallbacks_.push_back(std::move(onEnd));
    // Each flight draws its own delay from the range, so cards sent off together need not leave at
    // the same moment.
    float delay = deck_->random().nextFloat(property.delayMin, property.delayMax);
    // The end transform is copied now: callers reuse one property for many cards.
    bots_.add(new sgFlightBot(this, property.transform, property.time, delay));
}

void sgCard::flightStarted() {
    live.flying = true;
    if (startCallbacks_.empty()) {
        return;
    }
    // Taken off the queue before the call, so the callback may queue another flight without
    // disturbing the order.
    sgCardCallback callback = std::move(startCallbacks_.front());
    startCallbacks_.pop_front();
    if (callback) {
        callback(this);
    }
}

void sgCard::flightEnded() {
    // The card counts as landed, with its polygon up to date, before the callback runs; the
    // callback may turn it or send it off again.
    live.flying = false;
    refreshHitPolygon();
    if (endCallbacks_.empty()) {
        return;
    }
    sgCardCallback callback = std::move(endCallbacks_.front());
    endCallbacks_.pop_front();
    if (callback) {
        callback(this);
    }
}

int32_t sgCard::frameOf(Picture which) const {
    switch (which) {
    case BACK:
        return sheet_->backFrame();
    case FACE:
        return sgCardSheet::kFaceFrame;
    case VALUE:
        return live.value;
    case SPECIAL_BACK:
        return sgCardSheet::kSpecialBackFrame;
    case SPECIAL_FACE:
        return sgCardSheet::kSpecialFaceFrame;
    case BONUS:
        return sgCardSheet::kBonusFrame;
    // PICTURES is only the number of pictures; it is listed with HIGHLIGHT so that the switch
    // names every value.
    case HIGHLIGHT:
    case PICTURES:
        break;
    }
    return sgCardSheet::kHighlightFrame;
}

void sgCard::refreshPictures() {
    for (int32_t i = 0; i < PICTURES; ++i) {
        TC_QUAD& quad = pictures_[i];
        // The quad keeps the address of live.transform, which is why later changes of pose need no
        // rebuild, and why the card has to stay at one address.
        quad.build(TS_IMAGE_REGION(sheet_->texture), &live.transform);
        quad.setSize(sheet_->cellSize.x, sheet_->cellSize.y);
        quad.setFrame(sgCardSheet::kColumns, sgCardSheet::kRows, frameOf(static_cast<Picture>(i)),
                      false);
        quad.setHotSpot(HS_MID, 0.0f, 0.0f);
    }
    refreshHitPolygon();
}

// Changes the back on this card alone; the next refreshPictures sets it again from the sheet's
// backFrame.
void sgCard::setBackFrame(int32_t backId) {
    pictures_[BACK].setFrame(sgCardSheet::kColumns, sgCardSheet::kRows,
                             sgCardSheet::kBackBase - sgCardSheet::kColumns + 1 + backId, false);
}

void sgCard::refreshHitPolygon() {
    // The face's corners stand for every picture, since all share one size, hot spot and
    // transform. They go stale during a flight, when hoverTest does not use them.
    hitPolygon_ = pictures_[FACE].corners();
}

bool sgCard::hitTest(float x, float y) const {
    bool inside = false;
    for (size_t i = 0, j = hitPolygon_.size() - 1; i < hitPolygon_.size(); j = i++) {
        const TS_VECTOR2& a = hitPolygon_[i];
        const TS_VECTOR2& b = hitPolygon_[j];
        // Counts the edges crossed to the left of the point; an odd number means inside. One end
        // of the range is open, so a corner exactly at height y counts for one of two edges
        // running through it, not both. A level edge never passes the test, which keeps the
        // division below from dividing by 0. For a square from 0 to 10 and the point (5, 5), only
        // the edge at x 0 counts.
        if ((a.y < y && y <= b.y) || (b.y < y && y <= a.y)) {
            float crossing = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
            if (x > crossing) {
                inside = !inside;
            }
        }
    }
    return inside;
}

} // namespace game
