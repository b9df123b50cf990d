// pinfall-level simulate: plays many deals of one level with a bot, through the same driver
// and scene as `script`, and prints what came of them as one line of JSON.
//
// Time. The bot plays at a steady human pace: after every move it lets kThinkSeconds of
// simulated time pass, and while cards fly (deal-in, dealing to the slots, returning them) it
// waits in steps of kThinkSeconds too. Each such step is one frame of the real scene with that
// frame time: flights, the multiplier's drain and the deferred signals all run through the
// same update as in the game, only with fewer, longer frames. A flight lands in the first frame
// whose time carries it past its end, so where cards land and what their landing sets off is
// what frame-by-frame stepping gives; only the moments in between are skipped.
#include "engine/core/base.h"
#include "game/gameplay/board.h"
#include "game/gameplay/card.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/signals.h"
#include "game/gameplay/stockpile.h"
#include "tools/level/bot.h"
#include "tools/level/driver.h"
#include "tools/level/verbs.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

namespace level_tool {

namespace {

constexpr float kThinkSeconds = 1.0f;
// A deal that has not ended after this much simulated time is given up (it cannot happen with
// a sound level, but a broken one must not hang the tool).
constexpr float kMaxDealSeconds = 3600.0f;

struct Options {
    std::string file;
    long deals = 0;
    uint32_t seed = 0;
    BotStrategy strategy = BotStrategy::GREEDY;
    std::string playerFile;
    std::string settingsFile;
};

struct Totals {
    long deals = 0;
    long strikes = 0;
    long spares = 0;
    long others = 0;
    long unfinished = 0;
    double pins = 0;
    double score = 0;
    double matches = 0;
};

bool parseNumber(const std::string& text, long low, long& out) {
    try {
        size_t used = 0;
        long value = std::stol(text, &used);
        if (used != text.size() || value < low) {
            return false;
        }
        out = value;
        return true;
    } catch (...) {
        return false;
    }
}

bool parseOptions(const Arguments& arguments, Options& options) {
    bool haveDeals = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        bool hasValue = i + 1 < arguments.size();
        long number = 0;
        if (word == "--deals" && hasValue && parseNumber(arguments[i + 1], 1, number)) {
            options.deals = number;
            haveDeals = true;
            ++i;
        } else if (word == "--seed" && hasValue && parseNumber(arguments[i + 1], 0, number) &&
                   number <= 0xFFFFFFFFL) {
            options.seed = static_cast<uint32_t>(number);
            ++i;
        } else if (word == "--strategy" && hasValue &&
                   parseStrategy(arguments[i + 1], options.strategy)) {
            ++i;
        } else if (word == "--player" && hasValue) {
            options.playerFile = arguments[++i];
        } else if (word == "--settings" && hasValue) {
            options.settingsFile = arguments[++i];
        } else if (options.file.empty() && !word.empty() && word[0] != '-') {
            options.file = word;
        } else {
            return false;
        }
    }
    return haveDeals && !options.file.empty();
}

// One frame of the scene lasting `seconds`, as the driver's own step runs it.
void advance(LevelDriver& driver, float seconds) {
    driver.clock().advance(static_cast<uint32_t>(std::lround(seconds * 1000.0f)));
    TAM::g_frameDelta = seconds;
    driver.gameplay().update();
    driver.hub().dispatchPending();
    driver.host().runClosedWindows();
}

BotView look(const game::sgBoard& board) {
    BotView view;
    view.cards.reserve(board.cards().size());
    for (const game::sgCard* card : board.cards()) {
        BotCard seen;
        seen.id = card->live.id;
        seen.value = card->live.value;
        seen.faceUp = card->showsFace();
        seen.removed = card->live.removed;
        seen.special = card->live.special;
        seen.flying = card->live.flying || card->flightsQueued() > 0;
        seen.under = card->live.under;
        seen.over = card->live.over;
        view.cards.push_back(std::move(seen));
    }
    const game::sgStockpile& stockpile = board.stockpile();
    for (const game::sgSlot& slot : stockpile.slots) {
        BotSlot seen;
        if (!slot.cards.empty()) {
            const game::sgCard* top = slot.cards.back();
            seen.value = top->live.value;
            seen.flying = top->live.flying || top->flightsQueued() > 0;
        }
        view.slots.push_back(seen);
    }
    view.stockpileEmpty = stockpile.stockpile.empty();
    return view;
}

void press(LevelDriver& driver, const BotTarget& target) {
    if (target.slot) {
        driver.pressSlot(target.index);
    } else {
        driver.pressCard(target.index);
    }
}

// Plays one deal to the end of its frame; false when it could not be loaded.
bool playDeal(const Options& options, uint32_t seed, std::mt19937& rng, Totals& totals,
              std::string& error) {
    LevelDriver driver;
    DriverOptions driverOptions;
    driverOptions.seed = seed;
    driverOptions.playerFile = options.playerFile;
    driverOptions.settingsFile = options.settingsFile;
    if (!driver.load(options.file, driverOptions, error)) {
        return false;
    }
    game::sgGameplay& gameplay = driver.gameplay();
    long matches = 0;
    float elapsed = 0.0f;
    while (!gameplay.frameEnded() && elapsed < kMaxDealSeconds) {
        if (driver.busy() || !driver.idle()) {
            advance(driver, kThinkSeconds);
            elapsed += kThinkSeconds;
            continue;
        }
        BotMove move = chooseMove(look(gameplay.board()), options.strategy, rng);
        if (move.kind == BotMove::MATCH) {
            press(driver, move.first);
            press(driver, move.second);
        } else {
            driver.pressDeck();
        }
        for (int32_t id : driver.takeSignals()) {
            matches += id == game::SIGNAL_CARDS_MATCHED ? 1 : 0;
        }
        advance(driver, kThinkSeconds);
        elapsed += kThinkSeconds;
    }
    for (int32_t id : driver.takeSignals()) {
        matches += id == game::SIGNAL_CARDS_MATCHED ? 1 : 0;
    }
    ++totals.deals;
    if (!gameplay.frameEnded()) {
        ++totals.unfinished;
        ++totals.others;
    } else if (gameplay.lastResult() == 0) {
        ++totals.strikes;
    } else if (gameplay.lastResult() == 1) {
        ++totals.spares;
    } else {
        ++totals.others;
    }
    totals.pins += gameplay.board().specialsCollected();
    totals.score += gameplay.scoreEarned();
    totals.matches += static_cast<double>(matches);
    return true;
}

} // namespace

