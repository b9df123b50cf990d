// The rules window: its pages come translated, turn with the two buttons (only the one that
// leads somewhere is shown) and keep their place when the window opens again.
#include "engine/gui/button.h"
#include "engine/gui/image_panel.h"
#include "engine/gui/label.h"
#include "game/screens/window_help.h"
#include "tests/unit/screens/screens_fixture.h"

using namespace TAM;
using screens_test::ScreensTest;

namespace {

// A help window with two pages and three buttons in one row: 2 in the middle closes it, 3 on the
// left turns back and 4 on the right turns on. Each test starts with the window open and settled
// on the first page.
class HelpTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The strings are in place before the window is registered, so the page labels can be
        // translated when the window and its pages are built.
        host.setStrings({{"help_a", "Match two cards"}, {"help_b", "Bowl a strike"}});
        // Both pages use id 10 for their label. That causes no clash because each page has a gui
        // of its own, which pageText() searches by page index.
        auto page = [](const std::string& key) {
            return R"(<item size="400 200"><GUI><WLABEL ID="10" FONT="font.xml" FONT_TEXTURE="font.png" TEXT=")" +
                   key + R"("/></GUI></item>)";
        };
        registerAll({windowXml(
            R"(_type="SG_WINDOW_HELP" _name="help")",
            R"(<BUTTON5 ID="2" TEXTURE="btn.png"><POSITION>0 250</POSITION></BUTTON5>
               <BUTTON5 ID="3" TEXTURE="btn.png"><POSITION>-300 250</POSITION></BUTTON5>
               <BUTTON5 ID="4" TEXTURE="btn.png"><POSITION>300 250</POSITION></BUTTON5>)",
            R"(<gPages cols="1" rows="1" turn_type="SLIDE_HORIZONTAL" turn_offset="1024 768" pos_x="0" pos_y="0">)" +
                page("help_a") + page("help_b") + "</gPages>")});
        // The unchecked cast holds because the XML above names this type. The test only borrows
        // the window, which is looked up in the window set.
        help = static_cast<game::SG_WINDOW_HELP*>(windows->find("help"));
        windows->show("help", false);
        settle();
    }
    bool shown(int32_t id) {
        auto* b = static_cast<TC_GUI_BUTTON5*>(help->gui().find(id));
        // A button counts as shown only when it can be seen and also used, so an invisible button
        // that still took clicks, or a visible dead one, needs a separate check.
        return b->visible && b->enabled;
    }
    std::u16string pageText(size_t i) {
        auto* label = static_cast<TC_GUI_WLABEL*>(help->pages()->item(i)->gui->find(10));
        return label->text();
    }
    // Turning a page slides and takes several frames. The limit of 100 frames turns a page that
    // never arrives into a failure instead of an endless loop. The assertion leaves only this
    // helper, so the calling test goes on after it.
    void waitForPage(int32_t page) {
        for (int i = 0; i < 100 && help->pages()->currentPage() != page; ++i) {
            frame();
        }
        ASSERT_EQ(help->pages()->currentPage(), page);
    }

    game::SG_WINDOW_HELP* help = nullptr;
};

TEST_F(HelpTest, PagesAreTranslatedAndTheFirstShowsOnlyNext) {
    ASSERT_NE(help->pages(), nullptr);
    ASSERT_EQ(help->pages()->pageCount(), 2);
    EXPECT_EQ(pageText(0), u"Match two cards");
    EXPECT_EQ(pageText(1), u"Bowl a strike");
    EXPECT_FALSE(shown(3));
    EXPECT_TRUE(shown(4));
}

TEST_F(HelpTest, NextAndPreviousTurnThePageAndSwapTheButtons) {
    // The next button: its position 300 250 from the middle gives the point 812, 634.
    clickAt(512 + 300, 384 + 250);
    waitForPage(1);
    EXPECT_TRUE(shown(3));
    EXPECT_FALSE(shown(4));
    clickAt(512 - 300, 384 + 250);
    waitForPage(0);
    EXPECT_FALSE(shown(3));
    EXPECT_TRUE(shown(4));
}

