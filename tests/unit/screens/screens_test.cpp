// The pack and level lists, the score notice and the finish panel over a host made of the
// progression library and a window manager of the test's own.
#include "engine/gui/dialogs.h"
#include "engine/gui/label.h"
#include "engine/gui/window_manager.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_solitaire.h"
#include "game/screens/finish_panel.h"
#include "game/screens/screen_host.h"
#include "game/screens/window_level.h"
#include "game/screens/window_level_score.h"
#include "game/screens/window_pack.h"
#include "tests/unit/gui/gui_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game;
using gui_test::GuiTest;

// Runs the pack list, the level list, the score notice and the finish panel against a fake host
// that writes their requests into plain vectors. The fixture parses a window's XML, builds the
// window with that host and registers it with its own window manager, which the bench's input and
// frame callbacks drive. A test puts packs in the catalogue and records in the player, shows or
// queues a window, runs frames until it has settled, then compares labels and tiles with the
// expected text and the vectors with the expected requests. The host borrows the player and the
// manager, so both pointers are set before a window is made.
struct FakeHost : sgScreenHost {
    gPlayer_Solitaire* currentPlayer() override { return player; }
    gLevelCatalogue& catalogue() override { return levels; }
    TAM::gWindowManager& windows() override { return *manager; }
    void showTitle() override { calls.push_back("title"); }
    bool startLevel(int32_t pack, int32_t level, const std::string&) override {
        // Both numbers count from zero, so the second level of the first pack logs "start 0 1".
        // The third argument is not recorded.
        calls.push_back("start " + std::to_string(pack) + " " + std::to_string(level));
        return true;
    }
    void levelCommand(const std::string& name) override { commands.push_back(name); }
    void playSound(const std::string& name) override { sounds.push_back(name); }
    std::u16string text(const std::string& key) const override {
        auto found = strings.find(key);
        // A key without a string comes back as its own text, so a test needs to define only the
        // strings it checks.
        std::string t = found != strings.end() ? found->second : key;
        // Widens byte by byte, which is right only for ASCII, so the strings given to this host
        // have to stay ASCII.
        return std::u16string(t.begin(), t.end());
    }
    void savePlayers() override { calls.push_back("save"); }
    void tutorialStart(int32_t step) override {
        calls.push_back("tutorial " + std::to_string(step));
    }
    void tutorialCompleteStep() override { calls.push_back("tutorial done"); }
    void tutorialStop() override { calls.push_back("tutorial stop"); }

    gPlayer_Solitaire* player = nullptr;
    gLevelCatalogue levels;
    TAM::gWindowManager* manager = nullptr;
    std::map<std::string, std::string> strings;
    // Order can be checked within one of these vectors but not between them: nothing tells whether
    // a sound came before a command.
    std::vector<std::string> calls, commands, sounds;
};

