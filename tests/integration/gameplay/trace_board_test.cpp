// The board line of the game's trace (game/app/trace.h) on the real scene: it lists every
// card a click can take with its rank and a point that hits that card alone, and a level of
// Pack01 is played to its end by clicking only at the points the lines give, as the
// end-to-end test does through the window.
#include "game/app/trace.h"
#include "game/gameplay/board.h"
#include "game/gameplay/card.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/stockpile.h"
#include "tools/level/driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string assetFile(const std::string& name) {
    const char* folder = std::getenv("PINFALL_ASSETS");
    return std::string(folder ? folder : "assets") + "/" + name;
}

// One item of the free field, written id:rank:x,y. The rank stays text because it can be "*" as
// well as a number.
struct Entry {
    std::string id; // a board card's id, or sK for slot K
    std::string rank;
    int32_t x = 0;
    int32_t y = 0;
};

struct Line {
    std::map<std::string, std::string> fields;
    std::vector<Entry> free;
    int32_t deckX = 0;
    int32_t deckY = 0;
};

// Splits the line at white space and each word at its first '=', so a value may hold further '='
// signs but no spaces. Words without '=' are skipped. The deck and free values are then broken
// down further from the stored fields.
Line parse(const std::string& text) {
    Line line;
    std::istringstream words(text);
    std::string word;
    words >> word;
    EXPECT_EQ(word, "board");
    while (words >> word) {
        size_t eq = word.find('=');
        if (eq != std::string::npos) {
            line.fields[word.substr(0, eq)] = word.substr(eq + 1);
        }
    }
    // A missing deck field reads as empty text here, which leaves both coordinates at 0.
    std::sscanf(line.fields["deck"].c_str(), "%d,%d", &line.deckX, &line.deckY);
    std::istringstream entries(line.fields["free"]);
    std::string item;
    while (std::getline(entries, item, ';')) {
        // A lone "-" adds no entry, so free=- gives an empty list.
        if (item == "-") {
            continue;
        }
        Entry entry;
        size_t a = item.find(':');
        // For "23:4:310,220" the colons are at 2 and 4: the id is "23", the rank is the one
        // character from 3, and the point is read from 5 on.
        size_t b = item.find(':', a + 1);
        entry.id = item.substr(0, a);
        entry.rank = item.substr(a + 1, b - a - 1);
        std::sscanf(item.c_str() + b + 1, "%d,%d", &entry.x, &entry.y);
        line.free.push_back(entry);
    }
    return line;
}

class TraceBoard : public ::testing::Test {
protected:
    // Can be called again on the same driver to play another deal. It waits for the scene to
    // settle because the board line is empty while cards fly.
    void start(const std::string& level, uint32_t seed) {
        level_tool::DriverOptions options;
        options.seed = seed;
        std::string error;
        ASSERT_TRUE(driver.load(assetFile(level), options, error)) << error;
        ASSERT_TRUE(driver.waitIdle());
    }
    std::string line() { return game::gTrace::boardLine(driver.gameplay(), driver.host()); }

    level_tool::LevelDriver driver;
};

