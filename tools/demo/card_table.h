#pragma once
// The card table of the showcase: the three face sets drawn from their sheets (13 x 6 cells of
// 80 x 112), one row per set with faces, a back, the special cards, a bonus and a highlighted
// joker, and one card that a tween carries back and forth.
#include "engine/graphics/bots.h"
#include "engine/graphics/mesh.h"

#include <array>
#include <memory>

namespace demo {

// Cells of the card sheets.
enum : int32_t {
    CELL_FIRST_BACK = 52,
    CELL_FACE = 65,
    CELL_SPECIAL_FACE = 66,
    CELL_SPECIAL_BACK = 67,
    CELL_HIGHLIGHT = 68,
    CELL_JOKER = 70,
    CELL_BONUS = 71,
};

enum Suit : int32_t { SPADES = 0, HEARTS = 1, CLUBS = 2, DIAMONDS = 3 };

// The cell of a card: rank 0 (ace) to 12 (king).
constexpr int32_t cardCell(Suit suit, int32_t rank) {
    return suit * 13 + rank;
}

class CardSheets {
public:
    CardSheets() = default;
    CardSheets(const CardSheets&) = delete;
    CardSheets& operator=(const CardSheets&) = delete;
    ~CardSheets() { unload(); }

    static constexpr int32_t kSets = 3;

    // Takes the three sheets from the repository.
    void load();
    void unload();
    // One cell of a set's sheet centred at (x, y).
    void drawCell(int32_t set, int32_t cell, float x, float y, float scale = 1.0f) const;
    // A face: the face background with the card on top.
    void drawFace(int32_t set, int32_t cell, float x, float y, bool special = false) const;

private:
    std::array<TAM::TS_TEXTURE*, kSets> textures_{};
    std::array<std::unique_ptr<TAM::TC_QUAD>, kSets> quads_;
};

class CardTable {
public:
    // Row centres, set by set, and the left edge of the rows' first card.
    static constexpr float kFirstRowY = 196.0f;
    static constexpr float kRowStep = 110.0f;

    void attach();
    void detach();
    void update();
    void render() const;

    const CardSheets& sheets() const { return sheets_; }
    const TAM::TS_TRANSFORM3& tweened() const { return tween_; }

private:
    void renderRow(int32_t set, float y) const;
    void queueTrip();

    CardSheets sheets_;
    TAM::TS_TRANSFORM3 tween_;
    TAM::gBotList trip_;
    bool towardsRight_ = true;
    int32_t tripCount_ = 0;
};

} // namespace demo
