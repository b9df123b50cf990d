#pragma once
// sgStockpile, the stockpile area below the board: the deck panel with the stockpile on it, a
// row of slots the stockpile deals into, and the abyss where matched slot cards go.
#include "engine/core/any.h"
#include "engine/core/events.h"
#include "engine/graphics/sprite.h"
#include "engine/gui/gui_object.h"
#include "game/gameplay/card.h"
#include "game/gameplay/context.h"

#include <pugixml.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace game {

class sgDeck;
class sgStockpile;

using sgCallback = std::function<void()>;

struct sgSlot {
    sgStockpile* owner = nullptr;
    std::vector<sgCard*> cards; // the last is on top
    sgFlyProperty property;
    int32_t started = 0;
    int32_t done = 0;
    sgCallback completion;
};

class sgStockpile {
public:
    sgStockpile(sgDeck* deck, const sgContext& context);
    sgStockpile(const sgStockpile&) = delete;
    sgStockpile& operator=(const sgStockpile&) = delete;
    ~sgStockpile();

    // Reads `cards_deck` (a missing `property` keeps the values read before) and loads the two
    // panel pictures and the labels.
    void loadResources(const pugi::xml_node& cardsDeck);
    void unloadResources();
    // Puts the texts of the labels' keys in place (the empty deck's "next roll" label, and its
    // words on the try that ends the frame), and the tries-left caption's format.
    void translateLabels(const std::function<std::u16string(const std::string& key)>& text);
    // What a click on the empty deck would do, asked of the scene: end only the try, end the
    // frame, or end the frame while the player still has a move.
    enum class EmptyClick { NextRoll, EndsFrame, EndsFrameWithMoves };
    std::function<EmptyClick()> emptyClick;
    // True while a first click on the empty deck waits for a second one to end the frame.
    bool askingToEnd() const { return askingToEnd_; }
    // Forgets a question the deck asked (a move was made instead) and shows the deck's words
    // for what a click does now.
    void refreshEmptyLabel();
    // The player's counters, where `player_slots_amount` is read.
    void setPlayer(const TAM::gAnyDict* counters) { player_ = counters; }

    void build(int32_t stockpileCount);
    void clear();
    void rebuildSlots();
    void addSlots(int32_t n);
    void layOut();
    // False when the stockpile is empty.
    bool dealToSlots();
    // False when every slot is empty.
    bool returnSlots();
    void recallAll();
    bool hitDeckArea() const;
    // The first card of the first slot that holds one.
    sgCard* topSlotCard() const;

    // Code 1 over the deck area deals (or reports the empty stockpile); any other press goes
    // to the slot cards. True when a slot card made a match.
    bool press(int32_t code);
    // What a press on the deck area does: deal, or signal the empty stockpile.
    void pressDeckArea();
    void hoverTest();
    void draw();
    void update();
    void setTriesLabel(int32_t triesLeft);

    // Where stockpile card k lies.
    TAM::TS_VECTOR2 stockpilePlace(size_t k) const;
    // Where slot k and the cards dealt to it lie; every flight to and from a slot aims here.
    TAM::TS_VECTOR2 slotPlace(size_t k) const;
    const TAM::G_SPRITE& deckPanel() const { return deckPanel_; }
    TAM::gListener& listener() { return listener_; }

    bool inputBlocked = false;
    bool busy = false;
    int32_t maxTryCount = 0;
    int32_t offsetSlots = 0;
    int32_t offsetBetweenSlots = 0;
    TAM::TS_VECTOR2 stockpileStep;
    uint32_t stockpileMaximum = 0;
    TAM::TS_VECTOR2 centre;
    // The room the row has between the widgets around it: the deck panel lies no further left
    // than deckMinX and the last slot no further right than slotMaxX. No limit unless
    // slotMaxX is above deckMinX.
    float deckMinX = 0.0f;
    float slotMaxX = 0.0f;
    sgFlyProperty toSlots;
    sgFlyProperty toDeckFromSlots;
    sgFlyProperty toDeckFromAbyss;
    int32_t tryNumber = 1;
    int32_t stockpileCount = 0;
    TAM::TS_VECTOR2 stockpileBase;
    std::vector<sgCard*> stockpile; // the last is the top
    std::deque<sgSlot> slots;       // a deque: flights keep pointers to their slot
    sgSlot abyss;
    sgCallback finalCallback;
    // The text the tries label shows (kept for tools; the label may not exist).
    int32_t triesShown = 0;

private:
    void onCardsMatched(sgCard* first, sgCard* second);
    void onNamedValue(const std::string& name, TAM::gAny* value);
    void moveToAbyss(sgCard* card);
    void flySlotToStockpile(sgSlot& slot);
    void returnNextSlot();
    int32_t playerSlots() const;

    TAM::gListener listener_;
    sgDeck* deck_;
    sgContext context_;
    const TAM::gAnyDict* player_ = nullptr;
    TAM::G_SPRITE deckPanel_;
    TAM::G_SPRITE slotPanel_;
    std::vector<std::unique_ptr<TAM::G_SPRITE>> slotPanels_;
    // From one slot to the next: offsetBetweenSlots, or less when the row is too wide.
    float slotStep_ = 0.0f;
    std::unique_ptr<TAM::TC_GUI_OBJECT> emptyLabel_;
    std::string emptyLabelKey_;
    std::u16string nextRollText_, endFrameText_, endFrameAskText_, triesFormat_;
    bool askingToEnd_ = false;
    std::unique_ptr<TAM::TC_GUI_OBJECT> triesLabel_;
};

} // namespace game
