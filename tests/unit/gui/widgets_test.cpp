// The widgets with behaviour of their own: text box, list box, sliders, check boxes, panels and
// progress bars, driven through a container by the headless input.
#include "engine/gui/checkbox.h"
#include "engine/gui/image_panel.h"
#include "engine/gui/label.h"
#include "engine/gui/layout_loader.h"
#include "engine/gui/linebox.h"
#include "engine/gui/listbox.h"
#include "engine/gui/progress.h"
#include "engine/gui/slider.h"
#include "tests/unit/gui/gui_fixture.h"

#include <algorithm>
#include <cmath>

using namespace TAM;
using gui_test::DrawnQuad;
using gui_test::GuiTest;

namespace {

// Each test builds its widgets with load(), queues pointer and key input, lets frame() deliver it,
// then checks the widget, the kinds of the events it raised and the quads it drew. A check placed
// before the frame would still see the old state.
class WidgetsTest : public GuiTest {
protected:
    // The picture sizes are part of the expected numbers: the 120 pixels of box.png give the text
    // box its input area, the switch its panel and PANEL its hit area. Changing one size moves the
    // expectations of several tests.
    void SetUp() override {
        GuiTest::SetUp();
        writeFont("font.xml", "font.png");
        writePicture("box.png", 120, 40);
        writePicture("list.png", 120, 60);
        writePicture("row.png", 120, 20);
        // Used in two ways: as five 40 x 40 frames by the check box, and as one picture 200 wide
        // by the switch's knob.
        writePicture("check.png", 200, 40);
        writePicture("track.png", 40, 10);  // two 20 x 10 frames
        writePicture("runner.png", 10, 10); // travel: 10 pixels
        writePicture("seg12.png", 240, 20); // twelve 20 x 20 frames
        writePicture("seg13.png", 260, 20); // thirteen 20 x 20 frames
        // The progress bar reads it as two frames of 100 x 20 side by side, the animation bar as a
        // 2 x 2 grid of 100 x 10 cells.
        writePicture("bar.png", 200, 20);
        writePicture("corner.png", 10, 10);
        writePicture("edge.png", 10, 10);
    }

    // Returns null when the ID is not found or belongs to a widget of another type, so W has to
    // match the element in the layout. A test may load again into the same container; the pointer
    // is then expected to be the widget just built, even under an ID used before.
    template <typename W> W* load(const std::string& layout, int32_t id) {
        loadLayout(gui, parse("<GUI>" + layout + "</GUI>"));
        gui.attach();
        routeTo(gui);
        return dynamic_cast<W*>(gui.find(id));
    }

    // Sends each character together with its key, and all of them before the single frame, so a
    // whole string has to survive being delivered at once. The focus is not touched: without a
    // focused box the text goes nowhere.
    void typeText(const std::u16string& text) {
        for (char16_t c : text) {
            typeKey(keyFor(c), c);
        }
        frame();
    }

    // Press and release both fall into the same frame, so a tap shorter than a frame must still
    // count. No character is sent along, unlike typeKey().
    void key(int code) {
        press(code);
        release(code);
        frame();
    }

    // Destroyed with the fixture object, which gtest does after TearDown() has run.
    gGui gui;
};

// Centred on its position, the 120 x 40 box covers x 140..260 and y 80..120: a click at (200, 100)
// hits it, one at (500, 500) does not.
const char* kBox = R"(<LINEBOX ID="2" TEXTURE="box.png" FONT="font.xml" FONT_TEXTURE="font.png">
    <POSITION>200 100</POSITION></LINEBOX>)";

} // namespace

// -- text box -------------------------------------------------------------------------------

TEST_F(WidgetsTest, TextBoxRefusesWhatWouldReachTheEdgeOfItsInputArea) {
    // With nine letters in the box 90 + 20 = 110 is still below 112, so the tenth goes in; then
    // 100 + 20 = 120 stops the eleventh. MAXLENPIX 35 lets the text end at 40 pixels, so that
    // limit looks at the width before the new letter. A MAXLEN of 40 does not lift the limit of
    // the area.
    struct Case {
        const char* attributes;
        size_t accepted;
    };
    // The input area is 120 - 4 - 4 = 112 pixels; every character advances 10. A character
    // goes in while the text plus twice its advance stays narrower than the area.
    const Case cases[] = {
        {"", 10},
        {R"(MAXLEN="4")", 4},
        {R"(MAXLENPIX="35")", 4},
        {R"(MAXLEN="40")", 10},
    };
    for (const Case& c : cases) {
        std::string xml = std::string(R"(<LINEBOX ID="2" TEXTURE="box.png" FONT="font.xml"
            FONT_TEXTURE="font.png" )") +
                          c.attributes + "><POSITION>200 100</POSITION></LINEBOX>";
        auto* box = load<TC_GUI_LINEBOX>(xml, 2);
        clickAt(200, 100);
        ASSERT_TRUE(box->focused) << c.attributes;
        // Fifteen letters are more than any case accepts, so it is the limit that ends the text
        // and not the input.
        typeText(u"abcdefghijklmno");
        EXPECT_EQ(box->text().size(), c.accepted) << c.attributes;
    }
}

