// Building a level, uncovering, the stockpile area's layout, steps and deals, slots added by the
// player's counter, deal-in corners and the bonus draw; the shipped row of slots between the
// shipped HUD's buttons.
#include "engine/graphics/transform.h"
#include "gameplay_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace game;
using gameplay_testing::BoardTest;
using gameplay_testing::SignalLog;

// Level files give angles in degrees and rotation.z holds radians, so the expected tilts are
// written as degrees * kPi / 180; 10 degrees comes to about 0.1745.
constexpr float kPi = 3.14159265f;

// Card 1 lies on cards 2 and 3 and covers both; card 4 lies on card 3 alone.
const char* const kCovered = R"(<level levelNumber="3" numberOfBonusCards="0"
        numberOfCardsInStockPile="4">
  <card id="2" zLayer="0" x="300" y="300" angle="10" assignedValue="5"><over>1</over></card>
  <card id="3" zLayer="0" x="420" y="300" angle="-20" assignedValue="18">
     <over>1</over><over>4</over></card>
  <card id="1" zLayer="1" x="360" y="280" assignedValue="0" isSpecial="true">
     <under>2</under><under>3</under></card>
  <card id="4" zLayer="1" x="500" y="280" assignedValue="13" isSpecial="yes">
     <under>3</under></card>
</level>)";

// Follows one load from the corners to the resting places. The log is attached before load(), so
// that signals raised during the load are counted too, and everything checked before settle() is
// the state while the cards are still flying.
TEST_F(BoardTest, LevelIsReadAsLaidOutAndDealtIn) {
    SignalLog log(hub);
    ASSERT_TRUE(load(kCovered));
    EXPECT_EQ(board->levelNumber, 3);
    // Cards 1 and 4 are special, one written as "true" and the other as "yes"; both spellings have
    // to count.
    EXPECT_EQ(board->specialsTotal, 2);
    EXPECT_TRUE(board->busy);
    EXPECT_TRUE(board->active);
    ASSERT_EQ(board->cards().size(), 4u);
    // Sorted by zLayer, the file's order kept within a layer.
    EXPECT_EQ(board->cards()[0]->live.id, 2);
    // The file lists 2, 3, 1, 4. Layer 0 holds 2 and 3 and layer 1 holds 1 and 4, so card 1 comes
    // third although its id is the lowest.
    EXPECT_EQ(board->cards()[2]->live.id, 1);
    // Dealt from the corners in turn by place in the sorted list.
    for (size_t i = 0; i < 4; ++i) {
        TAM::TS_VECTOR2 c = board->corner(static_cast<int32_t>(i));
        EXPECT_FLOAT_EQ(board->cards()[i]->live.transform.position.x, c.x) << i;
        EXPECT_FLOAT_EQ(board->cards()[i]->live.transform.position.y, c.y) << i;
    }
    // Corner 3 is the right lower one. Its x lies 400 beyond the 1024 wide picture, so cards start
    // their flight out of sight.
    EXPECT_FLOAT_EQ(board->corner(3).x, 1424.0f);
    EXPECT_FLOAT_EQ(board->corner(3).y, 1168.0f);
    settle();
    EXPECT_EQ(log.count(SIGNAL_LEVEL_STARTED), 1u);
    EXPECT_EQ(log.count(SIGNAL_BOARD_SHOWN), 1u);
    sgCard* two = board->cardById(2);
    sgCard* one = board->cardById(1);
    EXPECT_FLOAT_EQ(two->live.transform.position.x, 300.0f);
    EXPECT_FALSE(two->showsFace());
    EXPECT_TRUE(one->showsFace());
    // Card 1 has no angle attribute and lies face up, so it rests untilted.
    EXPECT_NEAR(one->live.transform.rotation.z, 0.0f, 1e-6);
    // A covered card shows its tilt from behind.
    EXPECT_NEAR(two->live.transform.rotation.z, -10.0f * kPi / 180.0f, 1e-5);
    EXPECT_EQ(two->live.value, 5);
}

