// The menu window factory: which window files make a window, and what every made window gets
// (translated labels, the click sound).
#include "engine/gui/dialogs.h"
#include "engine/gui/label.h"
#include "game/screens/screen_flow.h"
#include "game/screens/window_factory.h"
#include "game/screens/window_options.h"
#include "game/screens/window_pause.h"
#include "game/screens/window_title.h"
#include "tests/unit/screens/screens_fixture.h"

#include <typeinfo>

using namespace TAM;
using screens_test::ScreensTest;

namespace {

class FactoryTest : public ScreensTest {};

TEST_F(FactoryTest, FilesWithoutTypeOrNameOrWithAnUnknownTypeMakeNothing) {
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
    ASSERT_EQ(game::windowTypes().size(), 20u);
    for (const game::gWindowType& type : game::windowTypes()) {
        std::unique_ptr<G_WINDOW> window(
            make(windowXml(std::string("_type=\"") + type.name + "\" _name=\"w\"")));
        ASSERT_NE(window, nullptr) << type.name;
        EXPECT_EQ(window->name(), "w");
    }
    struct Expect {
        const char* type;
        bool (*is)(G_WINDOW*);
    };
    const Expect classes[] = {
        {"SG_WINDOW_TITLE",
         [](G_WINDOW* w) { return dynamic_cast<game::SG_WINDOW_TITLE*>(w) != nullptr; }},
        {"SG_WINDOW_TITLE_TOP",
         [](G_WINDOW* w) { return dynamic_cast<game::SG_WINDOW_TITLE_TOP*>(w) != nullptr; }},
        {"SG_WINDOW_GAME_MODE",
         [](G_WINDOW* w) { return dynamic_cast<game::SG_WINDOW_GAME_MODE*>(w) != nullptr; }},
        {"G_WINDOW_CONFIRM",
         [](G_WINDOW* w) { return dynamic_cast<G_WINDOW_CONFIRM*>(w) != nullptr; }},
        {"SG_WINDOW_CONFIRM_EX",
         [](G_WINDOW* w) { return dynamic_cast<G_WINDOW_CONFIRM*>(w) != nullptr; }},
        {"G_WINDOW_EDITBOX",
         [](G_WINDOW* w) { return dynamic_cast<G_WINDOW_EDITBOX*>(w) != nullptr; }},
        {"G_WINDOW_SIMPLE",
         [](G_WINDOW* w) { return dynamic_cast<G_WINDOW_SIMPLE*>(w) != nullptr; }},
        {"SG_WINDOW_PAUSE",
         [](G_WINDOW* w) { return dynamic_cast<game::SG_WINDOW_PAUSE*>(w) != nullptr; }},
        {"SG_WINDOW_OPTIONS",
         [](G_WINDOW* w) { return dynamic_cast<game::SG_WINDOW_OPTIONS*>(w) != nullptr; }},
        {"SG_WINDOW_CREDITS",
         [](G_WINDOW* w) { return dynamic_cast<game::SG_WINDOW_CREDITS*>(w) != nullptr; }},
    };
    for (const Expect& e : classes) {
        std::unique_ptr<G_WINDOW> window(
            make(windowXml(std::string("_type=\"") + e.type + "\" _name=\"w\"")));
        EXPECT_TRUE(e.is(window.get())) << e.type;
    }
}

TEST_F(FactoryTest, WideLabelsAreTranslatedAtEveryDepthAndOtherWidgetsKeepTheirText) {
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
    auto wide = [&](int32_t id) {
        return static_cast<TC_GUI_WLABEL*>(window->gui().find(id))->text();
    };
    EXPECT_EQ(wide(1), u"Play");
    // A text that is no key shows what the table answers for an unknown key.
    EXPECT_EQ(wide(2), u"etwas");
    EXPECT_EQ(wide(3), u"Practice");
    EXPECT_EQ(wide(6), u"Grüße");
    EXPECT_EQ(wide(51), u"Inside a button");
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
    clickAt(512 - 150, 384);
    clickAt(512 + 150, 384);
    EXPECT_EQ(host.take(), (std::vector<std::string>{"sound btnclick"}));
}

} // namespace