TEST_F(WidgetsTest, TextBoxDeniedCharactersAndEditingKeys) {
    auto* box = load<TC_GUI_LINEBOX>(kBox, 2);
    box->setDenied(u" .");
    clickAt(200, 100);
    typeText(u"a b.c");
    EXPECT_EQ(box->text(), u"abc");
    EXPECT_EQ(box->cursorIndex(), 3);
    // From 3 the cursor goes to 1, so Backspace takes the a before it and ends at 0. Delete then
    // takes the b behind the cursor, which stays at 0; that is why the next Backspace finds
    // nothing.
    key(VK_LEFT);
    key(VK_LEFT);
    key(VK_BACK);
    EXPECT_EQ(box->text(), u"bc");
    EXPECT_EQ(box->cursorIndex(), 0);
    key(VK_DELETE);
    EXPECT_EQ(box->text(), u"c");
    key(VK_BACK);
    EXPECT_EQ(box->text(), u"c") << "nothing before the cursor";
    // One letter is left, so the second step to the right has to stop at its end.
    key(VK_RIGHT);
    key(VK_RIGHT);
    EXPECT_EQ(box->cursorIndex(), 1);
    // Tab brings a character of its own, which must not end up in the text although it is not in
    // the denied list.
    typeKey(VK_TAB, u'\t');
    frame();
    EXPECT_EQ(box->text(), u"c");
    // The kinds: a click inside is DOWN, a typed character VALUE_CHANGED.
    events.clear();
    // Key down, character and key up together give exactly one event, so a listener is not told
    // twice about one letter.
    typeText(u"d");
    EXPECT_EQ(takeKinds(), std::vector<int32_t>{GUI_EVENT_VALUE_CHANGED});
    clickAt(500, 500);
    EXPECT_FALSE(box->focused);
    typeText(u"e");
    EXPECT_EQ(box->text(), u"cd");
}

TEST_F(WidgetsTest, TextBoxSetTextKeepsTheOldTextWhenTheNewOneDoesNotFit) {
    auto* box = load<TC_GUI_LINEBOX>(kBox, 2);
    EXPECT_TRUE(box->setText(u"fits"));
    // 25 characters would need 250 pixels. The text is refused as a whole and not cut to what
    // fits.
    EXPECT_FALSE(box->setText(u"far too long for this box"));
    EXPECT_EQ(box->text(), u"fits");
    box->setMaxLength(3);
    // The limit is inclusive: four characters are refused at a maximum of 3, three are taken.
    EXPECT_FALSE(box->setText(u"four"));
    EXPECT_TRUE(box->setText(u"one"));
    // setText() leaves the cursor in front of the text, whereas typing carries it along behind
    // each letter.
    EXPECT_EQ(box->cursorIndex(), 0);
}

TEST_F(WidgetsTest, TextBoxCaretBlinksWhileFocused) {
    auto* box = load<TC_GUI_LINEBOX>(kBox, 2);
    clickAt(200, 100);
    typeText(u"x");
    EXPECT_TRUE(box->caretVisible());
    std::vector<bool> seen;
    // The caret shows for 500 ms and hides for 500 ms. The first pass ends at 250 ms, so the
    // passes at 500 to 875 ms see it hidden and the one at 1000 ms sees it again. The loop ends at
    // 1125 ms, in a visible half, which the count of three quads below relies on.
    for (int i = 0; i < 8; ++i) {
        frame(125);
        seen.push_back(box->caretVisible());
    }
    // The blink restarts with the key; the frame that brought the key counts its first 125 ms.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, false, false, false, true, true}));
    std::vector<DrawnQuad> quads = draw([&] { gui.render(); });
    // Background, the x, and the caret.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[1].left, 200.0f - 60.0f + 4.0f) << "left-aligned in the input area";
    EXPECT_FLOAT_EQ(quads[2].left, quads[1].left + 10.0f - 2.0f) << "the caret after the x";
    clickAt(500, 500);
    EXPECT_FALSE(box->caretVisible());
}

// -- list box -------------------------------------------------------------------------------

namespace {
// The panel is 120 x 60 around (300, 300), so its three rows lie at y 270..290, 290..310 and
// 310..330. Five items leave two without a row.
const char* kList = R"(<LISTBOX ID="4" LIST_TEXTURE="row.png" PANEL_TEXTURE="list.png"
    SLIDER12_TEXTURE="seg12.png" FONT="font.xml" FONT_TEXTURE="font.png">
    <POSITION>300 300</POSITION><ITEMS><I>aa</I><I>bb</I><I>cc</I><I>dd</I><I>ee</I></ITEMS>
    </LISTBOX>)";
}