// Unlike the shared screens fixture, which goes through the game's factory, this one constructs
// the window classes itself, so a test holds the concrete type and the screens get FakeHost.
class ScreensTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The layouts refer to these files by name, so they are written before a window is parsed.
        writeFont("font.xml", "font.png");
        writePicture("tile.png", 100, 80);
        writePicture("btn.png", 200, 40);
        manager = std::make_unique<TAM::gWindowManager>(nullptr);
        host.manager = manager.get();
        host.player = &player;
        host.strings = {{"strike", "Strike!"},
                        {"spare", "Spare!"},
                        {"other", "%i pins"},
                        {"pack_01_name", "Sunset"},
                        {"plain", "Nice frame"}};
        // Without these the manager would see neither keys nor frames, and a shown or queued
        // window would make no progress. They use manager unchecked, so no input or frame may run
        // once TearDown has reset it.
        onKeyDown = [this](int32_t key) { manager->keyDown(key); };
        onKeyUp = [this](int32_t key) { manager->keyUp(key); };
        onMouseMove = [this] { manager->mouseMove(); };
        onFrame = [this] { manager->update(); };
    }
    void TearDown() override {
        // Members are destroyed in reverse order, which would take player and host away before
        // manager. Resetting it here ends the windows while the host they were built with and the
        // GUI bench still exist.
        manager.reset();
        GuiTest::TearDown();
    }

    // A pack of n levels whose level tiles share one layout.
    void addPack(const std::string& name, int32_t levels, int32_t target = 100) {
        std::string xml = "<pack name=\"" + name + "\" score_2_win=\"" + std::to_string(target) +
                          "\" size=\"100 80\"><GUI><IMAGE ID=\"1\" TEXTURE=\"tile.png\"/>"
                          "<WLABEL ID=\"3\" FONT=\"font.xml\" FONT_TEXTURE=\"font.png\"/></GUI>"
                          "<levels cols=\"5\" rows=\"2\">";
        for (int32_t i = 0; i < levels; ++i) {
            xml += "<level file=\"level_" + std::to_string(i) + ".xml\"/>";
        }
        // The gEXAMPLE element is the layout shared by the level tiles: label 2 shows the level's
        // number and label 3 its marks.
        xml += "<gEXAMPLE size=\"100 80\" spaces=\" \"><GUI>"
               "<WLABEL ID=\"2\" FONT=\"font.xml\" FONT_TEXTURE=\"font.png\"/>"
               "<WLABEL ID=\"3\" FONT=\"font.xml\" FONT_TEXTURE=\"font.png\"/></GUI></gEXAMPLE>"
               "</levels></pack>";
        // Packs are numbered in the order they are added, so the first call makes pack 0. The name
        // must equal the one given to progress for the record to be found.
        host.levels.addPack(parse(xml), name);
    }

    // The player's record of a pack in a mode, with these rolls per level.
    gPackRecord& progress(const std::string& name, std::vector<std::vector<int32_t>> rolls,
                          int32_t last, int32_t mode = kEasy) {
        gPackRecord record;
        record.name = name;
        record.lastLevel = last;
        // The number of roll lists sets how far the player has got: three lists reach levels 0 to
        // 2, and an empty list is a level reached but not yet bowled.
        for (auto& r : rolls) {
            record.levels.push_back(gLevelInfo(true, r));
        }
        player.packs(mode).push_back(record);
        // Refers into the player's own list, so don't keep it across a later change to that list.
        return player.packs(mode).back();
    }

    // T is built from the parsed XML and the fake host. The raw pointer is handed to the manager
    // and nothing here deletes it; the returned one is for the test's use only.
    template <typename T> T* window(const std::string& xml) {
        auto* w = new T(parse(xml), host);
        manager->registerWindow(w);
        return w;
    }
    // Makes a window that has a name and nothing else, for screens that others look up by name to
    // show or hide.
    TAM::G_WINDOW* plain(const std::string& name) {
        auto* w = new TAM::G_WINDOW_SIMPLE(
            parse("<w _name=\"" + name + "\" _typeOpen=\"SH_NONE\" _typeClose=\"SH_NONE\"/>"));
        manager->registerWindow(w);
        return w;
    }
    SG_WINDOW_LEVEL* levelWindow() {
        // Written first because the window's gPagesScore element names this file. It has four
        // rows, numbered from 1.
        writeText("scores.xml", R"(<s cols="10" rows="1"><row level="1"/><row level="2"/>
            <row level="3"/><row level="4"/><gEXAMPLE size="40 40" spaces=" "><GUI>
            <WLABEL ID="1" FONT="font.xml" FONT_TEXTURE="font.png"/>
            <WLABEL ID="2" FONT="font.xml" FONT_TEXTURE="font.png"/>
            <WLABEL ID="3" FONT="font.xml" FONT_TEXTURE="font.png"/></GUI></gEXAMPLE></s>)");
        return window<SG_WINDOW_LEVEL>(
            R"(<w _name="levels" _typeOpen="SH_NONE" _typeClose="SH_NONE">
            <gPagesScore file="scores.xml" pos="0 200"/>
            <GUI><WLABEL ID="2" FONT="font.xml" FONT_TEXTURE="font.png"/>
                 <WLABEL ID="4" FONT="font.xml" FONT_TEXTURE="font.png"/></GUI></w>)");
    }
    void settle() {
        // A fixed number of frames, enough for the SH_NONE windows used here. A layout with a
        // longer opening or closing may need more.
        for (int i = 0; i < 8; ++i) {
            frame();
        }
    }
    static std::u16string text(TAM::G_WINDOW& w, int32_t id) {
        auto* label = static_cast<TAM::TC_GUI_WLABEL*>(w.gui().find(id));
        return label != nullptr ? label->text() : u"<none>";
    }

    std::unique_ptr<TAM::gWindowManager> manager;
    FakeHost host;
    gPlayer_Solitaire player;
};

