// The keyboard focus: the reading order and the arrow keys' choice as tables of rectangles,
// then the window manager's focus over real windows (defaults, Tab, Escape, modal windows,
// windows in their effects, a text box's own keys).
#include "engine/gui/button.h"
#include "engine/gui/focus_order.h"
#include "engine/gui/listbox.h"
#include "engine/gui/window_manager.h"
#include "tests/unit/gui/gui_fixture.h"

using namespace TAM;
using gui_test::GuiTest;

namespace {

// A rectangle w x h centred on (x, y).
gFocusRect at(float x, float y, float w = 40.0f, float h = 40.0f) {
    return {x - w / 2, y - h / 2, w, h};
}

} // namespace

TEST(FocusOrder, ReadingOrderGoesByRowsThenFromTheLeft) {
    struct Case {
        const char* what;
        std::vector<gFocusRect> rects;
        std::vector<size_t> order;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one row given right to left", {at(300, 100), at(200, 100), at(100, 100)}, {2, 1, 0}},
        {"two rows given bottom first", {at(100, 200), at(200, 100), at(100, 100)}, {2, 1, 0}},
        // Buttons of one row a few pixels apart in height still read as one row.
        {"a ragged row", {at(200, 104), at(100, 96), at(300, 100)}, {1, 0, 2}},
        // A tall list beside a short button: the button's centre lies within the list's
        // height but the list's not within the button's: two rows.
        {"a tall item beside a short one", {at(300, 130, 40, 20), at(100, 100, 100, 200)}, {1, 0}},
        // The title's layout: Play above two rows of three.
        {"the title's menu",
         {at(512, 418, 240, 64), at(322, 530, 180, 52), at(512, 530, 180, 52),
          at(702, 530, 180, 52), at(322, 592, 180, 52), at(512, 592, 180, 52),
          at(702, 592, 180, 52)},
         {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(focusReadingOrder(c.rects), c.order) << c.what;
    }
}

TEST(FocusOrder, AnArrowChoosesTheNextItemThatWay) {
    // A small pyramid over a row, as cards lie on the board (56 x 80 cards):
    //        0           (512, 200)
    //     1     2        (472, 260)  (552, 260)
    //  3     4     5     (432, 320)  (512, 320)  (592, 320)
    //        6 (the deck, far below, a little to the left: 409, 657)
    std::vector<gFocusRect> cards = {
        at(512, 200, 56, 80), at(472, 260, 56, 80), at(552, 260, 56, 80), at(432, 320, 56, 80),
        at(512, 320, 56, 80), at(592, 320, 56, 80), at(409, 657, 72, 100)};
    struct Case {
        size_t from;
        gFocusDirection direction;
        std::optional<size_t> to;
    };
    const Case cases[] = {
        {0, gFocusDirection::Down, 4},  // straight below before the nearer ones aside
        {1, gFocusDirection::Down, 3},  // 3 and 4 lie as near; the first wins the tie
        {0, gFocusDirection::Right, 2}, // off to the side, but the only one that way
        {1, gFocusDirection::Right, 2}, // not 4, nearer but more below than to the right
        {2, gFocusDirection::Left, 1},
        {1, gFocusDirection::Up, 0},
        {4, gFocusDirection::Up, 0},
        {5, gFocusDirection::Up, 2},
        {3, gFocusDirection::Right, 4},
        {5, gFocusDirection::Right, std::nullopt}, // nothing further right
        {0, gFocusDirection::Up, std::nullopt},
        {4, gFocusDirection::Down, 6}, // the deck, though it lies off to the side
        {6, gFocusDirection::Up, 3},   // back up: the nearest card above, not the top one
        {6, gFocusDirection::Left, std::nullopt},
        {7, gFocusDirection::Left, std::nullopt}, // no such card
    };
    for (const Case& c : cases) {
        EXPECT_EQ(focusNeighbour(cards, c.from, c.direction), c.to)
            << "from " << c.from << " direction " << static_cast<int>(c.direction);
    }
    // Two rows of check boxes: the next box of a row comes before a nearer box of the next
    // row that still lies within 45 degrees.
    std::vector<gFocusRect> boxes = {at(500, 375), at(660, 375), at(597, 455)};
    EXPECT_EQ(focusNeighbour(boxes, 0, gFocusDirection::Right), 1u);
    EXPECT_EQ(focusNeighbour(boxes, 0, gFocusDirection::Down), 2u);
}

TEST(FocusOrder, OnlyTheArrowKeysHaveADirection) {
    EXPECT_EQ(focusDirectionOfKey(VK_LEFT), gFocusDirection::Left);
    EXPECT_EQ(focusDirectionOfKey(VK_UP), gFocusDirection::Up);
    EXPECT_EQ(focusDirectionOfKey(VK_RIGHT), gFocusDirection::Right);
    EXPECT_EQ(focusDirectionOfKey(VK_DOWN), gFocusDirection::Down);
    EXPECT_EQ(focusDirectionOfKey(VK_TAB), std::nullopt);
    EXPECT_EQ(focusDirectionOfKey('D'), std::nullopt);
}

namespace {

class TestWindow : public G_WINDOW {
public:
    explicit TestWindow(const pugi::xml_node& e) : G_WINDOW(e) {}
    void onCommand(int32_t id) override { commands.push_back(id); }
    std::vector<int32_t> commands;
};

// A button of 40 x 40 at (x, y) from the window's centre (512, 384).
std::string button(int id, int x, int y) {
    return "<BUTTON5 ID=\"" + std::to_string(id) + "\" TEXTURE=\"btn.png\"><POSITION>" +
           std::to_string(x) + " " + std::to_string(y) + "</POSITION></BUTTON5>";
}

class WindowFocusTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        writeFont("font.xml", "font.png");
        writePicture("btn.png", 200, 40);
        writePicture("box.png", 400, 40);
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

    TestWindow* add(const std::string& attributes, const std::string& layout) {
        auto* w =
            new TestWindow(parse("<window " + attributes + "><GUI>" + layout + "</GUI></window>"));
        wm->registerWindow(w);
        return w;
    }
    void open(const std::string& name) {
        wm->show(name, false);
        frames(500);
    }
    // The focus key's answer, and a click where it asks for one (as the game makes it).
    gKeyAnswer key(int32_t code, bool shift = false) {
        gKeyAnswer answer = wm->focusKey(code, shift);
        if (answer.kind == gKeyAnswer::Click) {
            clickAt(static_cast<int>(answer.at.x), static_cast<int>(answer.at.y));
        }
        return answer;
    }

    std::unique_ptr<gWindowManager> wm;
};

} // namespace

TEST_F(WindowFocusTest, FocusStartsOnTheNamedWidgetAndTabWalksTheReadingOrder) {
    // 3 | 1 2 on a row below 4; 5 is disabled, 6 hidden.
    TestWindow* menu = add(R"(_typeOpen="SH_NONE" _typeClose="SH_NONE" _name="menu" _focus="1")",
                           button(4, 0, -100) + button(2, 100, 0) + button(1, 0, 0) +
                               button(3, -100, 0) + button(5, 0, 100) + button(6, 100, 100));
    menu->gui().find(5)->setEnabled(false);
    menu->gui().hideButton(6);
    open("menu");
    EXPECT_EQ(wm->focusName(), "menu 1");
    EXPECT_FALSE(wm->focusMarkShown());
    std::vector<std::string> walked;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(key(VK_TAB).kind, gKeyAnswer::Moved);
        walked.push_back(wm->focusName());
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"menu 2", "menu 4", "menu 3", "menu 1"}));
    EXPECT_TRUE(wm->focusMarkShown());
    key(VK_TAB, true);
    EXPECT_EQ(wm->focusName(), "menu 3");
    key(VK_RIGHT);
    EXPECT_EQ(wm->focusName(), "menu 1");
    key(VK_UP);
    EXPECT_EQ(wm->focusName(), "menu 4");

    // Enter and Space press the focused button with a click at its middle.
    gKeyAnswer enter = key(VK_RETURN);
    EXPECT_EQ(enter.kind, gKeyAnswer::Click);
    EXPECT_FLOAT_EQ(enter.at.x, 512.0f);
    EXPECT_FLOAT_EQ(enter.at.y, 284.0f);
    key(VK_DOWN);
    key(VK_SPACE);
    EXPECT_EQ(menu->commands, (std::vector<int32_t>{4, 1}));
    wm->hideFocusMark();
    EXPECT_FALSE(wm->focusMarkShown());
    // Other keys are not the focus's.
    EXPECT_EQ(wm->focusKey('A', false).kind, gKeyAnswer::None);
}

