// The tutorial in the real scene: what a step's names let the player touch (a board card and
// its slot twin, only the deck), and a new player led through the first level of Pack01 with
// the game's own tutorial file, step by step, to the passed flag and on to the frame's end.
#include "engine/gui/dialogs.h"
#include "engine/player/player.h"
#include "game/gameplay/board.h"
#include "game/gameplay/card.h"
#include "game/gameplay/deck.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/stockpile.h"
#include "game/gameplay/tutorial.h"
#include "tools/level/bot.h"
#include "tools/level/driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

std::string assetFile(const std::string& name) {
    const char* folder = std::getenv("PINFALL_ASSETS");
    return std::string(folder ? folder : "assets") + "/" + name;
}

class TutorialPlay : public ::testing::Test {
protected:
    // Loads the level for a new player (the game's default profile: three jokers, two slots)
    // and hands the scene the tutorial read from the text.
    void start(const std::string& level, const pugi::xml_node& steps, uint32_t seed = 4321) {
        level_tool::DriverOptions options;
        options.seed = seed;
        options.playerFile = assetFile("data/share/main/other/player.xml");
        std::string error;
        ASSERT_TRUE(driver.load(level, options, error)) << error;
        ASSERT_FALSE(driver.host().player().passedTutorial());
        tutorial = std::make_unique<game::TC_TUTORIAL>(driver.hub());
        ASSERT_TRUE(tutorial->load(steps));
        tutorial->setPlayer(&driver.host().player());
        driver.host().setTutorial(tutorial.get());
    }
    void startWithFile(const std::string& level, const std::string& tutorialXml) {
        ASSERT_TRUE(file.load_string(tutorialXml.c_str()));
        start(level, file.document_element());
    }
    game::sgCard* card(int32_t id) { return driver.gameplay().board().cardById(id); }
    game::sgDeck& deck() { return driver.gameplay().board().deck(); }
    game::sgStockpile& stockpile() { return driver.gameplay().board().stockpile(); }
    uint32_t step() const { return tutorial->currentIndex(); }
    // A press that the step refuses selects nothing and deals nothing.
    void expectRefused(int32_t id) {
        ASSERT_TRUE(driver.pressCard(id));
        EXPECT_EQ(deck().selected(), nullptr) << "card " << id << " took the press";
    }
    void settle() { ASSERT_TRUE(driver.waitIdle()); }

    level_tool::LevelDriver driver;
    std::unique_ptr<game::TC_TUTORIAL> tutorial;
    pugi::xml_document file;
};

const std::string kLevel01 = "Pack01/level_01.xml";

TEST_F(TutorialPlay, ABoardCardAndTheTopSlotCardMakeThePairAndNothingElseMoves) {
    startWithFile(assetFile(kLevel01), R"(<tutorial>
        <s type="add_deck"><disable_elements><e name="all_cards"/></disable_elements>
          <enabled_elements><e name="ADD_DECK"/></enabled_elements></s>
        <s type="compare_cards"><enabled_elements><e name="card_3"/><e name="card_-1"/></enabled_elements></s>
        <s type="end"/>
      </tutorial>)");
    settle();
    tutorial->start(0);
    ASSERT_EQ(step(), 0u);

    // Only the deck takes clicks.
    expectRefused(23);
    expectRefused(3);
    driver.pressDeck();
    settle();
    ASSERT_EQ(step(), 1u) << "dealing ended the step";
    ASSERT_GE(stockpile().slots.size(), 2u);
    game::sgCard* slotCard = stockpile().topSlotCard();
    ASSERT_NE(slotCard, nullptr);
    EXPECT_EQ(slotCard->live.value % 13, card(3)->live.value % 13)
        << "the slot card is card 3's twin";

    // A bonus notice comes and goes during the step: the score window blocks the input as it
    // shows and unblocks it as it hides. The step's locks hold all the same.
    driver.event("level_block_input");
    driver.event("level_unblock_input");
    EXPECT_TRUE(stockpile().inputBlocked);

    // Nothing but card 3 and that slot card: another board card, the other slot, the deck.
    expectRefused(23);
    ASSERT_TRUE(driver.pressSlot(1));
    EXPECT_EQ(deck().selected(), nullptr) << "the second slot card took the press";
    size_t dealt = stockpile().stockpile.size();
    driver.pressDeck();
    settle();
    EXPECT_EQ(stockpile().stockpile.size(), dealt) << "the deck dealt again";

    ASSERT_TRUE(driver.pressCard(3));
    ASSERT_TRUE(driver.pressSlot(0));
    settle();
    EXPECT_TRUE(card(3)->live.removed);
    EXPECT_EQ(step(), 2u);
    EXPECT_TRUE(deck().allowedIds().empty());
}