TEST_F(HelpTest, ThePageSurvivesClosingAndOpeningAgain) {
    clickAt(512 + 300, 384 + 250);
    waitForPage(1);
    // The middle button closes the window while the second page is current, so the page found
    // after reopening can only have been kept.
    clickAt(512, 384 + 250);
    settle();
    EXPECT_FALSE(windows->isShown("help"));
    windows->show("help", false);
    settle();
    EXPECT_EQ(help->pages()->currentPage(), 1);
    EXPECT_TRUE(shown(3));
    EXPECT_FALSE(shown(4));
}

// The rules run over more than two pages: the middle ones offer both ways, and a picture can
// show one cell of a sheet.
class LongHelpTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The sheet has to exist before the window is registered, and its size sets the numbers
        // checked below.
        writePicture("sheet.png", 130, 60);
        std::string pages;
        for (int i = 0; i < 3; ++i) {
            // The frame's id names the image of the same page that it cuts: frame 30 belongs to
            // IMAGE 30.
            pages += R"(<item size="400 200"><frame id="30" grid="13 6" cell="14" scale="0.5"/>)"
                     R"(<GUI><IMAGE ID="30" TEXTURE="sheet.png"/></GUI></item>)";
        }
        registerAll({windowXml(
            R"(_type="SG_WINDOW_HELP" _name="help")",
            R"(<BUTTON5 ID="2" TEXTURE="btn.png"><POSITION>0 250</POSITION></BUTTON5>
               <BUTTON5 ID="3" TEXTURE="btn.png"><POSITION>-300 250</POSITION></BUTTON5>
               <BUTTON5 ID="4" TEXTURE="btn.png"><POSITION>300 250</POSITION></BUTTON5>)",
            R"(<gPages cols="1" rows="1" turn_type="SLIDE_HORIZONTAL" turn_offset="1024 768" pos_x="0" pos_y="0">)" +
                pages + "</gPages>")});
        help = static_cast<game::SG_WINDOW_HELP*>(windows->find("help"));
        windows->show("help", false);
        settle();
    }
    bool shown(int32_t id) {
        auto* b = static_cast<TC_GUI_BUTTON5*>(help->gui().find(id));
        return b->visible && b->enabled;
    }
    void waitForPage(int32_t page) {
        for (int i = 0; i < 100 && help->pages()->currentPage() != page; ++i) {
            frame();
        }
        ASSERT_EQ(help->pages()->currentPage(), page);
    }

    game::SG_WINDOW_HELP* help = nullptr;
};

TEST_F(LongHelpTest, EveryPageCanBeReachedAndTheButtonsShowWhereTheyLead) {
    // Starting from page 0, the first click on next leads to page 1 with a page on either side,
    // and the second leads to page 2, the last, where next disappears.
    const struct {
        int32_t page;
        bool previous, next;
    } steps[] = {{1, true, true}, {2, true, false}};
    for (const auto& step : steps) {
        clickAt(512 + 300, 384 + 250);
        waitForPage(step.page);
        EXPECT_EQ(shown(3), step.previous) << step.page;
        EXPECT_EQ(shown(4), step.next) << step.page;
    }
    // Going back from the last page has to bring the next button back, which the way forward alone
    // would not show.
    clickAt(512 - 300, 384 + 250);
    waitForPage(1);
    EXPECT_TRUE(shown(3));
    EXPECT_TRUE(shown(4));
}

TEST_F(LongHelpTest, APictureShowsOneCellOfItsSheetAndKeepsItsSizeWhenAttachedAgain) {
    auto* image = static_cast<TC_GUI_IMAGE*>(help->pages()->item(0)->gui->find(30));
    ASSERT_NE(image->quad(), nullptr);
    // A 130 x 60 sheet of 13 x 6 cells: one cell is 10 x 10, at half size 5 x 5.
    EXPECT_FLOAT_EQ(image->width(), 5.0f);
    EXPECT_FLOAT_EQ(image->height(), 5.0f);
    // Attaching again must not apply the scale to the size already scaled, which would give 5 x
    // 0.5 = 2.5.
    help->pages()->item(0)->onAttach();
    EXPECT_FLOAT_EQ(image->width(), 5.0f);
}

} // namespace
