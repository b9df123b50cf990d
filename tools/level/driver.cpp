/*
 * Plays one level by text commands and reports the result as JSON. LevelDriver::load checks the
 * level file, then builds the clock, random source, settings, player, host and gameplay on which
 * the other methods work, so it must succeed before they are used. Time moves only through step,
 * one sixtieth of a second per call; wait and waitIdle are loops over it. command turns a line
 * into a press, event or wait and answers with stateJson, which also reports the signals that the
 * recorder callbacks collected in signals_.
 */
#include "tools/level/driver.h"

#include "engine/gui/window_manager.h"
#include "engine/service/input.h"
#include "engine/service/timer.h"
#include "game/gameplay/board.h"
#include "game/gameplay/bowling.h"
#include "game/gameplay/card.h"
#include "game/gameplay/card_sheet.h"
#include "game/gameplay/deck.h"
#include "game/gameplay/game_settings.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/signals.h"
#include "game/gameplay/stockpile.h"
#include "tools/level/level_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace level_tool {

namespace {

// A fixed step: level time depends on how many steps were run, not on how fast the machine runs
// them.
constexpr float kFrame = 1.0f / 60.0f;

// Converts UTF-16 to UTF-8, joining surrogate pairs first. For example D83D DE00 gives 0x10000 +
// (0x3D << 10) + 0x200 = 0x1F600, written as the four bytes F0 9F 98 80.
std::string utf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // The length test keeps the read of the second half inside the text, and the ++i below
        // consumes that half so that it is not written again.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// JSON has no form for infinity or NaN, so both become 0. Other values keep six significant
// digits: 1234.567 is written as 1234.57.
std::string number(float value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(value));
    return buffer;
}

// Values 3 and 10 give [3, 10], and an empty vector gives [], so the result is valid JSON in
// either case.
std::string list(const std::vector<int32_t>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        out += (i ? ", " : "") + std::to_string(values[i]);
    }
    return out + "]";
}

std::string cardValues(const std::vector<game::sgCard*>& cards) {
    std::vector<int32_t> values;
    for (const game::sgCard* card : cards) {
        values.push_back(card->live.value);
    }
    return list(values);
}

// What the hint shows: "cards" with the board ids and the slot indices of the pair, "deck",
// "end_try", or "none" while no hint glows.
std::string hintJson(const game::sgGameplay& gameplay) {
    // Indexed directly by hint.kind, so the order of the names must follow the values of that
    // kind.
    static const char* kinds[] = {"none", "cards", "deck", "end_try"};
    const game::sgHint& hint = gameplay.shownHint();
    std::vector<int32_t> board;
    std::vector<int32_t> slots;
    const auto& rows = gameplay.board().stockpile().slots;
    for (const game::sgCard* card : hint.cards) {
        for (size_t k = 0; k < rows.size(); ++k) {
            // Only the last card of a slot counts, the same one that pressSlot presses. The empty
            // test must come first because back() needs at least one card.
            if (!rows[k].cards.empty() && rows[k].cards.back() == card) {
                slots.push_back(static_cast<int32_t>(k));
            }
        }
        if (std::find(gameplay.board().cards().begin(), gameplay.board().cards().end(), card) !=
            gameplay.board().cards().end()) {
            board.push_back(card->live.id);
        }
    }
    return std::string("{\"kind\": \"") + kinds[hint.kind] + "\", \"board\": " + list(board) +
           ", \"slots\": " + list(slots) + "}";
}

std::string errorJson(const std::string& message) {
    return "{\"error\": " + quoted(message) + "}";
}

