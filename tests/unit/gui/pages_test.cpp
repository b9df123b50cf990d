// The pager: grid layout over pages, turning by buttons and by dragging, clicks on items, page
// marks.
#include "engine/gui/pages.h"
#include "engine/gui/window.h"
#include "tests/unit/gui/gui_fixture.h"

#include <cmath>

using namespace TAM;
using gui_test::GuiTest;

namespace {

// A pager item that passes its messages on to the GUI loaded from its XML and tolerates having
// none. The fixed size of 100 by 50 equals item.png, and the positions expected in the tests are
// derived from it.
class TestItem : public G_PAGES_ITEM {
public:
    TestItem(int32_t i, const pugi::xml_node& e) : G_PAGES_ITEM(i, e) {}
    int32_t width() override { return 100; }
    int32_t height() override { return 50; }
    void onAttach() override {
        if (gui) {
            gui->attach();
        }
    }
    void onDetach() override {
        if (gui) {
            gui->detach();
        }
    }
    void render() override {
        if (gui) {
            gui->render();
        }
    }
    int32_t keyDown(int32_t) override { return consumed(gui ? gui->keyDown() : nullptr); }
    int32_t keyUp(int32_t) override { return consumed(gui ? gui->keyUp() : nullptr); }
    int32_t mouseMove() override { return consumed(gui ? gui->mouseMove() : nullptr); }
    void refresh() override { ++refreshes; }

    int refreshes = 0;

private:
    // Translates the GUI's answer into the pager's convention: an event means the message was used
    // and must stop here, null means it may travel on.
    static int32_t consumed(gGuiEvent* e) { return e != nullptr ? RESULT_STOP_PASS : 0; }
};

// What the owner of a pager (normally its window) hears.
struct Listener : TIPagesDelegate {
    void onPageChanged(int32_t page) override { changes.push_back(page); }
    void onSlideStart() override { ++slideStarts; }
    std::vector<int32_t> changes;
    int slideStarts = 0;
};

// A pager that records what it is told: clicked items by index, the example element's attribute
// and, through the listener, page changes and slide starts. The listener is a member, so it
// already exists when the constructor body passes on its address.
class TestPages : public gPages {
public:
    TestPages() { setDelegate(&listener); }
    G_PAGES_ITEM* createItem(const pugi::xml_node& e, int32_t index) override {
        return new TestItem(index, e);
    }
    void onItemClicked(G_PAGES_ITEM* item) override { clicked.push_back(item->index); }
    void onExample(const pugi::xml_node& e) override { example = e.attribute("look").as_string(); }

    std::vector<int32_t> clicked;
    std::string example;
    Listener listener;
};

class PagesTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        writePicture("item.png", 100, 50);
        // Two frames of 20 by 10: the left one marks the current page, the right one the others.
        writePicture("marks.png", 40, 10);
    }

    // A pager at the screen's centre with the given settings and count items.
    void make(const std::string& settings, int count) {
        std::string xml =
            "<pages cols=\"3\" rows=\"2\" interval_x=\"10\" interval_y=\"20\" " + settings + ">";
        for (int i = 0; i < count; ++i) {
            xml += R"(<item><GUI><IMAGE ID="5" TEXTURE="item.png"/></GUI></item>)";
        }
        xml += R"(<gEXAMPLE look="plain"/></pages>)";
        // Replaces the pager of an earlier call, which lets a test call make in a loop and start
        // each case on page 0 with empty records.
        pager = std::make_unique<TestPages>();
        TestPages& pages = *pager;
        pages.load(parse(xml));
        pages.setPosition(512, 384);
        pages.onAttach();
        // The callbacks capture the fixture and look up pager when they run. Capturing the pager's
        // address instead would leave them pointing at a destroyed object after the next make.
        onKeyDown = [this](int32_t key) { pager->keyDown(key); };
        onKeyUp = [this](int32_t key) { pager->keyUp(key); };
        onMouseMove = [this] { pager->mouseMove(); };
        onFrame = [this] { pager->update(); };
    }

    // Position on the screen, including the pager's own offset, so it changes while the pages
    // slide.
    TS_VECTOR3 world(size_t item) { return pager->item(item)->transform.world().position; }

    // Presses at (x, y), moves by dx in steps over the given time, releases there.
    void drag(int x, int y, int dx, uint32_t ms, int steps = 2) {
        moveTo(x, y);
        frame(10);
        press();
        frame(10);
        for (int s = 1; s <= steps; ++s) {
            // Multiplying before dividing makes the last step land exactly on x + dx. A pull of -3
            // in two steps goes to -1 and then -3; dividing first would stop at -2.
            moveTo(x + dx * s / steps, y);
            frame(ms / static_cast<uint32_t>(steps));
        }
        release();
        frame(10);
    }

    std::unique_ptr<TestPages> pager;
};

} // namespace