TEST_F(WidgetsTest, ListBoxShowsItsDrawnRowsOnlyButArrowsReachEveryItem) {
    auto* list = load<TC_GUI_LISTBOX>(kList, 4);
    ASSERT_EQ(list->itemCount(), 5u);
    EXPECT_EQ(list->rowHeight(), 20) << "the panel's 60 pixels over 3 rows";
    EXPECT_EQ(list->selected, 0);
    // Counts by texture, because the panel, the highlight and the slider are drawn in the same
    // pass. Each letter is one quad.
    auto glyphs = [&] {
        std::vector<DrawnQuad> quads = draw([&] { gui.render(); });
        return std::count_if(quads.begin(), quads.end(), [&](const DrawnQuad& q) {
            return q.texture == textureId("font.png");
        });
    };
    EXPECT_EQ(glyphs(), 6) << "three rows of two letters";
    // Hovering is enough to give the list the focus, and the arrow keys need it; the text box
    // wants a click.
    moveTo(300, 300);
    frame();
    ASSERT_TRUE(list->focused);
    // One step more than there are items: the selection must stop at the last one. Wrapping round
    // would end at 1.
    for (int i = 0; i < 6; ++i) {
        key(VK_DOWN);
    }
    EXPECT_EQ(list->selected, 4);
    EXPECT_EQ(*list->selectedItem(), u"ee");
    // The arrows move the selection without scrolling: item 4 is selected while rows 0 to 2 stay
    // on screen. row.png is the highlight's picture.
    std::vector<DrawnQuad> quads = draw([&] { gui.render(); });
    EXPECT_EQ(std::count_if(quads.begin(), quads.end(),
                            [&](const DrawnQuad& q) { return q.texture == textureId("row.png"); }),
              0)
        << "the selected row is not on screen, so there is no highlight";
    key(VK_UP);
    EXPECT_EQ(list->selected, 3);
    for (int i = 0; i < 6; ++i) {
        key(VK_UP);
    }
    EXPECT_EQ(list->selected, 0);
}

TEST_F(WidgetsTest, ListBoxSelectsTheRowUnderAClick) {
    auto* list = load<TC_GUI_LISTBOX>(kList, 4);
    // (305 - 270) / 20 = 1.75, which is row 1.
    clickAt(300, 305); // the middle row: 270 .. 330 in rows of 20
    EXPECT_EQ(list->selected, 1);
    list->clearItems();
    EXPECT_EQ(list->selectedItem(), nullptr);
    list->addItem("only");
    list->addItem(u"second");
    // (325 - 270) / 20 = 2.75 is row 2, but only items 0 and 1 exist, so the row is limited to the
    // last item.
    clickAt(300, 325);
    EXPECT_EQ(list->selected, 1) << "below the last item selects the last item";
    EXPECT_EQ(list->item(1), u"second");
    // An index past the end gives an empty text instead of failing.
    EXPECT_EQ(list->item(7), u"");
}

TEST_F(WidgetsTest, ListBoxSelectByTextTakesTheLastEqualItem) {
    auto* list = load<TC_GUI_LISTBOX>(kList, 4);
    // The text now stands at 1 and at 5, and the later one wins. A text that is not found leaves
    // the selection as it was.
    list->addItem("bb");
    list->selectByText(u"bb");
    EXPECT_EQ(list->selected, 5);
    list->selectByText(u"zz");
    EXPECT_EQ(list->selected, 5);
    // -1 stands for no selection, and selectedItem() answers it with null.
    list->selected = -1;
    EXPECT_EQ(list->selectedItem(), nullptr);
    list->setFontColor(0xFF112233u);
    EXPECT_EQ(list->selectedColor().argb, 0xFF112233u) << "both colours";
}

