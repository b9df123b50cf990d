// The trophy list pages its trophies with the two buttons and the page marks, shows the
// earned picture of an earned trophy and the locked one otherwise (also for a trophy earned
// while the list was closed); the notice of a newly earned trophy fills in its bonus and
// pauses the level while it shows.
#include "engine/gui/button.h"
#include "engine/gui/image_panel.h"
#include "engine/gui/label.h"
#include "game/screens/window_trophy.h"
#include "tests/unit/screens/screens_fixture.h"

using namespace TAM;
using screens_test::ScreensTest;

namespace {

// The fixture builds its own three trophies, the pages file and the two trophy windows, then
// reaches into the widgets by ID. Trophies and pages come from one loop over the same names, so
// index i means the same trophy in both: 0 is tr_a, 1 is tr_b, 2 is tr_c.
class TrophyTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        for (const char* name : {"open.png", "closed.png", "marks.png"}) {
            writePicture(name, 20, 20);
        }
        // Must hold the keys the tests read back: a trophy's name and desc attributes are string
        // keys, not shown text. The third trophy, tr_c, has no strings here because no test reads
        // its labels.
        host.setStrings({{"tr_a", "First ball"},
                         {"tr_a_desc", "Bowl once"},
                         {"tr_b", "Second ball"},
                         {"tr_b_desc", "Bowl twice"},
                         {"bonus", "Bonus: %d coins"}});
        std::string trophies = "<trophies>";
        // The grid holds 2 x 1 = 2 items a page, so the three trophies need two pages, the second
        // with one item. With fewer than three names there would be nothing to turn to.
        std::string pages =
            R"(<gPages cols="2" rows="1" interval_x="10" interval_y="0" turn_type="MOMENTAL">)";
        for (const char* name : {"tr_a", "tr_b", "tr_c"}) {
            trophies +=
                std::string(R"(<trophy name=")") + name + R"(" desc=")" + name +
                R"(_desc" image_open="open.png" image_close="closed.png" bonus="150"><condition value_type="int" value="1" operator=">="/></trophy>)";
            pages += std::string(R"(<item name_tr=")") + name +
                     R"("><GUI><PANEL ID="1" TEXTURE="box.png"><SIZE>200 100</SIZE></PANEL>
                       <IMAGE ID="2" TEXTURE="closed.png"/>
                       <WLABEL ID="3" FONT="font.xml" FONT_TEXTURE="font.png" TEXT=""/>
                       <WLABEL ID="4" FONT="font.xml" FONT_TEXTURE="font.png" TEXT=""/></GUI></item>)";
        }
        pugi::xml_document document;
        document.load_string((trophies + "</trophies>").c_str());
        manager.load(document.document_element());
        host.trophyList = &manager;
        // Written before the windows are registered, since the trophy window's gPages element
        // names this file.
        writeText("pages.xml", pages + "</gPages>");
        // Positions count from the middle of the 1024 x 768 picture, so the button at 300 250 is
        // clicked at 512 + 300 = 812, 384 + 250 = 634. Moving a button here means changing the
        // matching clickAt in the tests.
        registerAll({
            windowXml(
                R"(_type="SG_WINDOW_TROPHY" _name="trophy" _layer="1")",
                R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>-300 250</POSITION></BUTTON5>
                         <BUTTON5 ID="2" TEXTURE="btn.png"><POSITION>300 250</POSITION></BUTTON5>
                         <BUTTON5 ID="3" TEXTURE="btn.png"><POSITION>0 320</POSITION></BUTTON5>)",
                R"(<gPages file="pages.xml" pos_x="0" pos_y="0"/><settings page_number="marks.png" pos="0 150"/>)"),
            windowXml(R"(_type="SG_WINDOW_TROPHY_GET" _name="trophy_get" _modal="1" _layer="5")",
                      R"(<IMAGE ID="1" TEXTURE="closed.png"/>
                         <WLABEL ID="3" FONT="font.xml" FONT_TEXTURE="font.png" TEXT=""/>
                         <WLABEL ID="4" FONT="font.xml" FONT_TEXTURE="font.png" TEXT=""/>
                         <WLABEL ID="5" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="bonus"/>
                         <BUTTON5 ID="2" TEXTURE="btn.png"><POSITION>0 200</POSITION></BUTTON5>)"),
        });
        // The unchecked cast relies on the _type given in the layout above; a different type there
        // would make every use of list invalid.
        list = static_cast<game::SG_WINDOW_TROPHY*>(windows->find("trophy"));
    }
    game::gItem_Trophy* item(size_t i) {
        return static_cast<game::gItem_Trophy*>(list->pages()->item(i));
    }
    // Counts every state except DISABLED as normal, so a button the pointer still rests on after a
    // click passes too. The ID must exist in the list window, because the found widget is used
    // without a null check.
    bool normal(int32_t id) {
        return static_cast<TC_GUI_BUTTON5*>(list->gui().find(id))->state() !=
               TC_GUI_BUTTON5::DISABLED;
    }
    std::u16string label(const std::string& window, int32_t id) {
        return static_cast<TC_GUI_WLABEL*>(windows->find(window)->gui().find(id))->text();
    }

    game::gTrophyManager manager;
    game::SG_WINDOW_TROPHY* list = nullptr;
};

