// The menu window factory: which window files make a window, and what every made window gets
// (translated labels, the click sound).
#include "engine/gui/dialogs.h"
#include "engine/gui/label.h"
#include "game/screens/finish_panel.h"
#include "game/screens/screen_flow.h"
#include "game/screens/screen_host.h"
#include "game/screens/window_factory.h"
#include "game/screens/window_help.h"
#include "game/screens/window_level.h"
#include "game/screens/window_level_score.h"
#include "game/screens/window_options.h"
#include "game/screens/window_pack.h"
#include "game/screens/window_pause.h"
#include "game/screens/window_players.h"
#include "game/screens/window_shop.h"
#include "game/screens/window_statistics.h"
#include "game/screens/window_title.h"
#include "game/screens/window_trophy.h"
#include "tests/unit/screens/screens_fixture.h"

#include <iterator>
#include <typeinfo>

using namespace TAM;
using screens_test::ScreensTest;

namespace {

// The cast succeeds for T and for classes derived from it, and a null pointer gives false, so a
// window that was not made fails the check by itself. Each instantiation is a plain function whose
// address the table of classes below can hold.
template <typename T> bool is(G_WINDOW* w) {
    return dynamic_cast<T*>(w) != nullptr;
}

class FactoryTest : public ScreensTest {
protected:
    // GoogleTest runs this even when a failed ASSERT has left the test body early, so a reset at
    // the end of the body would not be enough. The host is unset here because playHost is a member
    // that dies with the fixture, and the next test must not find a pointer to it.
    void TearDown() override {
        game::setPlayScreenHost(nullptr);
        ScreensTest::TearDown();
    }
    screens_test::PlayHost playHost;
};

TEST_F(FactoryTest, FilesWithoutTypeOrNameOrWithAnUnknownTypeMakeNothing) {
    // Each row departs from a working pair of attributes in one respect, so a failure points to a
    // single rule.
    const char* rejected[] = {
        R"(_name="title")",                           // no type
        R"(_type="SG_WINDOW_TITLE")",                 // no name
        R"(_type="sg_window_title" _name="title")",   // types are case-sensitive
        R"(_type="SG_Window_Title" _name="title")",   //
        R"(_type="SG_WINDOW_TITLE " _name="title")",  // exact, no trailing blank
        R"(_type="" _name="title")",                  //
        R"(_type="G_WINDOW" _name="title")",          // the base is no type of its own
        R"(_type="SG_WINDOW_UNKNOWN" _name="title")", //
    };
    for (const char* attributes : rejected) {
        EXPECT_EQ(make(windowXml(attributes)), nullptr) << attributes;
    }
}

TEST_F(FactoryTest, EveryTypeOfTheSetMakesAWindowOfItsClass) {
    // Pins the size of the set: a type added to or taken from windowTypes() stops the test here
    // until this number and the rows of classes below are brought up to date.
    ASSERT_EQ(game::windowTypes().size(), 20u);
    for (const game::gWindowType& type : game::windowTypes()) {
        // The test installs its play host only after this loop, so the level screens must be
        // makeable without one too. This pass checks just that a window comes out and takes its
        // name from _name.
        std::unique_ptr<G_WINDOW> window(
            make(windowXml(std::string("_type=\"") + type.name + "\" _name=\"w\"")));
        ASSERT_NE(window, nullptr) << type.name;
        EXPECT_EQ(window->name(), "w");
    }
    // Each type makes its own class (the level screens with a play host installed).
    game::setPlayScreenHost(&playHost);
    // The play host gets the fixture's window manager before the first window is made with the
    // host in place.
    playHost.manager = windows.get();
    // An array cannot hold types, so each row pairs a type string with the function that tests for
    // its class.
    struct Expect {
        const char* type;
        bool (*is)(G_WINDOW*);
    };
    // G_WINDOW_SIMPLE is the one row where string and class differ: it makes the SG_WINDOW_FLOW
    // that follows the screen-flow table.
    const Expect classes[] = {
        {"SG_WINDOW_TITLE", is<game::SG_WINDOW_TITLE>},
        {"SG_WINDOW_TITLE_TOP", is<game::SG_WINDOW_TITLE_TOP>},
        {"SG_WINDOW_GAME_MODE", is<game::SG_WINDOW_GAME_MODE>},
        {"G_WINDOW_CONFIRM", is<G_WINDOW_CONFIRM>},
        {"SG_WINDOW_CONFIRM_EX", is<game::SG_WINDOW_CONFIRM_EX>},
        {"G_WINDOW_EDITBOX", is<G_WINDOW_EDITBOX>},
        {"G_WINDOW_SIMPLE", is<game::SG_WINDOW_FLOW>},
        {"SG_WINDOW_PAUSE", is<game::SG_WINDOW_PAUSE>},
        {"SG_WINDOW_OPTIONS", is<game::SG_WINDOW_OPTIONS>},
        {"SG_WINDOW_CREDITS", is<game::SG_WINDOW_CREDITS>},
        {"SG_WINDOW_HELP", is<game::SG_WINDOW_HELP>},
        {"SG_WINDOW_PACK", is<game::SG_WINDOW_PACK>},
        {"SG_WINDOW_PLAYERS", is<game::SG_WINDOW_PLAYERS>},
        {"SG_WINDOW_LEVEL", is<game::SG_WINDOW_LEVEL>},
        {"SG_FINISH_PANEL", is<game::SG_FINISH_PANEL>},
        {"SG_WINDOW_LEVEL_SCORE", is<game::SG_WINDOW_LEVEL_SCORE>},
        {"SG_WINDOW_SHOP", is<game::SG_WINDOW_SHOP>},
        {"SG_WINDOW_TROPHY_GET", is<game::SG_WINDOW_TROPHY_GET>},
        {"SG_WINDOW_TROPHY", is<game::SG_WINDOW_TROPHY>},
        {"SG_WINDOW_STATISTICS", is<game::SG_WINDOW_STATISTICS>},
    };
    EXPECT_EQ(std::size(classes), game::windowTypes().size());
    for (const Expect& e : classes) {
        std::unique_ptr<G_WINDOW> window(
            make(windowXml(std::string("_type=\"") + e.type + "\" _name=\"w\"")));
        EXPECT_TRUE(e.is(window.get())) << e.type;
    }
    game::setPlayScreenHost(nullptr);
}

TEST_F(FactoryTest, WideLabelsAreTranslatedAtEveryDepthAndOtherWidgetsKeepTheirText) {
    // The last two entries put non-ASCII letters once in the text and once in the key, so both the
    // lookup and the conversion to UTF-16 are exercised.
    host.setStrings({{"label_play", "Play"},
                     {"label_nested", "Inside a button"},
                     {"label_umlaut", "Grüße"},
                     {"Übung", "Practice"}});
    std::unique_ptr<G_WINDOW> window(
        make(windowXml(R"(_type="G_WINDOW_SIMPLE" _name="w")",
                       R"(<WLABEL ID="1" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="label_play"/>
           <WLABEL ID="2" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="not_a_key"/>
           <WLABEL ID="3" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="Übung"/>
           <WLABEL ID="6" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="label_umlaut"/>
           <LABEL ID="4" FONT="font.xml" TEXTURE="font.png" TEXT="label_play"/>
           <BUTTON5 ID="5" TEXTURE="btn.png"><CONTEXT>
             <WLABEL ID="51" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="label_nested"/>
           </CONTEXT></BUTTON5>)")));
    ASSERT_NE(window, nullptr);
    // The cast is unchecked, so this may only be asked for ids that belong to a WLABEL. Id 51 lies
    // inside the button's CONTEXT, so find() has to search below the top level as well.
    auto wide = [&](int32_t id) {
        return static_cast<TC_GUI_WLABEL*>(window->gui().find(id))->text();
    };
    EXPECT_EQ(wide(1), u"Play");
    // A text that is no key shows what the table answers for an unknown key.
    EXPECT_EQ(wide(2), u"etwas");
    EXPECT_EQ(wide(3), u"Practice");
    EXPECT_EQ(wide(6), u"Grüße");
    EXPECT_EQ(wide(51), u"Inside a button");
    // Label 4 carries a text that is a key in the table, so keeping it unchanged shows that the
    // narrow label was skipped and not merely looked up in vain.
    EXPECT_EQ(static_cast<TC_GUI_LABEL*>(window->gui().find(4))->text(), "label_play");
}

TEST_F(FactoryTest, AClickPlaysTheWidgetsSoundFromTheSoundsGroupAndSilentWidgetsPlayNothing) {
    registerAll(
        {windowXml(R"(_type="G_WINDOW_SIMPLE" _name="w")",
                   R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>-150 0</POSITION></BUTTON5>
           <BUTTON5 ID="2" TEXTURE="btn.png"><POSITION>150 0</POSITION></BUTTON5>)",
                   R"(<sounds><item id="1" sound="btnclick"/></sounds>)")});
    windows->show("w", true);
    settle();
    // Widget positions count from the middle of the 1024 x 768 picture, so -150 0 is clicked at
    // 512 - 150 = 362, 384.
    clickAt(512 - 150, 384);
    clickAt(512 + 150, 384);
    // The whole log is compared, so the one entry also proves that button 2, which has no item
    // under sounds, played nothing.
    EXPECT_EQ(host.take(), (std::vector<std::string>{"sound btnclick"}));
}

} // namespace