TEST_F(ScreensTest, LevelTilesShowMarksAndFollowTheModesRules) {
    addPack("Pack01", 5);
    // The shared layout is no level of the pack.
    EXPECT_EQ(host.levels.pack(0)->levelCount(), 5);
    host.levels.selectPack(0);
    SG_WINDOW_LEVEL* levels = levelWindow();

    // last is the index of the last level played, counted from zero, with -1 for none. In hard
    // mode level 0 and level last + 1 take clicks: last 1 gives levels 0 and 2, and last -1 gives
    // level 0 alone.
    struct Case {
        int32_t mode;
        int32_t last;
        std::vector<bool> shown; // open, or bowled with its marks
        std::vector<bool> clickable;
    };
    // Three frames reached; in hard mode only the first and the one after the last played take
    // a click, and a frame bowled shows its marks all the same.
    const Case cases[] = {
        {kEasy, 2, {true, true, true, false, false}, {true, true, true, false, false}},
        {kHard, 1, {true, true, true, false, false}, {true, false, true, false, false}},
        {kHard, -1, {true, true, true, false, false}, {true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        // progress appends, so without clearing, the second hard case would leave two records of
        // the same pack.
        player.easyPacks().clear();
        player.hardPacks().clear();
        player.setDifficulty(c.mode);
        progress("Pack01", {{10}, {6, 4}, {3}}, c.last, c.mode);
        manager->show("levels", true);
        settle();
        gPages_Level* pages = levels->currentPages();
        ASSERT_NE(pages, nullptr);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            auto* tile = static_cast<gLevel_Item*>(pages->item(i));
            // Enabled and clickable are separate answers: in the first hard case level 1 is
            // enabled, with its marks, but takes no click.
            EXPECT_EQ(tile->itemEnabled(), c.shown[i]) << "mode " << c.mode << " level " << i;
            EXPECT_EQ(tile->itemClickable(), c.clickable[i]) << "mode " << c.mode << " level " << i;
            // Builds a one-character label counting from 1, which holds for up to nine levels.
            EXPECT_EQ(tile->label(2), std::u16string(1, static_cast<char16_t>(u'1' + i)));
        }
        // A strike is marked X, a spare shows its first roll and a slash, and a level not reached
        // has no marks.
        EXPECT_EQ(static_cast<gLevel_Item*>(pages->item(0))->label(3), u"X");
        EXPECT_EQ(static_cast<gLevel_Item*>(pages->item(1))->label(3), u"6 /");
        EXPECT_EQ(static_cast<gLevel_Item*>(pages->item(3))->label(3), u"");
        // Name and total: X (10 + 6 + 4) + spare (10 + 3) + 3.
        EXPECT_EQ(text(*levels, 2), u"Sunset");
        EXPECT_EQ(text(*levels, 4), u"36");
        // Closed after each case so that the next show fills the tiles from the new record.
        manager->hide("levels", true);
        settle();
    }
}

TEST_F(ScreensTest, ScoreSheetRowsCarryMarksAndRunningTotals) {
    addPack("Pack01", 4);
    host.levels.selectPack(0);
    SG_WINDOW_LEVEL* levels = levelWindow();
    progress("Pack01", {{10}, {6, 4}, {3}}, 2);
    manager->show("levels", true);
    settle();
    gPages_Level_Score* sheet = levels->scorePages();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->itemCount(), 4u);
    // total is the running sum up to that row. The strike counts the next two rolls, 10 + 6 + 4 =
    // 20; the spare adds 10 + 3 to make 33; the last 3 makes 36.
    struct Row {
        std::u16string number, marks, total;
    };
    // The unplayed frame is blank, as on an alley's sheet.
    const Row rows[] = {
        {u"1", u"X", u"20"}, {u"2", u"6 /", u"33"}, {u"3", u"3", u"36"}, {u"4", u"", u""}};
    for (size_t i = 0; i < 4; ++i) {
        auto* row = static_cast<gLevel_Score_Item*>(sheet->item(i));
        EXPECT_EQ(row->label(1), rows[i].number) << i;
        EXPECT_EQ(row->label(2), rows[i].marks) << i;
        EXPECT_EQ(row->label(3), rows[i].total) << i;
    }
}

