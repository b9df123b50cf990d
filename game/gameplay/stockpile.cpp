/*
 * Runs the cards that come from the pile: deals them to a row of slots, sets matched ones aside in
 * the abyss and flies both back. A press on the deck area deals or, with the pile empty, asks or
 * raises a signal; the matched-cards signal moves slot cards to the abyss. Returns are chained by
 * completion callbacks, one list after another. Resources have to be loaded before build, because
 * the layout reads the deck panel's transform, and the layout fixes the places that deals and
 * returns fly to.
 */
#include "game/gameplay/stockpile.h"

#include "engine/gui/label.h"
#include "engine/gui/layout_loader.h"
#include "engine/service/input.h"
#include "game/gameplay/deck.h"
#include "game/gameplay/scoring.h"
#include "game/gameplay/signals.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace game {

using namespace TAM;

namespace {

constexpr const char* kDeckPanelPicture = "data/share/image/game panel_deck.png";
constexpr const char* kSlotPanelPicture = "data/share/image/game panel_slot.png";
constexpr const char* kSlotsAmount = "player_slots_amount";

// Compares without regard to case by raising only the node's letters. Both strings must end
// together, so "wlabel" passes while "WLABEL2" and "WLAB" do not.
bool isLabelElement(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* label = "WLABEL";
    for (; *name != '\0' && *label != '\0'; ++name, ++label) {
        if (std::toupper(static_cast<unsigned char>(*name)) != *label) {
            return false;
        }
    }
    return *name == '\0' && *label == '\0';
}

// The digits and the minus sign are ASCII, so widening each char by itself gives the right UTF-16
// text.
std::u16string decimal(int32_t value) {
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// A null label fails both casts and nothing happens, so callers may pass a label the layout did
// not provide.
void showText(TC_GUI_OBJECT* label, const std::u16string& text) {
    if (auto* wide = dynamic_cast<TC_GUI_WLABEL*>(label)) {
        wide->setText(text);
    } else if (auto* narrow = dynamic_cast<TC_GUI_LABEL*>(label)) {
        narrow->setText(std::string(text.begin(), text.end()));
    }
}

} // namespace

// The listener gets plain functions plus this as their self pointer, so the object must keep its
// address while it is registered.
sgStockpile::sgStockpile(sgDeck* deck, const sgContext& context) : deck_(deck), context_(context) {
    abyss.owner = this;
    listener_.listen(SIGNAL_CARDS_MATCHED,
                     sgCardsClosure{this, +[](void* self, sgCard* a, sgCard* b) {
                                        static_cast<sgStockpile*>(self)->onCardsMatched(a, b);
                                    }});
    listener_.listen(SIGNAL_NAMED_VALUE,
                     gNamedClosure{this, +[](void* self, const std::string& name, gAny* value) {
                                       static_cast<sgStockpile*>(self)->onNamedValue(name, value);
                                   }});
    if (context_.hub != nullptr) {
        context_.hub->addListener(&listener_);
    }
}

sgStockpile::~sgStockpile() = default;

void sgStockpile::loadResources(const pugi::xml_node& cardsDeck) {
    pugi::xml_node property = cardsDeck.child("property");
    if (property) {
        maxTryCount = property.attribute("max_try_count").as_int(0);
        readPoint(property.attribute("pos").as_string(), centre.x, centre.y);
        offsetSlots = property.attribute("offset_slots").as_int(0);
        offsetBetweenSlots = property.attribute("offset_between_slots").as_int(0);
        readPoint(property.attribute("stockpile_step").as_string(), stockpileStep.x,
                  stockpileStep.y);
        stockpileMaximum = property.attribute("stockpile_maximum").as_uint(0);
        deckMinX = property.attribute("deck_min_x").as_float(0.0f);
        slotMaxX = property.attribute("slot_max_x").as_float(0.0f);
    }
    toSlots.readXml(cardsDeck.child("fly_property_to_slots"));
    // Each slot takes its own copy of this flight in addSlots, so slots made before a load keep
    // the earlier values; the abyss copy is renewed below.
    toDeckFromSlots.readXml(cardsDeck.child("fly_property_to_deck_from_slots"));
    toDeckFromAbyss.readXml(cardsDeck.child("fly_property_to_deck_from_abyss"));
    abyss.property = toDeckFromAbyss;

    unloadResources();
    // The first WLABEL child becomes the label of the empty pile, and the next element after it,
    // whatever its name, the label of the tries. Text and comment nodes between the two are
    // skipped.
    for (pugi::xml_node child = cardsDeck.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || !isLabelElement(child)) {
            continue;
        }
        emptyLabel_.reset(loadWidget(child));
        emptyLabelKey_ = child.attribute("TEXT").as_string();
        pugi::xml_node next = child.next_sibling();
        while (next && next.type() != pugi::node_element) {
            next = next.next_sibling();
        }
        if (next) {
            triesLabel_.reset(loadWidget(next));
        }
        break;
    }
    for (TC_GUI_OBJECT* label : {emptyLabel_.get(), triesLabel_.get()}) {
        if (label != nullptr) {
            label->transform.parent = deckPanel_.transform;
            label->onAttach();
        }
    }
    deckPanel_.setFile(kDeckPanelPicture);
    deckPanel_.load();
    deckPanel_.setHotSpot(HS_MID);
    slotPanel_.setFile(kSlotPanelPicture);
    slotPanel_.load(); // the default hot spot, the centre, like the cards on it
    layOut();
}

