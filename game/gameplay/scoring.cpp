/*
 * Turns the special flags of two matched cards into a score key and points, and picks bonus types
 * by weighted chance. Both draws add up the chances in file order until the sum passes one random
 * number. The pointer they return leads into the chooser's own list, so it is good only until
 * setTypes() replaces that list.
 */
#include "game/gameplay/scoring.h"

#include "engine/resources/text_format.h"

namespace game {

const char* scoreKey(bool firstSpecial, bool secondSpecial) {
    if (firstSpecial && secondSpecial) {
        return "special_two";
    }
    if (firstSpecial || secondSpecial) {
        return "special_one";
    }
    return "no_special";
}

int32_t matchPoints(const sgScoreTable& table, bool firstSpecial, bool secondSpecial,
                    int32_t multiplier) {
    int32_t base = table.noSpecial;
    if (firstSpecial && secondSpecial) {
        base = table.specialTwo;
    } else if (firstSpecial || secondSpecial) {
        base = table.specialOne;
    }
    return base * multiplier;
}

const sgBonusType* sgBonusChooser::draw() {
    // With chances 0.2 and 0.3, r = 0.4 passes 0.2 and stops at 0.5, the second type; r = 0.7
    // outlasts both and gives null.
    float r = random_.nextFloat(0.0f, 1.0f);
    float sum = 0.0f;
    for (const sgBonusType& type : types_) {
        sum += type.probability;
        if (sum > r) {
            return &type;
        }
    }
    return nullptr;
}

const sgBonusType* sgBonusChooser::drawPlayerValue() {
    float total = 0.0f;
    const sgBonusType* last = nullptr;
    for (const sgBonusType& type : types_) {
        if (type.isPlayerValue()) {
            total += type.probability;
            last = &type;
        }
    }
    if (last == nullptr) {
        return nullptr;
    }
    // Scaling r by the total has the effect of scaling the chances to 1: with 0.1 and 0.3, a raw
    // 0.5 becomes 0.2 and picks the second.
    float r = random_.nextFloat(0.0f, 1.0f) * total;
    float sum = 0.0f;
    for (const sgBonusType& type : types_) {
        if (!type.isPlayerValue()) {
            continue;
        }
        sum += type.probability;
        if (sum > r) {
            return &type;
        }
    }
    // r equal to the total (the generator's top value), or chances of 0 only.
    return total > 0.0f ? last : nullptr;
}

std::u16string formatWithValue(const std::u16string& format, int32_t value) {
    // The game's one formatter for formats from data.
    return TAM::formatText(format, static_cast<int64_t>(value));
}

std::u16string formatWithText(const std::u16string& format, const std::u16string& text) {
    return TAM::formatText(format, text);
}

} // namespace game
