// The shoe, the match rule, selection and flights of single cards.
#include "game/gameplay/card_sheet.h"
#include "game/gameplay/deck.h"
#include "gameplay_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace game;
using gameplay_testing::SignalLog;

// Sets up a deck with its own hub, generator and clock but no board, so cards are made and pressed
// by hand. A test first places cards, then moves the pointer, and reads the results from the
// cards, the deck and the signal log.
class DeckTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Fixes the frame time, so flights take the same number of updates on any machine.
        TAM::g_frameDelta = 1.0f / 60.0f;
        input = std::make_unique<TAM::TC_INPUT>();
        deck = std::make_unique<sgDeck>(&sheet, &hub, &random, &clock);
        log = std::make_unique<SignalLog>(hub);
    }
    void TearDown() override {
        // The log listens on the hub and goes first; the rest follows in the reverse order of
        // SetUp.
        log.reset();
        // This destroys the deck. The tests call deck->reset() instead, which is the deck's own
        // method and keeps the object.
        deck.reset();
        input.reset();
        HeadlessTest::TearDown();
    }
    // A face-up card of that value, centred at (x, y) and hovered by the pointer there.
    sgCard* card(int32_t value, float x = 100.0f, float y = 100.0f, int32_t id = -1) {
        // The deck keeps the card; callers get a plain pointer and must not delete it.
        sgCard* made = deck->makePlainCard();
        made->live.id = id;
        made->setValue(value);
        made->setPosition(x, y);
        return made;
    }
    bool pressAt(sgCard* target, int32_t code = TAM::VK_LBUTTON) {
        input->mouseMoved(static_cast<int32_t>(target->live.transform.position.x),
                          static_cast<int32_t>(target->live.transform.position.y));
        // A press acts on the hover state left by this test, so moving the pointer alone would not
        // be enough.
        target->hoverTest();
        // True means the press completed a match; a press that merely selects answers false.
        return target->press(code);
    }

    // The deck receives pointers to the hub, generator, clock and sheet, so these are declared
    // before it and outlive it.
    TAM::gEventHub hub;
    TAM::TC_RANDOM random{7};
    sgSimulatedClock clock{99};
    sgCardSheet sheet;
    std::unique_ptr<TAM::TC_INPUT> input;
    std::unique_ptr<sgDeck> deck;
    std::unique_ptr<SignalLog> log;
};

TEST_F(DeckTest, ShoeGivesEveryValueOnceBeforeItRefills) {
    std::set<int32_t> seen;
    for (int i = 0; i < sgDeck::kDeckSize; ++i) {
        seen.insert(deck->drawValue());
    }
    // 52 draws giving 52 different values between 0 and 51 mean that none was repeated or left
    // out.
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 51);
    EXPECT_TRUE(deck->shoe().empty());
    deck->drawValue(); // refills, then draws
    EXPECT_EQ(deck->shoe().size(), 51u);
}

TEST_F(DeckTest, EveryValueLeftInTheShoeCanBeDrawn) {
    // Over many seeds the first draw reaches every value, and the draw from a shoe of two
    // reaches both places.
    std::set<int32_t> first;
    std::set<size_t> lastTwo;
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        // Must come before the seeding below, because reset seeds the generator from the clock and
        // would undo it.
        deck->reset();
        random.seed(seed);
        first.insert(deck->drawValue());
        // With the draw above this makes 50, which leaves two values in the shoe.
        for (int i = 0; i < 49; ++i) {
            deck->drawValue();
        }
        // A copy, because the next draw takes a value out of the shoe.
        std::vector<int32_t> two = deck->shoe();
        ASSERT_EQ(two.size(), 2u);
        int32_t value = deck->drawValue();
        ASSERT_TRUE(value == two[0] || value == two[1]);
        lastTwo.insert(value == two[0] ? 0u : 1u);
    }
    // An index that is off by one at either end of the shoe would leave a value that never comes
    // first.
    EXPECT_EQ(first.size(), 52u);
    EXPECT_EQ(lastTwo.size(), 2u);
}

TEST_F(DeckTest, ResetReseedsFromTheClock) {
    clock.set(4242);
    deck->reset();
    int32_t first = deck->drawValue();
    // Puts the generator in another state, so the equal draw below can come only from reset
    // seeding it with 4242 again.
    random.seed(1);
    deck->reset();
    EXPECT_EQ(deck->drawValue(), first);
}