TEST_F(WindowFocusTest, AModalWindowTakesTheFocusAndEscapePressesItsNamedWidget) {
    TestWindow* title =
        add(R"(_typeOpen="SH_NONE" _typeClose="SH_NONE" _name="title" _focus="1" _escape="3")",
            button(1, 0, 0) + button(3, 0, 100));
    TestWindow* question = add(
        R"(_typeOpen="SH_NONE" _typeClose="SH_NONE" _name="question" _modal="1" _layer="5" _focus="4" _escape="4")",
        button(3, -100, 0) + button(4, 100, 0));
    open("title");
    // Escape on the title presses its own button 3 (it asks "quit?").
    EXPECT_EQ(key(VK_ESCAPE).kind, gKeyAnswer::Click);
    EXPECT_EQ(title->commands, (std::vector<int32_t>{3}));
    open("question");
    EXPECT_EQ(wm->focusName(), "question 4");
    // Tab stays inside the question: the title below it is out of reach.
    key(VK_TAB);
    EXPECT_EQ(wm->focusName(), "question 3");
    key(VK_TAB);
    EXPECT_EQ(wm->focusName(), "question 4");
    key(VK_ESCAPE);
    EXPECT_EQ(question->commands, (std::vector<int32_t>{4}));
    EXPECT_EQ(title->commands, (std::vector<int32_t>{3}));
    // Once the question has gone the title's default is back.
    wm->hide("question", true);
    frames(500);
    EXPECT_EQ(wm->focusName(), "title 1");
    // A window without an Escape widget lets Escape go.
    wm->hide("title", true);
    add(R"(_typeOpen="SH_NONE" _typeClose="SH_NONE" _name="plain")", button(1, 0, 0));
    open("plain");
    EXPECT_EQ(wm->focusKey(VK_ESCAPE, false).kind, gKeyAnswer::None);
}

