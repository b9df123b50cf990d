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
    std::u16string out;
    bool filled = false;
    size_t i = 0;
    while (i < format.size()) {
        char16_t c = format[i];
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        // %[-][width][l]s
        size_t j = i + 1;
        bool left = false;
        while (j < format.size() && format[j] == u'-') {
            left = true;
            ++j;
        }
        size_t width = 0;
        while (j < format.size() && format[j] >= u'0' && format[j] <= u'9' && width < 100) {
            width = width * 10 + static_cast<size_t>(format[j] - u'0');
            ++j;
        }
        if (j < format.size() && format[j] == u'l') {
            ++j;
        }
        if (filled || j >= format.size() || format[j] != u's') {
            out += c;
            ++i;
            continue;
        }
        std::u16string shown = text;
        if (shown.size() < width) {
            size_t pad = width - shown.size();
            if (left) {
                shown.append(pad, u' ');
            } else {
                shown.insert(0, pad, u' ');
            }
        }
        out += shown;
        filled = true;
        i = j + 1;
    }
    return out;
}

} // namespace game
