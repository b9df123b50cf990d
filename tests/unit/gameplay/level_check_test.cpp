// pinfall-level check over a table of broken level files: each problem on its own line.
#include "tools/level/level_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using level_tool::checkText;
using level_tool::Problem;

// Ten special cards (the pins) in a row, one ordinary card at the end: a level with nothing to
// report. Broken fixtures replace the marked lines.
std::string pins() {
    std::string text;
    for (int i = 0; i < 10; ++i) {
        // Ids run from 100 to 109 and x from 60 to 870 (60 + 90 * 9). The tests number their own
        // cards from 1 to 31 and aim dangling links at 99 or at 1000 and up, so a test card given
        // an id from 100 to 109 would become a duplicate of a pin.
        text += "  <card id=\"" + std::to_string(100 + i) + "\" x=\"" +
                std::to_string(60 + 90 * i) + "\" y=\"100\" isSpecial=\"1\"/>\n";
    }
    return text;
}

std::string level(const std::string& head, const std::string& cards) {
    return "<?xml version=\"1.0\"?>\n" + head + "\n" + pins() + cards + "</level>\n";
}

// One bonus card is declared, and bonus cards are checked against the ordinary cards, which the
// pins are not. A level with this head therefore needs an ordinary card of its own; the fixtures
// that add none bring a head that asks for no bonus cards.
const char* const kHead =
    R"(<level levelNumber="0" numberOfBonusCards="1" numberOfCardsInStockPile="16">)";

struct Fixture {
    const char* name;
    std::string text;
    int32_t line; // of the first problem
    // True for an error, false for a warning, the two words formatProblem writes.
    bool error;
    // Searched for within the message, so a distinctive part of it is enough.
    const char* words;
};

// The two cards' links mirror each other and 51 is the highest value allowed, so the level meets
// the mirror rule and sits right on the upper bound.
TEST(LevelCheck, SoundLevelHasNothingToReport) {
    std::string text =
        level(kHead, R"(  <card id="1" x="500" y="400" zLayer="1"><under>2</under></card>
  <card id="2" x="520" y="420" angle="15" assignedValue="51"><over>1</over></card>
)");
    EXPECT_TRUE(checkText(text).empty());
}

// A bad link is reported on its own line, not its card's: in "not mirrored" the card opens on 13
// and the link is on 14. Both cards of "cycle" carry mirrored links, which leaves the cycle as the
// first problem. "tilted over the edge" depends on its angle: a card 72 wide and 104 high at x 40
// ends at 4 when upright, but at 45 degrees it reaches (36 + 52) * 0.707, about 62, to each side
// and ends at -22.
TEST(LevelCheck, EachBrokenLevelIsReportedOnItsLine) {
    // pins() takes lines 3 to 12; the level's own cards start on line 13.
    const Fixture fixtures[] = {
        {"xml error", level(kHead, "  <card id=\"1\" x=\"5\" y=\"5\">\n"), 14, true, "XML"},
        {"no level", "<?xml version=\"1.0\"?>\n<levels/>\n", 1, true, "no <level>"},
        {"duplicate id",
         level(kHead, "  <card id=\"1\" x=\"500\" y=\"400\"/>\n"
                      "  <card id=\"1\" x=\"600\" y=\"400\"/>\n"),
         14, true, "duplicate id 1 (first on line 13)"},
        {"not mirrored",
         level(kHead, "  <card id=\"1\" x=\"500\" y=\"400\">\n"
                      "    <under>2</under></card>\n"
                      "  <card id=\"2\" x=\"600\" y=\"400\"/>\n"),
         14, true, "card 2 has no <over>1</over>"},
        {"not mirrored the other way",
         level(kHead, "  <card id=\"1\" x=\"500\" y=\"400\"/>\n"
                      "  <card id=\"2\" x=\"600\" y=\"400\"><over>1</over></card>\n"),
         14, true, "card 1 has no <under>2</under>"},
        {"dangling id",
         level(kHead, "  <card id=\"1\" x=\"500\" y=\"400\">\n"
                      "    <over>99</over></card>\n"),
         14, true, "names id 99, which no card has"},
        {"cycle",
         level(kHead,
               "  <card id=\"1\" x=\"500\" y=\"400\"><under>2</under><over>2</over></card>\n"
               "  <card id=\"2\" x=\"600\" y=\"400\"><under>1</under><over>1</over></card>\n"),
         13, true, "cycle: 1 -> 2 -> 1"},
        {"too many bonus cards",
         level(R"(<level numberOfBonusCards="3" numberOfCardsInStockPile="16">)",
               "  <card id=\"1\" x=\"500\" y=\"400\"/>\n"),
         2, true, "numberOfBonusCards 3 is more than the 1 ordinary cards"},
        {"assigned value",
         level(kHead, "  <card id=\"1\" x=\"500\" y=\"400\" assignedValue=\"52\"/>\n"), 13, true,
         "assignedValue 52, outside 0 to 51"},
        {"outside the picture", level(kHead, "  <card id=\"1\" x=\"1010\" y=\"400\"/>\n"), 13, true,
         "reaches outside the 1024 x 768 picture"},
        {"tilted over the edge",
         level(kHead, "  <card id=\"1\" x=\"40\" y=\"700\" angle=\"45\"/>\n"), 13, true, "outside"},
        {"x without y", level(kHead, "  <card id=\"1\" x=\"500\"/>\n"), 13, false, "x without y"},
        {"huge stockpile",
         level(R"(<level numberOfBonusCards="0" numberOfCardsInStockPile="99999999">)", ""), 2,
         true, "numberOfCardsInStockPile 99999999 is more than 1000"},
        {"level number", level(R"(<level levelNumber="-1" numberOfCardsInStockPile="16">)", ""), 2,
         false, "levelNumber -1 is outside 0 to 9"},
        {"nine pins", "<level>\n  <card id=\"1\" x=\"500\" y=\"400\" isSpecial=\"1\"/>\n</level>\n",
         1, false, "1 special cards (the pins), not 10"},
    };
    for (const Fixture& fixture : fixtures) {
        std::vector<Problem> problems = checkText(fixture.text);
        // Calling front() on an empty vector is undefined, so the test stops here when nothing was
        // reported. The checks below only record a failure and let the next fixture run.
        ASSERT_FALSE(problems.empty()) << fixture.name;
        // Later problems are not looked at: a fixture may cause several, but the expected one has
        // to be listed first.
        const Problem& first = problems.front();
        EXPECT_EQ(first.line, fixture.line) << fixture.name << ": " << first.message;
        EXPECT_EQ(first.error, fixture.error) << fixture.name;
        EXPECT_NE(first.message.find(fixture.words), std::string::npos)
            << fixture.name << ": " << first.message;
    }
}