// Accepts a whole decimal number and leaves out untouched on failure. "12x" fails because strtol
// stops at the x. Where long has 64 bits, 3000000000 parses but fails the range test.
bool parseInt(const std::string& text, int32_t& out) {
    // strtol would read an empty text as 0 with end already at the terminator, so it would pass
    // for a valid zero.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < INT32_MIN || value > INT32_MAX) {
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

// A listener receives only self and the signal's own arguments, not the id, so the id is baked in
// as a template argument. self is the signals_ vector given to listen.
template <int Id> void onPlain(void* self) {
    static_cast<std::vector<int32_t>*>(self)->push_back(Id);
}
// This and the next two serve signals that carry arguments. They differ from onPlain only in their
// parameter lists: the arguments are dropped and the id alone is recorded.
void onStep(void* self, game::sgTutorialStep*) {
    static_cast<std::vector<int32_t>*>(self)->push_back(game::SIGNAL_TUTORIAL_STEP_STARTED);
}
void onCard(void* self, game::sgCard*) {
    static_cast<std::vector<int32_t>*>(self)->push_back(game::SIGNAL_CARD_SELECTED);
}
void onCards(void* self, game::sgCard*, game::sgCard*) {
    static_cast<std::vector<int32_t>*>(self)->push_back(game::SIGNAL_CARDS_MATCHED);
}

} // namespace

// Tries the source tree's copy before the installed one, and opening the file is the test. An
// empty result means that neither opened, which load reports as "(none found)".
std::string defaultSettingsFile() {
    for (const char* candidate :
         {PINFALL_LEVEL_SETTINGS_SOURCE, PINFALL_LEVEL_SETTINGS_INSTALLED}) {
        std::ifstream file(candidate);
        if (file) {
            return candidate;
        }
    }
    return {};
}

// Unlike the settings, an empty result here is no error: load then goes on with a newly
// constructed player.
std::string defaultPlayerFile() {
    for (const char* candidate : {PINFALL_LEVEL_PLAYER_SOURCE, PINFALL_LEVEL_PLAYER_INSTALLED}) {
        std::ifstream file(candidate);
        if (file) {
            return candidate;
        }
    }
    return {};
}

// On a parse error the player is left as it was and error holds the file name with the parser's
// description.
bool readPlayerFile(const std::string& file, game::gPlayer_Solitaire& player, std::string& error) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_file(file.c_str());
    if (!parsed) {
        error = file + ": " + parsed.description();
        return false;
    }
    player.readXml(document.document_element());
    return true;
}

// load does not call this: it reads strings only when the options name a file, so a caller that
// wants the default has to put this result there.
std::string defaultStringsFile() {
    for (const char* candidate : {PINFALL_LEVEL_STRINGS_SOURCE, PINFALL_LEVEL_STRINGS_INSTALLED}) {
        std::ifstream file(candidate);
        if (file) {
            return candidate;
        }
    }
    return {};
}

bool checkLevelFile(const std::string& file, std::string& error) {
    std::string text;
    Problem problem;
    pugi::xml_document document;
    // Parsing is tried only once the file has been read. Both steps report through the same
    // problem, so one message covers either failure.
    if (!readLevelFile(file, text, problem) || !parseLevel(text, document, problem)) {
        error = formatProblem(file, problem);
        return false;
    }
    return true;
}

LevelDriver::LevelDriver() = default;

// gameplay_ goes first because it was built on the hub, clock, random source, host, sheet and
// settings held by this object. The globals are cleared only where they still point at this
// driver's own objects, so an input that belongs to a running service is left alone.
LevelDriver::~LevelDriver() {
    gameplay_.reset();
    if (input_ && TAM::g_input == input_.get()) {
        TAM::g_input = nullptr;
    }
    if (TAM::g_random == random_.get()) {
        TAM::g_random = nullptr;
    }
}

