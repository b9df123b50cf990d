#include "game/gameplay/scoring.h"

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
        // %[-0]*[width]d|i
        size_t j = i + 1;
        bool left = false;
        bool zeros = false;
        while (j < format.size() && (format[j] == u'-' || format[j] == u'0')) {
            left = left || format[j] == u'-';
            zeros = zeros || format[j] == u'0';
            ++j;
        }
        size_t width = 0;
        while (j < format.size() && format[j] >= u'0' && format[j] <= u'9' && width < 100) {
            width = width * 10 + static_cast<size_t>(format[j] - u'0');
            ++j;
        }
        if (filled || j >= format.size() || (format[j] != u'd' && format[j] != u'i')) {
            out += c;
            ++i;
            continue;
        }
        std::string digits = std::to_string(value);
        std::u16string text(digits.begin(), digits.end());
        if (text.size() < width) {
            size_t pad = width - text.size();
            if (left) {
                text.append(pad, u' ');
            } else if (zeros) {
                size_t sign = value < 0 ? 1 : 0;
                text.insert(sign, pad, u'0');
            } else {
                text.insert(0, pad, u' ');
            }
        }
        out += text;
        filled = true;
        i = j + 1;
    }
    return out;
}

} // namespace game
