// The title screens: Play, Options and Shop with and without a player (the name entry first),
// the greeting, and the mode selection with its counters and the hard-mode lock.
#include "engine/gui/button.h"
#include "engine/gui/dialogs.h"
#include "engine/gui/label.h"
#include "game/screens/window_title.h"
#include "tests/unit/screens/screens_fixture.h"

using namespace TAM;
using screens_test::ScreensTest;

namespace {

// Window positions count from the centre of the 1024 x 768 picture with y growing downwards, so
// the row at y -84 that SetUp lays out is clicked at 384 - 84 = 300. The two numbers have to
// change together.
constexpr int kTitleButtonY = 300;

// Works on small windows written as XML in SetUp, so the coordinates clicked in the tests follow
// from the POSITION values there. Each test starts with the title open, no current player and an
// empty host record.
class TitleTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        host.setStrings({{"label_hello_player", "Welcome to the alley!"},
                         {"label_hello_player_with_name", "Hello, %s!"},
                         {"mode_easy_total", "Pins so far: %d"},
                         {"mode_hard_total", "Hard pins: %d"}});
        std::string titleButtons;
        // Places the buttons 100 pixels apart from -300 to 300: ID 1 lands at picture x 212, ID 4
        // at 512 and ID 7 at 812. clickTitle repeats this formula and has to follow any change of
        // it.
        for (int id = 1; id <= 7; ++id) {
            titleButtons += "<BUTTON5 ID=\"" + std::to_string(id) +
                            "\" TEXTURE=\"btn.png\"><POSITION>" +
                            std::to_string(-300 + 100 * (id - 1)) + " -84</POSITION></BUTTON5>";
        }
        // The layers settle what lies above what: title_top is in front of the title, and the name
        // entry and the save notice have the highest ones. Windows such as packs, options and shop
        // are bare because the tests look only at whether they are shown.
        registerAll({
            windowXml(R"(_type="G_WINDOW_SIMPLE" _name="window_background")"),
            windowXml(R"(_type="SG_WINDOW_TITLE" _name="title")", titleButtons),
            windowXml(R"(_type="SG_WINDOW_TITLE_TOP" _name="title_top" _layer="1")", {},
                      R"(<SETTINGS font_big="big" shift_x="10" shift_y="-300"/>)"),
            windowXml(R"(_type="G_WINDOW_SIMPLE" _name="title_logo")"),
            windowXml(R"(_type="G_WINDOW_EDITBOX" _name="player_enter_name" _modal="1" _layer="5")",
                      R"(<LINEBOX ID="2" TEXTURE="box.png" FONT="font.xml" FONT_TEXTURE="font.png"/>
                         <BUTTON5 ID="3" TEXTURE="btn.png"><POSITION>-100 100</POSITION></BUTTON5>
                         <BUTTON5 ID="4" TEXTURE="btn.png"><POSITION>100 100</POSITION></BUTTON5>)"),
            windowXml(R"(_type="SG_WINDOW_GAME_MODE" _name="mode_select")",
                      R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>0 100</POSITION></BUTTON5>
                         <BUTTON5 ID="2" TEXTURE="btn.png"><POSITION>-150 0</POSITION></BUTTON5>
                         <BUTTON5 ID="3" TEXTURE="btn.png"><POSITION>150 0</POSITION></BUTTON5>
                         <WLABEL ID="4" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="mode_easy_total"/>
                         <WLABEL ID="5" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="mode_hard_total"/>)"),
            windowXml(R"(_type="G_WINDOW_SIMPLE" _name="mode_select_pack_lock" _layer="3")",
                      R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>0 200</POSITION></BUTTON5>)"),
            windowXml(R"(_type="SG_WINDOW_PACK" _name="packs")"),
            windowXml(R"(_type="SG_WINDOW_OPTIONS" _name="options")"),
            windowXml(R"(_type="SG_WINDOW_SHOP" _name="shop")"),
            windowXml(R"(_type="G_WINDOW_SIMPLE" _name="save_notice" _layer="6")",
                      R"(<WLABEL ID="2" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="x"/>
                         <BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>0 200</POSITION></BUTTON5>)"),
        });
        host.showTitle();
        settle();
        // Drops what opening the title recorded, so that the next take() in a test holds only what
        // that test caused.
        host.take();
    }

    void clickTitle(int id) {
        clickAt(512 - 300 + 100 * (id - 1), kTitleButtonY);
        settle();
    }
    // Runs a frame after each key, so that the entry handles one character at a time and its OK
    // button is up to date when the call returns.
    void type(const std::u16string& text) {
        for (char16_t c : text) {
            typeKey(keyFor(c), c);
            frame();
        }
    }
    // The cast is unchecked: it rests on SetUp registering this name as a G_WINDOW_EDITBOX.
    G_WINDOW_EDITBOX* entry() {
        return static_cast<G_WINDOW_EDITBOX*>(windows->find("player_enter_name"));
    }
    bool okEnabled() { return entry()->okButton()->state() != TC_GUI_BUTTON5::DISABLED; }
    // Creates the player without making it the current one; the test does that itself through
    // host.current or setCurrentPlayer. The creation is taken off the record, so a later take()
    // does not list it.
    game::gPlayer_Solitaire* addPlayer(const std::u16string& name) {
        game::gPlayer_Solitaire* p = host.createPlayer(name);
        host.take();
        return p;
    }
    // Expects the window to be registered and the id to belong to a WLABEL in it; neither is
    // checked before the pointer is used.
    std::u16string label(const std::string& window, int32_t id) {
        return static_cast<TC_GUI_WLABEL*>(windows->find(window)->gui().find(id))->text();
    }
};

