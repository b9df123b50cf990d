#pragma once
// The level driver: one level played headless through the real gameplay scene, with the
// simulated clock, a tool host and no window. It applies the script commands of
// `pinfall-level script` and renders the state as one line of JSON; `simulate` and the
// gameplay integration tests drive it through the same calls.
#include "engine/core/events.h"
#include "game/gameplay/clock.h"
#include "tools/level/tool_host.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TAM {
class TC_INPUT;
class TC_RANDOM;
} // namespace TAM

namespace game {
class sgCard;
class sgCardSheet;
class sgGameSettings;
class sgGameplay;
} // namespace game

namespace level_tool {

// Reads and parses a level file as every verb does before playing it: false with one line,
// "FILE:LINE: error: reason", when it is not a regular file, is too large, is not XML or is a
// level the game refuses.
bool checkLevelFile(const std::string& file, std::string& error);

struct DriverOptions {
    // The simulated clock starts here (milliseconds), so the deck is seeded with it.
    uint32_t seed = 0;
    // A player file as the game reads it; empty: the default player with the tutorial passed.
    std::string playerFile;
    // "settings_game.xml"; empty: the game's own (see defaultSettingsFile).
    std::string settingsFile;
    // The game's texts for the messages (strings.xml); empty: messages show their keys.
    std::string stringsFile;
    // The index the level has in its pack of ten (9 plays it as a tenth frame).
    int32_t levelIndex = 0;
    bool bowling = true;
};

// Where the game's own settings file lies for this program: the source tree's assets when
// built, or the installed copy; empty when none is found.
std::string defaultSettingsFile();
// The same for the English texts (strings.xml).
std::string defaultStringsFile();
// Reads a player file (a player element, as the game's player.xml) into `player`; false with
// a message naming the file when it cannot be read.
bool readPlayerFile(const std::string& file, game::gPlayer_Solitaire& player, std::string& error);

class LevelDriver {
public:
    LevelDriver();
    ~LevelDriver();
    LevelDriver(const LevelDriver&) = delete;
    LevelDriver& operator=(const LevelDriver&) = delete;

    // Builds the scene and loads the level; false with a message when something cannot be
    // read. The deal-in flights have only started.
    bool load(const std::string& levelFile, const DriverOptions& options, std::string& error);
    // Loads the same level again in the same scene (a new attempt, the player kept); the
    // clock goes on from where it is.
    bool reload(std::string& error);

    // One script line: the answer, one line of JSON without the newline.
    std::string command(const std::string& line);
    // The state as JSON; takes the signals and notices gathered since the last call.
    std::string stateJson();

    // The calls behind the commands, for bots and tests.
    // A left-button press handled by board card id alone; false when no board card has it.
    bool pressCard(int32_t id);
    void pressDeck();
    // False when there is no such slot or it is empty.
    bool pressSlot(int32_t slot);
    void click(int32_t x, int32_t y);
    // A named event, as the game object forwards it.
    void event(const std::string& name);
    // One frame of 1/60 s.
    void step();
    void wait(float seconds);
    // Steps until nothing flies, nothing is busy and no deferred signal waits (at most
    // maxSeconds of simulated time); true when that state was reached.
    bool waitIdle(float maxSeconds = 120.0f);
    bool idle() const;
    bool busy() const;

    game::sgGameplay& gameplay() { return *gameplay_; }
    ToolHost& host() { return *host_; }
    TAM::gEventHub& hub() { return hub_; }
    game::sgSimulatedClock& clock() { return clock_; }
    // Signals delivered since the last take, by id, named values left out.
    std::vector<int32_t> takeSignals() { return std::exchange(signals_, {}); }

private:
    void recordSignal(int32_t id);
    game::sgCard* boardCard(int32_t id) const;
    void hoverOnly(game::sgCard* card);

    TAM::gEventHub hub_;
    game::sgSimulatedClock clock_;
    std::unique_ptr<TAM::TC_INPUT> input_;
    std::unique_ptr<TAM::TC_RANDOM> random_;
    std::unique_ptr<game::sgCardSheet> sheet_;
    std::unique_ptr<game::sgGameSettings> settings_;
    std::unique_ptr<ToolHost> host_;
    std::unique_ptr<game::sgGameplay> gameplay_;
    TAM::gListener recorder_;
    std::vector<int32_t> signals_;
    std::string levelFile_;
    uint64_t frames_ = 0;
    uint32_t startMs_ = 0;
};

} // namespace level_tool