// Takes both covers off in a single match, which uncovers card 2 (under card 1) and card 3 (under
// cards 1 and 4) together. The checks before settle() show that the turning over and the sorting
// happen in the click itself, not when the flight ends.
TEST_F(BoardTest, CardUnderTwoTurnsUpOnlyWhenBothAreGoneWithTheNegatedTilt) {
    ASSERT_TRUE(load(kCovered));
    settle();
    sgCard* one = board->cardById(1);
    sgCard* three = board->cardById(3);
    sgCard* four = board->cardById(4);
    sgCard* two = board->cardById(2);
    // 1 (value 0) and 4 (value 13) are both aces: a match.
    click(one);
    // A match needs equal ranks, and the rank is the value modulo 13: 0 % 13 and 13 % 13 are both
    // 0. The first click selects card 1 and the second completes the pair, which is what the true
    // result reports.
    EXPECT_TRUE(click(four));
    EXPECT_EQ(one->live.zLayer, 500);
    EXPECT_EQ(board->cards().back()->live.zLayer, 500) << "flying cards sorted on top";
    EXPECT_TRUE(two->showsFace()) << "card 2 lay under card 1 only";
    // Card 2 was held at -10 degrees while covered and changes to +10 once its face shows. Card 3
    // goes the other way, from +20 to its layout angle of -20.
    EXPECT_NEAR(two->live.transform.rotation.z, 10.0f * kPi / 180.0f, 1e-5);
    EXPECT_TRUE(three->showsFace());
    EXPECT_NEAR(three->live.transform.rotation.z, -20.0f * kPi / 180.0f, 1e-5);
    settle();
    EXPECT_TRUE(board->allSpecials);
    // Both special cards went in one match, so the board closes the roll with 2 pins although the
    // deck area was not pressed.
    EXPECT_EQ(board->rolls, (std::vector<int32_t>{2}));
}

