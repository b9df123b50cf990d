// The player list: new players join the list without becoming current, the delete question
// names the selected player with the layout's format each time, choosing makes the selected
// player current, and a list longer than the box's rows pages instead of dropping names.
#include "engine/gui/button.h"
#include "engine/gui/dialogs.h"
#include "engine/gui/label.h"
#include "engine/gui/listbox.h"
#include "game/screens/window_players.h"
#include "tests/unit/screens/screens_fixture.h"

using namespace TAM;
using screens_test::ScreensTest;

namespace {

// Drives the player list window with simulated clicks and typed keys, while a recording host keeps
// the players and logs what the window asks of the game. SetUp registers the list, the name entry
// box and the delete question, and keeps pointers to the list window and its list box. A test
// fills the host, opens the window, clicks at the buttons' layout positions, then compares the
// rows, the selected name and the host's log. The log is emptied by reading it, so an expectation
// covers only the calls since the last take.
constexpr int kRows = 3;

class PlayersTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Loaded before the windows are built: the question label below names its text by this
        // key.
        host.setStrings({{"delete_question", "Delete %s for good?"}});
        // The button positions are offsets from the screen's centre, and the tests pass the same
        // numbers to click. In the list, 5 makes a player, 6 deletes, 8 chooses, 9 and 10 turn
        // pages back and forward, and 11 goes back. In the question, 3 deletes and 4 keeps. Moving
        // a button here means changing the clicks too.
        registerAll({
            windowXml(
                R"(_type="SG_WINDOW_PLAYERS" _name="player_list" _layer="1")",
                R"(<LISTBOX ID="4" LIST_TEXTURE="box.png" PANEL_TEXTURE="box.png" SLIDER12_TEXTURE="box.png" FONT="font.xml" FONT_TEXTURE="font.png" VISIBLE_COUNT="3" MAX_ROW="3"><SIZE>300 120</SIZE><POSITION>0 -200</POSITION></LISTBOX>
                         <BUTTON5 ID="5" TEXTURE="btn.png"><POSITION>-250 0</POSITION></BUTTON5>
                         <BUTTON5 ID="6" TEXTURE="btn.png"><POSITION>0 0</POSITION></BUTTON5>
                         <BUTTON5 ID="8" TEXTURE="btn.png"><POSITION>250 0</POSITION></BUTTON5>
                         <BUTTON5 ID="9" TEXTURE="btn.png"><POSITION>-250 100</POSITION></BUTTON5>
                         <BUTTON5 ID="10" TEXTURE="btn.png"><POSITION>250 100</POSITION></BUTTON5>
                         <BUTTON5 ID="11" TEXTURE="btn.png"><POSITION>0 100</POSITION></BUTTON5>)"),
            windowXml(R"(_type="G_WINDOW_EDITBOX" _name="player_enter_name" _modal="1" _layer="5")",
                      R"(<LINEBOX ID="2" TEXTURE="box.png" FONT="font.xml" FONT_TEXTURE="font.png"/>
                         <BUTTON5 ID="3" TEXTURE="btn.png"><POSITION>-100 200</POSITION></BUTTON5>
                         <BUTTON5 ID="4" TEXTURE="btn.png"><POSITION>100 200</POSITION></BUTTON5>)"),
            windowXml(
                R"(_type="SG_WINDOW_CONFIRM_EX" _name="player_confirm_delete" _modal="1" _layer="6")",
                R"(<WLABEL ID="2" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="delete_question"/>
                         <BUTTON5 ID="3" TEXTURE="btn.png"><POSITION>-100 250</POSITION></BUTTON5>
                         <BUTTON5 ID="4" TEXTURE="btn.png"><POSITION>100 250</POSITION></BUTTON5>)"),
        });
        players = static_cast<game::SG_WINDOW_PLAYERS*>(windows->find("player_list"));
        list = static_cast<TC_GUI_LISTBOX*>(players->gui().find(4));
    }
    // Goes straight to the host and not through the name box, so it is called before open, or the
    // list is closed and opened again afterwards.
    void addPlayers(std::initializer_list<const char16_t*> names) {
        for (const char16_t* name : names) {
            host.createPlayer(name);
        }
        // Empties the log, so that the setup's own entries don't turn up in a later expectation.
        host.take();
    }
    void open() {
        windows->show("player_list", false);
        settle();
    }
    // Takes offsets from the centre of the screen: click(-250, 0) lands on 262, 384, the button
    // that makes a player. It settles afterwards because a click may open or close a window.
    void click(int x, int y) {
        clickAt(512 + x, 384 + y);
        settle();
    }
    // Runs a frame after each key, so a test can check the OK button's state as soon as this
    // returns.
    void type(const std::u16string& text) {
        for (char16_t c : text) {
            typeKey(keyFor(c), c);
            frame();
        }
    }
    // False for a hidden button as well as a disabled one. The id must be in the list window's
    // layout, as the result of find is used unchecked.
    bool normal(int32_t id) {
        auto* b = static_cast<TC_GUI_BUTTON5*>(players->gui().find(id));
        return b->visible && b->state() != TC_GUI_BUTTON5::DISABLED;
    }
    // Gives the names on the page in view, not the whole roster: with seven players and three rows
    // it returns at most three.
    std::vector<std::u16string> rows() {
        std::vector<std::u16string> out;
        for (size_t i = 0; i < list->itemCount(); ++i) {
            out.push_back(list->item(static_cast<int32_t>(i)));
        }
        return out;
    }
    std::u16string question() {
        return static_cast<TC_GUI_WLABEL*>(windows->find("player_confirm_delete")->gui().find(2))
            ->text();
    }

    game::SG_WINDOW_PLAYERS* players = nullptr;
    TC_GUI_LISTBOX* list = nullptr;
};