// Holds card values, or the joker frame, which the test passes to makeJoker instead of setValue.
struct MatchCase {
    int32_t first, second;
    bool match;
};

TEST_F(DeckTest, SameRankMatchesWhateverTheSuitAndJokersMatchAnything) {
    const int32_t three = 2; // ranks run along the row: value 2 is the 3 of the first suit
    // Two values match when they differ by a multiple of 13: 2 and 15 do, 2 and 16 do not, and 51
    // matches 12 because 51 - 39 = 12.
    const MatchCase cases[] = {
        {three, three + 13, true},
        {three, three + 26, true},
        {three, three + 39, true},
        {three + 39, three, true},
        {three, three, true},
        {three, three + 1, false},
        {three + 13, three + 1, false},
        {three, three + 14, false},
        {51, 12, true},
        {sgCardSheet::kJokerFrame, 5, true},
        {17, sgCardSheet::kJokerFrame, true},
        {sgCardSheet::kJokerFrame, sgCardSheet::kJokerFrame, true},
    };
    for (const MatchCase& c : cases) {
        deck->reset();
        sgCard* a = card(0, 100, 100);
        sgCard* b = card(0, 300, 100);
        if (c.first == sgCardSheet::kJokerFrame) {
            a->makeJoker();
        } else {
            a->setValue(c.first);
        }
        if (c.second == sgCardSheet::kJokerFrame) {
            b->makeJoker();
        } else {
            b->setValue(c.second);
        }
        // The first press of a pair only selects, so it cannot report a match.
        EXPECT_FALSE(pressAt(a));
        EXPECT_EQ(pressAt(b), c.match) << c.first << " and " << c.second;
        EXPECT_EQ(a->live.removed, c.match);
        EXPECT_EQ(b->live.removed, c.match);
        EXPECT_EQ(a->live.selected, false);
        // After a match nothing is selected; after a failed pair the second card takes the place
        // of the first.
        EXPECT_EQ(deck->selected(), c.match ? nullptr : b);
    }
}

TEST_F(DeckTest, SelectionRules) {
    sgCard* a = card(0, 100, 100);
    sgCard* b = card(1, 300, 100);
    sgCard* c = card(2, 500, 100);
    EXPECT_FALSE(pressAt(a));
    EXPECT_TRUE(a->live.selected);
    EXPECT_EQ(log->count(SIGNAL_CARD_SELECTED), 1u);
    // Pressing the selected card again does nothing.
    EXPECT_FALSE(pressAt(a));
    EXPECT_EQ(log->count(SIGNAL_CARD_SELECTED), 1u);
    // A failed pair: the second becomes the selection, then a third replaces it.
    pressAt(b);
    pressAt(c);
    EXPECT_FALSE(a->live.selected);
    EXPECT_FALSE(b->live.selected);
    EXPECT_TRUE(c->live.selected);
    EXPECT_EQ(deck->selected(), c);
    // One signal each for a, b and c; the repeated press on a added none.
    EXPECT_EQ(log->count(SIGNAL_CARD_SELECTED), 3u);
    EXPECT_EQ(log->count(SIGNAL_CARDS_MATCHED), 0u);
}

TEST_F(DeckTest, OnlyAllowedIdsMayBePressed) {
    sgCard* five = card(0, 100, 100, 5);
    // Values 0 and 13 have the same rank, so only the list of allowed ids keeps this pair from
    // matching.
    sgCard* seven = card(13, 300, 100, 7);
    // A list that is not empty limits presses to the ids in it.
    deck->allowedIds() = {5};
    EXPECT_FALSE(pressAt(seven));
    EXPECT_FALSE(seven->live.selected);
    EXPECT_EQ(deck->selected(), nullptr);
    // A refused press sends no signal either.
    EXPECT_TRUE(log->ids.empty());
    pressAt(five);
    EXPECT_TRUE(five->live.selected);
    // findById allows the id it looks for and a match clears the allowed ids.
    EXPECT_EQ(deck->findById(7), seven);
    // Card 5 is still selected, so pressing card 7 completes the pair.
    EXPECT_TRUE(pressAt(seven));
    EXPECT_TRUE(deck->allowedIds().empty());
}