TEST_F(WidgetsTest, ListBoxSizeStretchesItsPanelPicture) {
    // The rows follow the size given in the layout; the panel picture must cover the same
    // place, or it spills over whatever lies below the list.
    auto* list = load<TC_GUI_LISTBOX>(R"(<LISTBOX ID="4" LIST_TEXTURE="row.png"
        PANEL_TEXTURE="list.png" SLIDER12_TEXTURE="seg12.png" FONT="font.xml"
        FONT_TEXTURE="font.png" VISIBLE_COUNT="4"><SIZE>200 120</SIZE>
        <POSITION>300 300</POSITION><ITEMS><I>aa</I><I>bb</I></ITEMS></LISTBOX>)",
                                      4);
    ASSERT_NE(list, nullptr);
    // 120 pixels of the given height over 4 visible rows; the picture's own 60 pixels play no
    // part.
    EXPECT_EQ(list->rowHeight(), 30);
    std::vector<DrawnQuad> quads = draw([&] { gui.render(); });
    auto panel = std::find_if(quads.begin(), quads.end(), [&](const DrawnQuad& q) {
        return q.texture == textureId("list.png");
    });
    // Needed before the iterator is read: without a panel quad it would be the end of the vector.
    ASSERT_NE(panel, quads.end());
    EXPECT_FLOAT_EQ(panel->width(), 200.0f);
    EXPECT_FLOAT_EQ(panel->height(), 120.0f);
    EXPECT_FLOAT_EQ(panel->centreX(), 300.0f);
    EXPECT_FLOAT_EQ(panel->centreY(), 300.0f);
    // A size set later must reach the picture too, not only the one read from the layout.
    list->setSize(160, 80);
    quads = draw([&] { gui.render(); });
    panel = std::find_if(quads.begin(), quads.end(),
                         [&](const DrawnQuad& q) { return q.texture == textureId("list.png"); });
    ASSERT_NE(panel, quads.end());
    EXPECT_FLOAT_EQ(panel->width(), 160.0f);
    EXPECT_FLOAT_EQ(panel->height(), 80.0f);
}

// -- sliders --------------------------------------------------------------------------------

TEST_F(WidgetsTest, PlainSliderKeepsTheRunnerOnWholePixels) {
    auto* slider = load<TC_GUI_SIMPLE_SLIDER>(
        R"(<SIMPLESLIDER ID="9" PROGRESS="track.png" RUNNER="runner.png">
           <POSITION>100 50</POSITION></SIMPLESLIDER>)",
        9);
    // The 20-pixel track less the 10-pixel runner. One pixel is therefore worth 0.1, which all
    // values below rest on.
    ASSERT_FLOAT_EQ(slider->travel(), 10.0f);
    struct Case {
        float set, reported;
    };
    // 0.25 is 2.5 pixels and is lowered to 2, hence 0.2. Values outside 0..1 are brought to the
    // nearer end.
    const Case cases[] = {{0.3f, 0.3f}, {0.25f, 0.2f}, {1.7f, 1.0f}, {-1.0f, 0.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.reported) << c.set;
    }
    // The track covers x 90..110 and the runner's centre can go from 95 to 105, so at 0.5 it
    // stands at 100, right under the press that follows.
    slider->setValue(0.5f);
    moveTo(100, 50);
    frame();
    press();
    frame();
    EXPECT_TRUE(slider->grabbed());
    // Three pixels to the right add 0.3. The pointer has left the slider downwards, but the drag
    // goes on and only x counts.
    moveTo(103, 80);
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.8f);
    release();
    frame();
    // The drag is reported as GRAB; this slider raises no VALUE_CHANGED for it.
    EXPECT_EQ(takeKinds(), (std::vector<int32_t>{GUI_EVENT_DOWN, GUI_EVENT_GRAB, GUI_EVENT_UP}));
    std::vector<DrawnQuad> quads = draw([&] { gui.render(); });
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].width(), 20.0f);
    EXPECT_FLOAT_EQ(quads[1].left, 90.0f) << "the fill starts at the track's left end";
    EXPECT_FLOAT_EQ(quads[1].right, 103.0f) << "and ends at the runner's centre";
    // The fill is cut from the second of the track picture's two frames, so it starts at half the
    // width.
    EXPECT_FLOAT_EQ(quads[1].u0, 0.5f);

    // A press on the track moves the runner there before any drag.
    moveTo(97, 50);
    frame();
    press();
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
    release();
    frame();
    EXPECT_EQ(takeKinds(), (std::vector<int32_t>{GUI_EVENT_DOWN, GUI_EVENT_UP}));
}

namespace {
// Small hit circles, so that the runner at MIN is not also under the first button.
const char* kSegment = R"(<SLIDER13 ID="6" TEXTURE="seg13.png" START="100 100" END="400 100"
    MIN="0" MAX="100" STEP="5" RADIUS="8"/>)";
} // namespace