TEST_F(PlayersTest, OpeningSelectsTheCurrentPlayerOrTheFirstAndAnEmptyListCannotDelete) {
    open();
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(normal(6));
    EXPECT_TRUE(normal(5));
    windows->hide("player_list", true);
    settle();
    addPlayers({u"Ann", u"Bob"});
    open();
    EXPECT_EQ(players->selectedName(), u"Ann");
    windows->hide("player_list", true);
    settle();
    // Sets the field directly, which logs nothing. The list was closed first because the selection
    // is checked as it stands on opening.
    host.current = host.findPlayer(u"Bob");
    open();
    EXPECT_EQ(players->selectedName(), u"Bob");
    EXPECT_TRUE(normal(6));
}

// Back leaves the list for the title with the current player as it was, even with another
// row selected.
TEST_F(PlayersTest, BackLeavesTheCurrentPlayerAsItWas) {
    addPlayers({u"Ann", u"Bob"});
    host.current = host.findPlayer(u"Ann");
    open();
    list->selectByText(u"Bob");
    click(0, 100);
    EXPECT_FALSE(windows->isShown("player_list"));
    EXPECT_EQ(host.current, host.findPlayer(u"Ann"));
    // The log holds the title alone, so going back neither set a current player nor saved.
    EXPECT_EQ(host.take(), std::vector<std::string>{"show title"});
}

TEST_F(PlayersTest, ANewPlayerIsListedAndSelectedButNotMadeCurrentAndAUsedNameIsRefused) {
    addPlayers({u"Ann"});
    host.current = host.findPlayer(u"Ann");
    open();
    click(-250, 0);
    ASSERT_TRUE(windows->isShown("player_enter_name"));
    type(u"Ann");
    auto* entry = static_cast<G_WINDOW_EDITBOX*>(windows->find("player_enter_name"));
    EXPECT_EQ(entry->okButton()->state(), TC_GUI_BUTTON5::DISABLED);
    // The box still holds Ann, so one more letter makes the unused name Anne and OK can be
    // clicked.
    type(u"e");
    click(-100, 200);
    EXPECT_EQ(rows(), (std::vector<std::u16string>{u"Ann", u"Anne"}));
    EXPECT_EQ(players->selectedName(), u"Anne");
    EXPECT_EQ(host.current, host.findPlayer(u"Ann"));
    // A change of current player would add an entry such as "current Anne". Its absence, with Ann
    // still current above, shows that making a player does not choose it.
    EXPECT_EQ(host.take(),
              (std::vector<std::string>{"create Anne", "save players", "save settings"}));
}