TEST_F(DeckTest, FaceDownCardIsNeverHoveredAndNeverPressed) {
    sgCard* down = card(0, 100, 100);
    // Half a turn about the y axis shows the back, and hovering fails although the pointer is
    // right on the card.
    down->setRotation(0.0f, 3.1415927f, 0.0f);
    EXPECT_FALSE(pressAt(down));
    EXPECT_FALSE(down->live.hovered);
    EXPECT_FALSE(down->live.selected);
    EXPECT_TRUE(log->ids.empty());
}

TEST_F(DeckTest, KeysSelectHoveredCardsAndRightArrowTurnsEveryCard) {
    sgCard* hovered = card(0, 100, 100);
    sgCard* elsewhere = card(1, 600, 400);
    input->mouseMoved(100, 100);
    hovered->hoverTest();
    elsewhere->hoverTest();
    EXPECT_FALSE(elsewhere->live.hovered);
    // The turn by 0.01 radians applies to a card whether or not it is hovered; the selection needs
    // the pointer.
    elsewhere->press(TAM::VK_RIGHT);
    hovered->press(TAM::VK_RIGHT);
    EXPECT_FLOAT_EQ(elsewhere->live.transform.rotation.z, 0.01f);
    EXPECT_FLOAT_EQ(hovered->live.transform.rotation.z, 0.01f);
    EXPECT_TRUE(hovered->live.selected) << "any key over a hovered card selects it";
    EXPECT_FALSE(elsewhere->live.selected);
}

TEST_F(DeckTest, HoverFollowsTheTiltedFace) {
    // A card turned a quarter: its face is 112 wide and 80 high on the screen.
    sgCard* turned = card(0, 200, 200);
    turned->setRotation(0.0f, 0.0f, 1.5707964f);
    // From the centre the face reaches 56 to either side and 40 up and down. So x = 250 is inside
    // and 260 is not, and y = 235 is inside while 250 is not.
    struct Point {
        int32_t x, y;
        bool inside;
    } points[] = {{200, 200, true},  {250, 200, true},  {200, 235, true},
                  {200, 250, false}, {150, 150, false}, {260, 200, false}};
    for (const Point& p : points) {
        input->mouseMoved(p.x, p.y);
        EXPECT_EQ(turned->hoverTest(), p.inside) << p.x << "," << p.y;
    }
}

// A listener that carries out a further match while the first is being signalled.
struct NestedMatcher {
    sgDeck* deck;
    sgCard* third;
    sgCard* fourth;
    // Carrying out the inner match raises the same signal again; the count lets only the first
    // call start another match.
    int depth = 0;
};

TEST_F(DeckTest, NestedMatchesMarkTheirOwnPairs) {
    sgCard* a = card(0, 100, 100);
    sgCard* b = card(13, 200, 100);
    // Values 4 and 30 share a rank, as 30 - 26 = 4.
    sgCard* c = card(4, 300, 100);
    sgCard* d = card(30, 400, 100);
    NestedMatcher nested{deck.get(), c, d};
    TAM::gListener listener;
    // The closure pairs an object pointer with a plain function; the unary plus turns the lambda,
    // which captures nothing, into a function pointer.
    listener.listen(SIGNAL_CARDS_MATCHED,
                    sgCardsClosure{&nested, +[](void* self, sgCard*, sgCard*) {
                                       auto* n = static_cast<NestedMatcher*>(self);
                                       if (n->depth++ == 0) {
                                           // Overwrites the pair held by the deck while the match
                                           // of a and b is still being signalled, so the outer
                                           // match must not read its cards from there afterwards.
                                           n->deck->setSelected(n->third);
                                           n->deck->setPartner(n->fourth);
                                           n->deck->carryOutMatch();
                                       }
                                   }});
    // The log was set up earlier and hears the signal first, which is why a and b come before c
    // and d in its list.
    hub.addListener(&listener);
    pressAt(a);
    EXPECT_TRUE(pressAt(b));
    // The outer pair has to be marked as removed even though the deck's selection was replaced in
    // between.
    for (sgCard* each : {a, b, c, d}) {
        EXPECT_TRUE(each->live.removed);
    }
    ASSERT_EQ(log->matches.size(), 2u);
    EXPECT_EQ(log->matches[0], std::make_pair(a, b));
    EXPECT_EQ(log->matches[1], std::make_pair(c, d));
    EXPECT_EQ(deck->selected(), nullptr);
    EXPECT_EQ(deck->partner(), nullptr);
}

