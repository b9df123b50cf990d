// Input on its whole way: injected into the headless window, pumped into the input state,
// handed by the service callbacks to a window manager, routed through its windows, their
// widget trees and their pagers. No click and no letter may get lost on the way, and none may
// turn up where it was not made.
#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/dialogs.h"
#include "engine/gui/linebox.h"
#include "engine/gui/pages.h"
#include "engine/gui/window_manager.h"
#include "tests/unit/gui/gui_fixture.h"

using namespace TAM;
using gui_test::GuiTest;

namespace {

class TestWindow : public G_WINDOW {
public:
    explicit TestWindow(const pugi::xml_node& e) : G_WINDOW(e) {}
    void onCommand(int32_t id) override { commands.push_back(id); }
    std::vector<int32_t> commands;
};

class TestItem : public G_PAGES_ITEM {
public:
    TestItem(int32_t i, const pugi::xml_node& e) : G_PAGES_ITEM(i, e) {}
    int32_t width() override { return 100; }
    int32_t height() override { return 50; }
    void onAttach() override { gui->attach(); }
    void onDetach() override { gui->detach(); }
    void render() override { gui->render(); }
    int32_t keyDown(int32_t) override { return consumed(gui->keyDown()); }
    int32_t keyUp(int32_t) override { return consumed(gui->keyUp()); }
    int32_t mouseMove() override { return consumed(gui->mouseMove()); }

private:
    static int32_t consumed(gGuiEvent* e) { return e != nullptr ? RESULT_STOP_PASS : 0; }
};

class TestPages : public gPages {
public:
    G_PAGES_ITEM* createItem(const pugi::xml_node& e, int32_t index) override {
        return new TestItem(index, e);
    }
    void onItemClicked(G_PAGES_ITEM* item) override { clicked.push_back(item->index); }
    std::vector<int32_t> clicked;
};

const char* kButton = R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>0 0</POSITION></BUTTON5>)";

class InputRoutingTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        writeFont("font.xml", "font.png");
        writePicture("btn.png", 200, 40);   // five 40 x 40 frames
        writePicture("check.png", 200, 40); // five 40 x 40 frames
        writePicture("box.png", 400, 40);
        writePicture("img.png", 100, 50);
        wm = std::make_unique<gWindowManager>(nullptr);
        onKeyDown = [this](int32_t key) { wm->keyDown(key); };
        onKeyUp = [this](int32_t key) { wm->keyUp(key); };
        onMouseMove = [this] { wm->mouseMove(); };
        onFrame = [this] { wm->update(); };
    }
    void TearDown() override {
        wm.reset();
        GuiTest::TearDown();
    }

    // A window centred on the screen (512, 384), shown at once unless it has an effect.
    template <typename W = TestWindow>
    W* add(const std::string& attributes, const std::string& layout) {
        auto* w = new W(parse("<window " + attributes + "><GUI>" + layout + "</GUI></window>"));
        wm->registerWindow(w);
        return w;
    }

    void open(const std::string& name) {
        wm->show(name, false);
        frames(1000);
        ASSERT_FALSE(wm->find(name)->inTransition());
    }

    // A left click where the pointer stands.
    void click() {
        press();
        frame();
        release();
        frame();
    }

    void key(int code) {
        press(code);
        release(code);
        frame();
    }

    std::unique_ptr<gWindowManager> wm;
};

} // namespace

// -- typed text -----------------------------------------------------------------------------

TEST_F(InputRoutingTest, TypedTextReachesTheTextBoxWhole) {
    add(R"(_name="entry" _typeOpen="SH_NONE")",
        R"(<LINEBOX ID="2" TEXTURE="box.png" FONT="font.xml" FONT_TEXTURE="font.png"/>)");
    open("entry");
    auto* box = static_cast<TC_GUI_LINEBOX*>(wm->find("entry")->gui().find(2));
    clickAt(512, 384);
    ASSERT_TRUE(box->focused);
    // What the desktop sends: a key with a code of its own brings its character along (the
    // punctuation keys too); a character whose key has no code, or that an input method made,
    // comes as text of its own.
    struct Piece {
        int key; // 0: text without a key
        std::u16string text;
    };
    const Piece pieces[] = {
        {'O', u"O"}, {222, u"'"}, {'B', u"B"}, {190, u"."}, {'C', u"c"},          {188, u","},
        {'D', u"d"}, {189, u"-"}, {'9', u"9"}, {0, u"a"},   {0, u"\u00E9\u0416"}, {'Z', u"z"},
    };
    for (const Piece& p : pieces) {
        if (p.key != 0) {
            typeKey(p.key, p.text[0]);
        } else {
            platform().window()->typeText(p.text);
        }
    }
    frame();
    EXPECT_EQ(box->text(), u"O'B.c,d-9a\u00E9\u0416z");

    // A key that types nothing does not type the character of the key before it again.
    typeKey('Q', u'q');
    key(18); // Alt, in the same frame
    EXPECT_EQ(box->text(), u"O'B.c,d-9a\u00E9\u0416zq");

    // Home and End move the caret.
    key(VK_HOME);
    EXPECT_EQ(box->cursorIndex(), 0);
    platform().window()->typeText(u"<");
    frame();
    key(VK_END);
    EXPECT_EQ(box->cursorIndex(), static_cast<int32_t>(box->text().size()));
    platform().window()->typeText(u">");
    frame();
    EXPECT_EQ(box->text(), u"<O'B.c,d-9a\u00E9\u0416zq>");

    // Outside the fonts' plane: never half a character in the text.
    platform().window()->typeText(u"\U0001F3B3");
    frame();
    EXPECT_EQ(box->text(), u"<O'B.c,d-9a\u00E9\u0416zq>");

    // A letter typed in the frame of the click that gave the box the focus.
    clickAt(100, 100);
    ASSERT_FALSE(box->focused);
    moveTo(512, 384);
    press();
    typeKey('X', u'x');
    frame();
    release();
    frame();
    EXPECT_EQ(box->text(), u"<O'B.c,d-9a\u00E9\u0416zq>x");
}