TEST_F(WindowFocusTest, KeysWaitWhileAWindowMovesAndATextBoxKeepsItsOwnKeys) {
    add(R"(_name="entry" _typeOpen="SH_MOVE_DOWN" _timeShow="0.5" _focus="3" _modal="1")",
        R"(<LINEBOX ID="2" TEXTURE="box.png" FONT="font.xml" FONT_TEXTURE="font.png"><POSITION>0 -100</POSITION></LINEBOX>)" +
            button(3, -100, 0) + button(4, 100, 0));
    wm->show("entry", false);
    frame(100);
    EXPECT_EQ(wm->focusKey(VK_TAB, false).kind, gKeyAnswer::Busy);
    EXPECT_EQ(wm->focusName(), "");
    frames(1000);
    EXPECT_EQ(wm->focusName(), "entry 3");
    // Typing in the box: Space, Left and Right are the text's; Tab and Enter still the focus's.
    clickAt(512, 284);
    ASSERT_TRUE(wm->find("entry")->gui().find(2)->focused);
    EXPECT_EQ(wm->focusKey(VK_SPACE, false).kind, gKeyAnswer::None);
    EXPECT_EQ(wm->focusKey(VK_LEFT, false).kind, gKeyAnswer::None);
    EXPECT_EQ(wm->focusKey(VK_TAB, false).kind, gKeyAnswer::Moved);
    EXPECT_EQ(wm->focusName(), "entry 4");
    EXPECT_EQ(wm->focusKey(VK_RETURN, false).kind, gKeyAnswer::Click);
}

TEST_F(WindowFocusTest, AListsShownRowsAreItemsOfTheirOwnAndEnterSelectsOne) {
    // 200 x 120 in three rows of 40, centred on (512, 334); the OK button below.
    add(R"(_typeOpen="SH_NONE" _typeClose="SH_NONE" _name="players" _focus="8")",
        R"(<LISTBOX ID="4" LIST_TEXTURE="box.png" PANEL_TEXTURE="box.png" SLIDER12_TEXTURE="btn.png"
            FONT="font.xml" FONT_TEXTURE="font.png" VISIBLE_COUNT="3" DRAW_COUNT="3">
            <SIZE>200 120</SIZE><POSITION>0 -50</POSITION>
            <ITEMS><I>Ann</I><I>Bea</I></ITEMS></LISTBOX>)" +
            button(8, 0, 100));
    open("players");
    auto* list = static_cast<TC_GUI_LISTBOX*>(wm->find("players")->gui().find(4));
    ASSERT_EQ(list->shownRows(), 2u);
    list->selected = 0;
    EXPECT_EQ(wm->focusName(), "players 8");
    key(VK_UP);
    EXPECT_EQ(wm->focusName(), "players 4 row 1");
    key(VK_UP);
    EXPECT_EQ(wm->focusName(), "players 4 row 0");
    key(VK_DOWN);
    gKeyAnswer enter = key(VK_RETURN);
    EXPECT_FLOAT_EQ(enter.at.y, 334.0f);
    EXPECT_EQ(list->selected, 1);
}