void sgStockpile::translateLabels(
    const std::function<std::u16string(const std::string& key)>& text) {
    // Without a key in the layout the next-roll text is left alone, and refreshEmptyLabel then
    // keeps what the label already shows if that text is empty.
    if (!emptyLabelKey_.empty()) {
        nextRollText_ = text(emptyLabelKey_);
    }
    endFrameText_ = text("level_end_frame");
    endFrameAskText_ = text("level_end_frame_ask");
    triesFormat_ = text("level_tries_left");
    refreshEmptyLabel();
    setTriesLabel(triesShown);
}

// Also withdraws a pending question to end the frame, so the next click on an empty pile starts
// over. Without an emptyClick callback the answer counts as NextRoll.
void sgStockpile::refreshEmptyLabel() {
    askingToEnd_ = false;
    EmptyClick click = emptyClick ? emptyClick() : EmptyClick::NextRoll;
    const std::u16string& text = click == EmptyClick::NextRoll ? nextRollText_ : endFrameText_;
    if (!text.empty()) {
        showText(emptyLabel_.get(), text);
    }
}

void sgStockpile::unloadResources() {
    for (auto* label : {emptyLabel_.get(), triesLabel_.get()}) {
        if (label != nullptr) {
            label->onDetach();
        }
    }
    emptyLabel_.reset();
    triesLabel_.reset();
    slotPanels_.clear();
    deckPanel_.unload();
    slotPanel_.unload();
}

int32_t sgStockpile::playerSlots() const {
    return player_ != nullptr ? player_->getInt(kSlotsAmount).value_or(0) : 0;
}

// Forgets the cards without deleting them, as the lists hold plain pointers. The slots themselves
// stay but lose their panels; layOut pairs the two by index, so rebuildSlots has to come before
// the next layout.
void sgStockpile::clear() {
    slotPanels_.clear();
    for (sgSlot& slot : slots) {
        slot.cards.clear();
    }
    stockpile.clear();
}

void sgStockpile::rebuildSlots() {
    slots.clear();
    slotPanels_.clear();
    addSlots(playerSlots());
}

// Adds one panel and one slot per step, keeping both lists the same length. Zero or a negative n
// adds nothing but still lays the row out again.
void sgStockpile::addSlots(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        slotPanels_.push_back(std::make_unique<G_SPRITE>(slotPanel_));
        sgSlot slot;
        slot.owner = this;
        slot.property = toDeckFromSlots;
        slots.push_back(std::move(slot));
    }
    layOut();
}