TEST_F(PlayersTest, TheDeleteQuestionNamesEachPlayerWithTheSameFormat) {
    addPlayers({u"Ann", u"Bob", u"Cy"});
    host.current = host.findPlayer(u"Bob");
    open();
    click(0, 0);
    ASSERT_TRUE(windows->isShown("player_confirm_delete"));
    EXPECT_EQ(question(), u"Delete Bob for good?");
    click(100, 250); // keep
    EXPECT_EQ(rows().size(), 3u);
    list->selectByText(u"Cy");
    click(0, 0);
    EXPECT_EQ(question(), u"Delete Cy for good?") << "the format, not the last question";
    click(-100, 250); // delete
    EXPECT_EQ(rows(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
    // Cy was selected and is gone, so the selection falls back to the current player and not to
    // the first row.
    EXPECT_EQ(players->selectedName(), u"Bob");
    // A name that is a format of its own is only text.
    addPlayers({u"%s%d"});
    windows->hide("player_list", true);
    settle();
    open();
    list->selectByText(u"%s%d");
    click(0, 0);
    EXPECT_EQ(question(), u"Delete %s%d for good?");
}

TEST_F(PlayersTest, DeletingTheCurrentPlayerLeavesNoneAndChoosingMakesTheSelectedCurrent) {
    addPlayers({u"Ann", u"Bob"});
    host.current = host.findPlayer(u"Ann");
    open();
    click(0, 0);
    click(-100, 250);
    EXPECT_EQ(host.current, nullptr);
    EXPECT_EQ(rows(), (std::vector<std::u16string>{u"Bob"}));
    EXPECT_EQ(players->selectedName(), u"Bob") << "with no current player the first is picked";
    // Drops the entries of the deletion, leaving only what choosing logs.
    host.take();
    click(250, 0);
    EXPECT_EQ(host.current, host.findPlayer(u"Bob"));
    EXPECT_FALSE(windows->isShown("player_list"));
    EXPECT_EQ(host.take(), (std::vector<std::string>{"current Bob", "show title"}));
}

TEST_F(PlayersTest, MorePlayersThanRowsArePagedAndEveryOneCanBeReached) {
    addPlayers({u"A1", u"A2", u"A3", u"B1", u"B2", u"C1", u"C2"});
    // B2 is the fifth name, index 4, and 4 / 3 = 1, so the list opens on the middle of three
    // pages, where both page buttons work.
    host.current = host.findPlayer(u"B2");
    open();
    EXPECT_EQ(players->pageCount(), 3);
    EXPECT_EQ(rows(), (std::vector<std::u16string>{u"B1", u"B2", u"C1"}));
    EXPECT_EQ(players->selectedName(), u"B2");
    EXPECT_TRUE(normal(9));
    EXPECT_TRUE(normal(10));
    click(250, 100);
    EXPECT_EQ(rows(), (std::vector<std::u16string>{u"C2"}));
    EXPECT_FALSE(normal(10));
    EXPECT_TRUE(normal(5)) << "a full page still lets a player be made";
    // Two steps back from the last page reach the first.
    click(-250, 100);
    click(-250, 100);
    EXPECT_EQ(rows(), (std::vector<std::u16string>{u"A1", u"A2", u"A3"}));
    EXPECT_FALSE(normal(9));
}

// Turning pages only looks: the player picked stays picked until another row is clicked.
TEST_F(PlayersTest, ThePickStaysAcrossPagesUntilAnotherRowIsClicked) {
    addPlayers({u"A1", u"A2", u"A3", u"B1", u"B2", u"C1", u"C2"});
    host.current = host.findPlayer(u"B2");
    open();
    click(250, 100);
    ASSERT_EQ(rows(), (std::vector<std::u16string>{u"C2"}));
    EXPECT_EQ(players->selectedName(), u"B2");
    EXPECT_TRUE(normal(6)) << "the pick on another page can still be deleted";
    click(-250, 100);
    // An empty text stands for no selection, so a lost pick fails the comparison instead of being
    // dereferenced.
    EXPECT_EQ(list->selectedItem() ? *list->selectedItem() : u"", u"B2") << "shown on its page";
    click(-250, 100);
    EXPECT_EQ(players->selectedName(), u"B2");
    host.take();
    click(250, 0);
    EXPECT_EQ(host.current, host.findPlayer(u"B2"));

    // A row clicked on another page is the new pick.
    open();
    click(-250, 100);
    ASSERT_EQ(rows(), (std::vector<std::u16string>{u"A1", u"A2", u"A3"}));
    // The box is centred at 0 -200 and is 120 high, so it spans -260 to -140. With three rows of
    // about 40, -250 falls in the first.
    click(0, -250);
    EXPECT_EQ(players->selectedName(), u"A1");
    click(250, 100);
    EXPECT_EQ(players->selectedName(), u"A1");
    click(250, 0);
    EXPECT_EQ(host.current, host.findPlayer(u"A1"));
}

TEST_F(PlayersTest, OnePageHidesThePageButtons) {
    addPlayers({u"Ann"});
    open();
    auto* up = static_cast<TC_GUI_BUTTON5*>(players->gui().find(9));
    // Reads visible itself, as normal would also be false for a button that is shown but disabled.
    EXPECT_FALSE(up->visible);
    // kRows has to match the VISIBLE_COUNT given to the list box in SetUp.
    EXPECT_LE(static_cast<int>(rows().size()), kRows);
}

} // namespace