TEST_F(TitleTest, PlayWithAPlayerGoesStraightToTheModeSelectionAndTheTitleScreensLeave) {
    host.current = addPlayer(u"Ann");
    clickTitle(game::SG_WINDOW_TITLE::PLAY);
    // Comparing the whole list shows also that title, title_top and title_logo have gone, while
    // the background stays for the next screen.
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"mode_select", "window_background"}));
}

TEST_F(TitleTest, PlayWithoutAPlayerAsksForAFreeNameAndThenOpensTheModeSelection) {
    // Ann exists but is not current. So Play still has to ask for a name, and "Ann" is one already
    // in use.
    addPlayer(u"Ann");
    clickTitle(game::SG_WINDOW_TITLE::PLAY);
    ASSERT_TRUE(windows->isShown("player_enter_name"));
    EXPECT_TRUE(windows->isShown("title"));
    type(u"Ann");
    EXPECT_FALSE(okEnabled()) << "a name in use is refused";
    // The box keeps its text after the refusal, so this letter makes it "Anna", which is free.
    type(u"a");
    EXPECT_TRUE(okEnabled());
    // The confirming button at -100 100: 512 - 100 = 412 and 384 + 100 = 484. Its neighbour at 612
    // cancels.
    clickAt(412, 484);
    settle();
    // The order counts: the player is created and made current before the saves, and the mode
    // selection opens last, when there is a player for it to show.
    EXPECT_EQ(host.take(), (std::vector<std::string>{"create Anna", "current Anna", "save players",
                                                     "save settings", "tutorial mode_select 0"}));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"mode_select", "window_background"}));
}

TEST_F(TitleTest, CancellingTheNameEntryLeavesTheTitleAsItWas) {
    clickTitle(game::SG_WINDOW_TITLE::PLAY);
    type(u"Bo");
    clickAt(612, 484);
    settle();
    // An empty record means that no player was created and nothing was saved for the typed "Bo".
    EXPECT_TRUE(host.take().empty());
    EXPECT_EQ(shownNames(),
              (std::vector<std::string>{"title", "title_logo", "title_top", "window_background"}));
    // A later entry for Options does not lead to the screen the cancelled one was for.
    clickTitle(game::SG_WINDOW_TITLE::OPTIONS);
    type(u"Cy");
    clickAt(412, 484);
    settle();
    EXPECT_TRUE(windows->isShown("options"));
    EXPECT_FALSE(windows->isShown("mode_select"));
    EXPECT_TRUE(windows->isShown("title"));
}

