// The level by keys on the real scene: what the arrows can reach is what a click can take
// (the trace's free cards and the deck), the focus starts on the first card in reading order
// and follows the arrows, and Enter and D answer the points whose clicks select, match and deal.
#include "game/app/trace.h"
#include "game/gameplay/board.h"
#include "game/gameplay/card.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/key_focus.h"
#include "game/gameplay/stockpile.h"
#include "tools/level/driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

std::string assetFile(const std::string& name) {
    const char* folder = std::getenv("PINFALL_ASSETS");
    return std::string(folder ? folder : "assets") + "/" + name;
}

class KeyFocus : public ::testing::Test {
protected:
    void SetUp() override {
        level_tool::DriverOptions options;
        options.seed = 77;
        std::string error;
        ASSERT_TRUE(driver.load(assetFile("Pack01/level_01.xml"), options, error)) << error;
        ASSERT_TRUE(driver.waitIdle());
    }
    game::sgBoard& board() { return driver.gameplay().board(); }
    TAM::gKeyAnswer key(int32_t code) { return focus.key(code, board(), driver.gameplay().hud()); }
    // The focus key's click carried out as the game does it, and the scene let settle.
    void press(int32_t code) {
        TAM::gKeyAnswer answer = key(code);
        ASSERT_EQ(answer.kind, TAM::gKeyAnswer::Click) << "key " << code;
        driver.click(static_cast<int32_t>(answer.at.x), static_cast<int32_t>(answer.at.y));
        ASSERT_TRUE(driver.waitIdle());
    }

    level_tool::LevelDriver driver;
    game::sgKeyFocus focus;
};

} // namespace

TEST_F(KeyFocus, TheTargetsAreTheCardsAClickCanTakeAndTheDeck) {
    std::vector<game::sgPressTarget> targets = game::pressTargets(board());
    std::set<std::string> names;
    for (const game::sgPressTarget& t : targets) {
        names.insert(t.name);
    }
    std::set<std::string> expected = {"deck"};
    for (const game::sgCard* card : board().cards()) {
        if (!card->live.removed && card->showsFace()) {
            expected.insert("card " + std::to_string(card->live.id));
        }
    }
    EXPECT_EQ(names, expected);
    EXPECT_GT(names.size(), 10u);
    // The points are the trace's: each hits its card alone.
    std::string line = game::gTrace::boardLine(driver.gameplay(), driver.host());
    for (const game::sgPressTarget& t : targets) {
        if (t.name == "deck") {
            continue;
        }
        std::string entry = t.name.substr(5) + ":";
        std::string point = ":" + std::to_string(static_cast<int>(t.click.x)) + "," +
                            std::to_string(static_cast<int>(t.click.y));
        EXPECT_NE(line.find(point), std::string::npos) << t.name << " in " << line;
        EXPECT_NE(line.find(entry), std::string::npos) << t.name << " in " << line;
    }
}

