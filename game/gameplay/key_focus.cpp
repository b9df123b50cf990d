/*
 * Turns level keys into points to click. key(), name() and draw() each rebuild the target list
 * from the board, then let settle() find the remembered focus in it. The focus is kept as a name,
 * not an index, because the list changes as cards come and go; last_ holds its rectangle for when
 * the name is gone. Target lists are not kept between calls.
 */
#include "game/gameplay/key_focus.h"

#include "game/gameplay/board.h"
#include "game/gameplay/card.h"
#include "game/gameplay/stockpile.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The HUD button a letter presses.
struct HudKey {
    int32_t key;
    const char* window;
    int32_t id;
};
constexpr HudKey kHudKeys[] = {
    {'J', "HUD_JOKER", 1},
    {'R', "HUD_SHUFFLE", 1},
    {'P', "HUD_PAUSE", 1},
    {TAM::VK_ESCAPE, "HUD_PAUSE", 1},
};

// The upright rectangle round four corners, which for a turned card is larger than the card:
// (10,0), (20,10), (10,20), (0,10) give left 0, top 0, width 20, height 20.
TAM::gFocusRect boundsOf(const std::array<TAM::TS_VECTOR2, 4>& corners) {
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const TAM::TS_VECTOR2& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    return {left, top, right - left, bottom - top};
}

// The last card of the stockpile is its top. With no card left the deck's panel stands in, its
// position taken as the centre; if that has no transform either, the target keeps its name with a
// default rectangle and point.
sgPressTarget deckTarget(const sgStockpile& stockpile) {
    sgPressTarget deck;
    deck.name = "deck";
    if (!stockpile.stockpile.empty()) {
        const sgCard& top = *stockpile.stockpile.back();
        deck.rect = boundsOf(top.hitPolygon());
        const TAM::TS_TRANSFORM3& t = top.live.transform;
        deck.click = {std::round(t.position.x), std::round(t.position.y)};
        return deck;
    }
    const TAM::G_SPRITE& panel = stockpile.deckPanel();
    if (panel.transform != nullptr) {
        float x = panel.transform->position.x;
        float y = panel.transform->position.y;
        float w = std::max(panel.width(), 0.0f);
        float h = std::max(panel.height(), 0.0f);
        deck.rect = {x - w * 0.5f, y - h * 0.5f, w, h};
        deck.click = {std::round(x), std::round(y)};
    }
    return deck;
}

} // namespace

TAM::TS_VECTOR2 cardClickPoint(const sgCard& card, const std::vector<const sgCard*>& others) {
    const auto& c = card.hitPolygon();
    // Blends the four corners, so the point follows a turned card: u = v = 0 is corner 0, u = v =
    // 1 is corner 2, and 0.5, 0.5 is the mean of all four.
    auto at = [&c](float u, float v) {
        float x = (1 - u) * (1 - v) * c[0].x + u * (1 - v) * c[1].x + u * v * c[2].x +
                  (1 - u) * v * c[3].x;
        float y = (1 - u) * (1 - v) * c[0].y + u * (1 - v) * c[1].y + u * v * c[2].y +
                  (1 - u) * v * c[3].y;
        return TAM::TS_VECTOR2{std::round(x), std::round(y)};
    };
    // Tries a 5 by 5 grid, the middle first in each direction and the edges last, so an uncovered
    // card is clicked at its centre.
    static const float kSteps[] = {0.5f, 0.35f, 0.65f, 0.2f, 0.8f};
    for (float u : kSteps) {
        for (float v : kSteps) {
            TAM::TS_VECTOR2 p = at(u, v);
            // Rounding to whole pixels can move a point off a thin or turned card, so the card
            // itself is tested too.
            if (!card.hitTest(p.x, p.y)) {
                continue;
            }
            bool alone = true;
            for (const sgCard* other : others) {
                if (other != &card && other->hitTest(p.x, p.y)) {
                    alone = false;
                    break;
                }
            }
            if (alone) {
                return p;
            }
        }
    }
    return at(0.5f, 0.5f);
}

std::vector<sgPressTarget> pressTargets(const sgBoard& board) {
    std::vector<sgPressTarget> targets;
    // Gathered in full before any target is made, because each click point is tested against all
    // the other face-up cards.
    std::vector<const sgCard*> faceUp;
    for (const sgCard* card : board.cards()) {
        if (!card->live.removed && card->showsFace()) {
            faceUp.push_back(card);
        }
    }
    for (const sgCard* card : faceUp) {
        targets.push_back({"card " + std::to_string(card->live.id), boundsOf(card->hitPolygon()),
                           cardClickPoint(*card, faceUp)});
    }
    const sgStockpile& stockpile = board.stockpile();
    for (size_t k = 0; k < stockpile.slots.size(); ++k) {
        const std::vector<sgCard*>& cards = stockpile.slots[k].cards;
        if (!cards.empty()) {
            const sgCard& top = *cards.back();
            // The name uses the slot's own index, so it stays the same when other slots empty out.
            // No other cards are passed, so only the card's own shape is tested.
            targets.push_back(
                {"slot " + std::to_string(k), boundsOf(top.hitPolygon()), cardClickPoint(top, {})});
        }
    }
    // The deck must stay last: key() takes targets.back() for D. It is added even with an empty
    // stockpile, so the list is never empty.
    targets.push_back(deckTarget(stockpile));
    return targets;
}