TEST_F(DeckTest, QueuedFlightsRunInOrderAndPairTheirCallbacks) {
    sgCard* flyer = card(0, 0, 0);
    std::vector<std::string> events;
    sgFlyProperty first;
    // At 60 updates a second this is about six updates per flight.
    first.time = 0.1f;
    first.transform.position = {100, 0, 0};
    sgFlyProperty second = first;
    second.transform.position = {100, 100, 0};
    flyer->fly(first, [&](sgCard* c) {
        events.push_back("end1 " + std::to_string(int(c->live.transform.position.y)));
    });
    // The property may change right after a flight starts: the first keeps its end.
    first.transform.position = {999, 999, 0};
    flyer->fly(second, [&](sgCard* c) {
        events.push_back("end2 " + std::to_string(int(c->live.transform.position.y)));
    });
    // fly only queues the flight; it starts with the next update.
    EXPECT_FALSE(flyer->live.flying);
    flyer->update();
    EXPECT_TRUE(flyer->live.flying);
    // 30 updates cover half a second, more than enough for two flights of 0.1 seconds.
    for (int i = 0; i < 30; ++i) {
        flyer->update();
    }
    EXPECT_FALSE(flyer->live.flying);
    // The first callback sees y at 0, its own target, so the second flight had not begun and the
    // later 999 had no effect.
    EXPECT_EQ(events, (std::vector<std::string>{"end1 0", "end2 100"}));
    EXPECT_FLOAT_EQ(flyer->live.transform.position.x, 100.0f);
    EXPECT_EQ(flyer->flightsQueued(), 0u);
}

TEST_F(DeckTest, RedealKeepsAssignedValuesAndMakesJokersOrdinary) {
    sgCard* fixed = deck->makePlainCard();
    // A value in the layout is an assigned one, and it survives the reshuffle and the redeal
    // below.
    fixed->layout.value = 7;
    fixed->setValue(0);
    sgCard* joker = card(3);
    joker->makeJoker();
    joker->live.removed = true;
    deck->reshuffleValues();
    EXPECT_EQ(fixed->live.value, 7);
    // New values turn a joker back into an ordinary card.
    EXPECT_FALSE(joker->isJoker());
    EXPECT_TRUE(joker->live.removed) << "a reshuffle keeps the flags";
    // Unlike the reshuffle, a redeal brings removed cards back into play.
    deck->redeal();
    EXPECT_FALSE(joker->live.removed);
    EXPECT_EQ(fixed->live.value, 7);
}

TEST_F(DeckTest, CardSheetReadsTheFacesCatalogueAndMeasuresCells) {
    pugi::xml_document faces;
    faces.load_string(R"(<cards_faces>
        <face id="0" file="data/share/image/cards cards_classic.png"/>
        <face id="2" file="data/share/image/cards cards_large_index.png"/></cards_faces>)");
    EXPECT_EQ(sheet.readFaces(faces.document_element()), 2);
    EXPECT_EQ(sheet.facesFile(2), "data/share/image/cards cards_large_index.png");
    // Ids may have gaps; one that is not listed answers an empty name.
    EXPECT_EQ(sheet.facesFile(1), "");
    TAM::TS_TEXTURE texture;
    // A row holds the 13 ranks, so 1300 gives cells 100 wide.
    texture.width = 1300;
    texture.height = 605;
    sheet.setTexture(&texture);
    EXPECT_FLOAT_EQ(sheet.cellSize.x, 100.0f);
    EXPECT_FLOAT_EQ(sheet.cellSize.y, 100.0f);
    sheet.setBackId(3);
    // The faces take frames 0 to 51, and back 3 lies at 52 + 3 = 55.
    EXPECT_EQ(sheet.backFrame(), 55);
    // The texture is a local variable and the sheet outlives it, so the pointer is cleared before
    // the test returns.
    sheet.setTexture(nullptr);
}

} // namespace