TEST_F(ScreensTest, LevelClicksStartLevelsAndHardRestartAsksFirst) {
    addPack("Pack01", 4);
    host.levels.selectPack(0);
    SG_WINDOW_LEVEL* levels = levelWindow();
    // The level list finds its question by this registered name. Keeping the pointer lets the test
    // answer it through onCommand without a button in the layout.
    auto* confirm = new TAM::G_WINDOW_CONFIRM(parse(
        R"(<w _name="levels_confirm_from_begin" _typeOpen="SH_NONE" _typeClose="SH_NONE"/>)"));
    manager->registerWindow(confirm);

    // Easy: any reached frame, in any order.
    progress("Pack01", {{10}, {6, 4}, {3}}, 2);
    manager->show("levels", true);
    settle();
    // The list shows a new player the frame to bowl; the frame started ends that step.
    EXPECT_EQ(host.calls, std::vector<std::string>{"tutorial 2"});
    host.calls.clear();
    gPages_Level* pages = levels->currentPages();
    // Calls the handler directly and not through the mouse, so the handler itself has to turn down
    // a tile that may not be clicked.
    pages->onItemClicked(pages->item(1));
    pages->onItemClicked(pages->item(3)); // not reached: nothing
    EXPECT_EQ(host.calls, (std::vector<std::string>{"tutorial done", "start 0 1"}));
    manager->hide("levels", true);
    settle();

    // Hard, with the second frame played: the first frame asks before anything is reset.
    player.setDifficulty(kHard);
    // Hard mode has its own records, so the easy one above stays as it was. With last 1 and only
    // two levels reached, the first frame is the one that can be clicked.
    progress("Pack01", {{10}, {6, 4}}, 1, kHard);
    manager->show("levels", true);
    settle();
    host.calls.clear();
    pages->onItemClicked(pages->item(0));
    settle();
    EXPECT_TRUE(manager->isShown("levels_confirm_from_begin"));
    EXPECT_TRUE(host.calls.empty());
    confirm->onCommand(TAM::G_WINDOW_CONFIRM::NO);
    settle();
    // Answering no keeps both levels of the record.
    EXPECT_EQ(player.hardPacks().front().levels.size(), 2u);
    EXPECT_TRUE(host.calls.empty());

    pages->onItemClicked(pages->item(0));
    settle();
    confirm->onCommand(TAM::G_WINDOW_CONFIRM::YES);
    settle();
    const gPackRecord& restarted = player.hardPacks().front();
    // Answering yes cuts the record to its first level, with no rolls. It is saved before the
    // level starts, and this way of starting sends no "tutorial done".
    ASSERT_EQ(restarted.levels.size(), 1u);
    EXPECT_TRUE(restarted.levels[0].progress.empty());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"save", "start 0 0"}));
    // The next frame after the last played one starts at once.
    host.calls.clear();
    gPackRecord& hard = player.hardPacks().front();
    // The record is changed in place with neither a new show nor a frame, so the click has to go
    // by the record as it is now. The last level played is 0, which makes level 1 the next.
    hard.lastLevel = 0;
    hard.levels = {gLevelInfo(true, {10}), gLevelInfo(true, {})};
    pages->onItemClicked(pages->item(1));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"tutorial done", "start 0 1"}));
}