void sgKeyFocus::reset() {
    // last_ needs no reset: with an empty name settle() goes by reading order and then overwrites
    // it.
    focused_.clear();
    shown_ = false;
}

// Not a plain lookup: it may move the focus, and it refreshes last_ each time it finds a target,
// so a later fallback starts from the latest place.
int32_t sgKeyFocus::settle(const std::vector<sgPressTarget>& targets) {
    if (targets.empty()) {
        return -1;
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].name == focused_) {
            last_ = targets[i].rect;
            return static_cast<int32_t>(i);
        }
    }
    size_t best = 0;
    if (focused_.empty()) {
        // The first card in reading order.
        std::vector<TAM::gFocusRect> rects;
        for (const sgPressTarget& t : targets) {
            rects.push_back(t.rect);
        }
        best = TAM::focusReadingOrder(rects).front();
    } else {
        // What was focused has gone (matched, dealt over): the nearest to where it was.
        float bestDistance = 0.0f;
        for (size_t i = 0; i < targets.size(); ++i) {
            float dx = targets[i].rect.centreX() - last_.centreX();
            float dy = targets[i].rect.centreY() - last_.centreY();
            // Squared distance is enough for comparing. From (100,100), centres (130,140) and
            // (100,160) give 2500 and 3600, so the first wins; on a tie the earlier target stays.
            float d = dx * dx + dy * dy;
            if (i == 0 || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
    }
    focused_ = targets[best].name;
    last_ = targets[best].rect;
    return static_cast<int32_t>(best);
}

TAM::gKeyAnswer sgKeyFocus::key(int32_t code, const sgBoard& board, TAM::gWindowManager& hud) {
    TAM::gKeyAnswer answer;
    // These keys are looked up before the busy check, so they are answered even while cards are
    // moving.
    for (const HudKey& k : kHudKeys) {
        if (k.key != code) {
            continue;
        }
        // A hidden or disabled button is a refused press: nothing happens.
        TAM::G_WINDOW* window = hud.findShown(k.window);
        const TAM::TC_GUI_OBJECT* button = window != nullptr ? window->gui().find(k.id) : nullptr;
        // Moved without a point means the key is taken but clicks nothing.
        answer.kind = TAM::gKeyAnswer::Moved;
        if (button != nullptr && button->visible && button->enabled) {
            TAM::gFocusItem item = TAM::focusItemOf(*button, k.window);
            answer.kind = TAM::gKeyAnswer::Click;
            answer.at = {std::round(item.rect.centreX()), std::round(item.rect.centreY())};
        }
        return answer;
    }
    std::optional<TAM::gFocusDirection> direction = TAM::focusDirectionOfKey(code);
    bool press = code == TAM::VK_RETURN || code == TAM::VK_SPACE;
    if (code != 'D' && !press && !direction) {
        return answer;
    }
    answer.kind = TAM::gKeyAnswer::Moved;
    // D passes because the deck's target does not depend on the focus.
    if (board.busy && code != 'D') {
        return answer; // the cards are on their way: nothing stands where it will be
    }
    std::vector<sgPressTarget> targets = pressTargets(board);
    if (code == 'D') {
        answer.kind = TAM::gKeyAnswer::Click;
        answer.at = targets.back().click;
        return answer;
    }
    int32_t current = settle(targets);
    if (current < 0) {
        return answer;
    }
    // Returns before shown_ is set, so pressing alone does not bring up the mark.
    if (press) {
        answer.kind = TAM::gKeyAnswer::Click;
        answer.at = targets[static_cast<size_t>(current)].click;
        return answer;
    }
    // The first arrow shows the mark and also moves it: settle() has already chosen a start, and
    // the step below leaves from there.
    shown_ = true;
    std::vector<TAM::gFocusRect> rects;
    for (const sgPressTarget& t : targets) {
        rects.push_back(t.rect);
    }
    // The direction is set here, since D and the press keys have returned by now. With no
    // neighbour that way the focus stays put.
    if (std::optional<size_t> next =
            TAM::focusNeighbour(rects, static_cast<size_t>(current), *direction)) {
        focused_ = targets[*next].name;
        last_ = targets[*next].rect;
    }
    return answer;
}

std::string sgKeyFocus::name(const sgBoard& board) {
    if (board.busy) {
        return {};
    }
    std::vector<sgPressTarget> targets = pressTargets(board);
    // Asking for the name can itself settle the focus on a new target.
    int32_t i = settle(targets);
    return i >= 0 ? targets[static_cast<size_t>(i)].name : std::string();
}

void sgKeyFocus::draw(const sgBoard& board) {
    if (!shown_ || board.busy) {
        return;
    }
    std::vector<sgPressTarget> targets = pressTargets(board);
    // If the focused card was matched since the last draw, the mark jumps to the nearest target
    // here, without a key.
    int32_t i = settle(targets);
    if (i >= 0) {
        mark_.drawAround(targets[static_cast<size_t>(i)].rect);
    }
}

} // namespace game