TEST_F(TitleTest, OptionsAndShopOpenOverTheTitleOnceThereIsAPlayer) {
    host.current = addPlayer(u"Ann");
    clickTitle(game::SG_WINDOW_TITLE::SHOP);
    EXPECT_TRUE(windows->isShown("shop"));
    // Unlike Play, which replaces the title screens, the shop opens on top and leaves the title
    // shown beneath it.
    EXPECT_TRUE(windows->isShown("title"));
    EXPECT_FALSE(windows->isShown("player_enter_name"));
}

TEST_F(TitleTest, TheGreetingFillsTheNameAndNeverReadsPastItWithHostileFormats) {
    auto* top = static_cast<game::SG_WINDOW_TITLE_TOP*>(windows->find("title_top"));
    top->refresh();
    EXPECT_EQ(top->greetingText(), u"Welcome to the alley!");
    // The name has percent signs of its own and must come out as typed. No refresh() follows:
    // setCurrentPlayer alone has to bring the greeting up to date.
    host.setCurrentPlayer(addPlayer(u"%s%n"));
    EXPECT_EQ(top->greetingText(), u"Hello, %s%n!");
    // Only the first %s takes the name, here "%s%n"; every other specifier stays as plain text. So
    // "%n", the name and "%s%d%x %s" are joined, and the name is not searched again for a place to
    // fill.
    host.setStrings({{"label_hello_player_with_name", "%n%s%s%d%x %s"}});
    top->refresh();
    EXPECT_EQ(top->greetingText(), u"%n%s%n%s%d%x %s");
}

TEST_F(TitleTest, TheGreetingIsDrawnInItsFontAtTheShiftAndWithoutAFontNothingBreaks) {
    auto* top = static_cast<game::SG_WINDOW_TITLE_TOP*>(windows->find("title_top"));
    EXPECT_EQ(top->bigFont(), nullptr) << "no font list: no greeting is drawn";
    EXPECT_NO_FATAL_FAILURE(draw([&] { top->render(); }));

    TAM::gFontList fonts;
    pugi::xml_document list;
    list.load_string(R"(<fonts><font name="big" texture="font.png" xml="font.xml"/></fonts>)");
    ASSERT_EQ(fonts.loadFonts(list.document_element()), 1);
    host.fontList = &fonts;
    // The window was attached while there was no font list, so it is attached again to look up its
    // font. The name "big" in the list matches font_big in the window's SETTINGS.
    top->detach(true);
    top->attach();
    ASSERT_NE(top->bigFont(), nullptr);
    host.setCurrentPlayer(addPlayer(u"Ann"));
    auto quads = draw([&] { top->render(); });
    // "Hello, Ann!" is 11 glyphs of 10 pixels, centred on (512 + 10, 384 - 300).
    ASSERT_EQ(quads.size(), 11u);
    float left = quads.front().left;
    float right = quads.back().right;
    // A line of 110 pixels centred on 522 runs from 467 to 577; the middle of its outer edges is
    // within the 2 pixels allowed around 521.
    EXPECT_NEAR((left + right) / 2, 522 - 1, 2);
    EXPECT_NEAR(quads.front().centreY(), 84, 12);
    // The list is local to this test while the host and the window live on until TearDown. Both
    // let go of it here, before it is destroyed.
    host.fontList = nullptr;
    top->detach(true);
}