// Removes the covers by hand instead of by matches, so the state between the two removals can be
// checked. After cover 2 is gone, cover 3 is still listed, and the card must keep its back and its
// negated tilt of -30 degrees.
TEST_F(BoardTest, CoveredCardStaysDownWhileOneCoverRemains) {
    ASSERT_TRUE(load(R"(<level>
      <card id="1" x="100" y="100" angle="30"><over>2</over><over>3</over></card>
      <card id="2" zLayer="1" x="100" y="100"><under>1</under></card>
      <card id="3" zLayer="1" x="300" y="100"><under>1</under></card></level>)"));
    settle();
    sgCard* bottom = board->cardById(1);
    bottom->removeFromOver(2);
    EXPECT_FALSE(bottom->showsFace());
    EXPECT_NEAR(bottom->live.transform.rotation.z, -30.0f * kPi / 180.0f, 1e-5);
    bottom->removeFromOver(3);
    EXPECT_TRUE(bottom->showsFace());
    EXPECT_NEAR(bottom->live.transform.rotation.z, 30.0f * kPi / 180.0f, 1e-5);
}

// The counter is set before load(), since loading builds as many slots as it says. With three
// slots the deck panel lies at 342, the first slot 100 to its right, the others 80 apart, and the
// pile's base 60 to the left of the panel.
TEST_F(BoardTest, SlotsAreLaidOutAroundTheCentre) {
    player.setInt("player_slots_amount", 3);
    ASSERT_TRUE(load("<level/>"));
    const sgStockpile& area = board->stockpile();
    EXPECT_FLOAT_EQ(area.deckPanel().transform->position.x, 342.0f);
    EXPECT_FLOAT_EQ(area.deckPanel().transform->position.y, 600.0f);
    ASSERT_EQ(area.slots.size(), 3u);
    EXPECT_FLOAT_EQ(area.slotPlace(0).x, 442.0f);
    EXPECT_FLOAT_EQ(area.slotPlace(1).x, 522.0f);
    EXPECT_FLOAT_EQ(area.slotPlace(2).x, 602.0f);
    EXPECT_FLOAT_EQ(area.stockpileBase.x, 282.0f);
}

// There is no settle() here: stockpile cards take their places during the load and do not fly in
// from the corners.
TEST_F(BoardTest, StockpileCardsStopSteppingAtTheMaximum) {
    ASSERT_TRUE(load(R"(<level numberOfCardsInStockPile="8"/>)"));
    const auto& pile = board->stockpile().stockpile;
    ASSERT_EQ(pile.size(), 8u);
    float baseX = board->stockpile().stockpileBase.x, baseY = board->stockpile().stockpileBase.y;
    for (size_t i = 0; i < pile.size(); ++i) {
        // Each card lies 2 right of and 1 above the one below it, up to five steps. Cards 5, 6 and
        // 7 therefore share one place at +10, -5, and a large pile does not creep across the
        // picture.
        float steps = static_cast<float>(std::min<size_t>(i, 5));
        EXPECT_FLOAT_EQ(pile[i]->live.transform.position.x, baseX + 2.0f * steps) << i;
        EXPECT_FLOAT_EQ(pile[i]->live.transform.position.y, baseY - steps) << i;
        // Below -1, apart from the level file's numbers that the tutorial names.
        EXPECT_EQ(pile[i]->live.id, -2 - static_cast<int32_t>(i));
        EXPECT_FALSE(pile[i]->showsFace());
    }
}

// Three cards over two slots make one full deal and one partial deal. The slots fill from the
// left, so the last card goes to slot 0 and slot 1 keeps its single card.
TEST_F(BoardTest, DealWithOneCardLeftFillsTheLeftSlotOnly) {
    SignalLog log(hub);
    ASSERT_TRUE(load(R"(<level numberOfCardsInStockPile="3"/>)"));
    settle();
    sgStockpile& area = board->stockpile();
    area.pressDeckArea();
    EXPECT_EQ(area.slots[0].cards.size(), 1u);
    EXPECT_EQ(area.slots[1].cards.size(), 1u);
    area.pressDeckArea();
    EXPECT_EQ(area.slots[0].cards.size(), 2u);
    EXPECT_EQ(area.slots[1].cards.size(), 1u);
    EXPECT_TRUE(area.stockpile.empty());
    settle();
    EXPECT_TRUE(area.slots[0].cards.back()->showsFace());
    EXPECT_FLOAT_EQ(area.slots[0].cards.back()->live.transform.position.x, area.slotPlace(0).x);
    // A deal counts as one signal however many cards it moves: two cards the first time, one the
    // second.
    EXPECT_EQ(log.count(SIGNAL_CARDS_DEALT), 2u);
    // Pressing with the pile empty deals nothing and ends the roll instead. No special card was
    // taken, so a roll of 0 is recorded.
    area.pressDeckArea();
    EXPECT_EQ(log.count(SIGNAL_STOCKPILE_EMPTY_CLICKED), 1u);
    EXPECT_EQ(board->rolls, (std::vector<int32_t>{0})) << "the board records the roll";
    // Returning the slots brings every card back on the pile, the slots one after the other.
    EXPECT_TRUE(area.returnSlots());
    EXPECT_TRUE(area.busy);
    settle();
    EXPECT_EQ(area.stockpile.size(), 3u);
    // The result tells whether any card was sent back. The slots are empty by now, so a second
    // call has nothing to move and returns false.
    EXPECT_FALSE(area.returnSlots());
}

// The pointer is put on the top card of the pile first, so that the button and the blocking flag
// alone decide whether a press deals. Each refused press must leave slot 0 empty.
TEST_F(BoardTest, DeckAreaClickNeedsTheLeftButtonAndUnblockedInput) {
    ASSERT_TRUE(load(R"(<level numberOfCardsInStockPile="4"/>)"));
    settle();
    sgStockpile& area = board->stockpile();
    TAM::TS_VECTOR3 top = area.stockpile.back()->live.transform.position;
    pointAt(top.x, top.y);
    EXPECT_TRUE(area.hitDeckArea());
    board->press(TAM::VK_RIGHT);
    EXPECT_TRUE(area.slots[0].cards.empty());
    area.inputBlocked = true;
    board->press(TAM::VK_LBUTTON);
    EXPECT_TRUE(area.slots[0].cards.empty());
    area.inputBlocked = false;
    board->press(TAM::VK_LBUTTON);
    EXPECT_EQ(area.slots[0].cards.size(), 1u);
}

// Plays a pair of one slot card and one board card, then clears the board. The slot card must end
// in the abyss after the match and back on the pile after the clearing.
TEST_F(BoardTest, SlotCardsMatchBoardCardsAndGoToTheAbyss) {
    ASSERT_TRUE(load(R"(<level numberOfCardsInStockPile="1">
        <card id="1" x="200" y="200"/></level>)"));
    settle();
    sgStockpile& area = board->stockpile();
    sgCard* slotCard = area.stockpile.back();
    sgCard* boardCard = board->cardById(1);
    // The board card takes the slot card's rank.
    boardCard->layout.value = (slotCard->live.value + 13) % 52;
    // The value that counts is the one assigned in the layout, not the argument: a card set to 0
    // would pair with the slot card only if that were an ace.
    boardCard->setValue(0);
    area.pressDeckArea();
    settle();
    // This is the board's own flag, apart from the stockpile area's inputBlocked. It is lifted
    // again before the board card is clicked, as that card does obey it.
    board->inputBlocked = true; // slot cards stay pressable
    click(slotCard);
    EXPECT_TRUE(slotCard->live.selected);
    board->inputBlocked = false;
    EXPECT_TRUE(click(boardCard));
    // The slot gives up its card in the click itself, and the abyss holds it before the flight has
    // finished.
    EXPECT_TRUE(area.slots[0].cards.empty());
    ASSERT_EQ(area.abyss.cards.size(), 1u);
    settle();
    // Clearing away recalls the abyss to the pile and rebuilds the slots.
    bool cleared = false;
    // The callback writes to a local by reference, so that local must outlive the settle() in
    // which the callback is run.
    board->clearAwayWithCallback([&] { cleared = true; });
    settle();
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(area.abyss.cards.empty());
    EXPECT_EQ(area.stockpile.size(), 1u);
}

// Adds a slot to a level already loaded. The row grows by one step of 80, and half of that goes to
// each side, so the panel moves 40 left while the row stays centred.
TEST_F(BoardTest, MoreSlotsFromThePlayerMoveThePanelHalfASlotLeft) {
    ASSERT_TRUE(load("<level/>"));
    sgStockpile& area = board->stockpile();
    float before = area.deckPanel().transform->position.x;
    player.setInt("player_slots_amount", 3);
    TAM::gAny three(int32_t{3});
    // The area reacts to the named signal, so the test raises it after setting the counter, with
    // the new value passed along. The existing level is kept and the added slot starts empty.
    hub.raiseNamed(SIGNAL_NAMED_VALUE, "player_slots_amount", &three);
    EXPECT_EQ(area.slots.size(), 3u);
    EXPECT_TRUE(area.slots[2].cards.empty());
    EXPECT_FLOAT_EQ(area.deckPanel().transform->position.x, before - 40.0f);
}

// Without cards there is no flight to wait for, so the board is free as soon as load() returns.
// The signals are queued until dispatchPending(), and their order counts: the board is shown
// before the level is reported as started.
TEST_F(BoardTest, EmptyLevelShowsTheBoardAtOnce) {
    SignalLog log(hub);
    ASSERT_TRUE(load("<level/>"));
    EXPECT_FALSE(board->busy);
    EXPECT_EQ(board->specialsTotal, 0);
    hub.dispatchPending();
    EXPECT_EQ(log.ids, (std::vector<int32_t>{SIGNAL_BOARD_SHOWN, SIGNAL_LEVEL_STARTED}));
}

TEST_F(BoardTest, MissingAttributesTakeTheirDefaults) {
    ASSERT_TRUE(load(R"(<level><card x="300"/><other y="5" x="7"/></level>)"));
    settle();
    ASSERT_EQ(board->cards().size(), 2u);
    sgCard* lonely = board->cards()[0];
    EXPECT_EQ(lonely->live.id, -1);
    // A place is taken only when both coordinates are there. The 300 given for x is dropped along
    // with the missing y, and the id falls back to -1.
    EXPECT_FLOAT_EQ(lonely->live.transform.position.x, 0.0f) << "x without y stays at 0, 0";
    EXPECT_FLOAT_EQ(board->cards()[1]->live.transform.position.x, 7.0f)
        << "every element after the first card is a card, whatever its name";
}

// The count asked for, 4000000000, does not fit a signed 32-bit integer. It has to be cut down to
// the ordinary cards at hand, here cards 1 and 3, and must not wrap round to a negative number or
// draw for ever.
TEST_F(BoardTest, MoreBonusCardsThanOrdinaryCardsTakesThemAll) {
    ASSERT_TRUE(load(R"(<level numberOfBonusCards="4000000000">
        <card id="1" x="1" y="1"/><card id="2" x="1" y="1" isSpecial="1"/>
        <card id="3" x="1" y="1"/></level>)"));
    int bonus = 0;
    for (sgCard* card : board->cards()) {
        bonus += card->live.bonus ? 1 : 0;
        EXPECT_FALSE(card->live.special && card->live.bonus);
    }
    EXPECT_EQ(bonus, 2);
}

// Two bonus cards are drawn from three ordinary ones. Drawing the same card twice would leave a
// count of 1. None of the cards has an id in the file, so they all carry -1 and the draw cannot
// tell them apart by id.
TEST_F(BoardTest, BonusCardsAreOrdinaryCardsDrawnWithoutRepeating) {
    ASSERT_TRUE(load(R"(<level numberOfBonusCards="2">
        <card x="1" y="1"/><card x="1" y="1" isSpecial="1"/><card x="1" y="1"/>
        <card x="1" y="1"/><card x="1" y="1" isSpecial="1"/></level>)"));
    int bonus = 0;
    for (sgCard* card : board->cards()) {
        // The mark must be in the layout as well as in the live state.
        bonus += card->live.bonus && card->layout.bonus ? 1 : 0;
    }
    EXPECT_EQ(bonus, 2);
}

// Loading must check the level before it touches the board. Were the old cards dropped first, a
// refusal would leave neither the old level nor a new one.
TEST_F(BoardTest, RefusedLevelLeavesTheBoardAsItWas) {
    ASSERT_TRUE(load(kCovered));
    settle();
    std::string error;
    level.load_string(R"(<level numberOfCardsInStockPile="2000000000"/>)");
    EXPECT_FALSE(board->loadLevel(levelElement(level), &player, &error));
    // The message has to name the attribute that caused the refusal, so that a level's author can
    // find it.
    EXPECT_NE(error.find("numberOfCardsInStockPile"), std::string::npos);
    EXPECT_EQ(board->cards().size(), 4u);
    EXPECT_EQ(board->levelNumber, 3);
    pugi::xml_document none;
    // A document without a root element is refused as well, and the error string may be left out
    // of the call.
    EXPECT_FALSE(board->loadLevel(levelElement(none), &player));
}

// Sets two ways of starting over against each other: replay() deals the same level again and keeps
// the recorded rolls, while restart() also drops them.
TEST_F(BoardTest, ReplayRedealsEverythingAndKeepsTheRolls) {
    SignalLog log(hub);
    ASSERT_TRUE(load(kCovered));
    settle();
    click(board->cardById(1));
    click(board->cardById(4));
    settle();
    board->replay();
    EXPECT_TRUE(board->busy);
    settle();
    for (sgCard* card : board->cards()) {
        EXPECT_FALSE(card->live.removed);
    }
    EXPECT_FALSE(board->cardById(2)->showsFace());
    // The roll of 2 from the match above is still recorded, while the baseline starts again from
    // 0.
    EXPECT_EQ(board->rolls.size(), 1u);
    EXPECT_EQ(board->baseline, 0);
    // The redeal announces itself like a first deal, so each signal has been counted twice: once
    // for the load and once for the replay.
    EXPECT_EQ(log.count(SIGNAL_LEVEL_STARTED), 2u);
    EXPECT_EQ(log.count(SIGNAL_BOARD_SHOWN), 2u);
    board->restart();
    settle();
    EXPECT_TRUE(board->rolls.empty());
}

// A reshuffle deals new values to what is left on the board. Matched cards 1 and 4 must not come
// back, and card 2 keeps the 5 assigned in the level file and stays face up, since its one cover
// is gone.
TEST_F(BoardTest, ReshuffleKeepsRemovedCardsAwayAndAssignedValues) {
    ASSERT_TRUE(load(kCovered));
    settle();
    click(board->cardById(1));
    click(board->cardById(4));
    settle();
    board->reshuffle();
    settle();
    EXPECT_TRUE(board->cardById(1)->live.removed);
    float x = board->cardById(1)->live.transform.position.x;
    EXPECT_TRUE(x < 0.0f || x > 1024.0f) << "it stays off screen";
    EXPECT_EQ(board->cardById(2)->live.value, 5);
    EXPECT_TRUE(board->cardById(2)->showsFace());
}

// Plays the same small level twice on one board. State left from the first round, such as the flag
// for all specials collected or the old rolls, would keep the second round from ending or give it
// a roll too many.
TEST_F(BoardTest, NextLevelAfterAClearedOneEndsOnItsLastPin) {
    SignalLog log(hub);
    const char* onePin = R"(<level><card id="1" x="100" y="100" assignedValue="0" isSpecial="1"/>
        <card id="2" x="300" y="100" assignedValue="13"/></level>)";
    for (int level = 0; level < 2; ++level) {
        ASSERT_TRUE(load(onePin));
        settle();
        click(board->cardById(1));
        ASSERT_TRUE(click(board->cardById(2)));
        settle();
        // The log spans both rounds, so it holds one signal after the first and two after the
        // second, while the rolls start afresh with each load and read {1} both times.
        EXPECT_EQ(log.count(SIGNAL_ALL_SPECIALS_COLLECTED), static_cast<size_t>(level + 1));
        EXPECT_EQ(board->rolls, (std::vector<int32_t>{1}));
    }
}

// A selection must not outlive the card's time in the slot. Otherwise the next click on the board
// could be matched against a card lying face down in the pile.
TEST_F(BoardTest, ASelectedSlotCardGoingBackIsNoLongerSelected) {
    ASSERT_TRUE(load(R"(<level numberOfCardsInStockPile="1"/>)"));
    settle();
    sgStockpile& area = board->stockpile();
    area.pressDeckArea();
    settle();
    sgCard* slotCard = area.slots[0].cards.back();
    click(slotCard);
    ASSERT_EQ(board->deck().selected(), slotCard);
    area.pressDeckArea(); // the empty stockpile: the roll ends
    EXPECT_TRUE(area.returnSlots());
    settle();
    EXPECT_EQ(board->deck().selected(), nullptr);
    EXPECT_FALSE(slotCard->live.selected);
    EXPECT_EQ(area.stockpile.back(), slotCard);
}

TEST_F(BoardTest, ASeedReplaysTheSameDeal) {
    // Packs value and bonus mark into one number per card, so that a single comparison covers
    // both: value 7 gives 14 as a plain card and 15 as a bonus card.
    auto values = [&] {
        load(R"(<level numberOfCardsInStockPile="10" numberOfBonusCards="1">
            <card x="1" y="1"/><card x="1" y="1"/><card x="1" y="1"/></level>)");
        std::vector<int32_t> out;
        for (const auto& card : board->deck().cards()) {
            out.push_back(card->live.value * 2 + (card->live.bonus ? 1 : 0));
        }
        return out;
    };
    std::vector<int32_t> first = values();
    std::vector<int32_t> again = values();
    EXPECT_EQ(first, again);
    // The shuffle takes its seed from the clock. While the fixture's clock stands still the deals
    // are equal, and moving it must give another one.
    clock.set(5678);
    EXPECT_NE(values(), first);
}

// The shipped stockpile row against the shipped HUD: sizes come from the picture recipes the
// baker draws from, places from the settings and the HUD's window files.
class ShippedRowTest : public BoardTest {
protected:
    // The base class builds the board with the fixture's settings first, then the shipped ones are
    // loaded over them. A fatal failure here, or in readSizes(), makes gtest skip the test body,
    // so no test measures a row with sizes missing.
    void SetUp() override {
        BoardTest::SetUp();
        const char* source = std::getenv("PINFALL_SOURCE_DIR");
        root = std::string(source != nullptr ? source : ".") + "/assets/";
        ASSERT_TRUE(shipped.load_file((root + kSettingsFile).c_str())) << kSettingsFile;
        board->loadResources(shipped.document_element());
        readSizes("bake/gui.xml");
        readSizes("bake/game.xml");
    }

    struct Box {
        std::string what;
        float left, right, top, bottom;
    };

    // Picture name -> width and height, for the kinds of picture a HUD or the row uses.
    void readSizes(const std::string& file) {
        pugi::xml_document recipes;
        ASSERT_TRUE(recipes.load_file((root + file).c_str())) << file;
        for (pugi::xml_node n : recipes.document_element().children()) {
            // A recipe may give width and height or a single size for a square picture: size="64"
            // alone yields 64 by 64. Recipes that yield no positive width and height are left out.
            float w = n.attribute("width").as_float(n.attribute("size").as_float(0.0f));
            float h = n.attribute("height").as_float(n.attribute("size").as_float(0.0f));
            if (w > 0.0f && h > 0.0f) {
                sizes[n.attribute("name").as_string()] = {w, h};
            }
        }
    }

    // Every widget of every HUD window with its box; a label counts as the point it is
    // centred on, as its text is short and set in play.
    std::vector<Box> hudBoxes() {
        std::vector<Box> boxes;
        pugi::xml_document list;
        std::string folder = "data/share/main/game_process/windows/";
        // EXPECT instead of ASSERT, because gtest's ASSERT macros can be used only in functions
        // that return void.
        EXPECT_TRUE(list.load_file((root + folder + "all_windows.xml").c_str()));
        for (pugi::xml_node entry : list.document_element().children("window")) {
            std::string name = entry.attribute("file").as_string();
            // Keeps what follows the last space of the entry. Without a space rfind() gives npos,
            // and npos + 1 wraps to 0, so the whole name is taken.
            std::string file = root + folder + name.substr(name.rfind(' ') + 1);
            pugi::xml_document window;
            EXPECT_TRUE(window.load_file(file.c_str())) << file;
            for (pugi::xml_node widget : window.document_element().child("GUI").children()) {
                float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
                TAM::readPoint(widget.child_value("POSITION"), x, y);
                std::string texture = widget.attribute("TEXTURE").as_string();
                // A SIZE given in the window file wins; the picture's own size is looked up only
                // when that is missing. The name is what lies between the last space and the last
                // dot, so "folder button.png" is looked up as "button".
                if (!TAM::readPoint(widget.child_value("SIZE"), w, h) && !texture.empty()) {
                    std::string picture = texture.substr(texture.rfind(' ') + 1);
                    picture = picture.substr(0, picture.rfind('.'));
                    auto size = sizes.find(picture);
                    // The pins and the meter are frame strips, with no plain size; they lie
                    // far above the row.
                    EXPECT_TRUE(size != sizes.end() || std::string(widget.name()) == "IMAGE")
                        << "no size for " << picture;
                    if (size != sizes.end()) {
                        w = size->second.first;
                        h = size->second.second;
                    }
                }
                std::string what =
                    name + " " + widget.name() + " " + widget.attribute("ID").as_string();
                // POSITION is the widget's centre, so half the size goes to each side. A widget
                // with no size becomes a box whose edges coincide.
                boxes.push_back({what, x - w / 2, x + w / 2, y - h / 2, y + h / 2});
            }
        }
        return boxes;
    }

    static constexpr const char* kSettingsFile = "data/share/main/game_process/settings_game.xml";
    static constexpr float kPictureWidth = 1024.0f;
    std::string root;
    pugi::xml_document shipped;
    std::map<std::string, std::pair<float, float>> sizes;
};

TEST_F(ShippedRowTest, TheRowKeepsBetweenTheHudButtonsForEverySlotCount) {
    // operator[] adds an entry of 0 by 0 for an unknown picture, which the two assertions below
    // catch. Both references stay valid when entries are added, as std::map does not move its
    // elements.
    const auto& deckSize = sizes["panel_deck"];
    const auto& slotSize = sizes["panel_slot"];
    ASSERT_GT(deckSize.first, 0.0f);
    ASSERT_GT(slotSize.first, 0.0f);
    sgStockpile& area = board->stockpile();
    // The free band: from the right edge of the last HUD widget left of the row's centre to
    // the left edge of the first one right of it (or the picture's edge), among the widgets
    // that reach into the row's height.
    float top = area.centre.y - deckSize.second / 2, bottom = area.centre.y + deckSize.second / 2;
    float bandLeft = 0.0f, bandRight = kPictureWidth;
    std::string leftWidget = "the picture's edge", rightWidget = "the picture's edge";
    for (const Box& box : hudBoxes()) {
        // Boxes wholly above or below the row cannot collide with it. Touching edges count as
        // apart.
        if (box.bottom <= top || box.top >= bottom) {
            continue;
        }
        if ((box.left + box.right) / 2 < area.centre.x) {
            if (box.right > bandLeft) {
                bandLeft = box.right;
                leftWidget = box.what;
            }
        } else if (box.left < bandRight) {
            bandRight = box.left;
            rightWidget = box.what;
        }
    }
    // A band still starting at 0 would mean that no widget was found to the left, and the checks
    // below would then measure against the bare picture edge.
    ASSERT_GT(bandLeft, 0.0f) << "the HUD's buttons share the row's line";
    constexpr float kClearance = 8.0f;

    // Two slots to start with, up to five from the shop, one more from a level bonus, and
    // more still: bonus slots have no ceiling.
    struct Case {
        // With few slots the settings' step must be kept; from six on the row may be squeezed to
        // fit the band. The zeros in the table switch off the exact check and ask for the looser
        // one.
        int32_t slots;
        float deckX; // where the deck panel lies; 0: anywhere in the band
        float step;  // from one slot to the next; 0: closer than the settings' step
    };
    const float fullStep = static_cast<float>(area.offsetBetweenSlots);
    for (const Case& c : std::vector<Case>{{1, 452, fullStep},
                                           {2, 404, fullStep}, // as the row always lay
                                           {3, 0, fullStep},
                                           {4, 0, fullStep},
                                           {5, 0, fullStep},
                                           {6, 0, 0},
                                           {7, 0, 0},
                                           {9, 0, 0},
                                           {14, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.slots << " slots");
        player.setInt("player_slots_amount", c.slots);
        // Each round loads anew, so that the slots are built from the counter just set. Thirty
        // cards are enough to fill even 14 slots in one deal.
        ASSERT_TRUE(load(R"(<level numberOfCardsInStockPile="30"/>)"));
        settle();
        ASSERT_EQ(area.slots.size(), static_cast<size_t>(c.slots));
        float deckX = area.deckPanel().transform->position.x;
        float last = area.slotPlace(area.slots.size() - 1).x;
        // The row reaches from the left edge of the deck panel to the right edge of the last slot;
        // the places are centres, hence the half widths.
        float left = deckX - deckSize.first / 2, right = last + slotSize.first / 2;
        EXPECT_GE(left, bandLeft + kClearance) << "the deck panel runs into " << leftWidget;
        EXPECT_LE(right, bandRight - kClearance) << "the last slot runs into " << rightWidget;
        if (c.deckX > 0.0f) {
            EXPECT_FLOAT_EQ(deckX, c.deckX);
        }
        // A single slot has no neighbour to measure against, so the full step stands in for it.
        float step = c.slots > 1 ? area.slotPlace(1).x - area.slotPlace(0).x : fullStep;
        if (c.step > 0.0f) {
            EXPECT_FLOAT_EQ(step, c.step);
        } else {
            EXPECT_LT(step, fullStep);
            EXPECT_GT(step, 0.0f) << "every slot keeps a place of its own";
            EXPECT_EQ(step, std::floor(step)) << "in whole pixels";
        }
        // Squeezing may shorten the way from slot to slot, but the distance from the deck panel to
        // the first slot stays as the settings give it.
        EXPECT_FLOAT_EQ(area.slotPlace(0).x - deckX, static_cast<float>(area.offsetSlots));
        // A deal lands one card on every slot, at the slot's place, and the return takes each
        // back onto the pile.
        area.pressDeckArea();
        settle();
        for (size_t k = 0; k < area.slots.size(); ++k) {
            ASSERT_EQ(area.slots[k].cards.size(), 1u) << "slot " << k;
            const TAM::TS_VECTOR3& at = area.slots[k].cards.back()->live.transform.position;
            EXPECT_FLOAT_EQ(at.x, area.slotPlace(k).x) << "slot " << k;
            EXPECT_FLOAT_EQ(at.y, area.slotPlace(k).y) << "slot " << k;
        }
        EXPECT_TRUE(area.returnSlots());
        settle();
        // The returned cards must take the places the pile gives them by index, not the squeezed
        // places of their slots.
        for (size_t i = 0; i < area.stockpile.size(); ++i) {
            EXPECT_FLOAT_EQ(area.stockpile[i]->live.transform.position.x, area.stockpilePlace(i).x)
                << "pile card " << i;
        }
    }
}

TEST_F(ShippedRowTest, OverlappingSlotsGiveThePointerToTheCardOnTop) {
    // So many slots that each card covers part of the one before it.
    player.setInt("player_slots_amount", 14);
    ASSERT_TRUE(load(R"(<level numberOfCardsInStockPile="30"/>)"));
    settle();
    sgStockpile& area = board->stockpile();
    area.pressDeckArea();
    settle();
    // The cards are 80 wide, 40 to each side of their place, so a step under 80 makes neighbours
    // overlap.
    ASSERT_LT(area.slotPlace(1).x - area.slotPlace(0).x, 80.0f);
    sgCard* under = area.slots[0].cards.back();
    sgCard* over = area.slots[1].cards.back();
    // The middle of the strip the two cards share.
    float x = (area.slotPlace(1).x - 40.0f + area.slotPlace(0).x + 40.0f) / 2;
    // Both cards must report a hit at this point. Only then does the hover check show that the
    // order of the cards decided, not their outlines.
    ASSERT_TRUE(under->hitTest(x, area.centre.y));
    ASSERT_TRUE(over->hitTest(x, area.centre.y));
    pointAt(x, area.centre.y);
    EXPECT_TRUE(over->live.hovered);
    EXPECT_FALSE(under->live.hovered) << "the covered card is not taken with the one on top";
    // A press there selects the card on top alone, and it stays selected: nothing matched.
    EXPECT_FALSE(board->press(TAM::VK_LBUTTON));
    EXPECT_TRUE(over->live.selected);
    EXPECT_FALSE(under->live.selected);
    EXPECT_TRUE(area.abyss.cards.empty());
}

} // namespace
