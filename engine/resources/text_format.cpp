/*
 * Builds the output in one pass over the format, copying plain characters and parsing a conversion
 * at each percent sign. The parsed kind is checked against the next unused argument, and only a
 * match consumes that argument, pads its text and jumps past the conversion. A mismatch costs
 * nothing but the percent sign, so the same argument waits for a later conversion.
 */
#include "engine/resources/text_format.h"

#include <vector>

namespace TAM {

namespace {

struct Conversion {
    bool left = false;
    bool zeros = false;
    size_t width = 0;
    // 'd' for an integer, 's' for a text, 0 for no conversion this formatter knows.
    char kind = 0;
    // Index just past the conversion.
    size_t end = 0;
};

// Reads the conversion starting at format[i] == '%'.
Conversion readConversion(std::u16string_view format, size_t i) {
    Conversion conv;
    size_t j = i + 1;
    // Flags are taken first, so in "%05d" the 0 sets zeros and only the 5 counts as width.
    while (j < format.size() && (format[j] == u'-' || format[j] == u'0')) {
        conv.left = conv.left || format[j] == u'-';
        conv.zeros = conv.zeros || format[j] == u'0';
        ++j;
    }
    size_t digits = 0;
    while (j < format.size() && format[j] >= u'0' && format[j] <= u'9') {
        if (++digits > 2) {
            return conv; // a width past 99 is no conversion of ours
        }
        conv.width = conv.width * 10 + static_cast<size_t>(format[j] - u'0');
        ++j;
    }
    // The l is skipped only before s; "%ld" therefore stops at the l and keeps kind 0.
    if (j < format.size() && format[j] == u'l' && j + 1 < format.size() && format[j + 1] == u's') {
        ++j;
    }
    if (j >= format.size()) {
        return conv;
    }
    char16_t c = format[j];
    if (c == u'd' || c == u'i') {
        conv.kind = 'd';
    } else if (c == u's' || c == u'S') {
        conv.kind = 's';
    }
    conv.end = j + 1;
    return conv;
}

// Width is a minimum in UTF-16 units: longer text is returned whole, never cut. The '-' flag
// overrides '0', and texts are filled with spaces even when '0' is given.
std::u16string pad(std::u16string text, const Conversion& conv, bool negative) {
    if (text.size() >= conv.width) {
        return text;
    }
    size_t count = conv.width - text.size();
    if (conv.left) {
        text.append(count, u' ');
    } else if (conv.zeros && conv.kind == 'd') {
        // Zeros go behind the minus sign: -7 under "%04d" becomes "-007".
        text.insert(negative ? 1 : 0, count, u'0');
    } else {
        text.insert(0, count, u' ');
    }
    return text;
}

} // namespace

std::u16string formatText(std::u16string_view format, std::initializer_list<gTextArg> arguments) {
    std::vector<const gTextArg*> args;
    for (const gTextArg& argument : arguments) {
        args.push_back(&argument);
    }
    size_t next = 0;
    std::u16string out;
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
        Conversion conv = readConversion(format, i);
        const gTextArg* argument = next < args.size() ? args[next] : nullptr;
        bool fits = argument != nullptr &&
                    ((conv.kind == 'd' && std::holds_alternative<int64_t>(*argument)) ||
                     (conv.kind == 's' && std::holds_alternative<std::u16string>(*argument)));
        if (!fits) {
            // Not ours to fill: the percent sign stays as text and the rest follows as it is.
            out += c;
            // Only the percent sign is passed, so the characters after it are scanned again:
            // "%5%d" with 7 gives "%57", and "%s %d" with 7 gives "%s 7".
            ++i;
            continue;
        }
        if (conv.kind == 'd') {
            int64_t value = std::get<int64_t>(*argument);
            std::string digits = std::to_string(value);
            out += pad(std::u16string(digits.begin(), digits.end()), conv, value < 0);
        } else {
            out += pad(std::get<std::u16string>(*argument), conv, false);
        }
        ++next;
        i = conv.end;
    }
    return out;
}

} // namespace TAM
