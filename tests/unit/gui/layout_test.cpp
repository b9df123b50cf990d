// The layout loader: element and attribute name rules, required attributes, the common tags,
// nesting, scripts and the value forms.
#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/image_panel.h"
#include "engine/gui/label.h"
#include "engine/gui/layout_loader.h"
#include "engine/gui/linebox.h"
#include "engine/gui/listbox.h"
#include "engine/gui/progress.h"
#include "engine/gui/slider.h"
#include "tests/unit/gui/gui_fixture.h"

#include <map>
#include <typeinfo>

using namespace TAM;
using gui_test::GuiTest;

namespace {

// Shared base for the loader tests. The pictures and the font are written before each test, so the
// names used in the XML snippets have files behind them.
class LayoutTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The width matters: 200 pixels split into five frames of 40, and the disabled button test
        // checks both that width and the fifth frame's texture range.
        writePicture("btn.png", 200, 40);
        writePicture("box.png", 120, 40);
        writeFont("font.xml", "font.png");
    }

    // Builds one widget from an XML snippet and takes ownership of the raw pointer the loader
    // returns. The result is null when the loader refuses the element, so a test that expects a
    // refusal compares it with nullptr.
    std::unique_ptr<TC_GUI_OBJECT> widget(const std::string& xml) {
        return std::unique_ptr<TC_GUI_OBJECT>(loadWidget(parse(xml)));
    }
};

// One row of the widget table: the element name, the attributes it cannot do without, and the
// class it must produce. The type_info is held by reference because it cannot be copied; objects
// named by typeid live until the program ends, so the reference stays valid.
struct Kind {
    const char* element;
    std::vector<const char*> required;
    const std::type_info& type;
};

// Writes a self-closing element with the required attributes, leaving out the one named by
// without; nullptr leaves out none. For IMAGE the full form has ID="7" and TEXTURE="", and with
// without set to "ID" just TEXTURE="" remains. COLUMNS, ROWS and FRAMES are sent empty, like the
// textures and fonts.
std::string element(const Kind& kind, const char* without) {
    std::string xml = "<";
    xml += kind.element;
    for (const char* attribute : kind.required) {
        // The null check has to come first, as a std::string cannot be compared with a null
        // pointer. Wrapping the attribute in a std::string compares the characters; two bare
        // pointers would compare addresses.
        if (without != nullptr && std::string(attribute) == without) {
            continue;
        }
        // Only presence counts: an empty value still satisfies the requirement, except that
        // the numbers and points get values a widget can be built from.
        std::string value = std::string(attribute) == "ID" ? "7" : "";
        if (std::string(attribute) == "START" || std::string(attribute) == "END") {
            value = "0 0";
        }
        xml += std::string(" ") + attribute + "=\"" + value + "\"";
    }
    return xml + "/>";
}

} // namespace