// Cards past stockpileMaximum share one place, so a tall pile stops growing on screen. With a
// maximum of 5, card 3 lies 3 steps from the base, and cards 5 and 9 both lie 5 steps from it.
TS_VECTOR2 sgStockpile::stockpilePlace(size_t k) const {
    float steps = static_cast<float>(std::min<size_t>(k, stockpileMaximum));
    return {stockpileBase.x + steps * stockpileStep.x, stockpileBase.y + steps * stockpileStep.y};
}

TS_VECTOR2 sgStockpile::slotPlace(size_t k) const {
    float panelX = deckPanel_.transform != nullptr ? deckPanel_.transform->position.x : 0.0f;
    return {panelX + static_cast<float>(offsetSlots) + static_cast<float>(k) * slotStep_, centre.y};
}

// Example with centre.x 400, offsetSlots 100, offsetBetweenSlots 60 and a room from 100 to 500: 8
// slots need 100 + 7 × 60 = 520, more than 400, so the step becomes floor(300 / 7) = 42 and the
// length 394. The deck starts at 400 - 290 = 110, its last slot at 504, so the row slides left by
// 4 and ends exactly at 500.
void sgStockpile::layOut() {
    int32_t n = static_cast<int32_t>(slots.size());
    uint32_t half = static_cast<uint32_t>(offsetBetweenSlots * n + offsetSlots) / 2u;
    float deckX = centre.x - static_cast<float>(half);
    slotStep_ = static_cast<float>(offsetBetweenSlots);
    if (slotMaxX > deckMinX) {
        // Centred on `pos` while the row fits its room. A row too long for it steps its slots
        // closer, in whole pixels, overlapping them when it must; a row that fits but reaches
        // past an end slides back inside, no further than it has to.
        float room = slotMaxX - deckMinX;
        auto length = [&] {
            return static_cast<float>(offsetSlots) +
                   static_cast<float>(std::max(n - 1, 0)) * slotStep_;
        };
        if (n > 1 && length() > room) {
            slotStep_ = std::max(0.0f, std::floor((room - static_cast<float>(offsetSlots)) /
                                                  static_cast<float>(n - 1)));
        }
        float lastX = n > 0 ? deckX + length() : deckX;
        if (deckX < deckMinX) {
            deckX = deckMinX;
        } else if (lastX > slotMaxX) {
            // The second bound keeps the slide from pushing the deck panel past deckMinX.
            deckX -= std::min(lastX - slotMaxX, deckX - deckMinX);
        }
    }
    // The panel moves first: the pile's base and every slotPlace below are measured from its new
    // position.
    deckPanel_.setPosition(deckX, centre.y);
    const TS_VECTOR3& panel = deckPanel_.transform->position;
    stockpileBase = {panel.x + toDeckFromSlots.transform.position.x,
                     panel.y + toDeckFromSlots.transform.position.y};
    for (size_t k = 0; k < slots.size(); ++k) {
        TS_VECTOR2 place = slotPlace(k);
        slotPanels_[k]->setPosition(place.x, place.y);
        for (sgCard* card : slots[k].cards) {
            card->setPosition(place.x, place.y);
        }
    }
    for (size_t i = 0; i < stockpile.size(); ++i) {
        TS_VECTOR2 place = stockpilePlace(i);
        stockpile[i]->setPosition(place.x, place.y);
    }
}