TEST_F(ScreensTest, PackTilesShowTotalsAndOnlyOpenPacksLeadOn) {
    addPack("Pack01", 2, 100);
    addPack("Pack02", 2, 150);
    // The strike counts 10 + 3 + 4 = 17 and the open frame 7, which makes the 24 shown against the
    // target of 100.
    progress("Pack01", {{10}, {3, 4}}, 1);
    // The pack list reaches the backdrop, the cover and the level list by name, so they are
    // registered before it is used.
    plain("window_background");
    TAM::G_WINDOW* black = plain("window_black_screen");
    levelWindow();
    auto* packs =
        window<SG_WINDOW_PACK>(R"(<w _name="packs" _typeOpen="SH_NONE" _typeClose="SH_NONE">
        <gPages cols="3" rows="2" interval_x="10" interval_y="10" pos_x="0" pos_y="0"/>
        <GUI><BUTTON5 ID="4" TEXTURE="btn.png"/><BUTTON5 ID="5" TEXTURE="btn.png"/></GUI></w>)");
    manager->show("window_background", true);
    manager->show("packs", true);
    settle();
    gPages_Pack& pages = packs->pager();
    ASSERT_EQ(pages.itemCount(), 2u);
    auto* open = static_cast<gPagesPack_Item*>(pages.item(0));
    auto* closed = static_cast<gPagesPack_Item*>(pages.item(1));
    EXPECT_EQ(open->scoreText(), u"24/100");
    EXPECT_TRUE(open->itemEnabled());
    EXPECT_EQ(closed->scoreText(), u"0/150");
    EXPECT_FALSE(closed->itemEnabled());
    // One page: both arrows hidden.
    EXPECT_FALSE(packs->gui().find(4)->visible);
    EXPECT_FALSE(packs->gui().find(5)->visible);
    // The pack list asks for tutorial step 1 on opening, where the level list asks for step 2.
    EXPECT_EQ(host.calls, std::vector<std::string>{"tutorial 1"});

    // A closed pack is selected but leads nowhere.
    host.calls.clear();
    pages.onItemClicked(closed);
    // The catalogue's current pack changes even though the pack is closed; what is held back is
    // the way to its levels.
    EXPECT_EQ(host.levels.currentPackName(), "Pack02");
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(manager->isShown("packs"));

    // An open one: the black cover, then the level list in place of the packs and backdrop.
    pages.onItemClicked(open);
    EXPECT_EQ(host.levels.currentPackName(), "Pack01");
    EXPECT_EQ(host.calls, std::vector<std::string>{"tutorial done"});
    // One sound for each of the two clicks, the one on the closed pack included.
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"btnclick", "btnclick"}));
    settle();
    EXPECT_FALSE(manager->isShown("packs"));
    EXPECT_TRUE(manager->isShown("levels"));
    EXPECT_FALSE(manager->isShown("window_black_screen"));
    EXPECT_FALSE(manager->isShown("window_background"));
    // The cover's callback was for that one time.
    manager->show("window_black_screen", true);
    settle();
    // Had the callback from the first time still been set, the cover would have gone away again
    // here.
    EXPECT_TRUE(black->isShown());

    // Back from the level list: the packs again, without the cover.
    manager->hide("window_black_screen", true);
    static_cast<SG_WINDOW_LEVEL*>(manager->find("levels"))->onCommand(SG_WINDOW_LEVEL::BACK);
    settle();
    EXPECT_TRUE(manager->isShown("packs"));
    EXPECT_TRUE(manager->isShown("window_background"));
    EXPECT_FALSE(manager->isShown("window_black_screen"));
}