// Stops at the first failure with the reason in error. Each stage needs the ones before it: the
// host takes the player, and the gameplay takes the host, sheet and settings by reference or
// pointer.
bool LevelDriver::load(const std::string& levelFile, const DriverOptions& options,
                       std::string& error) {
    // Refused with its reason before anything is built, so the scene never has to.
    if (!checkLevelFile(levelFile, error)) {
        return false;
    }
    levelFile_ = levelFile;
    // The seed sets both the starting time and the random source below, so runs with the same seed
    // begin from the same clock and the same generator state.
    startMs_ = options.seed;
    clock_.set(options.seed);
    frames_ = 0;
    TAM::g_frameDelta = kFrame;
    // The pointer the cards' hover test reads; the service's own input when one runs.
    if (TAM::g_input == nullptr) {
        input_ = std::make_unique<TAM::TC_INPUT>();
        TAM::g_input = input_.get();
    }
    random_ = std::make_unique<TAM::TC_RANDOM>(options.seed);

    std::string settingsFile =
        options.settingsFile.empty() ? defaultSettingsFile() : options.settingsFile;
    std::ifstream settingsStream(settingsFile, std::ios::binary);
    if (!settingsStream) {
        error = "cannot read the game settings " +
                (settingsFile.empty() ? std::string("(none found)") : settingsFile);
        return false;
    }
    std::stringstream settingsText;
    settingsText << settingsStream.rdbuf();
    settings_ = std::make_unique<game::sgGameSettings>();
    std::string parseError;
    if (!settings_->readText(settingsText.str(), &parseError)) {
        error = settingsFile + ": " + parseError;
        return false;
    }

    auto player = std::make_unique<game::gPlayer_Solitaire>();
    std::string playerFile = options.playerFile.empty() ? defaultPlayerFile() : options.playerFile;
    if (!playerFile.empty() && !readPlayerFile(playerFile, *player, error)) {
        return false;
    }
    // When the options name no player file the tutorial counts as passed, even if the default file
    // was read. A named file keeps its own tutorial state.
    if (options.playerFile.empty()) {
        player->setPassedTutorial(true);
    }

    host_ = std::make_unique<ToolHost>(hub_);
    host_->setBowling(options.bowling);
    if (!options.stringsFile.empty()) {
        host_->loadStrings(options.stringsFile);
    }
    // The host takes ownership of the player here, so the local pointer is empty afterwards and
    // later reads go through host_->player().
    host_->setPlayer(std::move(player), options.levelIndex);

    // The recorder hears every signal first, so nested deliveries keep their order.
    recorder_.listen(game::SIGNAL_TUTORIAL_STEP_STARTED, &signals_, &onStep);
    recorder_.listen(game::SIGNAL_TUTORIAL_FINISHED, &signals_,
                     &onPlain<game::SIGNAL_TUTORIAL_FINISHED>);
    recorder_.listen(2, &signals_, &onPlain<2>);
    recorder_.listen(3, &signals_, &onPlain<3>);
    recorder_.listen(4, &signals_, &onPlain<4>);
    recorder_.listen(5, &signals_, &onPlain<5>);
    recorder_.listen(6, &signals_, &onPlain<6>);
    recorder_.listen(7, &signals_, &onPlain<7>);
    recorder_.listen(game::SIGNAL_LEVEL_STARTED, &signals_, &onPlain<game::SIGNAL_LEVEL_STARTED>);
    recorder_.listen(game::SIGNAL_BOARD_SHOWN, &signals_, &onPlain<game::SIGNAL_BOARD_SHOWN>);
    recorder_.listen(game::SIGNAL_ALL_SPECIALS_COLLECTED, &signals_,
                     &onPlain<game::SIGNAL_ALL_SPECIALS_COLLECTED>);
    recorder_.listen(game::SIGNAL_CARD_SELECTED, &signals_, &onCard);
    recorder_.listen(game::SIGNAL_CARDS_MATCHED, &signals_, &onCards);
    recorder_.listen(game::SIGNAL_CARDS_DEALT, &signals_, &onPlain<game::SIGNAL_CARDS_DEALT>);
    recorder_.listen(game::SIGNAL_STOCKPILE_EMPTY_CLICKED, &signals_,
                     &onPlain<game::SIGNAL_STOCKPILE_EMPTY_CLICKED>);
    recorder_.listen(game::SIGNAL_NEXT_LEVEL, &signals_, &onPlain<game::SIGNAL_NEXT_LEVEL>);
    // Added before gameplay_ is constructed below, which puts the recorder ahead of any listener
    // that the gameplay adds.
    hub_.addListener(&recorder_);
    sheet_ = std::make_unique<game::sgCardSheet>();
    // The context carries raw pointers to members of this driver, so they have to outlive
    // gameplay_.
    game::sgContext context;
    context.hub = &hub_;
    context.random = random_.get();
    context.clock = &clock_;
    gameplay_ = std::make_unique<game::sgGameplay>(context, *host_, sheet_.get(), *settings_);

    return reload(error);
}