void sgStockpile::build(int32_t count) {
    stockpileCount = count;
    // Comes before the cards are made, since its layout sets the stockpileBase where the first
    // card is placed.
    rebuildSlots();
    stockpile.clear();
    abyss.cards.clear();
    sgCardState state;
    state.transform.rotation = toDeckFromSlots.transform.rotation;
    state.transform.position = {stockpileBase.x, stockpileBase.y, 0.0f};
    // Stockpile cards count down from -2: level files number their cards from 0 and the
    // tutorial names "card_N" by those numbers (-1 is the slot card), so a stockpile card
    // must never share a number with a board card.
    state.id = -1;
    for (int32_t i = 0; i < count; ++i) {
        --state.id;
        ++state.zLayer;
        stockpile.push_back(deck_->makeCardFromState(state));
        // The same cap as in stockpilePlace: card i ends up min(i, stockpileMaximum) steps from
        // the base, so a later layOut leaves the pile where it was built.
        if (static_cast<uint32_t>(i) < stockpileMaximum) {
            state.transform.position.x += stockpileStep.x;
            state.transform.position.y += stockpileStep.y;
        }
    }
    tryNumber = 1;
    // The first try is already under way, so a maximum of 3 shows 2 left.
    setTriesLabel(maxTryCount - 1);
    inputBlocked = false;
    busy = false;
}

void sgStockpile::setTriesLabel(int32_t triesLeft) {
    // Kept so that translateLabels can write the same number again in a new language.
    triesShown = triesLeft;
    showText(triesLabel_.get(),
             triesFormat_.empty() ? decimal(triesLeft) : formatWithValue(triesFormat_, triesLeft));
    refreshEmptyLabel();
}

// Takes one card per slot from the back of the pile, the end drawn on top. With 2 cards and 3
// slots only the first two slots get one. A card belongs to its slot from the start of the flight,
// not from the landing.
bool sgStockpile::dealToSlots() {
    if (stockpile.empty()) {
        return false;
    }
    for (size_t k = 0; k < slots.size() && !stockpile.empty(); ++k) {
        sgCard* card = stockpile.back();
        stockpile.pop_back();
        sgFlyProperty flight = toSlots;
        TS_VECTOR2 place = slotPlace(k);
        flight.transform.position.x += place.x;
        flight.transform.position.y += place.y;
        card->fly(flight);
        slots[k].cards.push_back(card);
    }
    return true;
}

// Sends every card of a slot, or of the abyss, to the pile and runs the completion when the last
// one has landed. The landing callbacks keep the slot's address, so it must not be moved or
// destroyed before then. Until it lands a card stays in the slot's list, where it is still drawn
// and updated.
void sgStockpile::flySlotToStockpile(sgSlot& slot) {
    slot.started = static_cast<int32_t>(slot.cards.size());
    slot.done = 0;
    if (slot.cards.empty()) {
        sgCallback completion = slot.completion;
        if (completion) {
            completion();
        }
        return;
    }
    // A selected slot card going back on the pile could otherwise still be matched from there.
    if (std::find(slot.cards.begin(), slot.cards.end(), deck_->selected()) != slot.cards.end()) {
        deck_->deselect();
    }
    sgFlyProperty flight = slot.property;
    // Equal bounds leave the delay no spread: the first card waits 0.05 s, the second 0.10 s, the
    // third 0.15 s.
    flight.delayMin = 0.0f;
    flight.delayMax = 0.0f;
    size_t k = stockpile.size();
    sgSlot* owner = &slot;
    // From the top card down, 0.05 s apart.
    std::vector<sgCard*> leaving(slot.cards.rbegin(), slot.cards.rend());
    for (sgCard* card : leaving) {
        flight.delayMin += 0.05f;
        flight.delayMax += 0.05f;
        // Places are handed out before any landing: with 10 cards in the pile, three leaving cards
        // aim at places 10, 11 and 12.
        TS_VECTOR2 place = stockpilePlace(k++);
        flight.transform.position = {place.x, place.y, 0.0f};
        card->fly(flight, [this, owner](sgCard* landed) {
            auto& list = owner->cards;
            list.erase(std::remove(list.begin(), list.end(), landed), list.end());
            stockpile.push_back(landed);
            if (++owner->done == owner->started) {
                // Runs a copy, because the completion may lead through returnNextSlot to the final
                // callback of recallAll, where rebuildSlots destroys this slot together with its
                // stored function. Nothing of the slot may be touched after the call.
                sgCallback completion = owner->completion;
                if (completion) {
                    completion();
                }
            }
        });
    }
}

