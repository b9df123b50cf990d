// The HUD windows: the factory's types, links and their replacements, actions, the roll boxes
// and the pins picture of the frame, and the multiplier meter's frames.
#include "engine/core/events.h"
#include "engine/graphics/font.h"
#include "engine/gui/button.h"
#include "engine/gui/label.h"
#include "engine/gui/window_manager.h"
#include "game/gameplay/card.h"
#include "game/gameplay/card_sheet.h"
#include "game/gameplay/hud/hud.h"
#include "game/gameplay/signals.h"
#include "tests/unit/gui/gui_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game;
using gui_test::GuiTest;

// Builds HUD windows from inline XML with the real factory and window manager, while an event hub
// stands in for the scene. A test calls make, feeds the window through named values, signals or a
// value source, then reads back label text, button state, roll marks or picture frames. The first
// make call creates the manager in hud and points the fixture's input and frame hooks at it, so
// clicks, pointer moves and frames reach a window only after that. The environment holds plain
// pointers to hub and fonts, so both have to outlive hud.
class HudTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        writeFont("font.xml", "font.png");
        writePicture("btn.png", 200, 40);
        // Eleven cells of 100 x 100 once kProgress splits it with special_cols="11": one frame for
        // each count of pins down, 0 to 10.
        writePicture("pins.png", 1100, 100);
        // With the 52 px score_shift, boxes 48 px wide stand 4 px apart.
        writePicture("box.png", 48, 48);
        // Split 3 x 6 this gives 18 cells of 100 x 100, but anim_frames="10" leaves the meter only
        // frames 0 to 9.
        writePicture("meter.png", 300, 600);
        pugi::xml_node list =
            parse(R"(<fonts><f name="score" texture="font.png" xml="font.xml"/></fonts>)");
        fonts.loadFonts(list);
        environment.hub = &hub;
        environment.fonts = &fonts;
        // Commands are only recorded, in the order sent, so a test can compare the whole list and
        // notice an extra one too.
        environment.command = [this](const std::string& name) { commands.push_back(name); };
        sheet.setTexture(nullptr);
    }
    // The windows go first, while the hub and the fonts they were built with still exist. The
    // hooks set in make go through hud, so no input or frame may be sent after the reset.
    void TearDown() override {
        hud.reset();
        fonts.clear();
        GuiTest::TearDown();
    }

    // Returns null both when the factory refuses the XML and when the window is not a T; in the
    // second case it is already registered with the manager. Tests therefore assert on the result
    // before using it.
    template <typename T> T* make(const std::string& xml) {
        pugi::xml_document document;
        document.load_string(xml.c_str());
        TAM::G_WINDOW* window = createHudWindow(document, environment);
        // Later calls reuse this manager, so several windows of one test would share input and
        // frames.
        if (hud == nullptr) {
            hud = std::make_unique<TAM::gWindowManager>(makeHudFactory(environment));
            onKeyDown = [this](int32_t key) { hud->keyDown(key); };
            onKeyUp = [this](int32_t key) { hud->keyUp(key); };
            onMouseMove = [this] { hud->mouseMove(); };
            onFrame = [this] { hud->update(); };
        }
        if (window == nullptr) {
            return nullptr;
        }
        hud->registerWindow(window);
        return dynamic_cast<T*>(window);
    }

    // The hub gets the address of this call's own copy, which is gone when the call returns; a
    // listener that needs the value later has to copy it.
    void named(const std::string& name, TAM::gAny value) {
        hub.raiseNamed(SIGNAL_NAMED_VALUE, name, &value);
    }

    std::u16string label(TAM::G_WINDOW& window, int32_t id) {
        auto* widget = static_cast<TAM::TC_GUI_WLABEL*>(window.gui().find(id));
        return widget != nullptr ? widget->text() : u"<none>";
    }

    // The card is given a pointer to the fixture's sheet, so it must not outlive the test object.
    std::unique_ptr<sgCard> card(bool special) {
        auto c = std::make_unique<sgCard>(&sheet, nullptr);
        c->live.special = special;
        return c;
    }

    // Members are destroyed in reverse order, so hub and fonts, declared before hud, are still
    // there if hud is destroyed with the fixture.
    TAM::gEventHub hub;
    TAM::gFontList fonts;
    sgHudEnvironment environment;
    std::unique_ptr<TAM::gWindowManager> hud;
    std::vector<std::string> commands;
    sgCardSheet sheet;
};