// Loads the same file again into the existing gameplay. The clock, frame count, random source and
// player are not reset here, so a second attempt continues from where they stand.
bool LevelDriver::reload(std::string& error) {
    if (!gameplay_->loadLevel(levelFile_)) {
        error = "cannot read the level " + levelFile_;
        return false;
    }
    return true;
}

// Matches live.id, the "id" that stateJson prints, and returns null when no board card has it.
// Cards flagged as removed are not skipped.
game::sgCard* LevelDriver::boardCard(int32_t id) const {
    for (game::sgCard* card : gameplay_->board().cards()) {
        if (card->live.id == id) {
            return card;
        }
    }
    return nullptr;
}

// Covers the board and the slots alike, so a hover flag left by an earlier press on either side is
// cleared before the next one.
void LevelDriver::hoverOnly(game::sgCard* target) {
    // As if the pointer lay over this card alone: the hover test's own rules decide whether
    // it counts (a flying card keeps its flag, a face-down card is never hovered), and a
    // removed card lies off the screen, where no pointer reaches it.
    auto set = [target](game::sgCard* card) {
        if (card->live.flying) {
            return;
        }
        card->live.hovered = card == target && card->showsFace() && !card->live.removed;
    };
    for (game::sgCard* card : gameplay_->board().cards()) {
        set(card);
    }
    for (game::sgSlot& slot : gameplay_->board().stockpile().slots) {
        for (game::sgCard* card : slot.cards) {
            set(card);
        }
    }
}

// False means only that the id is unknown. True means that the press was delivered, not that the
// game accepted it; the reply's state shows what came of it.
bool LevelDriver::pressCard(int32_t id) {
    game::sgCard* card = boardCard(id);
    if (card == nullptr) {
        return false;
    }
    hoverOnly(card);
    gameplay_->pressBoardCard(card, 1);
    return true;
}

void LevelDriver::pressDeck() {
    gameplay_->pressDeckArea();
}

// Slots count from 0. The range is checked before the slot is indexed, and the last card is the
// one pressed.
bool LevelDriver::pressSlot(int32_t slot) {
    auto& slots = gameplay_->board().stockpile().slots;
    if (slot < 0 || slot >= static_cast<int32_t>(slots.size()) || slots[slot].cards.empty()) {
        return false;
    }
    game::sgCard* card = slots[slot].cards.back();
    hoverOnly(card);
    gameplay_->pressSlotCard(card, 1);
    return true;
}

// Follows the order of a real click: the pointer is moved before the gameplay looks at it, and the
// key state changes before each matching press or release. endFrame closes the input's frame. No
// step runs, so no level time passes.
void LevelDriver::click(int32_t x, int32_t y) {
    TAM::g_input->mouseMoved(x, y);
    gameplay_->pointerMoved();
    TAM::g_input->keyDown(1);
    gameplay_->press(1);
    TAM::g_input->keyUp(1);
    gameplay_->release(1);
    TAM::g_input->endFrame();
}

void LevelDriver::event(const std::string& name) {
    gameplay_->namedEvent(name);
}

// Advances the clock first, so the update sees the new time. Pending signals are dispatched after
// the update that may have queued them, and closed windows are handled last.
void LevelDriver::step() {
    ++frames_;
    // Computed from the frame count instead of adding a rounded step, so the error does not build
    // up: frames 1, 2 and 3 lie 16, 33 and 50 ms after the start, and frame 60 exactly 1000.
    clock_.set(startMs_ + static_cast<uint32_t>(frames_ * 1000 / 60));
    TAM::g_frameDelta = kFrame;
    gameplay_->update();
    hub_.dispatchPending();
    host_->runClosedWindows();
}

// Rounds to the nearest frame: 0.5 seconds is 30 steps, 0.01 is one, and 0.008 is none.
void LevelDriver::wait(float seconds) {
    long frames = std::lround(static_cast<double>(seconds) * 60.0);
    for (long i = 0; i < frames; ++i) {
        step();
    }
}