TEST_F(ScreensTest, PackPagesTurnByTheArrowsAndBackLeadsToTheModeChoice) {
    for (int i = 1; i <= 7; ++i) {
        addPack("Pack0" + std::to_string(i), 1);
    }
    auto* packs =
        window<SG_WINDOW_PACK>(R"(<w _name="packs" _typeOpen="SH_NONE" _typeClose="SH_NONE">
        <gPages cols="3" rows="2" turn_type="MOMENTAL" turn_offset="1024 0"/>
        <GUI><BUTTON5 ID="4" TEXTURE="btn.png"/><BUTTON5 ID="5" TEXTURE="btn.png"/></GUI></w>)");
    manager->show("packs", true);
    settle();
    // Seven packs, six to a page: the seventh alone on the second page.
    ASSERT_EQ(packs->pager().pageCount(), 2);
    // The pair is previous, then next. It reads the buttons anew at each call, so it must follow
    // settle once a page has turned.
    auto arrows = [&] {
        return std::make_pair(packs->gui().find(4)->visible, packs->gui().find(5)->visible);
    };
    EXPECT_EQ(arrows(), std::make_pair(false, true));
    packs->onCommand(SG_WINDOW_PACK::NEXT);
    settle();
    EXPECT_EQ(packs->pager().currentPage(), 1);
    EXPECT_EQ(arrows(), std::make_pair(true, false));
    packs->onCommand(SG_WINDOW_PACK::NEXT); // past the last page: nothing
    settle();
    EXPECT_EQ(packs->pager().currentPage(), 1);
    packs->onCommand(SG_WINDOW_PACK::PREVIOUS);
    settle();
    EXPECT_EQ(arrows(), std::make_pair(false, true));

    host.calls.clear();
    packs->onCommand(SG_WINDOW_PACK::BACK);
    settle();
    EXPECT_FALSE(packs->isShown());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"tutorial stop", "title"}))
        << "without a mode screen, the title";

    // With the mode screen there, Back climbs one screen to it.
    plain("mode_select");
    manager->show("packs", true);
    settle();
    host.calls.clear();
    packs->onCommand(SG_WINDOW_PACK::BACK);
    settle();
    EXPECT_TRUE(manager->isShown("mode_select"));
    EXPECT_EQ(host.calls, std::vector<std::string>{"tutorial stop"});
}

// word_other is given twice, and the notice test expects the text of the later one, "Nice frame".
// There is no sound for an ordinary result, so that notice is silent.
const char* const kNotice = R"(<w _name="gameplay_score" _typeOpen="SH_NONE" _typeClose="SH_NONE">
  <settings>
    <item key="word_strike" value="strike"/><item key="word_spare" value="spare"/>
    <item key="word_other" value="other"/><item key="word_other" value="plain"/>
    <item key="sound_strike" value="strike_sound"/><item key="sound_bonus" value="bonus_sound"/>
  </settings>
  <GUI><WLABEL ID="1" FONT="font.xml" FONT_TEXTURE="font.png"/></GUI></w>)";

