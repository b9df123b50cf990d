#pragma once
// Points of a match, the bonus table with its chooser, and the game-process part of the
// game settings that holds them.
#include "engine/service/timer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct sgScoreTable {
    int32_t noSpecial = 0;  // no_special
    int32_t specialOne = 0; // special_one
    int32_t specialTwo = 0; // special_two
};

// The score-table key of a match: "special_two", "special_one" or "no_special".
const char* scoreKey(bool firstSpecial, bool secondSpecial);
int32_t matchPoints(const sgScoreTable& table, bool firstSpecial, bool secondSpecial,
                    int32_t multiplier);

struct sgBonusType {
    std::string type; // a player value when it begins with "player_", else the specials bonus
    int32_t value = 0;
    std::string text; // key of the localized message
    float probability = 0.0f;

    bool isPlayerValue() const { return type.rfind("player_", 0) == 0; }
};

// Weighted random choice of a bonus type, with a generator of its own.
class sgBonusChooser {
public:
    void setTypes(std::vector<sgBonusType> types) { types_ = std::move(types); }
    const std::vector<sgBonusType>& types() const { return types_; }
    void seed(uint32_t value) { random_.seed(value); }

    // One draw over every type in file order; null when the chances run out before r.
    const sgBonusType* draw();
    // One further draw from the same generator among the "player_" types only, their chances
    // scaled to add up to 1; null when the table has none.
    const sgBonusType* drawPlayerValue();

    TAM::TC_RANDOM& random() { return random_; }

private:
    std::vector<sgBonusType> types_;
    TAM::TC_RANDOM random_;
};

// A message of the data files with one integer: the first %d or %i (with flags and a width)
// takes value, %% becomes %, every other % stays as it is written. Nothing is read beyond the
// one value the game gives, whatever the text holds.
std::u16string formatWithValue(const std::u16string& format, int32_t value);
// The same with one text: the first %s or %ls (with a - flag and a width) takes text, %%
// becomes %, every other % stays as it is written.
std::u16string formatWithText(const std::u16string& format, const std::u16string& text);

} // namespace game