// Starts the first slot that still has cards and names itself as that slot's completion, so slots
// empty one at a time. When none is left, busy ends and the final callback runs.
void sgStockpile::returnNextSlot() {
    for (sgSlot& slot : slots) {
        if (!slot.cards.empty()) {
            slot.completion = [this] { returnNextSlot(); };
            busy = true;
            flySlotToStockpile(slot);
            return;
        }
    }
    busy = false;
    // Taken out and cleared before it runs, so it fires once and may itself set a new one.
    sgCallback last = std::move(finalCallback);
    finalCallback = nullptr;
    if (last) {
        last();
    }
}

// False means that no card had to move; the final callback is not run in that case.
bool sgStockpile::returnSlots() {
    bool any = std::any_of(slots.begin(), slots.end(),
                           [](const sgSlot& slot) { return !slot.cards.empty(); });
    if (!any) {
        return false;
    }
    returnNextSlot();
    return true;
}

// With nothing in the abyss or the slots, the whole chain runs inside this call, so both callbacks
// are set before the flight starts. The rebuilt row follows the player's current slot amount.
void sgStockpile::recallAll() {
    tryNumber = 1;
    setTriesLabel(maxTryCount - 1);
    finalCallback = [this] { rebuildSlots(); };
    // The abyss empties first, then the slots one by one; an empty abyss or empty slots still
    // end in the final callback.
    abyss.completion = [this] { returnNextSlot(); };
    flySlotToStockpile(abyss);
}

// While the pile has cards only its top card counts; an empty pile is hit anywhere on the panel's
// rectangle, edges included. The panel's hot spot is its middle, hence half the size to each side.
// Without a mouse position the point (0, 0) is tested.
bool sgStockpile::hitDeckArea() const {
    float x = 0.0f, y = 0.0f;
    if (g_mousePosition != nullptr) {
        x = static_cast<float>(g_mousePosition->x);
        y = static_cast<float>(g_mousePosition->y);
    }
    if (!stockpile.empty()) {
        return stockpile.back()->hitTest(x, y);
    }
    const TS_VECTOR3& p = deckPanel_.transform->position;
    float halfW = deckPanel_.width() / 2.0f, halfH = deckPanel_.height() / 2.0f;
    return x >= p.x - halfW && x <= p.x + halfW && y >= p.y - halfH && y <= p.y + halfH;
}

// Gives the front of the first list that is not empty, which is the earliest dealt of the cards
// left there, since deals add at the back; null when all slots are empty.
sgCard* sgStockpile::topSlotCard() const {
    for (const sgSlot& slot : slots) {
        if (!slot.cards.empty()) {
            return slot.cards.front();
        }
    }
    return nullptr;
}

// A successful deal drops the selection and any pending question. On an empty pile a click either
// asks first or raises the signal, and the click after the question takes the last branch because
// askingToEnd_ is set.
void sgStockpile::pressDeckArea() {
    if (dealToSlots()) {
        askingToEnd_ = false;
        deck_->deselect();
        if (context_.hub != nullptr) {
            context_.hub->raise(SIGNAL_CARDS_DEALT, true);
        }
    } else if (!askingToEnd_ && emptyClick && emptyClick() == EmptyClick::EndsFrameWithMoves) {
        // One click would end the frame while a pair, a joker or a reshuffle could still take
        // pins: the deck asks first, and a second click ends it.
        askingToEnd_ = true;
        showText(emptyLabel_.get(), endFrameAskText_);
        context_.playSound("btnclick");
    } else if (context_.hub != nullptr) {
        askingToEnd_ = false;
        context_.hub->raise(SIGNAL_STOCKPILE_EMPTY_CLICKED);
    }
}