// True while the board or stockpile says so, or while a card of the deck is flying or has flights
// queued. The queue counts too, since a card between two flights is not at rest yet.
bool LevelDriver::busy() const {
    const game::sgBoard& board = gameplay_->board();
    if (board.busy || board.stockpile().busy) {
        return true;
    }
    for (const auto& card : board.deck().cards()) {
        if (card->live.flying || card->flightsQueued() > 0) {
            return true;
        }
    }
    return false;
}

// Stricter than not busy: a signal still waiting in the hub can set off more play, so it has to be
// delivered first.
bool LevelDriver::idle() const {
    return !busy() && hub_.pending().empty();
}

// Tests before each step, so an idle level uses no frames. False means that the time ran out with
// something still moving or pending.
bool LevelDriver::waitIdle(float maxSeconds) {
    long frames = std::lround(static_cast<double>(maxSeconds) * 60.0);
    for (long i = 0; i < frames && !idle(); ++i) {
        step();
    }
    return idle();
}

// The first word is the verb and the rest are its arguments. A refused command returns before
// stateJson, so its reply holds only the error and the recorded signals and notices are not taken.
std::string LevelDriver::command(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    std::vector<std::string> args;
    for (std::string word; words >> word;) {
        args.push_back(word);
    }
    // Part of each verb's test, so a known verb with the wrong number of words falls through to
    // "unknown command".
    auto arity = [&](size_t low, size_t high) { return args.size() >= low && args.size() <= high; };
    int32_t a = 0;
    int32_t b = 0;
    // Empty on purpose: the state is what every accepted command returns at the end.
    if (verb == "state" && arity(0, 0)) {
    } else if (verb == "press" && arity(1, 1)) {
        if (!parseInt(args[0], a)) {
            return errorJson("press: not a card id: " + args[0]);
        }
        if (!pressCard(a)) {
            return errorJson("press: no board card has the id " + args[0]);
        }
    } else if (verb == "deck" && arity(0, 0)) {
        pressDeck();
    } else if (verb == "slot" && arity(1, 1)) {
        if (!parseInt(args[0], a)) {
            return errorJson("slot: not a slot number: " + args[0]);
        }
        if (!pressSlot(a)) {
            return errorJson("slot: no card in slot " + args[0]);
        }
    } else if (verb == "click" && arity(2, 2)) {
        if (!parseInt(args[0], a) || !parseInt(args[1], b)) {
            return errorJson("click: X and Y must be whole numbers");
        }
        click(a, b);
    } else if (verb == "undo" && arity(0, 0)) {
        // As a player would: the Undo button is enabled once the cards have landed.
        waitIdle();
        if (!gameplay_->undo()) {
            return errorJson("undo: nothing to take back");
        }
    } else if (verb == "hint" && arity(0, 0)) {
        if (!gameplay_->showHint()) {
            return errorJson("hint: refused");
        }
    } else if (verb == "joker" && arity(0, 0)) {
        event("level_use_joker");
    } else if (verb == "shuffle" && arity(0, 0)) {
        event("level_use_shuffle");
    } else if (verb == "event" && arity(1, 1)) {
        // Comparing the first six characters also handles shorter names: "level" differs from
        // "level_" and is refused.
        if (args[0].compare(0, 6, "level_") != 0) {
            return errorJson("event: only \"level_\" events reach a level: " + args[0]);
        }
        event(args[0]);
    } else if (verb == "wait" && arity(0, 1)) {
        if (args.empty()) {
            waitIdle();
        } else {
            char* end = nullptr;
            double seconds = std::strtod(args[0].c_str(), &end);
            // strtod accepts "inf" and "nan", so finiteness is tested separately. "1.5s" fails on
            // the leftover s. The upper limit of 3600 seconds bounds one command to 216000 steps.
            if (*end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 3600) {
                return errorJson("wait: SECONDS must be a number from 0 to 3600");
            }
            wait(static_cast<float>(seconds));
        }
    } else if (verb.empty()) {
        return errorJson("empty command");
    } else {
        return errorJson("unknown command: " + line);
    }
    return stateJson();
}