// Covers three kinds of link: one value for one label (3), one value named by two labels (2 with
// "-" turned into "/", 4 plain), and two values competing for label 5.
const char* const kLabels =
    R"(<w _type="SG_HUD_BASE" _name="HUD_SCORE" _typeOpen="SH_NONE" _typeClose="SH_NONE">
  <SETTINGS>
    <links>
      <link id="3" param="score_earned"/>
      <link id="2" param="player_money" replace_in="-" replace_out="/"/>
      <link id="4" param="player_money"/>
      <link id="5" param="name_level"/>
      <link id="5" param="name_pack"/>
    </links>
  </SETTINGS>
  <GUI>
    <WLABEL ID="2" FONT="font.xml" FONT_TEXTURE="font.png"/>
    <WLABEL ID="3" FONT="font.xml" FONT_TEXTURE="font.png"/>
    <WLABEL ID="4" FONT="font.xml" FONT_TEXTURE="font.png"/>
    <WLABEL ID="5" FONT="font.xml" FONT_TEXTURE="font.png"/>
  </GUI>
</w>)";

// Type names are matched with case, and a window needs a name that is not empty.
TEST_F(HudTest, FactoryMakesOnlyTheFourTypesWithAName) {
    struct Case {
        const char* type;
        const char* name;
        bool made;
    };
    const Case cases[] = {
        {"SG_HUD_BASE", "a", true},   {"SG_HUD_LEVEL_PROGRESS", "b", true},
        {"HUD_MULTIPLER", "c", true}, {"SG_HUD_BUTTON_LABEL", "d", true},
        {"sg_hud_base", "e", false},  {"SG_WINDOW_TITLE", "f", false},
        {"SG_HUD_BASE", "", false},   {"", "g", false},
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        std::string xml = std::string("<w _type=\"") + c.type + "\" _name=\"" + c.name + "\"/>";
        document.load_string(xml.c_str());
        // The factory hands over a raw pointer; no manager takes this window, so the unique_ptr
        // deletes it at the end of each round.
        std::unique_ptr<TAM::G_WINDOW> window(createHudWindow(document, environment));
        EXPECT_EQ(window != nullptr, c.made) << c.type << " / " << c.name;
    }
    // Here the _name attribute is absent, whereas the table above has it present but empty; both
    // are refused.
    pugi::xml_document missing;
    missing.load_string(R"(<w _type="SG_HUD_BASE"/>)");
    EXPECT_EQ(createHudWindow(missing, environment), nullptr);

    // A list whose middle entry has an unknown type still loads the others.
    writeText("one.xml", R"(<w _type="SG_HUD_BASE" _name="one"/>)");
    writeText("two.xml", R"(<w _type="SG_HUD_UNKNOWN" _name="two"/>)");
    writeText("three.xml", R"(<w _type="HUD_MULTIPLER" _name="three"/>)");
    writeText("list.xml",
              R"(<windows><w file="one.xml"/><w file="two.xml"/><w file="three.xml"/></windows>)");
    std::unique_ptr<TAM::gWindowManager> loaded = makeHud(environment, "list.xml");
    EXPECT_NE(loaded->find("one"), nullptr);
    EXPECT_EQ(loaded->find("two"), nullptr);
    EXPECT_NE(dynamic_cast<sgHUD_Multipler*>(loaded->find("three")), nullptr);
}

TEST_F(HudTest, NamedValuesReachTheLinkedLabels) {
    auto* window = make<sgHUD_Base>(kLabels);
    ASSERT_NE(window, nullptr);
    named("score_earned", 120);
    named("player_money", std::string("5-3"));
    named("name_pack", std::string("Sunset alley"));
    // No link uses this name, so the labels checked below must not change.
    named("unknown", 7);
    EXPECT_EQ(label(*window, 3), u"120");
    // The first link by id shows the name, with its replacement; the later one stays empty.
    EXPECT_EQ(label(*window, 2), u"5/3");
    EXPECT_EQ(label(*window, 4), u"");
    // The second link with id 5 replaced the first.
    EXPECT_EQ(label(*window, 5), u"Sunset alley");
    // The link from name_level was dropped when name_pack took label 5, so this value has nowhere
    // to go.
    named("name_level", std::string("Frame 1"));
    EXPECT_EQ(label(*window, 5), u"Sunset alley");

    // Values the source already holds are shown when the window opens.
    TAM::gAnyDict values;
    values.setInt("score_earned", 45);
    window->setValueSource(&values);
    // Label 3 still reads 120 from the event. Opening the window fetches 45 from the source, with
    // no named value raised for it.
    hud->show("HUD_SCORE", true);
    EXPECT_EQ(label(*window, 3), u"45");
    // A float is written without padding zeros, and a bool as a digit rather than a word.
    EXPECT_EQ(hudValueText(TAM::gAny(0.5f)), "0.5");
    EXPECT_EQ(hudValueText(TAM::gAny(true)), "1");
}