TEST_F(PagesTest, SevenItemsInThreeByTwoMakeTwoPages) {
    make(R"(turn_type="SLIDE_HORIZONTAL")", 7);
    EXPECT_EQ(pager->pageCount(), 2);
    EXPECT_EQ(pager->perPage(), 6);
    EXPECT_EQ(pager->pageWidth(), 320);
    EXPECT_EQ(pager->pageHeight(), 120);
    EXPECT_EQ(pager->example, "plain");
    EXPECT_EQ(static_cast<TestItem*>(pager->item(0))->refreshes, 1);
    // The pager's centre plus the cell's offset: 512 - 110 = 402 and 384 - 35 = 349. Item 5, in
    // the last cell, mirrors this at 512 + 110 = 622 and 384 + 35 = 419.
    EXPECT_FLOAT_EQ(world(0).x, 402.0f);
    EXPECT_FLOAT_EQ(world(0).y, 349.0f);
    EXPECT_FLOAT_EQ(world(5).x, 622.0f);
    EXPECT_FLOAT_EQ(world(5).y, 419.0f);
    EXPECT_FLOAT_EQ(world(6).x, 402.0f + 1024.0f) << "first cell of the second page";
    EXPECT_FLOAT_EQ(world(6).y, 349.0f);
    EXPECT_TRUE(pager->hasNextPage());
    EXPECT_FALSE(pager->hasPreviousPage());
}

TEST_F(PagesTest, ButtonsTurnPagesAtTheSlideSpeed) {
    make(R"(turn_type="SLIDE_HORIZONTAL")", 7);
    EXPECT_FALSE(pager->previousPage());
    EXPECT_TRUE(pager->nextPage());
    EXPECT_EQ(pager->currentPage(), 0) << "the page changes when the slide arrives";
    // 1024 pixels at 1500 pixels a second: a little over two thirds of a second.
    frames(625);
    // After 625 ms the slide has covered about 937 of the 1024 pixels. The further 250 ms carry it
    // past the end, and only then do the page number and the listener change.
    EXPECT_EQ(pager->currentPage(), 0);
    frames(250);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(pager->listener.changes, std::vector<int32_t>{1});
    EXPECT_FLOAT_EQ(world(6).x, 402.0f);
    EXPECT_FALSE(pager->nextPage()) << "no page after the last";
    frames(250);
    // The refused turn must not start a slide either, so the item is still in place after more
    // frames.
    EXPECT_FLOAT_EQ(world(6).x, 402.0f);
}

TEST_F(PagesTest, MomentalPagesTurnAtOnce) {
    make(R"(turn_type="MOMENTAL" slide_rect="0 0 1024 768")", 13);
    EXPECT_EQ(pager->pageCount(), 3);
    EXPECT_TRUE(pager->nextPage());
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_FLOAT_EQ(world(6).x, 402.0f);
    EXPECT_TRUE(pager->nextPage());
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_FLOAT_EQ(world(12).x, 402.0f);
    // 300 pixels in 0.2 s would turn a sliding pager. Here the slide rectangle is set as well, so
    // the turn type alone is what prevents the drag.
    drag(600, 384, -300, 200);
    EXPECT_EQ(pager->currentPage(), 2) << "momental pages are not dragged";
    EXPECT_EQ(pager->listener.slideStarts, 0);
}

TEST_F(PagesTest, DragRules) {
    struct Case {
        const char* what;
        int x; // the first item lies at 402
        int dx;
        uint32_t ms;
        int page;
        bool clicked;
    };
    // The slide rectangle is the screen: the turn zones end at 256 and begin at 768.
    const Case cases[] = {
        {"150 pixels in 0.2 s turns", 600, -150, 200, 1, false},
        {"the same over 1 s, released mid-rectangle, snaps back", 600, -150, 1000, 0, false},
        {"3 pixels still click", 402, -3, 200, 0, true},
        {"4 pixels do not", 402, -4, 200, 0, false},
        {"a quick pull to the right on the first page snaps back", 402, 150, 200, 0, false},
    };
    for (const Case& c : cases) {
        make(R"(turn_type="SLIDE_HORIZONTAL" slide_rect="0 0 1024 768")", 7);
        drag(c.x, 349, c.dx, c.ms);
        // Long enough for a full slide of about 0.7 s or a snap back to finish before the position
        // is checked.
        frames(1500);
        EXPECT_EQ(pager->currentPage(), c.page) << c.what;
        EXPECT_EQ(pager->clicked.empty(), !c.clicked) << c.what;
        // A pager at rest sits at 512 - 1024 * page: 512 on page 0 and -512 on page 1.
        EXPECT_FLOAT_EQ(pager->transform.position.x, 512.0f - 1024.0f * static_cast<float>(c.page))
            << c.what;
        // The slide start is reported once per drag, even for the 3-pixel one that ends as a
        // click.
        EXPECT_EQ(pager->listener.slideStarts, 1) << c.what;
    }
}

TEST_F(PagesTest, ASlowDragReleasedBeyondATurnZoneTurns) {
    make(R"(turn_type="SLIDE_HORIZONTAL" slide_rect="0 0 1000 768")", 7);
    // Six steps of 75 pixels spread over a second make the pull too slow to count as quick, so the
    // release point decides.
    drag(600, 384, -450, 1000, 6); // released at 150, left of the zone at 250
    frames(1500);
    EXPECT_EQ(pager->currentPage(), 1);
}

