// Whole seeded levels played through the script commands of pinfall-level, on the real scene
// with the simulated clock: strikes, spares, used-up tries, the tenth frame's replays, the
// boosters and the record kept across attempts.
#include "engine/service/input.h"
#include "game/gameplay/board.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/signals.h"
#include "game/gameplay/stockpile.h"
#include "tools/level/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <sys/wait.h>

namespace {

// The fixtures' folder comes from the environment, and without the variable names are taken
// relative to the working directory.
std::string dataFile(const std::string& name) {
    const char* folder = std::getenv("PINFALL_GAMEPLAY_DATA");
    return std::string(folder ? folder : ".") + "/" + name;
}

// This is a plain text search, not a JSON parse: the spacing, the key order and the neighbouring
// fields in an expected part must match the driver's output exactly.
bool has(const std::string& json, const std::string& part) {
    return json.find(part) != std::string::npos;
}

class GameplayScript : public ::testing::Test {
protected:
    void start(const std::string& level, int32_t levelIndex = 0, uint32_t seed = 1234) {
        level_tool::DriverOptions options;
        options.seed = seed;
        options.settingsFile = dataFile("settings_game.xml");
        options.playerFile = dataFile("player.xml");
        options.levelIndex = levelIndex;
        std::string error;
        ASSERT_TRUE(driver.load(dataFile(level), options, error)) << error;
    }
    // Runs the lines in order; answers the last line's JSON.
    std::string run(std::initializer_list<const char*> lines) {
        std::string last;
        for (const char* line : lines) {
            last = driver.command(line);
            EXPECT_FALSE(has(last, "\"error\"")) << line << ": " << last;
        }
        return last;
    }
    // The five special pairs of the fixture levels.
    std::string takePairs(int first, int count) {
        std::string last;
        for (int k = first; k < first + count; ++k) {
            driver.command("press " + std::to_string(2 * k + 1));
            last = driver.command("press " + std::to_string(2 * k + 2));
        }
        return last;
    }
    // Deals until the stockpile is empty, then clicks the empty deck area once more and lets
    // the slots fly back; answers both answers of that last click.
    std::string endTry() {
        for (int i = 0; i < 20 && !driver.gameplay().board().stockpile().stockpile.empty(); ++i) {
            run({"deck", "wait"});
        }
        std::string click = driver.command("deck");
        if (driver.gameplay().board().stockpile().askingToEnd()) {
            // The frame's last try asks before it ends while a move is left: confirm.
            click += driver.command("deck");
        }
        return click + driver.command("wait");
    }
    game::sgGameplay& scene() { return driver.gameplay(); }

