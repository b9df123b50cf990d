// Time. The bot plays at a steady human pace: after every move it lets kThinkSeconds of
// simulated time pass, and while cards fly (deal-in, dealing to the slots, returning them) it
// waits in steps of kThinkSeconds too. Each such step is one frame of the real scene with that
// frame time: flights, the multiplier's drain and the deferred signals all run through the
// same update as in the game, only with fewer, longer frames. A flight lands in the first frame
// whose time carries it past its end, so where cards land and what their landing sets off is
// what frame-by-frame stepping gives; only the moments in between are skipped.
#include "tools/level/simulation.h"

#include "engine/core/base.h"
#include "game/gameplay/board.h"
#include "game/gameplay/card.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/signals.h"
#include "game/gameplay/stockpile.h"
#include "tools/level/driver.h"

#include <chrono>
#include <cmath>
#include <unordered_map>

namespace level_tool {

namespace {

constexpr float kThinkSeconds = 1.0f;
// A deal that has not ended after this much simulated time is given up (a sound level ends
// long before; a broken one must not hang the tool).
constexpr float kMaxDealSeconds = 3600.0f;

// One frame of the scene lasting `seconds`, as the driver's own step runs it.
void advance(LevelDriver& driver, float seconds) {
    driver.clock().advance(static_cast<uint32_t>(std::lround(seconds * 1000.0f)));
    TAM::g_frameDelta = seconds;
    driver.gameplay().update();
    driver.hub().dispatchPending();
    driver.host().runClosedWindows();
}

bool inFlight(const game::sgCard& card) {
    return card.live.flying || card.flightsQueued() > 0;
}

// What the bot sees, kept between moves: a card's links are copied when the card is first
// seen and again only when the cards on it change (they only ever leave), so a move costs the
// cards, not every link of the board. The board sorts its cards as they move; the view follows
// its order (the bot's choice depends on it), moving each card's entry rather than copying it.
struct Sight {
    BotView view;
    std::vector<const game::sgCard*> order; // the card of each entry of view.cards
    std::unordered_map<const game::sgCard*, BotCard> known;
};

void look(const game::sgBoard& board, Sight& sight) {
    for (size_t i = 0; i < sight.order.size(); ++i) {
        sight.known[sight.order[i]] = std::move(sight.view.cards[i]);
    }
    sight.view.cards.clear();
    sight.order.clear();
    for (const game::sgCard* card : board.cards()) {
        auto [entry, fresh] = sight.known.try_emplace(card);
        BotCard& seen = entry->second;
        if (fresh || seen.over.size() != card->live.over.size()) {
            seen.over = card->live.over;
        }
        if (fresh || seen.under.size() != card->live.under.size()) {
            seen.under = card->live.under;
        }
        seen.id = card->live.id;
        seen.value = card->live.value;
        seen.faceUp = card->showsFace();
        seen.removed = card->live.removed;
        seen.special = card->live.special;
        seen.flying = inFlight(*card);
        sight.view.cards.push_back(std::move(seen));
        sight.order.push_back(card);
    }
    BotView& view = sight.view;
    const game::sgStockpile& stockpile = board.stockpile();
    view.slots.clear();
    for (const game::sgSlot& slot : stockpile.slots) {
        BotSlot seen;
        if (!slot.cards.empty()) {
            seen.value = slot.cards.back()->live.value;
            seen.flying = inFlight(*slot.cards.back());
        }
        view.slots.push_back(seen);
    }
    view.stockpileEmpty = stockpile.stockpile.empty();
}

void press(LevelDriver& driver, const BotTarget& target) {
    if (target.slot) {
        driver.pressSlot(target.index);
    } else {
        driver.pressCard(target.index);
    }
}

long matchesIn(const std::vector<int32_t>& signals) {
    long count = 0;
    for (int32_t id : signals) {
        count += id == game::SIGNAL_CARDS_MATCHED ? 1 : 0;
    }
    return count;
}

// Plays one deal to the end of its frame; false when it could not be loaded.
bool playDeal(const SimulationOptions& options, uint32_t seed, std::mt19937& rng,
              SimulationResult& result, std::string& error) {
    LevelDriver driver;
    DriverOptions driverOptions;
    driverOptions.seed = seed;
    driverOptions.playerFile = options.playerFile;
    driverOptions.settingsFile = options.settingsFile;
    driverOptions.levelIndex = options.levelIndex;
    if (!driver.load(options.file, driverOptions, error)) {
        return false;
    }
    game::sgGameplay& gameplay = driver.gameplay();
    long matches = 0;
    float elapsed = 0.0f;
    Sight sight;
    while (!gameplay.frameEnded() && elapsed < kMaxDealSeconds) {
        if (!driver.idle()) {
            advance(driver, kThinkSeconds);
            elapsed += kThinkSeconds;
            continue;
        }
        look(gameplay.board(), sight);
        BotMove move = chooseMove(sight.view, options.strategy, rng);
        if (move.kind == BotMove::MATCH) {
            press(driver, move.first);
            press(driver, move.second);
        } else {
            driver.pressDeck();
        }
        matches += matchesIn(driver.takeSignals());
        advance(driver, kThinkSeconds);
        elapsed += kThinkSeconds;
    }
    matches += matchesIn(driver.takeSignals());
    ++result.deals;
    if (!gameplay.frameEnded()) {
        ++result.unfinished;
        ++result.others;
    } else if (gameplay.lastResult() == 0) {
        ++result.strikes;
    } else if (gameplay.lastResult() == 1) {
        ++result.spares;
    } else {
        ++result.others;
    }
    result.pins += gameplay.board().specialsCollected();
    result.score += gameplay.scoreEarned();
    result.matches += static_cast<double>(matches);
    if (options.keepRolls) {
        result.rolls.push_back(gameplay.board().rolls);
    }
    return true;
}

} // namespace

bool runSimulation(const SimulationOptions& options, SimulationResult& result, std::string& error) {
    // The bot's own choices (ties, the random strategy) follow the first seed, so a run
    // repeats exactly.
    std::mt19937 rng(options.seed);
    result = SimulationResult();
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < options.deals; ++i) {
        if (!playDeal(options, options.seed + static_cast<uint32_t>(i), rng, result, error)) {
            return false;
        }
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return true;
}

} // namespace level_tool