TEST_F(WidgetsTest, SegmentSliderDragLowersToAStepAndTheButtonsStep) {
    auto* slider = load<TC_BASESLIDER>(kSegment, 6);
    // 20-pixel frames: each end moves in by 5; the margin is 1.5 x 10.
    EXPECT_FLOAT_EQ(slider->segmentLength(), 290.0f);
    EXPECT_FLOAT_EQ(slider->margin(), 15.0f);
    // (290 - 2 x 15) / 100: the pixels left between the margins, shared among the units from MIN
    // to MAX.
    EXPECT_FLOAT_EQ(slider->unitLength(), 2.6f);
    // The pointer x for a value, rounded to the nearest pixel: 0 gives 120, where the runner
    // stands at MIN, and 97.1 gives 372.
    auto at = [&](float value) {
        return static_cast<int>(105.0f + slider->margin() + value * slider->unitLength() + 0.5f);
    };
    moveTo(at(0), 100);
    frame();
    press();
    frame();
    EXPECT_EQ(slider->partState(TC_BASESLIDER::RUNNER), TC_BASESLIDER::PRESSED);
    // Read back, (372 - 120) / 2.6 is about 96.9, and the step of 5 below it is 95.
    moveTo(at(97.1f), 100);
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 95.0f);
    release();
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 95.0f);
    EXPECT_FLOAT_EQ(slider->runnerTransform().world().position.x, 105.0f + 15.0f + 95 * 2.6f);
    EXPECT_EQ(takeKinds(),
              (std::vector<int32_t>{GUI_EVENT_ENTER, GUI_EVENT_DOWN, GUI_EVENT_VALUE_CHANGED,
                                    GUI_EVENT_VALUE_CHANGED}));
    // 395 and 105 are the centres of the two end buttons. A click there moves the value by one
    // STEP and stops at MAX.
    clickAt(395, 100);
    EXPECT_FLOAT_EQ(slider->value(), 100.0f);
    clickAt(395, 100);
    EXPECT_FLOAT_EQ(slider->value(), 100.0f) << "never past MAX";
    clickAt(105, 100);
    EXPECT_FLOAT_EQ(slider->value(), 95.0f);
}

TEST_F(WidgetsTest, SegmentSliderDragEndsWhenTheCursorLeavesItsArea) {
    auto* slider = load<TC_BASESLIDER>(kSegment, 6);
    moveTo(120, 100);
    frame();
    press();
    frame();
    moveTo(200, 100);
    frame();
    // Kept for comparison, since what matters below is that the value stays and not which one it
    // is.
    float dragged = slider->value();
    EXPECT_GT(dragged, 0.0f);
    // The mouse button is still held here. Unlike the plain slider, this one lets go as soon as
    // the pointer is off its area, and coming back with the button down must not take the runner
    // up again.
    moveTo(200, 300);
    frame();
    EXPECT_EQ(slider->partState(TC_BASESLIDER::RUNNER), TC_BASESLIDER::NORMAL);
    EXPECT_FALSE(slider->focused);
    moveTo(300, 100);
    frame();
    EXPECT_FLOAT_EQ(slider->value(), dragged) << "the runner no longer follows";
    release();
    frame();
}

TEST_F(WidgetsTest, SegmentSliderNearTheEndsSnapsToMinAndMax) {
    auto* slider = load<TC_BASESLIDER>(kSegment, 6);
    moveTo(120, 100);
    frame();
    press();
    frame();
    moveTo(380, 100); // (380 - 105 - 15) / 2.6 = 100 and beyond
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 100.0f);
    // (125 - 120) / 2.6 is about 1.9, less than one step, so the value falls to MIN and the runner
    // goes back to 120 instead of staying under the pointer.
    moveTo(125, 100); // under MIN + STEP
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_FLOAT_EQ(slider->runnerTransform().world().position.x, 120.0f);
}

TEST_F(WidgetsTest, Slider13FillsTheTrackUpToTheRunner) {
    auto* slider = load<TC_GUI_SLIDER13>(kSegment, 6);
    slider->setValue(50.0f);
    std::vector<DrawnQuad> quads = draw([&] { gui.render(); });
    // Empty track, fill, both ends, two buttons, runner.
    ASSERT_EQ(quads.size(), 7u);
    const DrawnQuad& fill = quads[1];
    // The fill comes from the last of the thirteen frames. The drawing order matters here, because
    // the quads are picked by index.
    EXPECT_NEAR(fill.u0, 12.0f / 13.0f, 0.005);
    float runner = 105.0f + 15.0f + 50.0f * 2.6f;
    EXPECT_FLOAT_EQ(fill.left, 105.0f + 20.0f) << "from the middle of the left end";
    EXPECT_FLOAT_EQ(fill.right, runner);
    EXPECT_FLOAT_EQ(quads[6].centreX(), runner);
    // At MIN the runner stands at 120, left of 125 where the fill would begin, so the fill has no
    // width and its quad is left out.
    slider->setValue(0.0f);
    quads = draw([&] { gui.render(); });
    EXPECT_EQ(quads.size(), 6u) << "nothing to fill at MIN";
}

TEST_F(WidgetsTest, Slider12TrackPieces) {
    load<TC_GUI_SLIDER12>(R"(<SLIDER12 ID="6" TEXTURE="seg12.png" START="100 100" END="400 100"/>)",
                          6);
    std::vector<DrawnQuad> quads = draw([&] { gui.render(); });
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_FLOAT_EQ(quads[0].centreX(), 105.0f + 20.0f);      // frame 9 at f x (1.5 - 0.5)
    EXPECT_FLOAT_EQ(quads[1].centreX(), 395.0f - 20.0f);      // frame 11
    // The end pieces, 20 wide and centred on 125 and 375, leave a gap from 135 to 365. The middle
    // piece is 2 pixels wider than those 230.
    EXPECT_FLOAT_EQ(quads[2].width(), 290.0f - 60.0f + 2.0f); // frame 10 between them
    EXPECT_NEAR(quads[2].u0, 10.0f / 12.0f, 0.005);
}