// Leaving the level in the middle of a step, then another player (one who passed the
// tutorial) starts a level: nothing of the step's locks is left on it.
TEST_F(TutorialPlay, AStepLeftBehindLocksNothingOnTheNextLevel) {
    startWithFile(assetFile(kLevel01), R"(<tutorial>
        <s type="add_deck"><disable_elements><e name="all_cards"/></disable_elements>
          <enabled_elements><e name="ADD_DECK"/><e name="card_3"/></enabled_elements></s>
        <s type="end"/>
      </tutorial>)");
    pugi::xml_document hudWindow;
    pugi::xml_node root = hudWindow.append_child("window");
    root.append_attribute("_name") = "HUD_JOKER";
    driver.gameplay().hud().registerWindow(new TAM::G_WINDOW_SIMPLE(root));
    settle();
    tutorial->start(0);
    ASSERT_TRUE(driver.gameplay().board().inputBlocked);
    ASSERT_TRUE(driver.gameplay().hud().find("HUD_JOKER")->inputLocked());

    driver.event("level_close_main_menu");
    settle();
    driver.host().player().setPassedTutorial(true);
    std::string error;
    ASSERT_TRUE(driver.reload(error)) << error;
    settle();
    EXPECT_FALSE(driver.gameplay().board().inputBlocked);
    EXPECT_FALSE(stockpile().inputBlocked);
    EXPECT_FALSE(driver.gameplay().hud().find("HUD_JOKER")->inputLocked());
    EXPECT_TRUE(deck().allowedIds().empty());
    ASSERT_TRUE(driver.pressCard(23));
    EXPECT_EQ(deck().selected(), card(23));
}