int runSimulate(const Arguments& arguments) {
    Options options;
    if (!parseOptions(arguments, options)) {
        std::cerr << "usage: pinfall-level simulate FILE --deals N [--seed S] "
                     "[--strategy greedy|random] [--player PLAYER.xml] "
                     "[--settings settings_game.xml]\n";
        return 2;
    }
    // The bot's own choices (ties, the random strategy) follow the first seed, so a run
    // repeats exactly.
    std::mt19937 rng(options.seed);
    Totals totals;
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < options.deals; ++i) {
        std::string error;
        uint32_t seed = options.seed + static_cast<uint32_t>(i);
        if (!playDeal(options, seed, rng, totals, error)) {
            std::cerr << "pinfall-level simulate: " << options.file << ": " << error << "\n";
            return 1;
        }
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double n = static_cast<double>(totals.deals);
    std::printf("{\"deals\": %ld, \"strike\": %.4f, \"spare\": %.4f, \"other\": %.4f, "
                "\"mean_pins\": %.3f, \"mean_score\": %.1f, \"mean_matches\": %.2f, "
                "\"deals_per_second\": %.0f}\n",
                totals.deals, totals.strikes / n, totals.spares / n, totals.others / n,
                totals.pins / n, totals.score / n, totals.matches / n,
                seconds > 0 ? n / seconds : 0.0);
    if (totals.unfinished > 0) {
        std::cerr << "pinfall-level simulate: " << totals.unfinished
                  << " deals did not end and count as other\n";
    }
    return 0;
}

} // namespace level_tool