TEST_F(ScreensTest, NoticesQueuedTogetherShowInOrderEachWithItsContinuation) {
    auto* notice = window<SG_WINDOW_LEVEL_SCORE>(kNotice);
    std::vector<std::string> closed;
    std::vector<std::u16string> shown;
    // Three notices in one frame, as a frame end with a bonus raises them.
    notice->setResult(0, 10, [&] { closed.push_back("strike"); });
    manager->queue("gameplay_score", false);
    notice->setBonus(u"+2 jokers", [&] { closed.push_back("bonus"); });
    manager->queue("gameplay_score", false);
    notice->setResult(2, 7);
    manager->queue("gameplay_score", false);
    // Goes on while a notice is up or one still waits in the queue. The limit of 30 frames makes a
    // notice that never closes fail the test instead of hanging it.
    for (int i = 0; i < 30 && (notice->isShown() || !manager->queued().empty()); ++i) {
        if (notice->isShown()) {
            // A notice stays up for several frames, so its text is noted only when it changes. Two
            // neighbours with the same text would count as one, so the three here differ.
            if (shown.empty() || shown.back() != notice->shownText()) {
                shown.push_back(notice->shownText());
            }
        }
        frame();
    }
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Strike!", u"+2 jokers", u"Nice frame"}));
    // The third notice was given no callback, so there are two entries for three notices.
    EXPECT_EQ(closed, (std::vector<std::string>{"strike", "bonus"}));
    // Only the notices with a sound play one; the format without a number is shown as it is.
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"strike_sound", "bonus_sound"}));
    std::vector<std::string> expected;
    // Input is blocked and released once per notice, even when the next one is already waiting.
    for (int i = 0; i < 3; ++i) {
        expected.push_back("level_block_input");
        expected.push_back("level_unblock_input");
    }
    EXPECT_EQ(host.commands, expected);
}

TEST_F(ScreensTest, ALongNoticeIsDrawnSmallerToStayInsideItsFrame) {
    auto* notice = window<SG_WINDOW_LEVEL_SCORE>(
        R"(<w _name="gameplay_score" _typeOpen="SH_NONE" _typeClose="SH_NONE">
             <GUI><PANEL ID="10" TEXTURE="tile.png"><SIZE>200 80</SIZE></PANEL>
               <WLABEL ID="1" FONT="font.xml" FONT_TEXTURE="font.png" MAX_WIDTH="152"/></GUI>
           </w>)");
    auto* words = static_cast<TAM::TC_GUI_WLABEL*>(notice->gui().find(1));
    ASSERT_NE(words, nullptr);
    // A failed ASSERT leaves only this lambda, and the test goes on with the checks after the
    // call.
    auto show = [&](const std::u16string& text) {
        notice->setBonus(text, nullptr);
        manager->queue("gameplay_score", false);
        for (int i = 0; i < 10 && !notice->isShown(); ++i) {
            frame();
        }
        ASSERT_TRUE(notice->isShown());
        ASSERT_EQ(words->text(), text);
    };
    show(u"Strike ball! Every single pin falls down at once.");
    EXPECT_LT(words->drawnScale(), 1.0f);
    // The lower bound catches text shrunk far more than the label's 152 allows.
    EXPECT_GT(words->width(), 100.0f);
    EXPECT_LE(words->width(), 152.0f);
    // Waits for the first notice to close, so that the next show waits for a fresh opening and
    // does not find the old one still up.
    for (int i = 0; i < 20 && notice->isShown(); ++i) {
        frame();
    }
    // The next notice starts from its own size again.
    show(u"+1");
    EXPECT_EQ(words->drawnScale(), 1.0f);
}

TEST_F(ScreensTest, ResultTextFillsOnlyItsNumberWithinBounds) {
    // resultText needs only a host and settings, so its rules are checked without a window.
    sgWindowSettings settings = {{"word_strike", "strike"}, {"word_other", "other"}};
    EXPECT_EQ(resultText(host, settings, 0, 10), u"Strike!");
    EXPECT_EQ(resultText(host, settings, 2, 7), u"7 pins");
    EXPECT_EQ(resultText(host, settings, 2, 1), u"1 pins"); // no singular named
    host.strings["one"] = "%i pin";
    settings["word_one"] = "one";
    // The singular is used for exactly 1 and only when word_one is set; 0 keeps the general form.
    EXPECT_EQ(resultText(host, settings, 2, 1), u"1 pin");
    EXPECT_EQ(resultText(host, settings, 2, 0), u"0 pins");
    // At most the format's length + 5 characters.
    EXPECT_EQ(resultText(host, settings, 2, -1234567890), u"-1234567890 ");
    host.strings["other"] = "%s %n %i";
    // Only %i is replaced. Other format marks stay as text, so a translated string can't ask for
    // arguments that were never passed.
    EXPECT_EQ(resultText(host, settings, 2, 3), u"%s %n 3");
    // A missing key reads as "", whose text is the table's answer for it.
    EXPECT_EQ(resultText(host, settings, 1, 0), u"");
}

