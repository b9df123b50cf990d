// The screen-flow table and the windows that follow it: what a click leads to, and which
// steps wait until the clicked window has closed.
#include "game/screens/screen_flow.h"
#include "tests/unit/screens/screens_fixture.h"

#include <set>

using namespace TAM;
using screens_test::ScreensTest;

namespace {

// A window with one button per id 1 to 8 in a row: id n at x = 60 + 110 (n - 1), y = 384.
std::string buttons() {
    std::string gui;
    // The 512 turns a picture coordinate into one counted from the middle, which POSITION expects:
    // id 1 gets 60 - 512 = -452 and id 8 gets 830 - 512 = 318.
    for (int id = 1; id <= 8; ++id) {
        gui += "<BUTTON5 ID=\"" + std::to_string(id) + "\" TEXTURE=\"btn.png\"><POSITION>" +
               std::to_string(60 + 110 * (id - 1) - 512) + " 0</POSITION></BUTTON5>";
    }
    return gui;
}

// Gives the picture coordinate for a click, for example 60 + 110 * 2 = 280 for id 3. The spacing
// must match the one in buttons(), or clicks miss their button.
int buttonX(int id) {
    return 60 + 110 * (id - 1);
}

class FlowTest : public ScreensTest {
protected:
    // The extra attributes are appended straight after the quote that closes _name, so they must
    // begin with a blank. Windows made with buttons have them all at the same places, so when two
    // overlap the upper one has to receive the click; pass false for a window that must not get in
    // the way.
    void window(const std::string& type, const std::string& name, const std::string& extra = {},
                bool withButtons = true) {
        registerAll({windowXml("_type=\"" + type + "\" _name=\"" + name + "\"" + extra,
                               withButtons ? buttons() : std::string())});
    }
    void click(int id) { clickAt(buttonX(id), 384); }
    // Drops what the opening itself logged, so that the next host.take() in a test reports only
    // what its clicks caused.
    void open(const std::string& name) {
        windows->show(name, false);
        settle();
        host.take();
    }
};

TEST_F(FlowTest, TheTableNamesOnlyTheGamesWindowsAndEveryClickOnce) {
    // A window name in the table is a plain string, so a misspelt one would only show up as a
    // click that leads nowhere. This list catches it, and a new window has to be added here before
    // a row may use it.
    const std::set<std::string> names = {"window_background",
                                         "window_black_screen",
                                         "title",
                                         "title_top",
                                         "title_logo",
                                         "title_exit",
                                         "player_list",
                                         "player_enter_name",
                                         "player_confirm_delete",
                                         "mode_select",
                                         "mode_select_pack_lock",
                                         "packs",
                                         "levels",
                                         "levels_confirm_from_begin",
                                         "options",
                                         "credits",
                                         "help",
                                         "shop",
                                         "trophy",
                                         "trophy_get",
                                         "statistics",
                                         "statistics_confirm_reset",
                                         "gameplay_pause",
                                         "gameplay_score",
                                         "gameplay_finish",
                                         "tutorial_skip",
                                         "purchase_success",
                                         "save_notice"};
    std::set<std::pair<std::string, int32_t>> seen;
    for (const game::gFlowRow& row : game::screenFlow()) {
        EXPECT_TRUE(names.count(row.window)) << row.window;
        // emplace() reports false for a pair that is already in the set, so a second row for the
        // same window and id fails here. findFlow() takes just that pair and could not tell the
        // two rows apart.
        EXPECT_TRUE(seen.emplace(row.window, row.id).second) << row.window << " " << row.id;
        for (const game::gFlowStep& step : row.steps) {
            // The argument is a window name only for these two actions; what other steps carry is
            // not looked up among the names.
            if (step.action == game::gFlowAction::Show || step.action == game::gFlowAction::Hide) {
                EXPECT_TRUE(names.count(step.argument)) << step.argument;
            }
            if (step.action == game::gFlowAction::LevelCommand) {
                // rfind() with position 0 can match only at the very start, so this is a prefix
                // test: "level_resume" gives 0, while a text with "level_" further in gives npos.
                EXPECT_EQ(step.argument.rfind("level_", 0), 0u) << step.argument;
            }
        }
    }
    // Rows the title screens and the plain windows rely on; the screens with classes of their
    // own have none.
    for (auto [window, id] :
         std::vector<std::pair<std::string, int32_t>>{{"title", 3},
                                                      {"title", 4},
                                                      {"title", 5},
                                                      {"title", 6},
                                                      {"title_top", 3},
                                                      {"mode_select_pack_lock", 1},
                                                      {"purchase_success", 1},
                                                      {"save_notice", 1}}) {
        EXPECT_NE(game::findFlow(window, id), nullptr) << window << " " << id;
    }
    // A pair without a row gives null, and window names compare with their case, so "Title" does
    // not find the rows of "title".
    EXPECT_EQ(game::findFlow("title", 1), nullptr);
    EXPECT_EQ(game::findFlow("Title", 3), nullptr);
}

TEST_F(FlowTest, PauseCommandsReachTheLevelOnlyOnceThePauseMenuHasClosed) {
    const std::vector<std::pair<int, std::string>> cases = {{1, "level level_resume"},
                                                            {2, "level level_restart"},
                                                            {4, "level level_close_levels"},
                                                            {5, "level level_close_main_menu"}};
    // The hide time keeps the menu in its closing fade when click() returns. Without it there
    // might be no moment left in which to see that the command is still held back.
    window("SG_WINDOW_PAUSE", "gameplay_pause", R"( _typeClose="SH_FADE" _timeHide="1")");
    for (const auto& [id, command] : cases) {
        open("gameplay_pause");
        click(id);
        // This must come before settle(), which runs the closing to its end and with it releases
        // the command.
        EXPECT_TRUE(host.take().empty()) << "sent while still closing: " << id;
        settle();
        EXPECT_EQ(host.take(), std::vector<std::string>{command});
        EXPECT_FALSE(windows->isShown("gameplay_pause"));
    }
}

TEST_F(FlowTest, PauseOptionsOpensTheOptionsOverThePauseMenu) {
    window("SG_WINDOW_PAUSE", "gameplay_pause");
    // The higher layer puts the options above the pause menu, which stays shown beneath them.
    window("SG_WINDOW_OPTIONS", "options", R"( _layer="3")");
    open("gameplay_pause");
    click(3);
    settle();
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"gameplay_pause", "options"}));
    EXPECT_TRUE(host.take().empty());
}