TEST_F(TrophyTest, PagesTurnByTheButtonsWithTheirMarks) {
    windows->show("trophy", false);
    settle();
    // Three trophies at two a page give two pages, with one mark for each. Button 1 goes back and
    // is disabled on page 0; button 2 goes forward and is disabled on the last page, 1.
    ASSERT_EQ(list->pages()->pageCount(), 2);
    EXPECT_EQ(list->marks()->count, 2u);
    EXPECT_FALSE(normal(1));
    EXPECT_TRUE(normal(2));
    // The click lands on button 2 only while its layout position is 300 250; settle then lets the
    // turn finish before the page is read.
    clickAt(512 + 300, 384 + 250);
    settle();
    EXPECT_EQ(list->pages()->currentPage(), 1);
    EXPECT_EQ(list->marks()->current, 1u);
    EXPECT_TRUE(normal(1));
    EXPECT_FALSE(normal(2));
    clickAt(512 - 300, 384 + 250);
    settle();
    EXPECT_EQ(list->pages()->currentPage(), 0);
}

TEST_F(TrophyTest, EarnedAndLockedPicturesFollowTheTrophiesAtEveryOpening) {
    // Set before the window opens, so the first opening has one earned trophy and one locked
    // trophy side by side on the same page.
    manager.find("tr_a")->setEarned(true);
    windows->show("trophy", false);
    settle();
    EXPECT_EQ(item(0)->pictureName(), "open.png");
    EXPECT_EQ(item(1)->pictureName(), "closed.png");
    auto* title = static_cast<TC_GUI_WLABEL*>(item(1)->gui->find(3));
    EXPECT_EQ(title->text(), u"Second ball");
    EXPECT_EQ(static_cast<TC_GUI_WLABEL*>(item(1)->gui->find(4))->text(), u"Bowl twice");
    // Button 3, at 0 320, closes the list. tr_b is earned only after that, so the second show has
    // to read the trophies afresh instead of keeping the pictures of the first opening.
    clickAt(512, 384 + 320);
    settle();
    manager.find("tr_b")->setEarned(true);
    windows->show("trophy", false);
    settle();
    EXPECT_EQ(item(1)->pictureName(), "open.png") << "earned while the list was closed";
}

TEST_F(TrophyTest, TheNoticeShowsTheTrophyWithItsBonusAndPausesTheLevelWhileShown) {
    // The message's number is a zero-based index into the trophies, so 1 picks tr_b, "Second
    // ball". With three trophies 7 is out of range, and the labels checked below must still be
    // those of tr_b.
    windows->sendMessage("trophy_get", "set_trophy", 1);
    windows->sendMessage("trophy_get", "set_trophy", 7); // unknown: left as it was
    windows->queue("trophy_get", false);
    settle();
    EXPECT_EQ(label("trophy_get", 3), u"Second ball");
    EXPECT_EQ(label("trophy_get", 4), u"Bowl twice");
    EXPECT_EQ(label("trophy_get", 5), u"Bonus: 150 coins");
    auto* picture = static_cast<TC_GUI_IMAGE*>(windows->find("trophy_get")->gui().find(1));
    EXPECT_EQ(picture->textureName(), "open.png");
    // take hands over the recorded host calls and empties the record: the pause seen here is
    // absent from the list expected after the notice closes.
    EXPECT_EQ(host.take(), (std::vector<std::string>{"level level_pause"}));
    clickAt(512, 384 + 200);
    settle();
    EXPECT_EQ(host.take(),
              (std::vector<std::string>{"save players", "save settings", "level level_resume"}));
    // Filling the notice a second time shows that the "%d" survived the first fill. Had the
    // label's finished text been used as the next format, there would be no place left for a
    // number. All trophies carry a bonus of 150, so only the name changes.
    windows->sendMessage("trophy_get", "set_trophy", 0);
    EXPECT_EQ(label("trophy_get", 5), u"Bonus: 150 coins") << "the layout's format is kept";
    EXPECT_EQ(label("trophy_get", 3), u"First ball");
}

} // namespace