// Button 1 has two actions and button 2 has none, so the test shows which action wins and that a
// button without one stays silent.
TEST_F(HudTest, ActionsSendTheirEventNames) {
    auto* window = make<sgHUD_ButtonWithLabel>(R"(<w _type="SG_HUD_BUTTON_LABEL" _name="HUD_JOKER"
        _typeOpen="SH_NONE" _typeClose="SH_NONE" _typePos="POS_IN_PIX" _position="0 0">
      <SETTINGS><actions><a id="1" param="level_use_shuffle"/><a id="1" param="level_use_joker"/></actions></SETTINGS>
      <GUI>
        <BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>100 100</POSITION></BUTTON5>
        <BUTTON5 ID="2" TEXTURE="btn.png"><POSITION>300 100</POSITION></BUTTON5>
      </GUI></w>)");
    ASSERT_NE(window, nullptr);
    hud->show("HUD_JOKER", true);
    frame();
    frame();
    clickAt(100, 100);
    clickAt(300, 100);
    // Two clicks leave one entry: the later action for id 1 replaced level_use_shuffle, and button
    // 2 sent nothing.
    EXPECT_EQ(commands, std::vector<std::string>{"level_use_joker"});
    // Locked input (a notice is on the screen) sends nothing.
    window->setInputLocked(true);
    clickAt(100, 100);
    EXPECT_EQ(commands.size(), 1u);
}

// An armed joker lights its button until a card takes it; the pointer does not put it out.
TEST_F(HudTest, TheArmedJokerLightsItsButton) {
    auto* window = make<sgHUD_ButtonWithLabel>(R"(<w _type="SG_HUD_BUTTON_LABEL" _name="HUD_JOKER"
        _typeOpen="SH_NONE" _typeClose="SH_NONE" _typePos="POS_IN_PIX" _position="0 0">
      <GUI><BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>100 100</POSITION></BUTTON5></GUI></w>)");
    ASSERT_NE(window, nullptr);
    hud->show("HUD_JOKER", true);
    frame();
    auto* button = static_cast<TAM::TC_GUI_BUTTON5*>(window->gui().find(1));
    // The text works as the switch: a filled one lights the button, and the empty one at the end
    // puts it out.
    named("joker_ready", std::string("Joker ready"));
    EXPECT_EQ(button->state(), TAM::TC_GUI_BUTTON5::CHECKED);
    // The pointer goes onto the button and off again, with a frame after each move, because a
    // hover change applied in either frame would overwrite CHECKED.
    moveTo(100, 100);
    frame();
    moveTo(600, 600);
    frame();
    EXPECT_EQ(button->state(), TAM::TC_GUI_BUTTON5::CHECKED);
    named("joker_ready", std::string());
    EXPECT_EQ(button->state(), TAM::TC_GUI_BUTTON5::NORMAL);
}

// Image 1 is the pins picture. Image 2 is the pattern for the roll boxes: it is drawn once per
// roll, each time moved on by score_shift.
const char* const kProgress = R"(<w _type="SG_HUD_LEVEL_PROGRESS" _name="HUD_PINS"
    _typeOpen="SH_NONE" _typeClose="SH_NONE" _typePos="POS_IN_PIX" _position="0 0">
  <SETTINGS special_cols="11" special_rows="1">
    <font_score fntName="score" fntColor="FFFFFFFF" fntHotSpot="HS_MID"/>
    <score_shift>52 0</score_shift>
  </SETTINGS>
  <GUI>
    <IMAGE ID="1" TEXTURE="pins.png"><POSITION>200 50</POSITION></IMAGE>
    <IMAGE ID="2" TEXTURE="box.png"><POSITION>300 40</POSITION></IMAGE>
  </GUI></w>)";