// Without slide_rect the drag neither moves the pager nor reports a slide start, but a press and
// release in place still clicks the item.
TEST_F(PagesTest, WithoutASlideRectangleOnlyTheButtonsTurn) {
    make(R"(turn_type="SLIDE_HORIZONTAL")", 7);
    drag(402, 349, -300, 200);
    frames(1500);
    EXPECT_EQ(pager->currentPage(), 0);
    EXPECT_FLOAT_EQ(pager->transform.position.x, 512.0f);
    EXPECT_EQ(pager->listener.slideStarts, 0);
    moveTo(402, 349);
    frame();
    press();
    frame();
    release();
    frame();
    EXPECT_EQ(pager->clicked, std::vector<int32_t>{0});
}

TEST_F(PagesTest, OnlyTheCurrentPageIsClickedAndOnlyByMouseButtons) {
    make(R"(turn_type="MOMENTAL")", 7);
    pager->nextPage();
    // The Return key is not consumed, and it adds no click: the list checked at the end holds
    // nothing but the mouse click.
    EXPECT_EQ(pager->keyUp(VK_RETURN), 0);
    moveTo(402, 349);
    frame();
    press();
    frame();
    release();
    frame();
    // Item 6 now occupies the spot where item 0 was on page 0. Getting 6 alone proves that the
    // hidden page does not answer at the same coordinates.
    EXPECT_EQ(pager->clicked, std::vector<int32_t>{6});
}

// Here the pager is driven through its window alone: attaching, updating, drawing, input and
// detaching all reach it without a direct call from the test.
TEST_F(PagesTest, AWindowHandsItsMessagesToItsPager) {
    auto* owned = new TestPages();
    G_WINDOW* window = nullptr;
    struct Plain : G_WINDOW {
        using G_WINDOW::G_WINDOW;
        void onCommand(int32_t) override {}
    };
    Plain w(parse(R"(<window _typeOpen="SH_NONE"/>)"));
    window = &w;
    owned->load(parse(R"(<pages cols="1" rows="1" turn_type="MOMENTAL">
        <item><GUI><IMAGE ID="5" TEXTURE="item.png"/></GUI></item></pages>)"));
    owned->setParent(&window->root());
    owned->setPosition(0, 0);
    window->addBot(owned);
    window->attach();
    EXPECT_NE(loadedTexture("item.png"), nullptr) << "attached with the window";
    window->show(false);
    window->update();
    std::vector<gui_test::DrawnQuad> quads = draw([&] { window->render(); });
    ASSERT_EQ(quads.size(), 1u);
    // The pager sits at 0, 0 under the window's root and its single cell is centred on it, so the
    // picture appears at the middle of the screen.
    EXPECT_FLOAT_EQ(quads[0].centreX(), 512.0f);
    EXPECT_FLOAT_EQ(quads[0].centreY(), 384.0f);
    onKeyDown = [window](int32_t key) { window->keyDown(key); };
    onKeyUp = [window](int32_t key) { window->keyUp(key); };
    onMouseMove = [window] { window->mouseMove(); };
    moveTo(512, 384);
    frame();
    press();
    frame();
    release();
    frame();
    EXPECT_EQ(owned->clicked, std::vector<int32_t>{0});
    window->detach(true);
    EXPECT_EQ(loadedTexture("item.png"), nullptr);
}

TEST_F(PagesTest, PageMarks) {
    struct Case {
        uint32_t count;
        std::vector<float> lefts;
    };
    // The left edges follow 100 - (count / 2) * 20 with whole-number division, so 2 and 3 marks
    // both start at 80 and an odd row extends further to the right. A single page draws no marks.
    const Case cases[] = {{1, {}}, {2, {80, 100}}, {3, {80, 100, 120}}, {4, {60, 80, 100, 120}}};
    gPageNumber marks("marks.png");
    marks.setPosition(100, 50);
    marks.load();
    EXPECT_FLOAT_EQ(marks.sprite.width(), 20.0f);
    for (const Case& c : cases) {
        marks.setCount(c.count);
        marks.setCurrent(1);
        std::vector<gui_test::DrawnQuad> quads = draw([&] { marks.render(); });
        ASSERT_EQ(quads.size(), c.lefts.size()) << c.count;
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_FLOAT_EQ(quads[i].left, c.lefts[i]) << c.count << " pages, mark " << i;
            EXPECT_FLOAT_EQ(quads[i].centreY(), 50.0f);
            EXPECT_FLOAT_EQ(quads[i].u0, i == 1 ? 0.0f : 0.5f) << "the current page's mark";
        }
    }
    marks.setCount(3);
    marks.setCurrent(2);
    marks.setCurrent(3);
    EXPECT_EQ(marks.current, 2u) << "a page equal to the count is ignored";
    marks.unload();
    // The repository still has an entry for the picture after unload; what has to drop to zero is
    // its use count.
    EXPECT_EQ(repository->find("marks.png")->useCount, 0) << "given back";
}