TEST_F(InputRoutingTest, TheEditBoxTakesTypedTextAndKeepsItsDenyList) {
    auto* dialog = add<G_WINDOW_EDITBOX>(
        R"(_name="name" _typeOpen="SH_NONE")",
        R"(<LINEBOX ID="2" TEXTURE="box.png" FONT="font.xml" FONT_TEXTURE="font.png"/>
           <BUTTON5 ID="3" TEXTURE="btn.png"><POSITION>-100 100</POSITION></BUTTON5>)");
    open("name");
    for (char16_t c : std::u16string(u"O'Brien-\u0141ukasz \u00E9")) {
        platform().window()->typeText(std::u16string(1, c));
    }
    frame();
    EXPECT_EQ(dialog->text(), u"O'Brien\u0141ukasz\u00E9") << "the hyphen and space are denied";
    EXPECT_EQ(dialog->okButton()->state(), TC_GUI_BUTTON5::NORMAL)
        << "validated when the typed character was released";
}

// -- clicks ---------------------------------------------------------------------------------

TEST_F(InputRoutingTest, AStillPointerClicksAWindowThatOpenedOrCameToTheTop) {
    moveTo(512, 384);
    frame();
    TestWindow* w = add(R"(_name="w" _timeShow="0.5")", kButton);
    open("w");
    click();
    EXPECT_EQ(w->commands, std::vector<int32_t>{1}) << "opened under the pointer";

    moveTo(100, 100);
    frame();
    TestWindow* cover =
        add(R"(_name="cover" layer="1" _typeOpen="SH_NONE" _typeClose="SH_NONE")", kButton);
    open("cover");
    moveTo(512, 384); // reaches the cover's button only
    frame();
    wm->hide("cover", false);
    frames(500);
    ASSERT_FALSE(wm->isShown("cover"));
    click();
    EXPECT_EQ(w->commands, (std::vector<int32_t>{1, 1})) << "back on top under the pointer";
    EXPECT_TRUE(cover->commands.empty());
}

TEST_F(InputRoutingTest, ShowingAShownButtonKeepsItsHoverForTheNextClick) {
    // A pager shows its arrows again after every turn; the arrow under a still pointer must
    // still take the next click.
    TestWindow* w = add(R"(_name="w" _typeOpen="SH_NONE")", kButton);
    open("w");
    moveTo(512, 384);
    frame();
    click();
    w->gui().showButton(1);
    click();
    EXPECT_EQ(w->commands, (std::vector<int32_t>{1, 1}));
    auto* button = static_cast<TC_GUI_BUTTON5*>(w->gui().find(1));
    w->gui().hideButton(1);
    EXPECT_EQ(button->state(), TC_GUI_BUTTON5::DISABLED);
    w->gui().showButton(1);
    EXPECT_EQ(button->state(), TC_GUI_BUTTON5::NORMAL);
}

