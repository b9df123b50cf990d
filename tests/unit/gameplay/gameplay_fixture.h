/*
 * Builds a game board without a real window, loads levels into it from strings and drives it frame
 * by frame, while a log keeps the signals it raises in order. SetUp fills the context, creates the
 * board from it and loads the settings; only then can a test load a level. From there a test
 * alternates between pointer calls, which act on the board at once, and settling, which runs
 * updates and delivers pending events until the cards lie still. The board, the log and the
 * deferred events meet in the one hub.
 */
#pragma once
// A board over the headless platform: the game's hub, a seeded generator, a simulated clock,
// a pointer, and settings and levels written inline.
#include "engine/core/any.h"
#include "engine/core/events.h"
#include "engine/service/input.h"
#include "engine/service/timer.h"
#include "game/gameplay/board.h"
#include "game/gameplay/clock.h"
#include "game/gameplay/signals.h"
#include "tests/support/headless_fixture.h"

#include <pugixml.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace gameplay_testing {

// Quick flights, two slots, the stockpile panel at (512, 600).
inline const char* const kSettings = R"(<settings>
  <cards_deck>
    <property max_try_count="2" pos="512 600" offset_slots="100" offset_between_slots="80"
              stockpile_step="2 -1" stockpile_maximum="5"/>
    <fly_property_to_slots time="0.1" transform="0 0 0 0 0 0 0 0 0 1 1 1" delayminmax="0 0"/>
    <fly_property_to_deck_from_slots time="0.1" transform="-60 0 0 0 0 0 0 3.1415927 0 1 1 1"/>
    <fly_property_to_deck_from_abyss time="0.1" transform="0 0 0 0 0 0 0 3.1415927 0 1 1 1"/>
  </cards_deck>
  <cards_board>
    <card_fly_away time="0.1" transform="0 0 0 0 0 0 0 0 0 1 1 1"/>
    <cards_fly_show_level time="0.1" transform="0 0 0 0 0 0 0 3.1415927 0 1 1 1"/>
  </cards_board>
</settings>)";

// Records the game signals in order.
struct SignalLog {
    // The hub is given this member's address and the closures hold this, so a log must not be
    // copied or moved once it is built.
    TAM::gListener listener;
    std::vector<int32_t> ids;
    // Raw pointers in the order of the matches: the k-th pair belongs to the k-th
    // SIGNAL_CARDS_MATCHED in ids. They are valid only as long as the cards.
    std::vector<std::pair<game::sgCard*, game::sgCard*>> matches;

    explicit SignalLog(TAM::gEventHub& hub) {
        listenPlain<game::SIGNAL_LEVEL_STARTED>();
        listenPlain<game::SIGNAL_BOARD_SHOWN>();
        listenPlain<game::SIGNAL_ALL_SPECIALS_COLLECTED>();
        listenPlain<game::SIGNAL_CARDS_DEALT>();
        listenPlain<game::SIGNAL_STOCKPILE_EMPTY_CLICKED>();
        listener.listen(game::SIGNAL_CARD_SELECTED,
                        game::sgCardClosure{this, +[](void* self, game::sgCard*) {
                                                static_cast<SignalLog*>(self)->ids.push_back(
                                                    game::SIGNAL_CARD_SELECTED);
                                            }});
        listener.listen(
            game::SIGNAL_CARDS_MATCHED,
            game::sgCardsClosure{this, +[](void* self, game::sgCard* a, game::sgCard* b) {
                                     auto* log = static_cast<SignalLog*>(self);
                                     log->ids.push_back(game::SIGNAL_CARDS_MATCHED);
                                     log->matches.emplace_back(a, b);
                                 }});
        hub.addListener(&listener);
    }
    // The id is a template argument because the lambda may capture nothing: the unary plus turns
    // it into a plain function pointer, and self is the only context it gets.
    template <int32_t Id> void listenPlain() {
        listener.listen(Id, TAM::gPlainClosure{this, +[](void* self) {
                                                   static_cast<SignalLog*>(self)->ids.push_back(Id);
                                               }});
    }
    size_t count(int32_t id) const {
        return static_cast<size_t>(std::count(ids.begin(), ids.end(), id));
    }
};

class BoardTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A global, so it is set again for each test. A flight of 0.1 s in kSettings takes about
        // six such frames.
        TAM::g_frameDelta = 1.0f / 60.0f;
        input = std::make_unique<TAM::TC_INPUT>();
        // The context's pointers are set before the board's constructor receives it.
        context.hub = &hub;
        context.random = &random;
        context.clock = &clock;
        player.setInt("player_slots_amount", 2);
        board = std::make_unique<game::sgBoard>(&sheet, context);
        settings.load_string(kSettings);
        board->loadResources(settings.document_element());
    }
    void TearDown() override {
        // The board goes first, while the input object and whatever the base fixture holds still
        // exist.
        board.reset();
        input.reset();
        HeadlessTest::TearDown();
    }

    bool load(const std::string& levelXml) {
        level.reset();
        // A parse error fails the test without stopping it; loadLevel still runs, and its result
        // is the return value.
        EXPECT_TRUE(level.load_string(levelXml.c_str()));
        return board->loadLevel(game::levelElement(level), &player);
    }
    // Frames of 1/60 s until nothing flies and nothing is busy (at most ten seconds).
    void settle() {
        for (int frame = 0; frame < 600; ++frame) {
            board->update();
            // Delivered before the stop condition is tested, so a handler that sets new cards in
            // motion keeps the loop going.
            hub.dispatchPending();
            if (!board->busy && !board->stockpile().busy && !anyFlying()) {
                return;
            }
        }
        ADD_FAILURE() << "the board never settled";
    }
    bool anyFlying() const {
        for (const auto& card : board->deck().cards()) {
            // A queued flight counts too; otherwise settle could return while a card still waits
            // to set off.
            if (card->live.flying || card->flightsQueued() > 0) {
                return true;
            }
        }
        return false;
    }
    void pointAt(float x, float y) {
        // The casts cut off the fraction: 512.9 becomes 512.
        input->mouseMoved(static_cast<int32_t>(x), static_cast<int32_t>(y));
        board->hoverTest();
    }
    // A left-button press with the pointer on the card.
    bool click(game::sgCard* card) {
        // Aims at the live position, where the card is now. pointAt also runs the hover test, so
        // press finds the hover state of this point.
        pointAt(card->live.transform.position.x, card->live.transform.position.y);
        return board->press(TAM::VK_LBUTTON);
    }

    TAM::gEventHub hub;
    TAM::TC_RANDOM random{1};
    game::sgSimulatedClock clock{1234};
    game::sgCardSheet sheet;
    game::sgContext context;
    TAM::gAnyDict player;
    std::unique_ptr<TAM::TC_INPUT> input;
    std::unique_ptr<game::sgBoard> board;
    pugi::xml_document settings;
    pugi::xml_document level;
};

} // namespace gameplay_testing
