// A level file of any bytes, checked as pinfall-level check does, read as the game reads it
// and, when it is accepted, built into a board that deals in, takes presses on every card and
// clears away. Cycles, dangling ids, huge counts and missing attributes must end in a refusal
// or a board, never a crash or a hang.
#include "engine/core/events.h"
#include "engine/service/timer.h"
#include "game/gameplay/board.h"
#include "game/gameplay/clock.h"
#include "tools/level/level_check.h"

#include <pugixml.hpp>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const kSettings = R"(<settings><cards_deck>
  <property max_try_count="3" pos="512 690" offset_slots="90" offset_between_slots="90"
            stockpile_step="1 -1" stockpile_maximum="8"/>
  <fly_property_to_slots time="0.05" transform="0 0 0 0 0 0 0 0 0 1 1 1" delayminmax="0 0.05"/>
  <fly_property_to_deck_from_slots time="0.05" transform="-90 0 0 0 0 0 0 3.1415927 0 1 1 1"/>
  <fly_property_to_deck_from_abyss time="0.05" transform="0 0 0 0 0 0 0 3.1415927 0 1 1 1"/>
</cards_deck><cards_board>
  <card_fly_away time="0.05" transform="0 0 0 0 0 0 0 0 0 1 1 1"/>
  <cards_fly_show_level time="0.05" transform="0 0 0 0 0 0 0 3.1415927 0 1 1 1" delayminmax="0 0.1"/>
</cards_board></settings>)";

struct World {
    TAM::gEventHub hub;
    TAM::TC_RANDOM random{1};
    game::sgSimulatedClock clock{42};
    game::sgCardSheet sheet;
    TAM::gAnyDict player;
    game::sgBoard* board = nullptr;

    World() {
        player.setInt("player_slots_amount", 3);
        game::sgContext context;
        context.hub = &hub;
        context.random = &random;
        context.clock = &clock;
        board = new game::sgBoard(&sheet, context);
        pugi::xml_document settings;
        settings.load_string(kSettings);
        board->loadResources(settings.document_element());
    }
    ~World() { delete board; }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            board->update();
            hub.dispatchPending();
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = [] {
        // Refusals are expected and go to std::cerr; the fuzzer's own reports do not use it.
        std::cerr.setstate(std::ios::badbit);
        return new World();
    }();
    TAM::g_frameDelta = 1.0f / 30.0f;
    level_tool::checkText(std::string(reinterpret_cast<const char*>(data), size));
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) {
        return 0;
    }
    game::sgBoard& board = *world->board;
    if (!board.loadLevel(game::levelElement(document), &world->player)) {
        return 0;
    }
    world->frames(20);
    // Every card pressed as if the pointer lay on it, dealing in between.
    std::vector<game::sgCard*> cards = board.cards();
    for (game::sgCard* card : cards) {
        card->live.hovered = card->showsFace();
        card->press(1);
    }
    board.stockpile().pressDeckArea();
    world->frames(20);
    board.reshuffle();
    world->frames(20);
    board.replay();
    world->frames(30);
    return 0;
}