TEST_F(HudTest, RollBoxesShowTheRollsAsMarksAndThePinsDownOnTheRack) {
    auto* window = make<sgHUD_LevelProgress>(kProgress);
    ASSERT_NE(window, nullptr);
    hud->attach("HUD_PINS");
    hud->show("HUD_PINS", true);
    frame();
    hub.raise(SIGNAL_LEVEL_STARTED);
    // A level that has just started counts as one roll with no pins, not as an empty list.
    EXPECT_EQ(window->rolls(), std::vector<int32_t>{0});
    EXPECT_EQ(window->pinsFrame(), 0);

    // The scene tells the rolls (the try in progress last) and the pins down on the rack.
    named("frame_rolls", std::string("4 6"));
    named("rack_pins", 10);
    EXPECT_EQ(window->rolls(), (std::vector<int32_t>{4, 6}));
    EXPECT_EQ(window->pinsFrame(), 10);

    // lastDrawn is read after a render because it tells what that render drew.
    std::vector<gui_test::DrawnQuad> quads = draw([&] { hud->render(); });
    ASSERT_EQ(window->lastDrawn().size(), 2u);
    EXPECT_EQ(window->lastDrawn()[0].count, 4);
    EXPECT_EQ(window->lastDrawn()[1].mark, u"/");
    // The first box stands at image 2's own position, 300, 40; the second at 300 + 52 = 352 on the
    // same height.
    EXPECT_FLOAT_EQ(window->lastDrawn()[0].x, 300.0f);
    EXPECT_FLOAT_EQ(window->lastDrawn()[1].x, 352.0f);
    EXPECT_FLOAT_EQ(window->lastDrawn()[1].y, 40.0f);
    // Both boxes were drawn where they belong, and the box is hidden again afterwards.
    TAM::platform::TextureId box = textureId("box.png");
    // Quads of other textures are skipped and the drawing order is kept, so the comparison also
    // proves the boxes go from left to right.
    std::vector<float> boxes;
    for (const gui_test::DrawnQuad& q : quads) {
        if (q.texture == box) {
            boxes.push_back(q.centreX());
        }
    }
    EXPECT_EQ(boxes, (std::vector<float>{300.0f, 352.0f}));
    EXPECT_FALSE(window->gui().find(2)->visible);
    // The pins picture shows one 100 x 100 cell: frame 10 is the grid's last.
    TAM::platform::TextureId pins = textureId("pins.png");
    bool pinsDrawn = false;
    for (const gui_test::DrawnQuad& q : quads) {
        if (q.texture == pins) {
            pinsDrawn = true;
            EXPECT_FLOAT_EQ(q.width(), 100.0f);
            // Cell 10 starts at 10 * 100 = 1000 px of 1100, which is 10/11 of the texture's width.
            EXPECT_NEAR(q.u0, 10.0f / 11.0f, 1e-4);
        }
    }
    EXPECT_TRUE(pinsDrawn);

    // A tenth frame: three boxes in the width of two, a strike's X, the third ball in progress.
    named("roll_boxes", 3);
    // The second 10 follows a strike, so it is a new strike and shows X, not a spare's "/".
    named("frame_rolls", std::string("10 10 1"));
    draw([&] { hud->render(); });
    ASSERT_EQ(window->lastDrawn().size(), 3u);
    std::vector<std::u16string> marks;
    for (const auto& drawn : window->lastDrawn()) {
        marks.push_back(drawn.mark);
    }
    EXPECT_EQ(marks, (std::vector<std::u16string>{u"X", u"X", u"1"}));
    // The outer boxes move out by 13, a quarter of the 52 px shift. Their centres, 287 and 365,
    // stay even about 326, the middle of the row of two.
    EXPECT_FLOAT_EQ(window->lastDrawn()[0].x, 300.0f - 13.0f);
    EXPECT_FLOAT_EQ(window->lastDrawn()[2].x, 352.0f + 13.0f);

    // A new level starts with one empty roll.
    hub.raise(SIGNAL_LEVEL_STARTED);
    EXPECT_EQ(window->rolls(), std::vector<int32_t>{0});
    EXPECT_EQ(window->pinsFrame(), 0);
}

// The frame is the charge times ten, rounded down and capped at 9: 0.35 gives 3, and 0.99 gives 9
// rather than 10.
TEST_F(HudTest, MeterShowsTheWholeTenthsOfTheCharge) {
    auto* window = make<sgHUD_Multipler>(R"(<w _type="HUD_MULTIPLER" _name="HUD_MULT"
        _typeOpen="SH_NONE" _typeClose="SH_NONE">
      <SETTINGS anim_cols="3" anim_rows="6" anim_frames="10"/>
      <GUI><IMAGE ID="1" TEXTURE="meter.png"/></GUI></w>)");
    ASSERT_NE(window, nullptr);
    TAM::gAnyDict values;
    window->setValueSource(&values);
    hud->attach("HUD_MULT");
    EXPECT_EQ(window->meterFrame(), 0);
    struct Case {
        float percent;
        int32_t frame;
    };
    // 1.0 would be frame 10, which the meter does not have: the last frame stays.
    const Case cases[] = {{0.0f, 0}, {0.35f, 3}, {0.99f, 9}, {1.0f, 9}, {0.1f, 1}};
    std::unique_ptr<sgCard> plain = card(false);
    for (const Case& c : cases) {
        // Writing to the source raises nothing by itself; the match signal that follows makes the
        // meter take up the new charge.
        values.setFloat("multipler_percent", c.percent);
        raiseCards(hub, SIGNAL_CARDS_MATCHED, plain.get(), plain.get());
        EXPECT_EQ(window->meterFrame(), c.frame) << c.percent;
    }
    // Once a second the meter follows too, and without a source the heard value counts.
    window->setValueSource(nullptr);
    named("multipler_percent", 0.55f);
    hud->show("HUD_MULT", true);
    // The meter stood at frame 1 after the last case. No match is raised here, and 0.55 has to
    // bring it to 5.
    frames(1250);
    EXPECT_EQ(window->meterFrame(), 5);
}

} // namespace