// True only when a slot card reports a match: a press the deck area takes returns false and never
// reaches the slots. With input blocked the deck area is passed over, but slot cards still get the
// press.
bool sgStockpile::press(int32_t code) {
    if (code != VK_LBUTTON) {
        return false;
    }
    if (hitDeckArea() && !inputBlocked) {
        pressDeckArea();
        return false;
    }
    bool matched = false;
    for (size_t k = 0; k < slots.size(); ++k) {
        // A match moves the card out of the slot: walk a copy.
        std::vector<sgCard*> cards = slots[k].cards;
        for (sgCard* card : cards) {
            if (card->press(VK_LBUTTON)) {
                matched = true;
                break;
            }
        }
    }
    return matched;
}

void sgStockpile::hoverTest() {
    // Only the card drawn on top under the pointer takes it: the later slot's when slots
    // stepped closer overlap, the top card of a slot over the ones beneath. Otherwise one
    // press could take two cards at once.
    bool taken = false;
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) {
        for (auto it = slot->cards.rbegin(); it != slot->cards.rend(); ++it) {
            // Cards underneath are cleared rather than skipped, or a hover mark from an earlier
            // frame would stay on them.
            if (taken) {
                (*it)->live.hovered = false;
            } else if ((*it)->hoverTest()) {
                taken = true;
            }
        }
    }
}

// Draws from back to front: panels, pile, slots, then the abyss. hoverTest walks the slots in
// exactly the reverse order, so a change here needs the same change there.
void sgStockpile::draw() {
    deckPanel_.draw();
    if (stockpile.empty() && emptyLabel_) {
        emptyLabel_->render();
    }
    if (triesLabel_) {
        triesLabel_->render();
    }
    for (auto& panel : slotPanels_) {
        panel->draw();
    }
    for (sgCard* card : stockpile) {
        card->draw();
    }
    for (sgSlot& slot : slots) {
        for (sgCard* card : slot.cards) {
            card->draw();
        }
    }
    for (sgCard* card : abyss.cards) {
        card->draw();
    }
}

void sgStockpile::update() {
    // Landings move cards between the lists: every card advances once, from one snapshot.
    std::vector<sgCard*> all;
    // The snapshot also stays valid when the last landing of a recall makes rebuildSlots clear the
    // slot list during the loop.
    for (sgSlot& slot : slots) {
        all.insert(all.end(), slot.cards.begin(), slot.cards.end());
    }
    all.insert(all.end(), stockpile.begin(), stockpile.end());
    all.insert(all.end(), abyss.cards.begin(), abyss.cards.end());
    for (sgCard* card : all) {
        card->update();
    }
}

// A card found in no slot, such as a board card, is left alone; matching a board card with a slot
// card therefore moves just the slot card.
void sgStockpile::moveToAbyss(sgCard* card) {
    for (sgSlot& slot : slots) {
        auto it = std::find(slot.cards.begin(), slot.cards.end(), card);
        if (it != slot.cards.end()) {
            slot.cards.erase(it);
            abyss.cards.push_back(card);
            return;
        }
    }
}

void sgStockpile::onCardsMatched(sgCard* first, sgCard* second) {
    moveToAbyss(first);
    moveToAbyss(second);
    // A match changes what is left to play, so the question is withdrawn and emptyClick is
    // consulted again.
    if (askingToEnd_) {
        refreshEmptyLabel();
    }
}

void sgStockpile::onNamedValue(const std::string& name, gAny* value) {
    if (name != kSlotsAmount) {
        return;
    }
    // The player's stored amount is the fallback; an int32_t carried by the event takes precedence
    // over it.
    int32_t amount = playerSlots();
    if (value != nullptr) {
        if (const int32_t* given = boost::any_cast<int32_t>(value)) {
            amount = *given;
        }
    }
    // Only the difference is added: going from 3 slots to 5 adds 2, and the cards already lying in
    // slots keep theirs. An equal or smaller amount adds none.
    addSlots(amount - static_cast<int32_t>(slots.size()));
}

} // namespace game
