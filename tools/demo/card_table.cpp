#include "tools/demo/card_table.h"

#include "engine/resources/repository.h"

namespace demo {

using namespace TAM;

namespace {

constexpr const char* kSheetNames[CardSheets::kSets] = {
    "data/share/image/cards cards_classic.png",
    "data/share/image/cards cards_four_color.png",
    "data/share/image/cards cards_large_index.png",
};

// The tweened card travels in the header, between the title and the pins.
constexpr float kTripLeft = 650.0f;
constexpr float kTripRight = 760.0f;
constexpr float kTripY = 60.0f;
constexpr float kTripTime = 1.6f;

} // namespace

void CardSheets::load() {
    for (int32_t set = 0; set < kSets; ++set) {
        if (quads_[set]) {
            continue;
        }
        textures_[set] =
            g_repository != nullptr ? g_repository->getTexture(kSheetNames[set]) : nullptr;
        if (textures_[set] == nullptr) {
            continue;
        }
        auto quad = std::make_unique<TC_QUAD>(textures_[set]);
        quad->setFrame(13, 6, 0, true);
        quad->setHotSpot(HS_MID);
        quads_[set] = std::move(quad);
    }
}

void CardSheets::unload() {
    for (int32_t set = 0; set < kSets; ++set) {
        quads_[set].reset();
        if (textures_[set] != nullptr && g_repository != nullptr) {
            g_repository->releaseTexture(textures_[set]);
        }
        textures_[set] = nullptr;
    }
}

void CardSheets::drawCell(int32_t set, int32_t cell, float x, float y, float scale) const {
    TC_QUAD* quad = set >= 0 && set < kSets ? quads_[set].get() : nullptr;
    if (quad == nullptr) {
        return;
    }
    quad->setFrame(13, 6, cell, false);
    quad->drawAt(x, y, 0.0f, scale);
}

void CardSheets::drawFace(int32_t set, int32_t cell, float x, float y, bool special) const {
    drawCell(set, special ? CELL_SPECIAL_FACE : CELL_FACE, x, y);
    drawCell(set, cell, x, y);
}

// -- CardTable --------------------------------------------------------------------------------

void CardTable::attach() {
    sheets_.load();
    if (trip_.empty()) {
        tween_.position = {kTripLeft, kTripY, 0.0f};
        queueTrip();
    }
}

void CardTable::detach() {
    trip_.clear();
    sheets_.unload();
}

void CardTable::queueTrip() {
    float x = towardsRight_ ? kTripRight : kTripLeft;
    trip_.add(makeMoveBot(&tween_, kTripTime, x, kTripY, 0.0f, 0.35f));
    towardsRight_ = !towardsRight_;
}

void CardTable::update() {
    if (trip_.update() > 0) {
        ++tripCount_;
    }
    if (trip_.empty()) {
        queueTrip();
    }
}

void CardTable::renderRow(int32_t set, float y) const {
    // A fan of four faces, one per suit: the top card carries the bonus star.
    const int32_t fan[4] = {cardCell(SPADES, 12), cardCell(HEARTS, 11), cardCell(CLUBS, 10),
                            cardCell(DIAMONDS, 0)};
    float x = 136.0f;
    for (int32_t cell : fan) {
        sheets_.drawFace(set, cell, x, y);
        x += 22.0f;
    }
    sheets_.drawCell(set, CELL_BONUS, x - 22.0f, y);
    // A back of its own per set, a pin card face and back, and the highlighted joker.
    int32_t back = CELL_FIRST_BACK + set * 4;
    sheets_.drawCell(set, back, 282.0f, y);
    sheets_.drawFace(set, cardCell(CLUBS, 6), 358.0f, y, true);
    sheets_.drawCell(set, back + 1, 434.0f, y);
    sheets_.drawCell(set, CELL_SPECIAL_BACK, 434.0f, y);
    sheets_.drawCell(set, CELL_HIGHLIGHT, 510.0f, y);
    sheets_.drawFace(set, CELL_JOKER, 510.0f, y);
}

void CardTable::render() const {
    for (int32_t set = 0; set < CardSheets::kSets; ++set) {
        renderRow(set, kFirstRowY + kRowStep * static_cast<float>(set));
    }
    // The travelling card turns its face up on the way right and its back on the way back,
    // and changes its set with every second trip.
    int32_t set = (tripCount_ / 2) % CardSheets::kSets;
    float x = tween_.position.x;
    float y = tween_.position.y;
    if (towardsRight_) {
        sheets_.drawCell(set, CELL_FIRST_BACK + 9, x, y);
    } else {
        sheets_.drawFace(set, cardCell(HEARTS, 0), x, y);
    }
}

} // namespace demo