// -- check boxes ----------------------------------------------------------------------------

TEST_F(WidgetsTest, FiveFrameCheckBoxTogglesOnRelease) {
    auto* box = load<TC_GUI_CHECKBOX5>(
        R"(<CHECKBOX ID="3" TEXTURE="check.png"><POSITION>100 100</POSITION></CHECKBOX>)", 3);
    // The pointer stays on the box after the click, so its frame is the hovered one, the second of
    // five at 0.2. The mark is the fourth, at 0.6.
    clickAt(100, 100);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(takeKinds(), (std::vector<int32_t>{GUI_EVENT_ENTER, GUI_EVENT_DOWN, GUI_EVENT_UP}));
    std::vector<DrawnQuad> quads = draw([&] { gui.render(); });
    ASSERT_EQ(quads.size(), 2u) << "a checked box draws its frame and the mark over it";
    EXPECT_FLOAT_EQ(quads[0].u0, 0.2f) << "hovered";
    EXPECT_FLOAT_EQ(quads[1].u0, 0.6f) << "the mark";
    moveTo(101, 100);
    frame();
    clickAt(100, 100);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->state(), TC_GUI_CHECKBOX5::HOVER);
    // A checked box greets every move over it.
    EXPECT_EQ(takeKinds(), (std::vector<int32_t>{GUI_EVENT_ENTER, GUI_EVENT_ENTER, GUI_EVENT_DOWN,
                                                 GUI_EVENT_UP}));
    box->setChecked(true, false);
    EXPECT_TRUE(box->isChecked());
    frame();
    EXPECT_TRUE(events.empty()) << "setChecked raises nothing";
}

TEST_F(WidgetsTest, SwitchSlidesItsKnobAndIgnoresChangesWhileSliding) {
    auto* sw = load<TC_GUI_CHECKBOX_IOS>(
        R"(<CHECKBOX_IOS ID="8" TX_PANEL="box.png" TX_BTN="check.png">
           <POSITION>300 100</POSITION></CHECKBOX_IOS>)",
        8);
    // The knob is 200 wide on a 120-wide panel: it rests at -(120 - 200) / 2 = 40.
    EXPECT_FLOAT_EQ(sw->knobTransform().position.x, 40.0f);
    moveTo(300, 100);
    frame();
    press();
    frame();
    // Checked although the button is still down: the switch acts on the press, and reports it with
    // the kind UP.
    EXPECT_TRUE(sw->isChecked());
    EXPECT_EQ(takeKinds(), std::vector<int32_t>{GUI_EVENT_UP}) << "a click on the press";
    EXPECT_TRUE(sw->sliding());
    // The call is dropped and not kept for later: once the slide is over, the knob rests on the
    // checked side.
    sw->setChecked(false, true);
    EXPECT_TRUE(sw->isChecked()) << "ignored while sliding";
    frames(250);
    EXPECT_TRUE(sw->sliding());
    frames(250);
    EXPECT_FALSE(sw->sliding());
    EXPECT_FLOAT_EQ(sw->knobTransform().position.x, -40.0f);
    // The same call works once the knob is at rest, and then it puts the knob on the other side at
    // once, without a slide.
    sw->setChecked(false, true);
    EXPECT_FLOAT_EQ(sw->knobTransform().position.x, 40.0f);
    EXPECT_FALSE(sw->sliding());
}

// -- panels ---------------------------------------------------------------------------------

TEST_F(WidgetsTest, PanelsAreDraggedByThePointAtWhichTheyWereTaken) {
    auto* panel = load<TC_GUI_PANEL>(
        R"(<PANEL ID="1" TEXTURE="box.png"><POSITION>100 100</POSITION></PANEL>
           <PANEL ID="2" TEXTURE="box.png" MOVABLE="0"><POSITION>400 100</POSITION></PANEL>)",
        1);
    // Taken 10 right of and 5 below the centre. With the pointer at (210, 155) the centre must be
    // at (200, 150); a panel that jumped to the pointer would be at (210, 155).
    moveTo(110, 105);
    frame();
    press();
    frame();
    moveTo(210, 155);
    frame();
    EXPECT_FLOAT_EQ(panel->transform.position.x, 200.0f);
    EXPECT_FLOAT_EQ(panel->transform.position.y, 150.0f);
    release();
    frame();
    EXPECT_EQ(takeKinds(), (std::vector<int32_t>{GUI_EVENT_ENTER, GUI_EVENT_DOWN, GUI_EVENT_GRAB,
                                                 GUI_EVENT_UP}));
    auto* fixed = static_cast<TC_GUI_PANEL*>(gui.find(2));
    moveTo(400, 100); // leaves the first panel and enters the second
    frame();
    EXPECT_FALSE(panel->hovered());
    press();
    frame();
    // A panel that is not movable still reports the grab and counts as dragged; only its position
    // stays.
    moveTo(600, 300);
    frame();
    EXPECT_FLOAT_EQ(fixed->transform.position.x, 400.0f);
    release();
    frame();
    EXPECT_FALSE(fixed->dragging()) << "a release anywhere ends the drag";
    // The move answers the entering panel's event, not the leaving one's.
    EXPECT_EQ(takeKinds(), (std::vector<int32_t>{GUI_EVENT_ENTER, GUI_EVENT_DOWN, GUI_EVENT_GRAB}));
}