TEST_F(ScreensTest, FinishPanelFillsItsFormatsAndSendsItsCommandsInOrder) {
    addPack("Pack01", 3);
    host.levels.selectPack(0);
    // Counted from zero, so label 5 reads "Frame 2".
    host.levels.setCurrentLevelIndex(1);
    auto* panel = window<SG_FINISH_PANEL>(
        R"(<w _name="gameplay_finish" _typeOpen="SH_NONE" _typeClose="SH_NONE">
        <settings><item key="word_spare" value="spare"/></settings>
        <GUI><WLABEL ID="4" FONT="font.xml" FONT_TEXTURE="font.png"/>
             <WLABEL ID="5" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="Frame %i"/>
             <WLABEL ID="6" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="Now: %s %d"/>
             <WLABEL ID="7" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="Best: %s"/></GUI></w>)");
    struct Case {
        int32_t button;
        std::vector<std::string> commands;
    };
    // Going back to the levels sends two commands, and their order is checked: resume, then close.
    const Case cases[] = {
        {SG_FINISH_PANEL::NEXT, {"level_next_level"}},
        {SG_FINISH_PANEL::RESTART, {"level_restart"}},
        {SG_FINISH_PANEL::BACK_TO_LEVELS, {"level_resume", "level_close_levels"}},
    };
    for (const Case& c : cases) {
        host.commands.clear();
        // Here the panel is queued first and filled after, the other way round from the notices.
        // Both setters still come before settle runs the first frame.
        manager->queue("gameplay_finish", false);
        panel->setResult(1, 10);
        panel->setLevelInfo(u"6 /", u"X");
        settle();
        EXPECT_TRUE(panel->isAttached());
        EXPECT_EQ(text(*panel, 4), u"Spare!");
        // Filled again each time from the formats the labels first held.
        EXPECT_EQ(text(*panel, 5), u"Frame 2");
        // The first text goes to label 6 and the second to label 7. Only %s is filled, so the %d
        // stays as it is.
        EXPECT_EQ(text(*panel, 6), u"Now: 6 / %d");
        EXPECT_EQ(text(*panel, 7), u"Best: X");
        panel->onCommand(c.button);
        settle();
        // Closing releases the input before the button's own commands are sent, so they reach a
        // level that accepts input again.
        std::vector<std::string> expected = {"level_block_input", "level_unblock_input"};
        expected.insert(expected.end(), c.commands.begin(), c.commands.end());
        EXPECT_EQ(host.commands, expected) << c.button;
        EXPECT_FALSE(panel->isShown());
        EXPECT_FALSE(panel->isAttached());
    }
    // Shown without a record: the number, no marks, no format left unfilled.
    manager->queue("gameplay_finish", false);
    settle();
    EXPECT_EQ(text(*panel, 5), u"Frame 2");
    EXPECT_EQ(text(*panel, 7), u"Best: ");
    // Closes the panel, so that the next queue opens it anew.
    panel->onCommand(SG_FINISH_PANEL::RESTART);
    settle();
    // Text longer than a label takes is cut at 255 characters.
    manager->queue("gameplay_finish", false);
    panel->setLevelInfo(std::u16string(400, u'X'), u"");
    // The filled text would have 5 + 400 + 3 = 408 characters. No frame runs in between, so the
    // label must already be filled when setLevelInfo returns.
    EXPECT_EQ(text(*panel, 6).size(), 255u);
}

} // namespace
