// Dispatch through the widget tree: who gets an event, in which order, and who keeps the focus.
#include "engine/gui/button.h"
#include "engine/gui/layout_loader.h"
#include "engine/gui/linebox.h"
#include "tests/unit/gui/gui_fixture.h"

using namespace TAM;
using gui_test::GuiTest;

namespace {

// The container stands alone here, with no window manager around it: the fixture's callbacks feed
// it directly and its answers pile up in events.
class DispatchTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        writePicture("btn.png", 200, 40); // five 40 x 40 frames
        writePicture("btn2.png", 80, 40); // two 40 x 40 frames
        writePicture("box.png", 200, 40);
        writeFont("font.xml", "font.png");
    }

    // Several widgets can be passed at once because the text is wrapped in a single GUI root.
    // Until routeTo() has run, no input reaches the container, so a test loads its layout before
    // it moves the pointer.
    void load(const std::string& layout) {
        loadLayout(gui, parse("<GUI>" + layout + "</GUI>"));
        gui.attach();
        routeTo(gui);
    }

    // Each step gets a frame of its own, since input given to the window is only delivered when
    // frame() pumps the messages.
    void clickAt(int x, int y) {
        moveTo(x, y);
        frame();
        press();
        frame();
        release();
        frame();
    }

    gGui gui;
};

} // namespace

TEST_F(DispatchTest, OverlappingButtonsTheEarlierGetsThePressAndTheClick) {
    load(R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>100 100</POSITION></BUTTON5>
            <BUTTON5 ID="2" TEXTURE="btn.png"><POSITION>100 100</POSITION></BUTTON5>)");
    clickAt(100, 100);
    ASSERT_EQ(events.size(), 3u);
    // routeTo() keeps at most one event per call into the container, so this list alone cannot
    // show whether the second button reacted as well; hence the look at its state below.
    const int32_t kinds[] = {GUI_EVENT_ENTER, GUI_EVENT_DOWN, GUI_EVENT_UP};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].id, 1);
        EXPECT_EQ(events[i].kind, kinds[i]);
    }
    // The later button hears the move too (so that it could leave), but never the press.
    EXPECT_NE(static_cast<TC_GUI_BUTTON5*>(gui.find(2))->state(), TC_GUI_BUTTON5::PRESSED);
}

TEST_F(DispatchTest, PressMoveOutAndReleaseOutsideIsNoClick) {
    load(R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>100 100</POSITION></BUTTON5>)");
    auto* button = static_cast<TC_GUI_BUTTON5*>(gui.find(1));
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<int32_t> kinds;
        int32_t state;
    };
    // The rows are one continuous drag, each starting from the state the row before left behind.
    // By the release the button is already back to NORMAL, and that row expects no event.
    const Step steps[] = {
        {"move in", [&] { moveTo(100, 100); }, {GUI_EVENT_ENTER}, TC_GUI_BUTTON5::HOVER},
        {"press", [&] { press(); }, {GUI_EVENT_DOWN}, TC_GUI_BUTTON5::PRESSED},
        {"move out", [&] { moveTo(300, 100); }, {GUI_EVENT_LEAVE}, TC_GUI_BUTTON5::NORMAL},
        {"release outside", [&] { release(); }, {}, TC_GUI_BUTTON5::NORMAL},
    };
    for (const Step& step : steps) {
        // act() only hands the input to the window; frame() delivers it. takeKinds() then empties
        // the list, so a row is compared with its own events alone.
        step.act();
        frame();
        EXPECT_EQ(takeKinds(), step.kinds) << step.what;
        EXPECT_EQ(button->state(), step.state) << step.what;
    }
}

TEST_F(DispatchTest, TwoFrameButtonDraggedOutClicksAtOnce) {
    load(R"(<BUTTON2 ID="4" TEXTURE="btn2.png"><POSITION>100 100</POSITION></BUTTON2>)");
    moveTo(100, 100);
    frame();
    EXPECT_TRUE(takeKinds().empty()) << "a two-frame button has no hover events";
    press();
    frame();
    EXPECT_EQ(takeKinds(), std::vector<int32_t>{GUI_EVENT_DOWN});
    // Leaving the button while pressed answers UP here, where a BUTTON5 answers LEAVE. The later
    // release must add nothing, or one drag would count as two clicks.
    moveTo(300, 100);
    frame();
    EXPECT_EQ(takeKinds(), std::vector<int32_t>{GUI_EVENT_UP});
    release();
    frame();
    EXPECT_TRUE(takeKinds().empty());
}