TEST_F(WidgetsTest, FramedPanelStretchesAroundItsCentre) {
    auto* panel = load<TC_GUI_PANEL9>(
        R"(<PANEL9 ID="5" TX_1_1="corner.png" TX_1_2="edge.png" TX_1_3="corner.png"
             TX_2_1="edge.png" TX_2_2="edge.png" TX_2_3="edge.png" TX_3_1="corner.png"
             TX_3_2="edge.png" TX_3_3="corner.png">
           <SIZE>100 60</SIZE><POSITION>200 200</POSITION></PANEL9>)",
        5);
    EXPECT_FLOAT_EQ(panel->width(), 100.0f);
    // Two corners of 10 pixels each; the edges and the centre can shrink to nothing.
    EXPECT_EQ(panel->minimumWidth(), 20);
    std::vector<DrawnQuad> quads = draw([&] { gui.render(); });
    ASSERT_EQ(quads.size(), 9u);
    // Start values beyond any screen position, so that the first quad replaces them all. The
    // result is the box around all nine pieces: 200 -+ 50 across and 200 -+ 30 down.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const DrawnQuad& q : quads) {
        left = std::min(left, q.left);
        right = std::max(right, q.right);
        top = std::min(top, q.top);
        bottom = std::max(bottom, q.bottom);
    }
    EXPECT_FLOAT_EQ(left, 150.0f);
    EXPECT_FLOAT_EQ(right, 250.0f);
    EXPECT_FLOAT_EQ(top, 170.0f);
    EXPECT_FLOAT_EQ(bottom, 230.0f);
    // The pieces come row by row, which makes the centre the fifth. It is 100 - 2 x 10 = 80 wide,
    // and its 10-texel picture repeats 8 times instead of being stretched.
    EXPECT_FLOAT_EQ(quads[4].width(), 80.0f) << "the centre";
    EXPECT_FLOAT_EQ(quads[4].u1, 8.0f) << "repeated: one texel per pixel";
    // The centre piece begins only at y 180, so this point lies on the upper edge piece: the whole
    // frame takes the pointer.
    moveTo(160, 175); // inside the frame, left of and above the centre
    frame();
    EXPECT_TRUE(panel->hovered());
    panel->setSize(5, 5);
    EXPECT_FLOAT_EQ(panel->width(), 20.0f) << "never smaller than its corners";
    EXPECT_FLOAT_EQ(panel->height(), 20.0f);
}

// -- progress bars --------------------------------------------------------------------------

namespace {
// The delegate calls a plain function, which has no test object to count in. The counter outlives
// a test, so it is set to zero before use.
int g_filled = 0;
int32_t countFilled(int32_t) {
    return ++g_filled;
}
} // namespace

TEST_F(WidgetsTest, ProgressBarFillsFromItsLeftEndAndNoticesWhenFull) {
    auto* bar = load<TC_GUI_PROGRESS_BAR>(
        R"(<PROGRESS_BAR ID="7" TEXTURE="bar.png"><POSITION>300 300</POSITION></PROGRESS_BAR>)", 7);
    bar->onFilled = std::make_unique<gDelegate>(countFilled, 0, "filled");
    g_filled = 0;
    bar->setFraction(0.5f);
    EXPECT_FALSE(bar->full);
    EXPECT_FLOAT_EQ(bar->value, 50.0f);
    std::vector<DrawnQuad> quads = draw([&] { gui.render(); });
    ASSERT_EQ(quads.size(), 2u);
    // The bar is one frame of 100 pixels around 300, so half of it is 250..300. The fill reads the
    // picture's second half, and half of that ends at 0.75.
    EXPECT_FLOAT_EQ(quads[1].left, 250.0f);
    EXPECT_FLOAT_EQ(quads[1].width(), 50.0f);
    EXPECT_FLOAT_EQ(quads[1].u0, 0.5f);
    EXPECT_FLOAT_EQ(quads[1].u1, 0.75f);
    struct Step {
        float fraction;
        bool full;
        int filled;
    };
    // The delegate runs on becoming full, not on being full: 3.0 after 1.0 does not call it again.
    // Falling to 0.2 arms it anew, so the next 1.0 makes the second call.
    const Step steps[] = {{1.0f, true, 1}, {3.0f, true, 1}, {0.2f, false, 1}, {1.0f, true, 2}};
    for (const Step& s : steps) {
        bar->setFraction(s.fraction);
        EXPECT_EQ(bar->full, s.full) << s.fraction;
        EXPECT_EQ(g_filled, s.filled) << s.fraction;
    }
    EXPECT_FLOAT_EQ(bar->fraction, 1.0f);
    // The value runs from 0 to 100 where the fraction runs from 0 to 1, and setting either one
    // updates the other.
    bar->setValue(25.0f);
    EXPECT_FLOAT_EQ(bar->fraction, 0.25f);
}