TEST_F(InputRoutingTest, OneMoveLeavesAButtonAndEntersTheNext) {
    struct Case {
        const char* what;
        int from, to;
        int32_t clicked;
    };
    // Button 1 covers x 472..512, button 2 covers 512..552 (on the screen's middle line).
    const Case cases[] = {
        {"onto the later one", 490, 530, 2},
        {"onto the earlier one", 530, 490, 1},
    };
    const char* layout = R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>-20 0</POSITION></BUTTON5>
                            <BUTTON5 ID="2" TEXTURE="btn.png"><POSITION>20 0</POSITION></BUTTON5>)";
    for (const Case& c : cases) {
        std::string name = std::string("row ") + c.what;
        TestWindow* w = add("_name=\"" + name + "\" _typeOpen=\"SH_NONE\"", layout);
        open(name);
        moveTo(c.from, 384);
        frame();
        moveTo(c.to, 384);
        frame();
        for (int32_t id : {1, 2}) {
            auto* b = static_cast<TC_GUI_BUTTON5*>(w->gui().find(id));
            EXPECT_EQ(b->state(), id == c.clicked ? TC_GUI_BUTTON5::HOVER : TC_GUI_BUTTON5::NORMAL)
                << c.what << ", button " << id;
        }
        click();
        EXPECT_EQ(w->commands, std::vector<int32_t>{c.clicked}) << c.what;
        wm->hide(name, true);
        frame();
    }

    // The neighbour may belong to the window below.
    TestWindow* top =
        add(R"(_name="top" layer="1" _typeOpen="SH_NONE")",
            R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>-30 0</POSITION></BUTTON5>)");
    TestWindow* below =
        add(R"(_name="below" _typeOpen="SH_NONE")",
            R"(<BUTTON5 ID="2" TEXTURE="btn.png"><POSITION>30 0</POSITION></BUTTON5>)");
    open("below");
    open("top");
    moveTo(482, 384);
    frame();
    moveTo(542, 384);
    frame();
    click();
    EXPECT_TRUE(top->commands.empty());
    EXPECT_EQ(below->commands, std::vector<int32_t>{2});
}

TEST_F(InputRoutingTest, OnlyTheLeftButtonSpaceAndReturnToggleACheckBox) {
    TestWindow* w =
        add(R"(_name="w" _typeOpen="SH_NONE")",
            R"(<CHECKBOX ID="3" TEXTURE="check.png"><POSITION>0 0</POSITION></CHECKBOX>)");
    open("w");
    auto* box = static_cast<TC_GUI_CHECKBOX5*>(w->gui().find(3));
    moveTo(512, 384);
    frame();
    struct Case {
        int key;
        bool toggles;
    };
    const Case cases[] = {
        {VK_ESCAPE, false}, {'A', false},       {VK_RBUTTON, false}, {VK_PACKET, false},
        {VK_SPACE, true},   {VK_ESCAPE, false}, {VK_RETURN, true},   {VK_LBUTTON, true},
    };
    for (const Case& c : cases) {
        bool before = box->isChecked();
        press(c.key);
        frame();
        release(c.key);
        frame();
        EXPECT_EQ(box->isChecked() != before, c.toggles) << "key " << c.key;
    }
    // A press with one key and a release of another is no toggle.
    press(VK_SPACE);
    frame();
    release(VK_ESCAPE);
    frame();
    EXPECT_TRUE(box->isChecked());
    release(VK_SPACE);
    frame();
    EXPECT_FALSE(box->isChecked());
}

TEST_F(InputRoutingTest, AnImageClicksOnlyOnAPressAndAReleaseOnIt) {
    TestWindow* w = add(R"(_name="w" _typeOpen="SH_NONE")",
                        R"(<IMAGE ID="7" TEXTURE="img.png"><POSITION>0 0</POSITION></IMAGE>)");
    open("w");
    moveTo(100, 100);
    frame();
    press();
    frame();
    moveTo(512, 384);
    frame();
    release();
    frame();
    EXPECT_TRUE(w->commands.empty()) << "pressed elsewhere, released on the picture";
    click();
    EXPECT_EQ(w->commands, std::vector<int32_t>{7});
    press();
    frame();
    moveTo(100, 100);
    frame();
    release();
    frame();
    EXPECT_EQ(w->commands, std::vector<int32_t>{7}) << "pressed on it, released beside it";
}

TEST_F(InputRoutingTest, AClickAPagerItemTookGoesNoFurther) {
    TestWindow* below = add(R"(_name="below" _typeOpen="SH_NONE")", kButton);
    TestWindow* top = add(R"(_name="top" layer="1" _typeOpen="SH_NONE")", "");
    auto* pager = new TestPages();
    pager->load(parse(R"(<pages cols="1" rows="1"><item><GUI>
        <IMAGE ID="5" TEXTURE="img.png"/></GUI></item></pages>)"));
    pager->setPosition(512, 384);
    top->addBot(pager);
    open("below");
    open("top");
    clickAt(512, 384);
    EXPECT_EQ(pager->clicked, std::vector<int32_t>{0});
    EXPECT_TRUE(below->commands.empty());
    auto* button = static_cast<TC_GUI_BUTTON5*>(below->gui().find(1));
    EXPECT_NE(button->state(), TC_GUI_BUTTON5::PRESSED) << "nor did the press";
}
