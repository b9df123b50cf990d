#include "engine/resources/text_format.h"

#include <vector>

namespace TAM {

namespace {

struct Spec {
    bool left = false;
    bool zeros = false;
    size_t width = 0;
    // 'd' for an integer, 's' for a text, 0 for no conversion this formatter knows.
    char kind = 0;
    // Index just past the conversion.
    size_t end = 0;
};

// Reads the conversion starting at format[i] == '%'.
Spec readSpec(std::u16string_view format, size_t i) {
    Spec spec;
    size_t j = i + 1;
    while (j < format.size() && (format[j] == u'-' || format[j] == u'0')) {
        spec.left = spec.left || format[j] == u'-';
        spec.zeros = spec.zeros || format[j] == u'0';
        ++j;
    }
    size_t digits = 0;
    while (j < format.size() && format[j] >= u'0' && format[j] <= u'9') {
        if (++digits > 2) {
            return spec; // a width past 99 is no conversion of ours
        }
        spec.width = spec.width * 10 + static_cast<size_t>(format[j] - u'0');
        ++j;
    }
    if (j < format.size() && format[j] == u'l' && j + 1 < format.size() && format[j + 1] == u's') {
        ++j;
    }
    if (j >= format.size()) {
        return spec;
    }
    char16_t c = format[j];
    if (c == u'd' || c == u'i') {
        spec.kind = 'd';
    } else if (c == u's' || c == u'S') {
        spec.kind = 's';
    }
    spec.end = j + 1;
    return spec;
}

std::u16string pad(std::u16string text, const Spec& spec, bool negative) {
    if (text.size() >= spec.width) {
        return text;
    }
    size_t count = spec.width - text.size();
    if (spec.left) {
        text.append(count, u' ');
    } else if (spec.zeros && spec.kind == 'd') {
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
        Spec spec = readSpec(format, i);
        const gTextArg* argument = next < args.size() ? args[next] : nullptr;
        bool fits = argument != nullptr &&
                    ((spec.kind == 'd' && std::holds_alternative<int64_t>(*argument)) ||
                     (spec.kind == 's' && std::holds_alternative<std::u16string>(*argument)));
        if (!fits) {
            // Not ours to fill: the percent sign stays as text and the rest follows as it is.
            out += c;
            ++i;
            continue;
        }
        if (spec.kind == 'd') {
            int64_t value = std::get<int64_t>(*argument);
            std::string digits = std::to_string(value);
            out += pad(std::u16string(digits.begin(), digits.end()), spec, value < 0);
        } else {
            out += pad(std::get<std::u16string>(*argument), spec, false);
        }
        ++next;
        i = spec.end;
    }
    return out;
}

} // namespace TAM