TEST_F(WidgetsTest, AnimationBarShowsOneFramePerStep) {
    auto* bar = load<TC_GUI_ANIMATION_BAR>(
        R"(<ANIMATION_BAR ID="7" TEXTURE="bar.png" COLUMNS="2" ROWS="2" FRAMES="4"/>)", 7);
    EXPECT_FLOAT_EQ(bar->width(), 100.0f);
    EXPECT_FLOAT_EQ(bar->height(), 10.0f);
    // The frame is the fraction times FRAMES - 1, rounded down: 0.5 x 3 = 1.5 gives 1 and 0.99 x 3
    // = 2.97 gives 2. The last frame is kept for a full bar.
    const std::pair<float, int32_t> steps[] = {{0.0f, 0}, {0.5f, 1}, {0.99f, 2}, {1.0f, 3}};
    for (const auto& [fraction, frameShown] : steps) {
        bar->setFraction(fraction);
        EXPECT_EQ(bar->frame(), frameShown) << fraction;
    }
    auto* broken = load<TC_GUI_ANIMATION_BAR>(
        R"(<ANIMATION_BAR ID="8" TEXTURE="bar.png" COLUMNS="0" ROWS="0" FRAMES="0"/>)", 8);
    broken->setFraction(0.5f);
    EXPECT_EQ(broken->frame(), 0) << "an empty grid counts as one cell";
}

// -- labels ---------------------------------------------------------------------------------

TEST_F(WidgetsTest, LabelsDrawTheirTextAroundTheirPosition) {
    // The two elements write their colours differently: WLABEL as hexadecimal ARGB, LABEL as four
    // decimal numbers with alpha first.
    load<TC_GUI_WLABEL>(R"(<WLABEL ID="1" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="ab"
            FONT_COLOR="FF00FF00"><POSITION>300 200</POSITION></WLABEL>
        <LABEL ID="2" FONT="font.xml" TEXTURE="font.png" TEXT="cd" FONT_COLOR="255 255 0 0">
            <TRANSFORM>100.6 400.4 0 0 0 0 0 0 0 1 1 1</TRANSFORM></LABEL>)",
                        1);
    auto* wide = static_cast<TC_GUI_WLABEL*>(gui.find(1));
    EXPECT_FLOAT_EQ(wide->width(), 20.0f);
    EXPECT_FLOAT_EQ(wide->height(), 20.0f);
    std::vector<DrawnQuad> quads = draw([&] { gui.render(); });
    // Two letters for each label, in layout order: quads 0 and 1 are the wide one's, 2 and 3 the
    // narrow one's.
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_FLOAT_EQ(quads[0].left, 290.0f) << "centred on its position";
    EXPECT_FLOAT_EQ(quads[1].left, 300.0f);
    EXPECT_EQ(quads[0].color, 0xFF00FF00u);
    EXPECT_EQ(quads[2].color, 0xFFFF0000u);
    // The narrow label stands on its position rounded to whole pixels.
    EXPECT_FLOAT_EQ(quads[2].left - std::floor(quads[2].left), 0.0f);
    wide->setVisible(false);
    // Hiding one label takes away its own two letters and leaves the other's.
    EXPECT_EQ(draw([&] { gui.render(); }).size(), 2u);
}

TEST_F(WidgetsTest, AWideLabelsLetterSpaceFromItsLayoutReachesItsFont) {
    auto* label = load<TC_GUI_WLABEL>(
        R"(<WLABEL ID="1" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="abc" LETTER_SPACE="3"
            HOT_SPOT="3"><POSITION>300 200</POSITION></WLABEL>)",
        1);
    ASSERT_NE(label->font(), nullptr);
    // The font holding the value is not enough; the distances below show that drawing uses it as
    // well.
    EXPECT_EQ(label->font()->letterSpace(), 3);
    std::vector<DrawnQuad> quads = draw([&] { gui.render(); });
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[1].left - quads[0].left, 13.0f) << "an advance of 10 and 3 between";
    EXPECT_FLOAT_EQ(quads[2].left - quads[1].left, 13.0f);
}
