#include "game/screens/screen_text.h"

#include "engine/resources/text_format.h"

namespace game {

namespace {

std::u16string cut(std::u16string text, size_t limit) {
    if (text.size() > limit) {
        text.resize(limit);
    }
    return text;
}

} // namespace

std::u16string formatWithText(const std::u16string& format, const std::u16string& text,
                              size_t limit) {
    return cut(TAM::formatText(format, text), limit);
}

std::u16string formatWithNumber(const std::u16string& format, int64_t value, size_t limit) {
    return cut(TAM::formatText(format, value), limit);
}

} // namespace game
