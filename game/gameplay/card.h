#pragma once
// sgCard: one card of a level, on the board, in the stockpile or in a slot. It holds the state
// the level file laid it out with and the live state play changes, seven pictures cut from the
// card sheet, and a queue of flights whose start and end callbacks pair up in order.
#include "engine/graphics/bots.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/transform.h"

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace game {

class sgCardSheet;
class sgDeck;
class sgCard;

// Where a card lies and what it is.
struct sgCardState {
    bool special = false;
    bool bonus = false;
    bool selected = false;
    bool hovered = false;
    bool flying = false;
    bool removed = false;
    bool hinted = false; // glows while the hint shows it
    int32_t id = -1;
    int32_t zLayer = 0;
    int32_t value = -1; // 0..51, the joker frame, or -1 for none
    TAM::TS_TRANSFORM3 transform;
    std::vector<int32_t> under; // ids of the cards under this one
    std::vector<int32_t> over;  // ids of the cards on this one: face down while not empty

    // Copies every field, except that a value of -1 leaves this state's value as it is.
    void copyFrom(const sgCardState& source);
};

// What shapes one flight: its time, its end transform and the range its delay is drawn from.
struct sgFlyProperty {
    float time = 0.0f;
    TAM::TS_TRANSFORM3 transform;
    float delayMin = 0.0f;
    float delayMax = 0.0f;

    // Reads `time`, `transform` (twelve numbers; fewer give the default) and `delayminmax`
    // (two numbers; fewer keep the range as it is).
    void readXml(const pugi::xml_node& element);
};

using sgCardCallback = std::function<void(sgCard*)>;

class sgCard {
public:
    // The pictures, in the order they are built.
    enum Picture { BACK, FACE, VALUE, SPECIAL_BACK, SPECIAL_FACE, BONUS, HIGHLIGHT, PICTURES };

    sgCard(sgCardSheet* sheet, sgDeck* deck);
    sgCard(const sgCard&) = delete;
    sgCard& operator=(const sgCard&) = delete;
    virtual ~sgCard();

    virtual void draw();
    // A key or button was let go: nothing happens.
    virtual int32_t release(int32_t code);
    // A key or button code was pressed; true when it led to a match.
    virtual bool press(int32_t code);
    // Whether the pointer lies over the face; a card that shows its back is never hovered and
    // a flying card keeps its flag.
    virtual bool hoverTest();
    // Advances the first flight by one frame.
    virtual bool update();

    // The live value becomes the layout value when there is one, else v.
    void setValue(int32_t v);
    // The live value becomes v whatever the layout holds (the tutorial's twin of a card).
    void takeValue(int32_t v);
    void makeJoker();
    bool isJoker() const;
    // Takes id out of the live over list; the card turns face up when nothing is left on it.
    void removeFromOver(int32_t id);
    void turnByOverList();
    void markRemoved();
    void markBonus();
    void resetToLayout();
    void setPosition(float x, float y);
    void setRotation(float x, float y, float z);
    void setZLayer(int32_t z);
    // Starts a flight (queued behind the card's earlier flights); onEnd gets the card when it
    // lands.
    void fly(const sgFlyProperty& property, sgCardCallback onEnd = {}, sgCardCallback onStart = {});
    void refreshPictures();
    // The back picture shows frame 52 + back id.
    void setBackFrame(int32_t backId);

    // Both the rotation about x and about y leave the face towards the viewer.
    bool showsFace() const;
    // The even-odd rule over the hit polygon.
    bool hitTest(float x, float y) const;
    void refreshHitPolygon();
    const std::array<TAM::TS_VECTOR2, 4>& hitPolygon() const { return hitPolygon_; }
    size_t flightsQueued() const { return bots_.size(); }
    const TAM::TC_QUAD& picture(Picture which) const { return pictures_[which]; }

    sgCardState layout;
    sgCardState live;

    // The flight hooks: called by the card's flight bots.
    void flightStarted();
    void flightEnded();

private:
    int32_t frameOf(Picture which) const;

    sgCardSheet* sheet_;
    sgDeck* deck_;
    TAM::gBotList bots_;
    std::deque<sgCardCallback> startCallbacks_;
    std::deque<sgCardCallback> endCallbacks_;
    std::array<TAM::TS_VECTOR2, 4> hitPolygon_{};
    std::array<TAM::TC_QUAD, PICTURES> pictures_;
};

} // namespace game