// Builds one JSON object on a single line. Numbers with fractions go through number and text
// through quoted, which keeps the output parseable.
std::string LevelDriver::stateJson() {
    game::sgGameplay& gameplay = *gameplay_;
    game::sgBoard& board = gameplay.board();
    game::sgStockpile& stockpile = board.stockpile();
    std::ostringstream out;
    out << "{\"cards\": [";
    // Tells whether a comma is due. It is set back to true before each later list that uses it.
    bool first = true;
    for (game::sgCard* card : board.cards()) {
        const game::sgCardState& s = card->live;
        out << (first ? "" : ", ") << "{\"id\": " << s.id << ", \"value\": " << s.value
            << ", \"face_up\": " << (card->showsFace() ? "true" : "false")
            << ", \"removed\": " << (s.removed ? "true" : "false")
            << ", \"special\": " << (s.special ? "true" : "false")
            << ", \"bonus\": " << (s.bonus ? "true" : "false")
            << ", \"selected\": " << (s.selected ? "true" : "false")
            << ", \"flying\": " << (s.flying ? "true" : "false") << ", \"z\": " << s.zLayer
            << ", \"x\": " << number(s.transform.position.x)
            << ", \"y\": " << number(s.transform.position.y) << ", \"over\": " << list(s.over)
            << ", \"under\": " << list(s.under) << "}";
        first = false;
    }
    out << "], \"stockpile\": " << cardValues(stockpile.stockpile) << ", \"slots\": [";
    for (size_t k = 0; k < stockpile.slots.size(); ++k) {
        out << (k ? ", " : "") << cardValues(stockpile.slots[k].cards);
    }
    out << "], \"abyss\": " << cardValues(stockpile.abyss.cards);
    out << ", \"try\": " << stockpile.tryNumber << ", \"max_try\": " << stockpile.maxTryCount;
    out << ", \"rolls\": " << list(board.rolls);
    out << ", \"specials_collected\": " << board.specialsCollected()
        << ", \"specials_total\": " << board.specialsTotal;
    out << ", \"score_earned\": " << gameplay.scoreEarned()
        << ", \"score_start\": " << gameplay.scoreStart();
    const game::sgMultiplier& m = gameplay.multiplier();
    out << ", \"multiplier\": {\"value\": " << m.value << ", \"percent\": " << number(m.percent)
        << ", \"charge\": " << number(m.charge) << "}";
    out << ", \"joker_armed\": " << (gameplay.jokerArmed() ? "true" : "false");
    out << ", \"hint\": " << hintJson(gameplay);
    out << ", \"counters\": {";
    first = true;
    for (const auto& [name, value] : host_->player().counters().entries()) {
        // Entries of other types are skipped, and first changes only when one is written, so a
        // skipped entry leaves no stray comma.
        if (const int32_t* v = value.as<int32_t>()) {
            out << (first ? "" : ", ") << quoted(name) << ": " << *v;
            first = false;
        }
    }
    out << "}, \"busy\": " << (busy() ? "true" : "false");
    std::vector<int32_t>* record = host_->currentLevelRecord();
    // The result is null until the frame has ended, so that an earlier value is not taken for this
    // one's. A missing level record is written as an empty list.
    out << ", \"frame\": {\"ended\": " << (gameplay.frameEnded() ? "true" : "false")
        << ", \"result\": "
        << (gameplay.frameEnded() ? std::to_string(gameplay.lastResult()) : "null")
        << ", \"roll_text\": " << quoted(game::rollText(board.rolls, " "))
        << ", \"record\": " << list(record ? *record : std::vector<int32_t>{}) << "}";
    out << ", \"signals\": [";
    first = true;
    for (int32_t id : takeSignals()) {
        out << (first ? "" : ", ") << quoted(game::signalName(id));
        first = false;
    }
    out << "], \"notices\": [";
    first = true;
    for (const Notice& notice : host_->takeNotices()) {
        out << (first ? "" : ", ");
        if (notice.isResult) {
            out << "{\"result\": " << notice.result << ", \"pins\": " << notice.pins << "}";
        } else {
            // The text is converted first because quoted escapes bytes, not UTF-16 units.
            out << "{\"bonus\": " << quoted(utf8(notice.text)) << "}";
        }
        first = false;
    }
    out << "]}";
    return out.str();
}

} // namespace level_tool