TEST(LevelCheck, EachKindOfProblemIsListedABoundedNumberOfTimes) {
    // One card naming 100 ids no card has, one per line, and 30 cards with a value past 51.
    std::string cards = "  <card id=\"1\" x=\"500\" y=\"400\">\n";
    for (int i = 0; i < 100; ++i) {
        cards += "    <under>" + std::to_string(1000 + i) + "</under>\n";
    }
    cards += "  </card>\n";
    for (int i = 0; i < 30; ++i) {
        cards += "  <card id=\"" + std::to_string(2 + i) +
                 "\" x=\"500\" y=\"400\" assignedValue=\"60\"/>\n";
    }
    std::vector<Problem> problems = checkText(level(kHead, cards));
    size_t missing = 0, values = 0;
    std::vector<std::string> counts;
    for (const Problem& problem : problems) {
        // The closing count for the values also contains "outside 0 to 51". Without this skip it
        // would be counted as one more listed problem.
        if (problem.message.find("more of this kind") != std::string::npos) {
            counts.push_back(problem.message);
            continue;
        }
        missing += problem.message.find("which no card has") != std::string::npos ? 1 : 0;
        values += problem.message.find("outside 0 to 51") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(missing, level_tool::kMaxProblemsPerKind);
    EXPECT_EQ(values, level_tool::kMaxProblemsPerKind);
    // What is listed and what is counted add up to what the level holds: 100 links less 80 and 30
    // values less 10 both leave 20 listed.
    EXPECT_EQ(counts,
              (std::vector<std::string>{"80 more of this kind: a link to an id no card has",
                                        "10 more of this kind: an assignedValue outside 0 to 51"}));
    // The listed ones keep their own lines: the first dangling id is on line 14.
    auto first = std::find_if(problems.begin(), problems.end(), [](const Problem& p) {
        return p.message.find("names id 1000,") != std::string::npos;
    });
    ASSERT_NE(first, problems.end());
    EXPECT_EQ(first->line, 14);
}

TEST(LevelCheck, SettingsWarnWhereTheMultiplierStopsGrowing) {
    // The expected multiplier fits the first m at which (m - 1) * time_reduction reaches
    // time_decrease: 8 * 0.5 = 4.0 gives 9. The probabilities add up to 1, so the multiplier's
    // warning stands alone.
    std::vector<Problem> problems = checkText(R"(<settings><gameprocess>
      <multipler time_reduction="0.5" time_decrease="4.0" action_to_multipler="3"/>
      <bonuses><b type="player_money" probability="0.5"/><b type="special" probability="0.5"/></bonuses>
    </gameprocess></settings>)");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_FALSE(problems[0].error);
    EXPECT_EQ(problems[0].line, 2);
    EXPECT_NE(problems[0].message.find("at multiplier 9"), std::string::npos)
        << problems[0].message;
    // With steps of 1.5 the limit is passed rather than met: 2 * 1.5 = 3.0 is still short of 4.0
    // at multiplier 3, and 3 * 1.5 = 4.5 is past it at 4.
    problems = checkText(R"(<settings><gameprocess>
      <multipler time_reduction="1.5" time_decrease="4.0" action_to_multipler="3"/>
      <bonuses><b type="player_money" probability="1"/></bonuses></gameprocess></settings>)");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find("at multiplier 4"), std::string::npos)
        << problems[0].message;
    // Here the probabilities add up to 0.7 instead of 1, and that problem is listed ahead of the
    // error.
    problems = checkText(R"(<settings><gameprocess>
      <multipler time_decrease="4.0" action_to_multipler="3"/>
      <bonuses><b type="special" probability="0.7"/></bonuses></gameprocess></settings>)");
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].message.find("add up to 0.7"), std::string::npos);
    EXPECT_TRUE(problems[1].error);
}

TEST(LevelCheck, ProblemsAreWrittenFileLineMessage) {
    EXPECT_EQ(level_tool::formatProblem("a.xml", Problem{7, true, "bad"}), "a.xml:7: error: bad");
    EXPECT_EQ(level_tool::formatProblem("a.xml", Problem{2, false, "odd"}),
              "a.xml:2: warning: odd");
}

} // namespace
