/*
 * Fills format strings with a single value and breaks text into lines for the screens. Both
 * wrapText forms share one loop, which asks a fits test about the current line after each added
 * character; the width form supplies a test on length.
 */
#include "game/screens/screen_text.h"

#include "engine/gui/dialogs.h"
#include "engine/resources/text_format.h"

#include <algorithm>

namespace game {

namespace {

// The limit counts char16_t units of the finished text, so a character stored as a surrogate pair
// counts as two.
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

std::u16string wrapText(const std::u16string& text, size_t width) {
    // Width 0 means no wrapping; as a real limit no line could ever fit.
    if (width == 0) {
        return text;
    }
    return wrapText(text, [width](std::u16string_view line) { return line.size() <= width; });
}

std::u16string wrapText(const std::u16string& text,
                        const std::function<bool(std::u16string_view line)>& fits) {
    std::u16string out;
    size_t lineStart = 0; // where the current line begins in out
    // The last places the current line may break: a blank (which the break replaces) and the
    // point after a slash (a path breaks between its folders).
    size_t lastBlank = std::u16string::npos;
    size_t afterSlash = std::u16string::npos;
    auto line = [&] { return std::u16string_view(out).substr(lineStart); };
    for (char16_t c : text) {
        if (c == u'\n') {
            out += c;
            lineStart = out.size();
            lastBlank = afterSlash = std::u16string::npos;
            continue;
        }
        out += c;
        if (c == u' ') {
            lastBlank = out.size() - 1;
        } else if (c == u'/' && out.size() >= lineStart + 2 && out[out.size() - 2] != u' ') {
            afterSlash = out.size(); // not a slash that begins a word
        }
        if (fits(line())) {
            continue;
        }
        // Break places are not reset after a wrap; comparing them with lineStart rules out those
        // of earlier lines. The slash must also have text after it, or breaking there would not
        // shorten the line.
        bool blank = lastBlank != std::u16string::npos && lastBlank >= lineStart;
        bool slash =
            afterSlash != std::u16string::npos && afterSlash > lineStart && afterSlash < out.size();
        // The later place wins, which fills the line further. With width 5, "ab cdef" overflows at
        // "ab cde", and the blank at 2 turns it into "ab", "cdef".
        if (slash && (!blank || afterSlash > lastBlank + 1)) {
            out.insert(afterSlash, 1, u'\n');
            lineStart = afterSlash + 1;
        } else if (blank) {
            out[lastBlank] = u'\n';
            lineStart = lastBlank + 1;
        } else if (out.size() - lineStart > 1) {
            out.insert(out.size() - 1, 1, u'\n');
            lineStart = out.size() - 1;
        }
    }
    return out;
}

std::u16string nameEntryDenied() {
    std::u16string denied = TAM::G_WINDOW_EDITBOX::kDenied;
    // std::remove only moves the kept characters forward; erase then drops the leftover tail.
    denied.erase(std::remove(denied.begin(), denied.end(), u' '), denied.end());
    return denied;
}

} // namespace game