TEST_F(DispatchTest, DisabledSubtreesGetNothing) {
    load(R"(<IMAGE ID="9" TEXTURE="box.png" ENABLE="0"><POSITION>100 100</POSITION>
              <CONTEXT><BUTTON5 ID="1" TEXTURE="btn.png"/></CONTEXT></IMAGE>
            <BUTTON5 ID="2" TEXTURE="btn.png"><POSITION>400 100</POSITION></BUTTON5>)");
    clickAt(100, 100);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(gui.find(1)->enabled) << "disabling a parent disables its children";
    clickAt(400, 100);
    EXPECT_EQ(takeKinds(), (std::vector<int32_t>{GUI_EVENT_ENTER, GUI_EVENT_DOWN, GUI_EVENT_UP}));
    // Only the parent is switched on, yet the click below reaches button 1 again: enabling passes
    // down to the children just as disabling does.
    gui.find(9)->setEnabled(true);
    clickAt(100, 100);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().id, 1) << "a child reacts before its parent";
}

TEST_F(DispatchTest, APressTakesTheFocusFromTheOtherBranches) {
    // The button comes first, so when it takes the press the text box never sees the key:
    // only the dispatch can take the focus from it.
    load(R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>100 300</POSITION></BUTTON5>
            <LINEBOX ID="2" TEXTURE="box.png" FONT="font.xml" FONT_TEXTURE="font.png">
              <POSITION>300 100</POSITION></LINEBOX>)");
    auto* box = static_cast<TC_GUI_LINEBOX*>(gui.find(2));
    clickAt(300, 100);
    EXPECT_TRUE(box->focused);
    typeKey('A', u'a');
    frame();
    EXPECT_EQ(box->text(), u"a");
    clickAt(100, 300);
    EXPECT_FALSE(box->focused);
    EXPECT_TRUE(gui.root().focused);
    // Were the box still listening, this key would turn its text into "ab".
    typeKey('B', u'b');
    frame();
    EXPECT_EQ(box->text(), u"a");
}

TEST_F(DispatchTest, TheDrawListGroupsEachDepthByTexture) {
    load(R"(<BUTTON5 ID="1" TEXTURE="btn.png">
              <CONTEXT><IMAGE ID="11" TEXTURE="box.png"/><BUTTON5 ID="12" TEXTURE="btn.png"/>
                <IMAGE ID="13" TEXTURE="box.png"/></CONTEXT></BUTTON5>
            <IMAGE ID="2" TEXTURE="box.png"/>
            <BUTTON5 ID="3" TEXTURE="btn.png"/>)");
    const auto& levels = gui.drawList();
    ASSERT_EQ(levels.size(), 2u);
    auto ids = [](const std::vector<TC_GUI_OBJECT*>& level) {
        std::vector<int32_t> out;
        for (const TC_GUI_OBJECT* w : level) {
            out.push_back(w->id());
        }
        return out;
    };
    // Groups stand in the order in which their texture first appears at that depth: btn.png (1, 3)
    // leads the outer level, box.png (11, 13) the nested one.
    EXPECT_EQ(ids(levels[0]), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(ids(levels[1]), (std::vector<int32_t>{11, 13, 12}));
    // Drawn shallowest first: buttons, then pictures, whose batch goes on with the pictures
    // of the next depth, then the nested button.
    std::vector<gui_test::DrawnQuad> quads = draw([&] { gui.render(); });
    ASSERT_EQ(quads.size(), 6u);
    // The six quads make three draws: 1 and 3, then 2, 11 and 13 across both depths, then 12.
    EXPECT_EQ(device->draws.size(), 3u);
}

TEST_F(DispatchTest, GroupingKeepsTheOrderOfTheKeysAndOfEachKeysWidgets) {
    load(R"(<BUTTON5 ID="1" TEXTURE="btn.png"/><IMAGE ID="2" TEXTURE="box.png"/>
            <IMAGE ID="3" TEXTURE="other.png"/><BUTTON5 ID="4" TEXTURE="btn.png"/>
            <IMAGE ID="5" TEXTURE="box.png"/><IMAGE ID="6" TEXTURE="other.png"/>
            <BUTTON5 ID="7" TEXTURE="btn.png"/>)");
    std::vector<int32_t> ids;
    for (const TC_GUI_OBJECT* w : gui.drawList().at(0)) {
        ids.push_back(w->id());
    }
    // The textures are interleaved in the layout, so this fails both when the groups change places
    // and when widgets swap within one, such as 4 before 1.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 4, 7, 2, 5, 3, 6}));
}

TEST_F(DispatchTest, ClearingTheContainerForgetsWhatPointedIntoIt) {
    load(R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>100 100</POSITION></BUTTON5>)");
    onFrame = nullptr; // the per-frame pass would replace the kept event
    moveTo(100, 100);
    frame();
    // There must be a kept event to forget, otherwise the null check after clear() would prove
    // nothing.
    ASSERT_NE(gui.lastEvent(), nullptr);
    gui.clear();
    EXPECT_EQ(gui.lastEvent(), nullptr);
    EXPECT_TRUE(gui.drawList().empty());
    draw([&] { gui.render(); });
    EXPECT_TRUE(device->draws.empty());
}