TEST_F(TraceBoard, ListsEveryFaceUpCardWithItsRankAndAPointOnItAlone) {
    start("Pack01/level_01.xml", 77);
    std::string text = line();
    ASSERT_FALSE(text.empty());
    Line board = parse(text);
    EXPECT_EQ(board.fields["pack"], "0");
    EXPECT_EQ(board.fields["level"], "0");
    EXPECT_EQ(board.fields["input"], "1");
    EXPECT_EQ(board.fields["try"], "1/2");
    const game::sgBoard& b = driver.gameplay().board();
    EXPECT_EQ(board.fields["stockpile"], std::to_string(b.stockpile().stockpile.size()));
    std::vector<const game::sgCard*> faceUp;
    for (const game::sgCard* card : b.cards()) {
        if (!card->live.removed && card->showsFace()) {
            faceUp.push_back(card);
        }
    }
    ASSERT_FALSE(faceUp.empty());
    // Equal counts, with the checks on each entry below, tie the list to the face-up board cards.
    // No slot card is expected before the first deal, and std::stoi would throw on an id such as
    // s0.
    ASSERT_EQ(board.free.size(), faceUp.size()) << text;
    for (const Entry& entry : board.free) {
        const game::sgCard* card = b.cardById(std::stoi(entry.id));
        ASSERT_NE(card, nullptr) << entry.id;
        EXPECT_TRUE(card->showsFace()) << entry.id;
        // Ranks repeat every 13 values: 4 and 17 both give 4.
        EXPECT_EQ(entry.rank, std::to_string(card->live.value % 13)) << entry.id;
        EXPECT_TRUE(card->hitTest(static_cast<float>(entry.x), static_cast<float>(entry.y)))
            << entry.id;
        // A point inside two cards would leave it open which of them a click takes, so the other
        // face-up cards must all miss it.
        for (const game::sgCard* other : faceUp) {
            if (other != card) {
                EXPECT_FALSE(
                    other->hitTest(static_cast<float>(entry.x), static_cast<float>(entry.y)))
                    << entry.id << "'s point also hits " << other->live.id;
            }
        }
    }
    // Nothing is printed while cards fly: a deal from the stockpile.
    driver.click(board.deckX, board.deckY);
    // A single step leaves the dealt cards in flight; waiting for idle here would let them land
    // and the line come back.
    driver.step();
    EXPECT_TRUE(line().empty());
    ASSERT_TRUE(driver.waitIdle());
    Line dealt = parse(line());
    EXPECT_EQ(std::stoul(dealt.fields["stockpile"]), b.stockpile().stockpile.size());
    // b refers to the live board, while the parsed fields still hold the count from before the
    // deal.
    EXPECT_LT(b.stockpile().stockpile.size(), std::stoul(board.fields["stockpile"]));
    int slots = 0;
    for (const Entry& entry : dealt.free) {
        slots += entry.id[0] == 's' ? 1 : 0;
    }
    EXPECT_GT(slots, 0) << "the dealt slot cards are not listed";
}

TEST_F(TraceBoard, AFrameIsPlayedToItsEndByClickingWhereTheLinesSay) {
    for (uint32_t seed : {5u, 606u, 7007u}) {
        SCOPED_TRACE(seed);
        start("Pack01/level_02.xml", seed);
        int32_t moves = 0;
        int32_t matches = 0;
        // The cap on moves stops a game that never ends, and the check after the loop then reports
        // it.
        while (!driver.gameplay().frameEnded() && moves < 400) {
            ASSERT_TRUE(driver.waitIdle());
            std::string text = line();
            ASSERT_FALSE(text.empty());
            Line board = parse(text);
            const Entry* first = nullptr;
            const Entry* second = nullptr;
            // The break leaves only the inner loop; the test on second ends the outer one.
            for (size_t i = 0; i < board.free.size() && second == nullptr; ++i) {
                for (size_t j = i + 1; j < board.free.size(); ++j) {
                    const Entry& a = board.free[i];
                    const Entry& c = board.free[j];
                    // "*" pairs with any rank, and the earliest pair wins: ranks 4, 9, *, 9 give 4
                    // with *, not the two nines.
                    if (a.rank == c.rank || a.rank == "*" || c.rank == "*") {
                        first = &a;
                        second = &c;
                        break;
                    }
                }
            }
            int32_t score = driver.gameplay().scoreEarned();
            if (second != nullptr) {
                // Both points come from the line read before the first click, and the score must
                // rise by the second click, with no wait between.
                driver.click(first->x, first->y);
                driver.click(second->x, second->y);
                EXPECT_GT(driver.gameplay().scoreEarned(), score)
                    << "no match from " << first->id << " and " << second->id << " in " << text;
                ++matches;
            } else if (board.fields["stockpile"] != "0") {
                driver.click(board.deckX, board.deckY);
            } else {
                // The bare deck panel has no size without its picture (no textures load
                // here), so the try is ended as the panel's click would end it.
                driver.pressDeck();
            }
            // Matches, deals and ended tries all count towards the cap.
            ++moves;
        }
        EXPECT_TRUE(driver.gameplay().frameEnded()) << "after " << moves << " moves: " << line();
        EXPECT_GT(matches, 5);
    }
}

} // namespace