// Builds each kind once complete and then once for each required attribute with that attribute
// missing. LINEBOX, with four required attributes, is therefore loaded five times: one success and
// four refusals.
TEST_F(LayoutTest, EveryWidgetTypeAndItsRequiredAttributes) {
    const Kind kinds[] = {
        {"LABEL", {"ID", "TEXTURE", "FONT"}, typeid(TC_GUI_LABEL)},
        {"WLABEL", {"ID", "FONT_TEXTURE", "FONT"}, typeid(TC_GUI_WLABEL)},
        {"IMAGE", {"ID", "TEXTURE"}, typeid(TC_GUI_IMAGE)},
        {"BUTTON5", {"ID", "TEXTURE"}, typeid(TC_GUI_BUTTON5)},
        {"BUTTON2", {"ID", "TEXTURE"}, typeid(TC_GUI_BUTTON2)},
        {"PANEL", {"ID", "TEXTURE"}, typeid(TC_GUI_PANEL)},
        {"PANEL9", {"ID"}, typeid(TC_GUI_PANEL9)},
        {"CHECKBOX", {"ID", "TEXTURE"}, typeid(TC_GUI_CHECKBOX5)},
        {"CHECKBOX_IOS", {"ID", "TX_PANEL", "TX_BTN"}, typeid(TC_GUI_CHECKBOX_IOS)},
        {"LINEBOX", {"ID", "TEXTURE", "FONT", "FONT_TEXTURE"}, typeid(TC_GUI_LINEBOX)},
        {"LISTBOX",
         {"ID", "LIST_TEXTURE", "PANEL_TEXTURE", "SLIDER12_TEXTURE", "FONT", "FONT_TEXTURE"},
         typeid(TC_GUI_LISTBOX)},
        {"PROGRESS_BAR", {"ID", "TEXTURE"}, typeid(TC_GUI_PROGRESS_BAR)},
        {"ANIMATION_BAR",
         {"ID", "TEXTURE", "COLUMNS", "ROWS", "FRAMES"},
         typeid(TC_GUI_ANIMATION_BAR)},
        {"SLIDER12", {"ID", "TEXTURE", "START", "END"}, typeid(TC_GUI_SLIDER12)},
        {"SLIDER13", {"ID", "TEXTURE", "START", "END"}, typeid(TC_GUI_SLIDER13)},
        {"SIMPLESLIDER", {"PROGRESS", "RUNNER", "ID"}, typeid(TC_GUI_SIMPLE_SLIDER)},
    };
    // The type codes are not unique: BUTTON5 and BUTTON2 share 1, while ANIMATION_BAR, SLIDER12
    // and SIMPLESLIDER share 0. That is why the class is checked through typeid as well. A new row
    // in kinds needs an entry here too, because at() throws for an unknown name.
    const std::map<std::string, int32_t> codes = {
        {"LABEL", 8},         {"WLABEL", 13},  {"IMAGE", 9},     {"BUTTON5", 1},
        {"BUTTON2", 1},       {"PANEL", 7},    {"PANEL9", 15},   {"CHECKBOX", 2},
        {"CHECKBOX_IOS", 16}, {"LINEBOX", 4},  {"LISTBOX", 14},  {"PROGRESS_BAR", 5},
        {"ANIMATION_BAR", 0}, {"SLIDER12", 0}, {"SLIDER13", 11}, {"SIMPLESLIDER", 0},
    };
    for (const Kind& kind : kinds) {
        std::unique_ptr<TC_GUI_OBJECT> built = widget(element(kind, nullptr));
        // An ASSERT, not an EXPECT, since the next lines dereference the pointer.
        ASSERT_NE(built, nullptr) << kind.element;
        // Dereferencing gives typeid the object's dynamic class; applied to the pointer it would
        // name the pointer type and match no row.
        EXPECT_EQ(typeid(*built), kind.type) << kind.element;
        EXPECT_EQ(built->id(), 7) << kind.element;
        EXPECT_EQ(built->type, codes.at(kind.element)) << kind.element;
        for (const char* missing : kind.required) {
            EXPECT_EQ(widget(element(kind, missing)), nullptr)
                << kind.element << " without " << missing;
        }
    }
}