TEST_F(TitleTest, TheGreetingLetsReleasesAndMovesThroughToTheMenu) {
    host.current = addPlayer(u"Ann");
    auto* top = windows->find("title_top");
    // The front of the stack is the topmost window, so the click on Play meets the greeting first
    // and has to pass through it to reach the button.
    ASSERT_EQ(windows->stack().front(), top) << "the greeting lies above the menu";
    clickTitle(game::SG_WINDOW_TITLE::PLAY);
    EXPECT_TRUE(windows->isShown("mode_select"));
}

TEST_F(TitleTest, CountersShowTheTotalsThroughTheirFormatOnEveryOpening) {
    game::gPlayer_Solitaire* ann = addPlayer(u"Ann");
    host.current = ann;
    windows->show("mode_select", false);
    settle();
    EXPECT_EQ(label("mode_select", 4), u"Pins so far: 0");
    EXPECT_EQ(label("mode_select", 5), u"Hard pins: 0");
    EXPECT_EQ(host.take(), std::vector<std::string>{"tutorial mode_select 0"});
    // Opening the pack gives the player a first level to write rolls into. The labels are filled
    // when the window opens, hence the hide and show before they are read again.
    ann->openPack("Pack01");
    ann->easyPacks().front().levels.front().progress = {7, 3};
    windows->hide("mode_select", false);
    settle();
    windows->show("mode_select", false);
    settle();
    // A spare of 7 and 3 with no roll after it.
    EXPECT_EQ(label("mode_select", 4), u"Pins so far: 10");
}

// A new player's tutorial greys Hard at its first step; once another player, who passed the
// tutorial and opened hard mode, is chosen, Hard opens the hard packs again.
TEST_F(TitleTest, HardFollowsTheCurrentPlayerEachTimeTheModeSelectionOpens) {
    host.current = addPlayer(u"Ann");
    windows->show("mode_select", false);
    settle();
    auto* mode = static_cast<game::SG_WINDOW_GAME_MODE*>(windows->find("mode_select"));
    auto* hard = static_cast<TC_GUI_BUTTON5*>(mode->gui().find(game::SG_WINDOW_GAME_MODE::HARD));
    mode->tutorialStepStarted(0);
    EXPECT_EQ(hard->state(), TC_GUI_BUTTON5::DISABLED);
    windows->hide("mode_select", false);
    settle();

    // The window and the button are the same objects as before, so opening for Bob has to lift the
    // grey state that Ann's tutorial left on Hard.
    game::gPlayer_Solitaire* bob = addPlayer(u"Bob");
    bob->setPassedTutorial(true);
    bob->openPack("Pack01");
    bob->openPack("Pack02");
    host.current = bob;
    windows->show("mode_select", false);
    settle();
    EXPECT_NE(hard->state(), TC_GUI_BUTTON5::DISABLED);
    clickAt(512 + 150, 384);
    settle();
    EXPECT_EQ(bob->difficulty(), game::kHard);
    EXPECT_TRUE(windows->isShown("packs"));
}