    // The test framework builds a new fixture for each test, so the player, counters and host
    // records start afresh every time.
    level_tool::LevelDriver driver;
};

TEST_F(GameplayScript, AllPinsInTheFirstRollAreAStrike) {
    start("pins.xml");
    // Loading starts the deal-in, so the scene is busy before any time has passed; the wait then
    // runs the clock until the cards lie still.
    std::string first = driver.command("state");
    EXPECT_TRUE(has(first, "\"busy\": true")) << first;
    std::string shown = run({"wait"});
    EXPECT_TRUE(has(shown, "\"busy\": false"));
    EXPECT_TRUE(has(shown, "\"level_started\"")) << shown;
    EXPECT_TRUE(has(shown, "\"board_shown\""));

    takePairs(0, 5);
    std::string end = run({"wait"});
    EXPECT_TRUE(has(end, "\"all_specials_collected\"")) << end;
    EXPECT_TRUE(has(end, "\"rolls\": [10]"));
    EXPECT_TRUE(has(end, "\"frame\": {\"ended\": true, \"result\": 0, \"roll_text\": \"X\", "
                         "\"record\": [10]}"))
        << end;
    EXPECT_TRUE(has(end, "{\"result\": 0, \"pins\": 10}"));
    EXPECT_TRUE(has(end, "\"player_strike_counter\": 1"));
    EXPECT_TRUE(has(end, "\"player_strike_counter_max\": 1"));
    EXPECT_EQ(driver.host().player().findPack(level_tool::ToolHost::kPackName)->levels.size(), 2u);
    EXPECT_GE(driver.host().saves, 1);
    // The best run of strikes and the saved result drive their trophies.
    const auto& checks = driver.host().trophyChecks;
    // The host logs trophy checks as name and value pairs. The search accepts a pair anywhere in
    // the log, so the order of the checks does not matter.
    auto checked = [&](const std::string& name, int32_t value) {
        return std::find(checks.begin(), checks.end(), std::make_pair(name, value)) != checks.end();
    };
    EXPECT_TRUE(checked("tr_strike_3", 1));
    EXPECT_TRUE(checked("tr_junior_300_1", 0));
    // The cups are flags: 0 while not every hard pack has reached its target.
    EXPECT_TRUE(checked("tr_pro_cup", 0));
    // Five pairs of pins at 40 each make 200. They are matched without a frame in between, so the
    // multiplier stays at 1 throughout.
    EXPECT_TRUE(checked("tr_money_1", 200));
}

TEST_F(GameplayScript, MatchesScoreTimesTheMultiplierAndChargeIt) {
    start("pins.xml");
    run({"wait"});
    std::string one = run({"press 1", "press 2"});
    EXPECT_TRUE(has(one, "\"score_earned\": 40")) << one;
    EXPECT_TRUE(has(one, "\"signals\": [\"cards_matched\"]")) << one;
    // Three quick matches give 12 s of charge, past the first level's 8: the multiplier is 2
    // from the next frame on, and the next match of two pins earns 80.
    takePairs(1, 2);
    // The charge is already full, but the multiplier is only raised when a frame runs, and the
    // presses alone run none.
    EXPECT_EQ(scene().multiplier().value, 1);
    run({"wait 0.02"});
    EXPECT_EQ(scene().multiplier().value, 2);
    std::string four = takePairs(3, 1);
    // Three matches at 40 and one at 80: 120 + 80 = 200, which is also what the player's money
    // must show.
    EXPECT_TRUE(has(four, "\"score_earned\": 200")) << four;
    EXPECT_EQ(driver.host().player().counter("player_money"), 200);
}

TEST_F(GameplayScript, RefusedPressesLeaveTheStateAlone) {
    start("pins.xml");
    // While the cards deal in, a press does nothing.
    std::string dealing = driver.command("press 1");
    EXPECT_FALSE(has(dealing, "\"card_selected\"")) << dealing;
    run({"wait"});
    // Card 11 lies under card 12: face down, it cannot be pressed.
    std::string before = driver.command("state");
    std::string covered = driver.command("press 11");
    EXPECT_EQ(covered, before);
    // Freeing it: 12 (rank 6) matches 13 (rank 6, another suit); 11 turns face up.
    std::string freed = run({"press 12", "press 13", "wait", "press 11"});
    EXPECT_TRUE(has(freed, "\"card_selected\"")) << freed;
    // A removed card is gone for good.
    std::string gone = driver.command("state");
    EXPECT_EQ(driver.command("press 12"), gone);
    // Errors: no such card, no such slot, an empty slot, an unknown command.
    for (const char* bad : {"press 99", "slot 7", "slot 0", "fly away", "press x", "wait -1"}) {
        EXPECT_TRUE(has(driver.command(bad), "{\"error\": ")) << bad;
    }
}

TEST_F(GameplayScript, ClicksGoThroughTheWholeInputPath) {
    start("pins.xml");
    run({"wait"});
    // Cards 1 and 2 lie at (100, 120) and (100, 300); nothing lies at (5, 5).
    std::string first = run({"click 100 120"});
    EXPECT_TRUE(has(first, "\"signals\": [\"card_selected\"]")) << first;
    // A click on nothing also leaves the selection alone: card 1 is still selected afterwards,
    // which is why the next click on card 2 makes the pair.
    EXPECT_TRUE(has(run({"click 5 5"}), "\"signals\": []"));
    EXPECT_TRUE(has(run({"click 100 300"}), "\"signals\": [\"cards_matched\"]"));
    // Any key while the pointer lies over a free card selects it (card 3 at (260, 120)).
    TAM::g_input->mouseMoved(260, 120);
    scene().pointerMoved();
    scene().press(32);
    EXPECT_TRUE(has(driver.command("state"), "\"signals\": [\"card_selected\"]"));
}

// Two face-up cards of one rank overlap (card 2 drawn over card 1): a click where they
// overlap selects the top one only, and matches nothing.
TEST_F(GameplayScript, OnlyTheTopCardUnderThePointerTakesTheClick) {
    start("overlap.xml");
    run({"wait"});
    std::string both = run({"click 320 210"});
    EXPECT_TRUE(has(both, "\"signals\": [\"card_selected\"]")) << both;
    EXPECT_EQ(scene().board().deck().selected(), scene().board().cardById(2));
    EXPECT_FALSE(scene().board().cardById(1)->live.selected);
    // Where only the lower card lies, it takes the click and makes the pair.
    EXPECT_TRUE(has(run({"click 280 190"}), "\"signals\": [\"cards_matched\"]"));
}

TEST_F(GameplayScript, AllPinsInTheSecondRollAreASpare) {
    start("pins.xml");
    run({"wait"});
    takePairs(0, 3);
    // Three pairs are 6 pins. Emptying the deck closes the first try with them, and the two pairs
    // still on the board supply the other 4. In these answers result 0 is a strike, 1 a spare and
    // 2 a frame with pins left standing.
    std::string second = endTry();
    EXPECT_TRUE(has(second, "\"stockpile_empty_clicked\"")) << second;
    EXPECT_TRUE(has(second, "\"try\": 2"));
    EXPECT_TRUE(has(second, "\"rolls\": [6]"));
    EXPECT_TRUE(has(second, "{\"result\": 2, \"pins\": 6}")) << second;
    takePairs(3, 2);
    std::string end = run({"wait"});
    EXPECT_TRUE(has(end, "\"rolls\": [6, 4]")) << end;
    EXPECT_TRUE(has(end, "\"result\": 1, \"roll_text\": \"6 /\""));
    EXPECT_TRUE(has(end, "\"player_strike_counter\": 0"));
}

TEST_F(GameplayScript, UsedUpTriesEndTheFrame) {
    start("pins.xml");
    run({"wait"});
    takePairs(0, 3);
    endTry();
    // Nothing is matched in the second try, yet it is still recorded as a roll of 0. The try
    // number stays at 2, since the frame is over.
    std::string end = endTry();
    EXPECT_TRUE(has(end, "\"rolls\": [6, 0]")) << end;
    EXPECT_TRUE(has(end, "\"try\": 2"));
    EXPECT_TRUE(has(end, "\"frame\": {\"ended\": true, \"result\": 2, \"roll_text\": \"6 0\""))
        << end;
}

// The empty deck on the last try: while a move is left (a free pair, a joker in hand) the first
// click only asks, and a move in between takes the question back; with no move left one click
// ends the frame, and an earlier try is never asked about.
TEST_F(GameplayScript, TheLastTrysEmptyDeckAsksBeforeEndingTheFrame) {
    auto asking = [this] { return scene().board().stockpile().askingToEnd(); };
    start("pins.xml");
    run({"wait"});
    endTry();
    while (!driver.gameplay().board().stockpile().stockpile.empty()) {
        run({"deck", "wait"});
    }
    std::string asked = run({"deck"});
    EXPECT_TRUE(asking());
    EXPECT_FALSE(has(asked, "\"ended\": true")) << asked;
    EXPECT_TRUE(has(asked, "\"rolls\": [0]")) << asked;
    // A match instead of the second click: the next click asks again, the one after ends.
    run({"press 12", "press 13", "wait"});
    EXPECT_FALSE(asking());
    run({"deck"});
    EXPECT_TRUE(asking());
    std::string ended = run({"deck", "wait"});
    EXPECT_FALSE(asking());
    EXPECT_TRUE(has(ended, "\"ended\": true")) << ended;

    // Two covered pins and nothing to match: the first try ends and then the frame, one click
    // each.
    start("stuck.xml");
    run({"wait"});
    run({"deck", "wait"});
    EXPECT_FALSE(asking());
    EXPECT_TRUE(has(run({"deck", "wait"}), "\"ended\": true"));

    // The same board with a joker in hand asks.
    start("stuck.xml");
    driver.host().counters()->addCounter("player_joker_amount", 1);
    run({"wait", "deck", "wait", "deck"});
    EXPECT_TRUE(asking());
    EXPECT_TRUE(has(run({"deck", "wait"}), "\"ended\": true"));
}

TEST_F(GameplayScript, AFrameEndsOnceWhenTheLastPinLandsAfterTheTriesRanOut) {
    start("pins.xml");
    run({"wait"});
    takePairs(0, 4);
    endTry();
    while (!driver.gameplay().board().stockpile().stockpile.empty()) {
        run({"deck", "wait"});
    }
    // The last pair flies while the empty deck is clicked on the last try (twice: the plain
    // pair 12-13 is still there to take): the click ends the frame with both pins counted.
    takePairs(4, 1);
    std::string ended = run({"deck", "deck"});
    EXPECT_TRUE(has(ended, "\"ended\": true, \"result\": 1, \"roll_text\": \"8 /\"")) << ended;
    int32_t saves = driver.host().saves;
    int32_t levels = static_cast<int32_t>(
        driver.host().player().findPack(level_tool::ToolHost::kPackName)->levels.size());
    // Their landing does not end it again.
    std::string landed = run({"wait"});
    EXPECT_TRUE(has(landed, "\"all_specials_collected\"")) << landed;
    EXPECT_TRUE(has(landed, "\"record\": [8, 2]"));
    EXPECT_TRUE(has(landed, "\"rolls\": [8, 2],")) << landed;
    // Nor does a click on the empty deck under the score notice.
    EXPECT_TRUE(has(run({"deck", "wait"}), "\"rolls\": [8, 2],"));
    EXPECT_EQ(driver.host().saves, saves);
    EXPECT_EQ(driver.host().player().findPack(level_tool::ToolHost::kPackName)->levels.size(),
              static_cast<size_t>(levels));
}

TEST_F(GameplayScript, TheTenthFrameIsReplayedAfterStrikes) {
    start("tenth.xml", 9);
    run({"wait"});
    takePairs(0, 5);
    // A strike in the tenth frame deals the same level again instead of ending it. The collected
    // count returns to 0 while the rolls are kept, and the card ids are the same, so takePairs(0,
    // 5) works again.
    std::string replay = run({"wait"});
    EXPECT_TRUE(has(replay, "\"rolls\": [10]")) << replay;
    EXPECT_TRUE(has(replay, "\"ended\": false"));
    EXPECT_TRUE(has(replay, "\"level_started\""));
    EXPECT_TRUE(has(replay, "\"specials_collected\": 0"));
    takePairs(0, 5);
    std::string again = run({"wait"});
    EXPECT_TRUE(has(again, "\"rolls\": [10, 10]")) << again;
    EXPECT_TRUE(has(again, "\"ended\": false"));
    // The third roll closes the tenth frame.
    takePairs(0, 5);
    std::string end = run({"wait"});
    EXPECT_TRUE(has(end, "\"rolls\": [10, 10, 10]")) << end;
    EXPECT_TRUE(has(end, "\"ended\": true, \"result\": 0, \"roll_text\": \"X X X\"")) << end;
    // The strike counter goes up once for the frame, not once for each of its three strikes.
    EXPECT_TRUE(has(end, "\"player_strike_counter\": 1"));
}

// The stockpile's order is never the same deal twice: a restart and the tenth frame's replay
// draw its cards afresh, while the board's assigned values stay.
TEST_F(GameplayScript, RestartAndReplayDrawTheStockpileAfresh) {
    auto stockpileValues = [&] {
        std::vector<int32_t> values;
        for (const game::sgCard* card : scene().board().stockpile().stockpile) {
            values.push_back(card->live.value);
        }
        return values;
    };
    auto boardValues = [&] {
        std::map<int32_t, int32_t> values;
        for (const game::sgCard* card : scene().board().cards()) {
            values[card->live.id] = card->live.value;
        }
        return values;
    };
    start("tenth.xml", 9);
    run({"wait"});
    std::map<int32_t, int32_t> board = boardValues();
    std::vector<int32_t> dealt = stockpileValues();
    ASSERT_GE(dealt.size(), 4u);
    run({"press 1", "press 2", "wait"});
    driver.event("level_restart");
    run({"wait"});
    std::vector<int32_t> restarted = stockpileValues();
    EXPECT_NE(restarted, dealt);
    EXPECT_EQ(boardValues(), board);

    takePairs(0, 5);
    std::string replay = run({"wait"});
    ASSERT_TRUE(has(replay, "\"ended\": false")) << replay;
    EXPECT_NE(stockpileValues(), restarted);
    EXPECT_EQ(boardValues(), board);
}

TEST_F(GameplayScript, TheTenthFrameHasThreeRollsAtMost) {
    // After two strikes one ball is left: a try that ends with pins standing is the last roll,
    // though the replayed rack has a second try on its stockpile.
    start("tenth.xml", 9);
    run({"wait"});
    takePairs(0, 5);
    run({"wait"});
    takePairs(0, 5);
    run({"wait"});
    takePairs(0, 2);
    std::string end = endTry();
    EXPECT_TRUE(has(end, "\"rolls\": [10, 10, 4]")) << end;
    EXPECT_TRUE(has(end, "\"ended\": true, \"result\": 2, \"roll_text\": \"X X 4\"")) << end;

    // A spare earns one ball too.
    std::string error;
    ASSERT_TRUE(driver.reload(error)) << error;
    run({"wait"});
    takePairs(0, 3);
    endTry();
    takePairs(3, 2);
    std::string spare = run({"wait"});
    EXPECT_TRUE(has(spare, "\"rolls\": [6, 4]")) << spare;
    EXPECT_TRUE(has(spare, "\"ended\": false"));
    takePairs(0, 1);
    std::string last = endTry();
    EXPECT_TRUE(has(last, "\"rolls\": [6, 4, 2]")) << last;
    EXPECT_TRUE(has(last, "\"ended\": true")) << last;
}

TEST_F(GameplayScript, JokerMatchesAnyCardAndIsUsedOnce) {
    start("pins.xml");
    driver.host().player().setCounter("player_joker_amount", 1);
    run({"wait"});
    std::string armed = run({"joker"});
    EXPECT_TRUE(has(armed, "\"joker_armed\": true"));
    // The HUD is told in words while the joker is armed.
    run({"wait 0.05"});
    EXPECT_EQ(scene().values().getString("joker_ready"), "level_joker_ready");
    std::string joker = run({"press 1"});
    EXPECT_TRUE(has(joker, "\"value\": 70")) << joker;
    EXPECT_TRUE(has(joker, "\"joker_armed\": false"));
    run({"wait 0.05"});
    EXPECT_EQ(scene().values().getString("joker_ready"), "");
    EXPECT_TRUE(has(joker, "\"player_joker_amount\": 0"));
    EXPECT_TRUE(has(joker, "\"player_joker_counter\": 1"));
    // Any rank matches it.
    std::string matched = run({"press 4"});
    EXPECT_TRUE(has(matched, "\"cards_matched\"")) << matched;
    // No joker left: arming does nothing.
    EXPECT_TRUE(has(run({"joker"}), "\"joker_armed\": false"));
}

TEST_F(GameplayScript, AJokerIsNotSpentOnACardThatIsAlreadyOne) {
    start("pins.xml");
    // The amount over this test runs 2, then 1 when card 1 turns into a joker, still 1 through the
    // second press on it and the match with card 3, and 0 once card 5 is selected.
    driver.host().player().setCounter("player_joker_amount", 2);
    run({"wait", "joker", "press 1"});
    // Armed again: the selection is cleared, and the joker card pressed again stays as it is.
    std::string again = run({"joker", "press 1"});
    EXPECT_TRUE(has(again, "\"joker_armed\": true")) << again;
    EXPECT_TRUE(has(again, "\"player_joker_amount\": 1"));
    EXPECT_TRUE(has(again, "\"player_joker_counter\": 1"));
    // The joker stayed the selection: the next card matches it, and the armed joker waits
    // for the next selection.
    std::string matched = run({"press 3"});
    EXPECT_TRUE(has(matched, "\"signals\": [\"cards_matched\"]")) << matched;
    EXPECT_TRUE(has(matched, "\"joker_armed\": true"));
    EXPECT_TRUE(has(run({"press 5"}), "\"player_joker_amount\": 0"));
}

TEST_F(GameplayScript, ReshuffleSpendsOneAndIsRefusedWhileInputIsBlocked) {
    start("pins.xml");
    driver.host().player().setCounter("player_shuffle_amount", 1);
    run({"wait"});
    // A refused reshuffle is not an error answer, so run accepts it; the unchanged amount is what
    // shows the refusal.
    std::string blocked = run({"event level_block_input", "shuffle"});
    EXPECT_TRUE(has(blocked, "\"player_shuffle_amount\": 1")) << blocked;
    std::string shuffled = run({"event level_unblock_input", "shuffle"});
    EXPECT_TRUE(has(shuffled, "\"player_shuffle_amount\": 0"));
    EXPECT_TRUE(has(shuffled, "\"player_shuffle_counter\": 1"));
    EXPECT_TRUE(has(shuffled, "\"busy\": true"));
    std::string after = run({"wait"});
    // Cards with assigned values keep them; nothing was recorded.
    EXPECT_TRUE(has(after, "\"rolls\": []"));
    EXPECT_TRUE(has(after, "\"id\": 1, \"value\": 0,")) << after;
    // The amount is now 0, so this second reshuffle is refused and the counter stays at 1.
    EXPECT_TRUE(has(run({"shuffle"}), "\"player_shuffle_counter\": 1"));
}

TEST_F(GameplayScript, TheFinishedTutorialUnblocksInputAndSaves) {
    start("pins.xml");
    run({"wait", "event level_block_input"});
    EXPECT_FALSE(has(run({"press 1"}), "\"card_selected\""));
    int32_t saves = driver.host().saves;
    // The signal is raised straight on the hub, without a script command. One short wait lets a
    // frame run, after which input is open again and exactly one save has been made.
    driver.hub().raise(game::SIGNAL_TUTORIAL_FINISHED, true);
    EXPECT_TRUE(has(run({"wait 0.02"}), "\"signals\": [\"tutorial_finished\"]"));
    EXPECT_EQ(driver.host().saves, saves + 1);
    EXPECT_TRUE(has(run({"press 1"}), "\"card_selected\""));
}

TEST_F(GameplayScript, BlockedInputDealsNothingButSlotCardsStayPressable) {
    start("pins.xml");
    // A card has to be dealt into a slot before the block, because the deck refuses to deal
    // afterwards.
    run({"wait", "deck", "wait"});
    std::string blocked = run({"event level_block_input", "deck", "press 1"});
    EXPECT_FALSE(has(blocked, "\"cards_dealt\"")) << blocked;
    EXPECT_FALSE(has(blocked, "\"card_selected\""));
    std::string slot = run({"slot 0"});
    EXPECT_TRUE(has(slot, "\"card_selected\"")) << slot;
}

TEST_F(GameplayScript, TwoBonusCardsGiveOneBonus) {
    start("bonus.xml");
    std::string shown = run({"wait"});
    EXPECT_TRUE(has(shown, "\"id\": 11, \"value\": 5, \"face_up\": true, \"removed\": false, "
                           "\"special\": false, \"bonus\": true"))
        << shown;
    std::string matched = run({"press 11", "press 12"});
    EXPECT_TRUE(has(matched, "\"notices\": [{\"bonus\": \"bonus_money 100\"}]")) << matched;
    // The bonus gives 100, and the matched pair itself earns 10, as it is no pair of pins.
    EXPECT_EQ(driver.host().player().counter("player_money"), 110);
}

TEST_F(GameplayScript, ASlotBonusAddsASlotAtOnce) {
    start("bonus.xml");
    // A table with a single entry leaves the chooser no alternative, so the outcome does not
    // depend on the seed. It is set after start, on the scene that the load has prepared, and
    // before the bonus pair is matched.
    scene().bonusChooser().setTypes({{"player_slots_amount", 1, "bonus_slot", 1.0f}});
    std::string two = run({"wait"});
    EXPECT_TRUE(has(two, "\"slots\": [[], []]")) << two;
    // There is no wait after the match: the third slot must be there in the same answer, not after
    // the cards have flown.
    std::string three = run({"press 11", "press 12"});
    EXPECT_TRUE(has(three, "\"slots\": [[], [], []]")) << three;
    EXPECT_TRUE(has(three, "\"player_slots_amount\": 3"));
}

// A slot bonus past the settings' limit (the shop's last slot in the game) pays the coins
// bonus instead of a slot the shop and its trophy do not know.
TEST_F(GameplayScript, ASlotBonusPastItsLimitPaysCoins) {
    start("bonus.xml");
    driver.host().counters()->setCounter("player_slots_amount", 3);
    scene().bonusChooser().setTypes({{"player_slots_amount", 1, "bonus_slot", 1.0f},
                                     {"player_money", 100, "bonus_money %i", 0.0f}});
    run({"wait"});
    std::string paid = run({"press 11", "press 12"});
    EXPECT_TRUE(has(paid, "\"player_slots_amount\": 3")) << paid;
    EXPECT_TRUE(has(paid, "\"player_money\": 110")) << paid;
    EXPECT_TRUE(has(paid, "{\"bonus\": \"bonus_money 100\"}")) << paid;
}

TEST_F(GameplayScript, TheSpecialsBonusKnocksDownEveryPin) {
    start("bonus.xml");
    scene().bonusChooser().setTypes({{"all_pins", 0, "bonus_all_pins", 1.0f}});
    run({"wait"});
    std::string matched = run({"press 11", "press 12"});
    // The bonus pair, then the five pairs of pins, each matched as a press would.
    size_t matches = 0;
    // The condition stores each hit in at, and the increment steps past its first character, so
    // the next search cannot find the same hit again.
    for (size_t at = 0; (at = matched.find("\"cards_matched\"", at)) != std::string::npos; ++at) {
        ++matches;
    }
    EXPECT_EQ(matches, 6u) << matched;
    // The bonus pair earns 10 and the five pairs of pins 40 each: 10 + 200 = 210. All of it
    // happens within one press, so the multiplier is still 1.
    EXPECT_TRUE(has(matched, "\"score_earned\": 210"));
    std::string end = run({"wait"});
    EXPECT_TRUE(has(end, "\"rolls\": [10]")) << end;
    EXPECT_TRUE(has(end, "\"ended\": true, \"result\": 0")) << end;
}

// The bonus card's partner is itself a pin: the pair is already being matched, so the bonus
// takes only the two pins left and leaves the ordinary cards on the table.
TEST_F(GameplayScript, TheSpecialsBonusLeavesThePairInProgressOut) {
    start("bonus_pin.xml");
    scene().bonusChooser().setTypes({{"all_pins", 0, "bonus_all_pins", 1.0f}});
    run({"wait"});
    driver.gameplay().board().cardById(4)->markBonus();
    std::string matched = run({"press 4", "press 1"});
    size_t matches = 0;
    for (size_t at = 0; (at = matched.find("\"cards_matched\"", at)) != std::string::npos; ++at) {
        ++matches;
    }
    EXPECT_EQ(matches, 2u) << matched;
    for (int32_t id : {5, 6}) {
        EXPECT_FALSE(driver.gameplay().board().cardById(id)->live.removed) << "card " << id;
    }
    std::string end = run({"wait"});
    EXPECT_TRUE(has(end, "\"rolls\": [3]")) << end;
    EXPECT_TRUE(has(end, "{\"result\": 0, \"pins\": 3}")) << end;
}

TEST_F(GameplayScript, BeforeTheTutorialIsPassedOnlyPlayerBonusesAreGiven) {
    start("bonus.xml");
    driver.host().player().setPassedTutorial(false);
    // The pins have nine times the joker's share, yet before the tutorial is passed only entries
    // that change a player counter may be drawn. The %i in the text is filled with the amount,
    // giving "bonus_joker 1".
    scene().bonusChooser().setTypes({{"all_pins", 0, "bonus_all_pins", 0.9f},
                                     {"player_joker_amount", 1, "bonus_joker %i", 0.1f}});
    run({"wait"});
    std::string matched = run({"press 11", "press 12"});
    EXPECT_TRUE(has(matched, "\"notices\": [{\"bonus\": \"bonus_joker 1\"}]")) << matched;
    EXPECT_TRUE(has(matched, "\"player_joker_amount\": 1"));
    EXPECT_TRUE(has(matched, "\"specials_collected\": 0"));

    // A table without any player bonus gives nothing at all (and never hangs).
    std::string error;
    ASSERT_TRUE(driver.reload(error)) << error;
    // The bonus table is set again after the reload, but the tutorial flag is not: the reload
    // keeps the player, who has still not passed it.
    scene().bonusChooser().setTypes({{"all_pins", 0, "bonus_all_pins", 1.0f}});
    run({"wait"});
    std::string none = run({"press 11", "press 12", "wait"});
    EXPECT_TRUE(has(none, "\"notices\": []")) << none;
    EXPECT_TRUE(has(none, "\"specials_collected\": 0"));
}

TEST_F(GameplayScript, PausesNestAndLevelEventsLeaveTheLevel) {
    start("pins.xml");
    // Two pauses and one resume leave a count of 1, and the board refuses presses until the count
    // is back at 0.
    run({"wait", "event level_pause", "event level_pause", "event level_resume"});
    EXPECT_EQ(scene().pauseCount, 1);
    EXPECT_FALSE(has(run({"press 1"}), "\"card_selected\""));
    EXPECT_TRUE(has(run({"wait 1"}), "\"busy\": false"));
    run({"event level_resume"});
    EXPECT_EQ(scene().pauseCount, 0);
    EXPECT_TRUE(has(run({"press 1"}), "\"card_selected\""));
    // A resume with nothing paused does not bank a pause.
    run({"event level_resume", "event level_pause"});
    EXPECT_EQ(scene().pauseCount, 1);
    EXPECT_FALSE(has(run({"press 2"}), "\"cards_matched\""));
    run({"event level_resume"});

    // Not the last level of the pack: the board clears away, then the next level starts.
    std::string next = run({"event level_next_level", "wait"});
    EXPECT_TRUE(has(next, "\"next_level\"")) << next;
    EXPECT_EQ(driver.host().levelStarts, 1);

    run({"event level_close_levels", "wait"});
    EXPECT_EQ(driver.host().openedWindows.back(), "levels");
    EXPECT_FALSE(scene().board().active);
}

// "Play again" and the pause window's "Restart" send the same restart: the frame's points start
// again from 0 (its shown counter too), while the coins the first attempt won stay won.
TEST_F(GameplayScript, ARestartedFrameStartsAtNoPoints) {
    start("pins.xml");
    run({"wait"});
    takePairs(0, 5);
    std::string bowled = run({"wait"});
    ASSERT_TRUE(has(bowled, "\"frame\": {\"ended\": true")) << bowled;
    ASSERT_GT(scene().scoreEarned(), 0);
    auto* counters = driver.host().counters();
    ASSERT_NE(counters, nullptr);
    int32_t coins = counters->counter("player_money");

    std::string again = run({"event level_restart", "wait"});
    EXPECT_TRUE(has(again, "\"score_earned\": 0")) << again;
    EXPECT_EQ(counters->counter("player_money"), coins);
    std::string one = run({"press 1", "press 2"});
    EXPECT_TRUE(has(one, "\"score_earned\": 40")) << one;
}

TEST_F(GameplayScript, TheLastLevelOfThePackGoesBackToTheLevels) {
    start("tenth.xml", 9);
    // Index 9 is the last level of the pack, so the same event that starts another level elsewhere
    // opens the level window here.
    run({"wait", "event level_next_level", "wait"});
    EXPECT_EQ(driver.host().levelStarts, 0);
    EXPECT_EQ(driver.host().openedWindows.back(), "levels");
}

TEST_F(GameplayScript, TheRecordKeepsTheBestAttempt) {
    start("pins.xml");
    run({"wait"});
    takePairs(0, 3);
    endTry();
    takePairs(3, 2);
    EXPECT_TRUE(has(run({"wait"}), "\"record\": [6, 4]"));

    std::string error;
    // A reload begins a new attempt at the same level with the same player, so the record so far
    // is there to be compared with.
    ASSERT_TRUE(driver.reload(error)) << error;
    run({"wait"});
    takePairs(0, 5);
    EXPECT_TRUE(has(run({"wait"}), "\"record\": [10]"));

    ASSERT_TRUE(driver.reload(error)) << error;
    run({"wait"});
    takePairs(0, 1);
    endTry();
    // The first endTry closed the try with 2 pins and this one closes the second with 0. The rolls
    // show this weak attempt, while the record keeps the strike.
    std::string worse = endTry();
    EXPECT_TRUE(has(worse, "\"rolls\": [2, 0]")) << worse;
    EXPECT_TRUE(has(worse, "\"record\": [10]"));
}

TEST_F(GameplayScript, AnUnreadableLevelIsRefusedAndPlayGoesOn) {
    start("pins.xml");
    run({"wait", "press 1"});
    std::string before = driver.command("state");
    // Both ways of loading are tried, a file that does not exist and a document with the wrong
    // root element. Each must fail before it touches the running level: card 1 stays selected, so
    // pressing 2 still makes the pair.
    EXPECT_FALSE(scene().loadLevel(dataFile("missing.xml")));
    pugi::xml_document broken;
    broken.load_string("<notalevel/>");
    EXPECT_FALSE(scene().loadLevelDocument(broken));
    EXPECT_TRUE(scene().loaded);
    EXPECT_EQ(driver.command("state"), before);
    EXPECT_TRUE(has(run({"press 2"}), "\"cards_matched\""));
}

TEST_F(GameplayScript, TheSameSeedPlaysTheSameLevel) {
    start("pins.xml", 0, 777);
    std::string a = run({"wait", "deck", "wait"});
    // The second driver lives beside the first and gets the same files, seed and commands. The
    // complete answers are compared, so any random choice outside the seeded source, or any state
    // shared by the two, would show as a difference.
    level_tool::LevelDriver other;
    level_tool::DriverOptions options;
    options.seed = 777;
    options.settingsFile = dataFile("settings_game.xml");
    options.playerFile = dataFile("player.xml");
    std::string error;
    ASSERT_TRUE(other.load(dataFile("pins.xml"), options, error)) << error;
    other.command("wait");
    other.command("deck");
    EXPECT_EQ(other.command("wait"), a);
}

// Runs the tool through the shell and gives its exit code, or -1 if it did not exit normally.
// Input comes from /dev/null, so a script that starts well has no commands to read and ends at
// once.
int toolExit(const std::string& arguments) {
    const char* tool = std::getenv("PINFALL_LEVEL_TOOL");
    std::string command = std::string("'") + (tool ? tool : "false") + "' script " + arguments +
                          " </dev/null >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PinfallLevelScript, RefusesBadArgumentsAndMissingFiles) {
    // Exit code 2 stands for bad arguments, 1 for a file that cannot be loaded and 0 for a good
    // run. The seed must fit 32 bits without a sign: -3 is below the range and 99999999999 is
    // above its top, 4294967295.
    std::string settings = " --settings '" + dataFile("settings_game.xml") + "'";
    EXPECT_EQ(toolExit("'" + dataFile("pins.xml") + "' --seed -3" + settings), 2);
    EXPECT_EQ(toolExit("'" + dataFile("pins.xml") + "' --seed 99999999999" + settings), 2);
    EXPECT_EQ(toolExit(""), 2);
    EXPECT_EQ(toolExit("'" + dataFile("missing.xml") + "'" + settings), 1);
    EXPECT_EQ(toolExit("'" + dataFile("pins.xml") + "' --player '" + dataFile("missing.xml") + "'" +
                       settings),
              1);
    EXPECT_EQ(
        toolExit("'" + dataFile("pins.xml") + "' --settings '" + dataFile("nothing.xml") + "'"), 1);
    EXPECT_EQ(toolExit("'" + dataFile("pins.xml") + "' --seed 12" + settings), 0);
}

TEST(PinfallLevelScript, AnswersOneLinePerCommand) {
    const char* tool = std::getenv("PINFALL_LEVEL_TOOL");
    ASSERT_NE(tool, nullptr);
    // The doubled backslashes reach the shell as \n, which printf turns into line ends, so the
    // tool reads three commands, the middle one unknown.
    std::string command = std::string("printf 'state\\nbogus\\nwait\\n' | '") + tool +
                          "' script '" + dataFile("pins.xml") + "' --seed 5 --settings '" +
                          dataFile("settings_game.xml") + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // The output arrives in blocks that may break anywhere, even inside a line, so it is gathered
    // whole before it is split. A read of 0 bytes ends the loop.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    // The shell reports the status of the last command in the pipe, which is the tool: an unknown
    // command is answered with an error but does not make the run fail.
    EXPECT_EQ(pclose(pipe), 0);
    std::vector<std::string> lines;
    size_t start = 0;
    // Only text closed by a line end counts as a line, so the check for 3 also requires the last
    // answer to end with one.
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(output.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 3u) << output;
    EXPECT_TRUE(has(lines[0], "\"busy\": true"));
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // line begins with the error.
    EXPECT_EQ(lines[1].rfind("{\"error\": ", 0), 0u);
    EXPECT_TRUE(has(lines[2], "\"busy\": false"));
}

} // namespace