TEST_F(FlowTest, OptionsOkSavesCancelDoesNotAndBothClose) {
    window("SG_WINDOW_OPTIONS", "options");
    window("SG_WINDOW_CREDITS", "credits", R"( _layer="4")");
    open("options");
    click(6);
    settle();
    EXPECT_TRUE(windows->isShown("credits"));
    // Both windows have a button 1 at the same place. The credits lie on layer 4, so they take
    // this click and close, and the options are still there for the Cancel that follows.
    click(1);
    settle();
    EXPECT_FALSE(windows->isShown("credits"));
    // Button 4 is Cancel and button 3, further down, is OK. Cancel must leave the log empty, while
    // OK must log the two saves in this order.
    click(4);
    settle();
    EXPECT_FALSE(windows->isShown("options"));
    EXPECT_TRUE(host.take().empty());
    open("options");
    click(3);
    settle();
    EXPECT_FALSE(windows->isShown("options"));
    EXPECT_EQ(host.take(), (std::vector<std::string>{"save players", "save settings"}));
}

TEST_F(FlowTest, ExitAsksFirstAndOnlyYesEndsTheGame) {
    window("SG_WINDOW_TITLE", "title");
    window("G_WINDOW_CONFIRM", "title_exit", R"( _layer="5" _modal="1")");
    // The two answers that decline come first and Yes, button 3, comes last. The host only records
    // the quit, so the test itself runs on after it.
    for (int answer : {4, 5, 3}) {
        open("title");
        click(3);
        settle();
        ASSERT_TRUE(windows->isShown("title_exit"));
        // For answer 3 this hits the same spot as the click that opened the question. The
        // question's own button gets it because that window is modal and lies on layer 5.
        click(answer);
        settle();
        EXPECT_FALSE(windows->isShown("title_exit"));
        EXPECT_EQ(host.take(),
                  answer == 3 ? std::vector<std::string>{"quit"} : std::vector<std::string>{});
    }
}

TEST_F(FlowTest, ChangePlayerTakesTheTitleScreensAwayAndBringsThemBackWhenTheListCloses) {
    // Of the title screens only "title" gets buttons; otherwise the click on id 6 could land on
    // another window that covers the same spot.
    window("G_WINDOW_SIMPLE", "window_background", {}, false);
    window("SG_WINDOW_TITLE", "title");
    window("G_WINDOW_SIMPLE", "title_top", {}, false);
    window("G_WINDOW_SIMPLE", "title_logo", {}, false);
    window("SG_WINDOW_PLAYERS", "player_list");
    host.showTitle();
    settle();
    // Clears the log after the first showTitle(), so the "show title" expected below can only come
    // from closing the player list.
    host.take();
    click(6);
    settle();
    // The backdrop stays while the title, its top and its logo are gone.
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"player_list", "window_background"}));
    click(8);
    settle();
    EXPECT_EQ(host.take(), std::vector<std::string>{"show title"});
    EXPECT_EQ(shownNames(),
              (std::vector<std::string>{"title", "title_logo", "title_top", "window_background"}));
}

TEST_F(FlowTest, APlainNoticeClosesOnItsButtonAndAPlainBackdropIgnoresClicks) {
    // Both windows have the same type and the same buttons, so only their names can make the same
    // click act differently: "purchase_success" has a row for id 1 in the flow table.
    window("G_WINDOW_SIMPLE", "purchase_success");
    window("G_WINDOW_SIMPLE", "window_background");
    open("window_background");
    click(1);
    settle();
    EXPECT_TRUE(windows->isShown("window_background"));
    windows->queue("purchase_success", false);
    settle();
    click(1);
    settle();
    EXPECT_FALSE(windows->isShown("purchase_success"));
    // The click that closed the notice must not take the backdrop along, although it has a button
    // at that very place.
    EXPECT_TRUE(windows->isShown("window_background"));
}

} // namespace