TEST_F(TitleTest, HardStaysLockedUntilTheSecondEasyPackIsOpenAndTheLockClosesOnAClick) {
    game::gPlayer_Solitaire* ann = addPlayer(u"Ann");
    host.current = ann;
    windows->show("mode_select", false);
    settle();
    // Ann has no pack open, so Hard at 512 + 150 = 662 brings up the lock above the mode selection
    // instead of leading to the packs.
    clickAt(512 + 150, 384);
    settle();
    EXPECT_TRUE(windows->isShown("mode_select_pack_lock"));
    EXPECT_TRUE(windows->isShown("mode_select"));
    clickAt(512, 584);
    settle();
    EXPECT_FALSE(windows->isShown("mode_select_pack_lock"));

    auto hardState = [&] {
        return static_cast<TAM::TC_GUI_BUTTON5*>(windows->find("mode_select")->gui().find(3))
            ->state();
    };
    EXPECT_EQ(hardState(), TAM::TC_GUI_BUTTON5::DISABLED) << "drawn locked while locked";

    // Frames bowled in hard mode keep it open; so does the second easy pack.
    auto showAgain = [&] {
        windows->hide("mode_select", false);
        settle();
        windows->show("mode_select", false);
        settle();
    };
    ann->hardPacks().push_back({"Pack01", -1, {game::gLevelInfo(true, {})}});
    showAgain();
    EXPECT_EQ(hardState(), TAM::TC_GUI_BUTTON5::DISABLED) << "an open frame not yet bowled";
    // One roll with pins is enough to count as bowled, even though the frame is no spare or
    // strike.
    ann->hardPacks().back().levels.front().progress = {8, 0};
    showAgain();
    EXPECT_EQ(hardState(), TAM::TC_GUI_BUTTON5::NORMAL);
    // With the hard pack gone the lock is back: the button follows the player's present data and
    // does not remember that it was open once.
    ann->hardPacks().clear();
    showAgain();
    EXPECT_EQ(hardState(), TAM::TC_GUI_BUTTON5::DISABLED);
    ann->openPack("Pack01");
    ann->openPack("Pack02");
    ASSERT_TRUE(ann->hardModeUnlocked());
    showAgain();
    EXPECT_EQ(hardState(), TAM::TC_GUI_BUTTON5::NORMAL);
    clickAt(512 + 150, 384);
    settle();
    EXPECT_EQ(ann->difficulty(), game::kHard);
    EXPECT_TRUE(windows->isShown("packs"));
    EXPECT_FALSE(windows->isShown("mode_select"));
}

TEST_F(TitleTest, EasyLeadsToThePacksAndBackLeadsToTheTitle) {
    game::gPlayer_Solitaire* ann = addPlayer(u"Ann");
    // Starts from hard, so that finding kEasy afterwards proves the click set it.
    ann->setDifficulty(game::kHard);
    host.current = ann;
    clickTitle(game::SG_WINDOW_TITLE::PLAY);
    clickAt(512 - 150, 384);
    settle();
    EXPECT_EQ(ann->difficulty(), game::kEasy);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"packs", "window_background"}));
    // The packs window has no button here to go back with, so the test swaps the two windows by
    // hand and then clears the record for the click on Back.
    windows->hide("packs", false);
    windows->show("mode_select", false);
    settle();
    host.take();
    clickAt(512, 484);
    settle();
    EXPECT_EQ(host.take(), std::vector<std::string>{"show title"});
    EXPECT_TRUE(windows->isShown("title"));
    EXPECT_FALSE(windows->isShown("packs"));
}

TEST_F(TitleTest, ADamagedSaveIsToldOnceWhenTheTitleOpens) {
    EXPECT_FALSE(windows->isShown("save_notice")) << "nothing to tell";
    // SetUp has already opened the title without a notice. It is closed so that showTitle() opens
    // it afresh with the notice in place.
    windows->hideAll();
    settle();
    host.notice = u"Your players were restored from the backup copy. The damaged file was kept "
                  u"as: players.save.damaged";
    host.showTitle();
    settle();
    ASSERT_TRUE(windows->isShown("save_notice"));
    std::u16string shown = label("save_notice", 2);
    // The lines are broken between words: a break inside the file name would make this search
    // fail.
    EXPECT_NE(shown.find(u"players.save.damaged"), std::u16string::npos);
    EXPECT_NE(shown.find(u'\n'), std::u16string::npos) << "a long notice comes in lines";
    clickAt(512, 584);
    settle();
    EXPECT_FALSE(windows->isShown("save_notice"));
    // Nothing here clears host.notice by hand, so the second opening stays quiet only if the first
    // one used the notice up.
    windows->hideAll();
    settle();
    host.showTitle();
    settle();
    EXPECT_FALSE(windows->isShown("save_notice")) << "told once";
}

} // namespace