TEST_F(KeyFocus, ArrowsWalkTheRowsAndEnterSelectsAndMatches) {
    // The first card in reading order: the highest row's leftmost.
    std::string start = focus.name(board());
    std::vector<game::sgPressTarget> targets = game::pressTargets(board());
    const game::sgPressTarget* first = nullptr;
    for (const game::sgPressTarget& t : targets) {
        if (t.name == start) {
            first = &t;
        }
    }
    ASSERT_NE(first, nullptr);
    for (const game::sgPressTarget& t : targets) {
        EXPECT_GE(t.rect.centreY() + 1.0f, first->rect.centreY() - t.rect.h / 2) << t.name;
        if (std::abs(t.rect.centreY() - first->rect.centreY()) < 1.0f) {
            EXPECT_GE(t.rect.centreX(), first->rect.centreX()) << t.name;
        }
    }
    EXPECT_FALSE(focus.markShown());
    // Right along the row: every step lands further right on the same row, until the row ends.
    float x = first->rect.centreX();
    for (int i = 0; i < 20; ++i) {
        std::string before = focus.name(board());
        EXPECT_EQ(key(TAM::VK_RIGHT).kind, TAM::gKeyAnswer::Moved);
        std::string now = focus.name(board());
        if (now == before) {
            break;
        }
        for (const game::sgPressTarget& t : game::pressTargets(board())) {
            if (t.name == now) {
                EXPECT_GT(t.rect.centreX(), x) << now;
                EXPECT_NEAR(t.rect.centreY(), first->rect.centreY(), t.rect.h / 2) << now;
                x = t.rect.centreX();
            }
        }
    }
    EXPECT_TRUE(focus.markShown());
    focus.hideMark();
    EXPECT_FALSE(focus.markShown());

    // Enter on a card selects it, as its click does.
    press(TAM::VK_RETURN);
    std::string focused = focus.name(board());
    const game::sgCard* card = board().cardById(std::stoi(focused.substr(5)));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->live.selected) << focused;
    // D deals, whatever is focused.
    size_t stock = board().stockpile().stockpile.size();
    press('D');
    EXPECT_LT(board().stockpile().stockpile.size(), stock);
    // A key the level does not take, and the HUD's keys without a HUD, change nothing.
    EXPECT_EQ(key('Q').kind, TAM::gKeyAnswer::None);
    EXPECT_EQ(key(TAM::VK_TAB).kind, TAM::gKeyAnswer::None);
    EXPECT_EQ(key('J').kind, TAM::gKeyAnswer::Moved);
    EXPECT_EQ(key(TAM::VK_ESCAPE).kind, TAM::gKeyAnswer::Moved);
}

TEST_F(KeyFocus, AGoneCardHandsTheFocusToTheNearestTarget) {
    std::vector<game::sgPressTarget> targets = game::pressTargets(board());
    // Find a pair of one rank among the free cards and match it with Enter on each.
    for (size_t i = 0; i < targets.size(); ++i) {
        for (size_t j = i + 1; j < targets.size(); ++j) {
            if (targets[i].name == "deck" || targets[j].name == "deck") {
                continue;
            }
            const game::sgCard* a = board().cardById(std::stoi(targets[i].name.substr(5)));
            const game::sgCard* b = board().cardById(std::stoi(targets[j].name.substr(5)));
            if (a->live.value % 13 != b->live.value % 13) {
                continue;
            }
            driver.click(static_cast<int32_t>(targets[i].click.x),
                         static_cast<int32_t>(targets[i].click.y));
            ASSERT_TRUE(driver.waitIdle());
            // The focus is put on the second card by walking to it.
            for (int step = 0; step < 30 && focus.name(board()) != targets[j].name; ++step) {
                std::string now = focus.name(board());
                const game::sgPressTarget* at = nullptr;
                for (const game::sgPressTarget& t : targets) {
                    if (t.name == now) {
                        at = &t;
                    }
                }
                ASSERT_NE(at, nullptr);
                float dx = targets[j].rect.centreX() - at->rect.centreX();
                float dy = targets[j].rect.centreY() - at->rect.centreY();
                int32_t arrow = std::abs(dx) >= std::abs(dy)
                                    ? (dx > 0 ? TAM::VK_RIGHT : TAM::VK_LEFT)
                                    : (dy > 0 ? TAM::VK_DOWN : TAM::VK_UP);
                key(arrow);
            }
            ASSERT_EQ(focus.name(board()), targets[j].name);
            int32_t score = driver.gameplay().scoreEarned();
            press(TAM::VK_RETURN);
            EXPECT_GT(driver.gameplay().scoreEarned(), score);
            // The matched card has gone; the focus is on a target that is still there.
            std::string now = focus.name(board());
            EXPECT_NE(now, targets[j].name);
            EXPECT_NE(now, targets[i].name);
            EXPECT_FALSE(now.empty());
            return;
        }
    }
    GTEST_SKIP() << "no free pair in this deal";
}
