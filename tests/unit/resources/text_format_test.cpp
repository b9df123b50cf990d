// The formatter for formats that come from data: each argument fills only a conversion of its
// own kind, in order, and everything else stays as written.
#include "engine/resources/text_format.h"

#include <gtest/gtest.h>

namespace {

using TAM::formatText;
using TAM::gTextArg;

TEST(TextFormat, FillsOnlyTheGivenArgumentsOfTheirKind) {
    const std::u16string name = u"Zoë";
    struct Case {
        std::u16string format;
        std::u16string expected;
    } withName[] = {
        {u"Hello, %s!", u"Hello, Zoë!"},
        {u"Hello, %ls!", u"Hello, Zoë!"},
        {u"%s and %s", u"Zoë and %s"}, // one argument fills one conversion
        {u"%d points", u"%d points"},  // a name is never taken for a number
        {u"%n%p%x %s", u"%n%p%x Zoë"}, // unknown conversions stay as text
        {u"100%% %s", u"100% Zoë"},
        {u"[%6s][%-6s]", u"[   Zoë][%-6s]"},
        {u"%", u"%"},
        {u"ends with %-", u"ends with %-"},
        {u"%999s", u"%999s"}, // no width past 99
    };
    for (const Case& c : withName) {
        EXPECT_EQ(formatText(c.format, name), c.expected);
    }
    struct NumberCase {
        std::u16string format;
        int64_t value;
        std::u16string expected;
    } withNumber[] = {
        {u"%d pins", 7, u"7 pins"},
        {u"%i", -12, u"-12"},
        {u"%04d", -5, u"-005"},
        {u"%-4d|", 3, u"3   |"},
        {u"%s has %d", 3, u"%s has 3"}, // the number goes to its own
                                        // kind only
        {u"%d %d", 1, u"1 %d"},
        {u"%lld", 5, u"%lld"},
        {u"%f", 5, u"%f"},
    };
    for (const NumberCase& c : withNumber) {
        EXPECT_EQ(formatText(c.format, c.value), c.expected);
    }
}

TEST(TextFormat, SeveralArgumentsInOrder) {
    EXPECT_EQ(formatText(u"Delete %s with %d pins?", {gTextArg(u"Ana"), gTextArg(int64_t{42})}),
              u"Delete Ana with 42 pins?");
    // A format that asks for the kinds the other way round fills nothing it cannot.
    EXPECT_EQ(formatText(u"%d %s", {gTextArg(u"Ana"), gTextArg(int64_t{42})}), u"%d Ana");
    EXPECT_EQ(formatText(u"no conversions", {gTextArg(u"Ana")}), u"no conversions");
    EXPECT_EQ(formatText(u"%s %s %s", {}), u"%s %s %s");
}

} // namespace