TEST_F(TutorialPlay, ANewPlayerIsLedThroughTheFirstLevel) {
    pugi::xml_document steps;
    ASSERT_TRUE(steps.load_file(assetFile("data/share/main/other/tutorial.xml").c_str()));
    start(assetFile(kLevel01), steps.document_element());
    ASSERT_EQ(tutorial->stepCount(), 17u);
    // The mode, pack and level-list screens start and end their steps.
    tutorial->start(0);
    EXPECT_EQ(step(), 0u);
    tutorial->completeStep();
    tutorial->start(1);
    EXPECT_EQ(step(), 1u);
    tutorial->completeStep();
    tutorial->start(2);
    EXPECT_EQ(step(), 2u);
    EXPECT_EQ(tutorial->currentStepType(), "levels");
    tutorial->completeStep();
    // The board shown on the first level of the first pack starts step 3.
    settle();
    ASSERT_EQ(step(), 3u);
    EXPECT_EQ(tutorial->currentStepType(), "select_card");

    // Selecting a card: only the named one.
    expectRefused(22);
    ASSERT_TRUE(driver.pressCard(23));
    EXPECT_EQ(deck().selected(), card(23));
    ASSERT_EQ(step(), 4u);

    // Matching a pair of one rank; a card the step does not name is refused.
    ASSERT_TRUE(driver.pressCard(24));
    EXPECT_EQ(deck().selected(), card(23));
    ASSERT_TRUE(driver.pressCard(4));
    settle();
    EXPECT_TRUE(card(23)->live.removed);
    EXPECT_TRUE(card(4)->live.removed);
    ASSERT_EQ(step(), 5u);

    // A covered card turns up: 24 was the last card on the pin 17.
    EXPECT_FALSE(card(17)->showsFace());
    ASSERT_TRUE(driver.pressCard(24));
    ASSERT_TRUE(driver.pressCard(9));
    settle();
    EXPECT_TRUE(card(17)->live.over.empty());
    EXPECT_TRUE(card(17)->showsFace());
    ASSERT_EQ(step(), 6u);

    // Dealing: the board is closed, the deck open.
    expectRefused(3);
    driver.pressDeck();
    settle();
    ASSERT_EQ(step(), 7u);

    // The slot card pairs with card 3.
    ASSERT_TRUE(driver.pressCard(3));
    ASSERT_TRUE(driver.pressSlot(0));
    settle();
    EXPECT_TRUE(card(3)->live.removed);
    ASSERT_EQ(step(), 8u);

    // A joker: armed from the HUD, then it turns card 22 into a joker, which takes card 5.
    EXPECT_TRUE(driver.gameplay().board().inputBlocked);
    int32_t jokers = driver.host().counter("player_joker_amount");
    driver.event("level_use_joker");
    ASSERT_EQ(step(), 9u);
    // The step names card 22 of the board; the second slot's card is not it, whatever number
    // the stockpile gave it.
    ASSERT_GE(stockpile().slots.size(), 2u);
    ASSERT_FALSE(stockpile().slots[1].cards.empty());
    ASSERT_TRUE(driver.pressSlot(1));
    EXPECT_FALSE(stockpile().slots[1].cards.back()->isJoker()) << "a slot card became the joker";
    ASSERT_EQ(step(), 9u);
    ASSERT_TRUE(driver.pressCard(22));
    EXPECT_TRUE(card(22)->isJoker());
    EXPECT_EQ(driver.host().counter("player_joker_amount"), jokers - 1);
    ASSERT_EQ(step(), 10u);
    ASSERT_TRUE(driver.pressCard(5));
    settle();
    EXPECT_TRUE(card(5)->live.removed);
    ASSERT_EQ(step(), 11u);

    // The shop: opened from the HUD, closed with its command 1 (as the shop window does).
    driver.event("level_open_shop");
    EXPECT_EQ(driver.host().openedWindows.back(), "shop");
    ASSERT_EQ(step(), 12u);
    EXPECT_EQ(tutorial->currentStepType(), "shop");
    tutorial->moveOn();
    driver.event("level_resume");
    ASSERT_EQ(step(), 13u);

    // The pins: two special cards of one rank.
    EXPECT_TRUE(card(6)->live.special);
    EXPECT_TRUE(card(7)->live.special);
    ASSERT_TRUE(driver.pressCard(6));
    ASSERT_TRUE(driver.pressCard(7));
    settle();
    EXPECT_TRUE(card(7)->live.removed);
    ASSERT_EQ(step(), 14u);
    EXPECT_FALSE(driver.host().player().passedTutorial());

    // Two short words in free play (the multiplier and the gold stars, then the reshuffle):
    // any deal moves each on.
    for (uint32_t next : {15u, 16u}) {
        driver.pressDeck();
        settle();
        ASSERT_EQ(step(), next);
        EXPECT_FALSE(driver.host().player().passedTutorial());
    }

    // On their own: the next deal ends the tutorial and frees everything.
    int32_t saves = driver.host().saves;
    driver.pressDeck();
    settle();
    EXPECT_EQ(tutorial->currentStep(), nullptr);
    EXPECT_TRUE(driver.host().player().passedTutorial());
    EXPECT_GT(driver.host().saves, saves) << "the passed flag is saved";
    EXPECT_FALSE(driver.gameplay().board().inputBlocked);
    EXPECT_FALSE(stockpile().inputBlocked);
    EXPECT_TRUE(deck().allowedIds().empty());
    tutorial->start(3);
    EXPECT_EQ(tutorial->currentStep(), nullptr) << "a passed player sees no step again";

    // The frame plays on to its end.
    std::mt19937 rng(7);
    for (int move = 0; move < 400 && !driver.gameplay().frameEnded(); ++move) {
        level_tool::BotView view;
        for (const game::sgCard* c : driver.gameplay().board().cards()) {
            view.cards.push_back({c->live.id, c->live.value, c->showsFace(), c->live.removed,
                                  c->live.special, false, c->live.under, c->live.over});
        }
        for (const game::sgSlot& slot : stockpile().slots) {
            view.slots.push_back({slot.cards.empty() ? -1 : slot.cards.back()->live.value, false});
        }
        view.stockpileEmpty = stockpile().stockpile.empty();
        level_tool::BotMove choice =
            level_tool::chooseMove(view, level_tool::BotStrategy::GREEDY, rng);
        if (choice.kind == level_tool::BotMove::MATCH) {
            for (const level_tool::BotTarget& target : {choice.first, choice.second}) {
                if (target.slot) {
                    driver.pressSlot(target.index);
                } else {
                    driver.pressCard(target.index);
                }
            }
        } else {
            driver.pressDeck();
        }
        settle();
    }
    EXPECT_TRUE(driver.gameplay().frameEnded());
}

} // namespace