// The element name matches in upper, lower or mixed case, but id or texture in lower case counts
// as a missing attribute and the widget is refused. BUTTON without its digit is not a known
// element.
TEST_F(LayoutTest, ElementNamesIgnoreCaseAttributeNamesDoNot) {
    struct Case {
        const char* xml;
        bool built;
    };
    const Case cases[] = {
        {R"(<BUTTON5 ID="1" TEXTURE="btn.png"/>)", true},
        {R"(<button5 ID="1" TEXTURE="btn.png"/>)", true},
        {R"(<Button5 ID="1" TEXTURE="btn.png"/>)", true},
        {R"(<BUTTON5 id="1" TEXTURE="btn.png"/>)", false},
        {R"(<BUTTON5 ID="1" texture="btn.png"/>)", false},
        {R"(<BUTTON ID="1" TEXTURE="btn.png"/>)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(widget(c.xml) != nullptr, c.built) << c.xml;
    }
    gGui gui;
    loadLayout(gui, parse(R"(<GUI><!-- a note --><comment text="for other readers"/>
        <image ID="3" TEXTURE="box.png"/></GUI>)"));
    // One child shows that neither the XML note nor the unknown comment element adds a widget, and
    // that neither stops the loader from reaching the lower-case image after them.
    ASSERT_EQ(gui.root().children.size(), 1u);
    EXPECT_EQ(gui.root().children[0]->type, GUI_TYPE_IMAGE);
}

// A transform is taken whole or not at all. The element with eleven numbers still yields a widget,
// but position, rotation and scale keep the values of a default-constructed transform, even though
// numbers for them were present.
TEST_F(LayoutTest, TransformNeedsAllTwelveNumbers) {
    std::unique_ptr<TC_GUI_OBJECT> eleven = widget(
        R"(<IMAGE ID="1" TEXTURE="box.png"><TRANSFORM>1 2 3 4 5 6 7 8 9 10 11</TRANSFORM></IMAGE>)");
    const TS_TRANSFORM3 plain;
    EXPECT_EQ(eleven->transform.position.x, plain.position.x);
    EXPECT_EQ(eleven->transform.rotation.z, plain.rotation.z);
    EXPECT_EQ(eleven->transform.scale.x, plain.scale.x);

    std::unique_ptr<TC_GUI_OBJECT> twelve = widget(R"(<IMAGE ID="1" TEXTURE="box.png">
        <TRANSFORM>10 20 0 4.7 -2.9 0 0 0 0.5 2 3 1</TRANSFORM></IMAGE>)");
    // The twelve numbers are four groups of three: position 10 20 0, hot spot offset 4.7 -2.9 0,
    // rotation 0 0 0.5 and scale 2 3 1.
    const TS_TRANSFORM3& t = twelve->transform;
    EXPECT_FLOAT_EQ(t.position.x, 10.0f);
    EXPECT_FLOAT_EQ(t.position.y, 20.0f);
    EXPECT_FLOAT_EQ(t.hotSpot.x, 4.0f) << "the offset is added as a whole number";
    // The fraction is cut towards zero: 4.7 becomes 4 and -2.9 becomes -2. Rounding down would
    // give -3 here.
    EXPECT_FLOAT_EQ(t.hotSpot.y, -2.0f);
    EXPECT_FLOAT_EQ(t.rotation.z, 0.5f);
    EXPECT_FLOAT_EQ(t.scale.x, 2.0f);
    EXPECT_FLOAT_EQ(t.scale.y, 3.0f);
}

// A colour can be eight hex digits or four decimal numbers, in both cases with alpha first.
// "ff0000ff" and "255 0 0 255" both mean alpha 255, red 0, green 0, blue 255, which is opaque
// blue.
TEST_F(LayoutTest, BothColourNotationsGiveTheSameColour) {
    auto label = widget(R"(<WLABEL ID="1" FONT="font.xml" FONT_TEXTURE="font.png"
                                   FONT_COLOR="ff0000ff"/>)");
    auto box = widget(R"(<LINEBOX ID="2" TEXTURE="box.png" FONT="font.xml"
                                  FONT_TEXTURE="font.png" FONT_COLOR="255 0 0 255"/>)");
    // Three numbers are not a colour: the attribute is ignored and the line box keeps its default,
    // opaque white.
    auto unchanged = widget(R"(<LINEBOX ID="3" TEXTURE="box.png" FONT="font.xml"
                                        FONT_TEXTURE="font.png" FONT_COLOR="255 0 0"/>)");
    EXPECT_EQ(static_cast<TC_GUI_WLABEL*>(label.get())->color().argb, 0xFF0000FFu);
    EXPECT_EQ(static_cast<TC_GUI_LINEBOX*>(box.get())->fontColor().argb, 0xFF0000FFu);
    EXPECT_EQ(static_cast<TC_GUI_LINEBOX*>(unchanged.get())->fontColor().argb, 0xFFFFFFFFu);
}

// The button and the checkbox use the same picture and are both disabled, so a difference in the
// drawn frame comes from the widget type alone.
TEST_F(LayoutTest, DisabledFiveFrameButtonShowsItsFifthFrameAndIgnoresInput) {
    gGui gui;
    loadLayout(gui, parse(R"(<GUI>
        <BUTTON5 ID="1" TEXTURE="btn.png" ENABLE="0"><POSITION>100 100</POSITION></BUTTON5>
        <CHECKBOX ID="2" TEXTURE="btn.png" ENABLE="0"><POSITION>300 100</POSITION></CHECKBOX>
        </GUI>)"));
    gui.attach();
    std::vector<gui_test::DrawnQuad> quads = draw([&] { gui.render(); });
    ASSERT_EQ(quads.size(), 2u);
    // Frame five of five starts at 4/5 = 0.8 of the picture and ends at 1.0; its width is 200 / 5
    // = 40 pixels.
    EXPECT_FLOAT_EQ(quads[0].u0, 0.8f);
    EXPECT_FLOAT_EQ(quads[0].u1, 1.0f);
    EXPECT_FLOAT_EQ(quads[0].width(), 40.0f);
    EXPECT_FLOAT_EQ(quads[1].u0, 0.0f) << "only the button has a disabled frame";
    routeTo(gui);
    // Hovers, presses and releases over both widgets, with a frame after each step so that the
    // change is processed before the next one. A disabled widget must not raise an event at any of
    // these stages.
    for (int x : {100, 300}) {
        moveTo(x, 100);
        frame();
        press();
        frame();
        release();
        frame();
    }
    EXPECT_TRUE(events.empty());
}

// Widgets inside a CONTEXT become children of the surrounding widget, and their positions are
// relative to it. Button 3 lies at 100 + 10 + 1 = 111 across and 100 + 20 + 2 = 122 down.
TEST_F(LayoutTest, ContextNestsWidgetsWithChainedTransforms) {
    gGui gui;
    loadLayout(gui, parse(R"(<GUI>
        <IMAGE ID="1" TEXTURE="box.png"><POSITION>100 100</POSITION>
          <CONTEXT>
            <IMAGE ID="2" TEXTURE="box.png"><POSITION>10 20</POSITION>
              <CONTEXT><BUTTON5 ID="3" TEXTURE="btn.png"><POSITION>1 2</POSITION></BUTTON5>
              </CONTEXT></IMAGE>
            <BUTTON5 ID="4" TEXTURE="btn.png"/>
          </CONTEXT></IMAGE></GUI>)"));
    TC_GUI_OBJECT* deepest = gui.find(3);
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->parent, gui.find(2));
    TS_TRANSFORM3 placed = deepest->transform.world();
    EXPECT_FLOAT_EQ(placed.position.x, 111.0f);
    EXPECT_FLOAT_EQ(placed.position.y, 122.0f);
    // The draw list is grouped by nesting depth: image 1 at level 0, image 2 and button 4 at level
    // 1, button 3 at level 2.
    ASSERT_EQ(gui.drawList().size(), 3u);
    EXPECT_EQ(gui.drawList()[1].size(), 2u);
    EXPECT_EQ(gui.drawList()[2][0], deepest);
}

// The button has no VISIBLE attribute of its own, yet its own flag reads false, so code that looks
// at a child's flag need not walk up through the parents.
TEST_F(LayoutTest, HiddenParentsHideTheWidgetsTheyContain) {
    auto panel = widget(R"(<IMAGE ID="1" TEXTURE="box.png" VISIBLE="0">
        <CONTEXT><BUTTON5 ID="2" TEXTURE="btn.png"/></CONTEXT></IMAGE>)");
    EXPECT_FALSE(panel->visible);
    EXPECT_FALSE(panel->find(2)->visible);
}

// Event words are case sensitive, unlike element names: "up" leaves onUp null. An entry without an
// EVENT attribute is skipped and does not disturb the ones around it.
TEST_F(LayoutTest, ScriptsAreNamedByExactEventWords) {
    auto button = widget(R"(<BUTTON5 ID="1" TEXTURE="btn.png"><SCRIPTS>
        <S EVENT="DOWN">pressIt</S><S EVENT="up">ignored</S><S EVENT="ENTER">lightUp</S>
        <S>no event</S></SCRIPTS></BUTTON5>)");
    ASSERT_NE(button->onDown, nullptr);
    EXPECT_EQ(button->onDown->name(), "pressIt");
    EXPECT_EQ(button->onUp, nullptr);
    EXPECT_EQ(button->onEnter->name(), "lightUp");
    EXPECT_EQ(button->onLeave, nullptr);
    // Running a script without a function does nothing.
    EXPECT_EQ(button->onDown->invoke(1), 0);

    // GRAB is an event of the panel itself, hence the cast to reach onGrab.
    auto panel = widget(R"(<PANEL ID="2" TEXTURE="box.png"><SCRIPTS>
        <S EVENT="GRAB">dragged</S></SCRIPTS></PANEL>)");
    EXPECT_EQ(static_cast<TC_GUI_PANEL*>(panel.get())->onGrab->name(), "dragged");
    // The same script block goes into both sliders to show that they differ: SLIDER13 attaches
    // VALUE_CHANGED, whereas SLIDER12 ignores it and its onValueChanged stays null, although both
    // share the base class that holds the member.
    const char* sliders = R"(<SCRIPTS><S EVENT="VALUE_CHANGED">moved</S></SCRIPTS>)";
    auto s13 =
        widget(std::string(R"(<SLIDER13 ID="3" TEXTURE="btn.png" START="0 0" END="100 0">)") +
               sliders + "</SLIDER13>");
    auto s12 =
        widget(std::string(R"(<SLIDER12 ID="4" TEXTURE="btn.png" START="0 0" END="100 0">)") +
               sliders + "</SLIDER12>");
    EXPECT_EQ(static_cast<TC_BASESLIDER*>(s13.get())->onValueChanged->name(), "moved");
    EXPECT_EQ(static_cast<TC_BASESLIDER*>(s12.get())->onValueChanged, nullptr);
}

// Alignment words are case sensitive, and an unrecognised one such as "right" falls back to LEFT
// instead of making the load fail.
TEST_F(LayoutTest, TextBoxSettings) {
    struct Case {
        const char* alignment;
        int32_t expected;
    };
    const Case cases[] = {{"RIGHT", TC_GUI_LINEBOX::RIGHT},
                          {"right", TC_GUI_LINEBOX::LEFT},
                          {"CENTER", TC_GUI_LINEBOX::CENTER},
                          {"LEFT", TC_GUI_LINEBOX::LEFT}};
    for (const Case& c : cases) {
        auto w = widget(std::string(R"(<LINEBOX ID="1" TEXTURE="box.png" FONT="font.xml"
            FONT_TEXTURE="font.png" ALIGNMENT=")") +
                        c.alignment + "\"/>");
        EXPECT_EQ(static_cast<TC_GUI_LINEBOX*>(w.get())->alignment(), c.expected) << c.alignment;
    }
    auto w = widget(R"(<LINEBOX ID="1" TEXTURE="box.png" FONT="font.xml" FONT_TEXTURE="font.png"
        MAXLEN="12" MAXLENPIX="90" TEXT="caf&#233;" CARRY_BLINK_TIME="0.25">
        <INPUT_AREA>5 6 7 8</INPUT_AREA></LINEBOX>)");
    auto* box = static_cast<TC_GUI_LINEBOX*>(w.get());
    EXPECT_EQ(box->maxLength(), 12);
    EXPECT_EQ(box->maxPixels(), 90);
    // Each byte of the text becomes one character (the e with acute is two UTF-8 bytes).
    EXPECT_EQ(box->text().size(), 5u);
    EXPECT_FLOAT_EQ(box->blinkTime(), 0.25f);
    // The margins keep the order in which INPUT_AREA lists them, so index 0 is 5 and index 3 is 8.
    EXPECT_FLOAT_EQ(box->margin(0), 5.0f);
    EXPECT_FLOAT_EQ(box->margin(3), 8.0f);
}

// Covers the list box attributes together with the row limit, which acts on later additions and
// not on the items in the layout.
TEST_F(LayoutTest, ListBoxSettings) {
    auto w = widget(R"(<LISTBOX ID="1" LIST_TEXTURE="box.png" PANEL_TEXTURE="box.png"
        SLIDER12_TEXTURE="btn.png" FONT="font.xml" FONT_TEXTURE="font.png" SLIDER_BTN_DIST="2.5"
        VISIBLE_COUNT="4" LEFT_MARGIN="3" UPPER_MARGIN="2" MAX_ROW="2"
        ROW_TEXTURE="box.png" DRAW_COUNT="0" FONT_SELECTED_COLOR="255 1 2 3">
        <ITEMS><I>one</I><I>two</I><I>three</I></ITEMS></LISTBOX>)");
    auto* list = static_cast<TC_GUI_LISTBOX*>(w.get());
    EXPECT_EQ(list->itemCount(), 3u) << "MAX_ROW is read after the layout's own items";
    list->addItem("four");
    // With MAX_ROW at 2 the three items from the layout all stay, but adding a fourth no longer
    // raises the count.
    EXPECT_EQ(list->itemCount(), 3u);
    EXPECT_EQ(list->drawnRows(), 99999u) << "a draw count of 0 means every row";
    EXPECT_EQ(list->leftMargin(), 3);
    EXPECT_EQ(list->upperMargin(), 2);
    EXPECT_FLOAT_EQ(list->sliderButtonDistance(), 2.5f);
    EXPECT_EQ(list->selectedColor().argb, 0xFF010203u);
    // No FONT_COLOR is given, so this is the default: opaque black, where the line box and the
    // wide label default to opaque white.
    EXPECT_EQ(list->fontColor().argb, 0xFF000000u);
}

TEST_F(LayoutTest, WideLabelSettings) {
    auto w = widget(R"(<WLABEL ID="1" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="Gr&#252;&#223;e"
        TEXT_ID="42" LETTER_SPACE="3" LINE_SPACE="4" HOT_SPOT="0" FONT_SCALE="1.5"/>)");
    auto* label = static_cast<TC_GUI_WLABEL*>(w.get());
    // The wide label decodes its text into UTF-16 units, so each accented letter is a single
    // character. The line box, by contrast, counts the bytes.
    EXPECT_EQ(label->text(), u"Gr\u00FC\u00DFe");
    EXPECT_EQ(label->textId(), 42);
    EXPECT_EQ(label->letterSpace(), 3);
    EXPECT_EQ(label->lineSpace(), 4);
    EXPECT_EQ(label->hotSpot(), 0);
    EXPECT_FLOAT_EQ(label->scale(), 1.5f);
    EXPECT_EQ(label->color().argb, 0xFFFFFFFFu);
}

// One parsed source serves three loads into the same container. An xml_node is just a handle, so
// the document behind it has to outlive all three.
TEST_F(LayoutTest, NamedLayoutsAndReloading) {
    pugi::xml_node source = parse(R"(<LAYOUTS>
        <L NAME="first"><BUTTON5 ID="1" TEXTURE="btn.png"/></L>
        <L NAME="Second"><IMAGE ID="2" TEXTURE="box.png"/><IMAGE ID="3" TEXTURE="box.png"/></L>
        </LAYOUTS>)");
    gGui gui;
    // Layout names ignore case: "SECOND" finds the one written "Second".
    loadLayout(gui, source, "SECOND");
    EXPECT_EQ(gui.root().children.size(), 2u);
    EXPECT_NE(gui.find(3), nullptr);
    loadLayout(gui, source, "first");
    EXPECT_EQ(gui.root().children.size(), 1u);
    EXPECT_EQ(gui.find(3), nullptr) << "loading replaces what the container held";
    loadLayout(gui, source, "third");
    // An unknown name does not keep the previous layout: the container is emptied all the same.
    EXPECT_TRUE(gui.root().children.empty());
}
