// Windows and the window manager on a stepped clock: effects and their timing, layers, modal
// input, the queue, attaching and detaching, window sets.
#include "engine/gui/button.h"
#include "engine/gui/window_manager.h"
#include "tests/unit/gui/gui_fixture.h"

#include <map>

using namespace TAM;
using gui_test::GuiTest;

namespace {

// A window that remembers its commands and hooks.
class TestWindow : public G_WINDOW {
public:
    explicit TestWindow(const pugi::xml_node& e) : G_WINDOW(e) {}
    // A command goes into both lists: commands holds the bare ids for simple checks, while log
    // places it among hooks, sounds and callbacks so that a test can check their order.
    void onCommand(int32_t id) override {
        commands.push_back(id);
        log.push_back("command " + std::to_string(id));
    }
    // Counting comes before forwarding, so keyDowns tells whether the manager offered the key to
    // this window at all, whatever the base class then does with it.
    int32_t keyDown(int32_t key) override {
        ++keyDowns;
        return G_WINDOW::keyDown(key);
    }
    void onShowBegin() override { log.push_back("showBegin"); }
    void onShow() override { log.push_back("show"); }
    void onShown() override { log.push_back("shown"); }
    void onHideBegin() override { log.push_back("hideBegin"); }
    void onHide() override { log.push_back("hide"); }
    void onHidden() override { log.push_back("hidden"); }
    void onActivate() override { log.push_back("activate"); }
    void onDeactivate() override { log.push_back("deactivate"); }
    void onAttach() override { log.push_back("attach"); }
    void onDetach() override { log.push_back("detach"); }
    // Seconds are counted apart from the log, so the tests that compare the whole log do not
    // depend on how much time has passed.
    void onSecond() override { ++seconds; }

    std::vector<int32_t> commands;
    // One list in call order. The tests' own sound player and callbacks push into it too, which is
    // what makes the sequence between them and the hooks visible.
    std::vector<std::string> log;
    int keyDowns = 0;
    int seconds = 0;
};

// At namespace scope a lambda without captures can reach it. SetUp empties it so that names do not
// carry over from one test to the next.
std::vector<std::string> g_played;

class WindowTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        g_played.clear();
        writePicture("btn.png", 200, 40);
        writePicture("box.png", 120, 40);
        writePicture("bg.png", 64, 64);
        writeText("bg.xml", "<sprite><FILE>bg.png</FILE></sprite>");
        // The manager uses this factory for windows it loads from files, while windows made by
        // add() go in through registerWindow instead. A root named "reject" yields null, which
        // lets a test cover a description that the factory refuses.
        wm = std::make_unique<gWindowManager>([](const pugi::xml_document& d) -> G_WINDOW* {
            pugi::xml_node root = d.document_element();
            if (std::string(root.attribute("_name").as_string()) == "reject") {
                return nullptr;
            }
            return new TestWindow(root);
        });
    }
    // The manager is destroyed before the base fixture is torn down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        wm.reset();
        GuiTest::TearDown();
    }

    // A window with a button (id 1) at its centre, unless a layout is given.
    TestWindow* add(const std::string& attributes, const std::string& layout = {}) {
        // The layout replaces the whole content of GUI and is not added to the default button. The
        // default sits at offset 0 0 of a window centred on (512, 384), which is why so many tests
        // click there and expect command 1.
        std::string gui =
            layout.empty()
                ? R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>0 0</POSITION></BUTTON5>)"
                : layout;
        auto* w =
            new TestWindow(parse("<window " + attributes + "><GUI>" + gui + "</GUI></window>"));
        // The caller keeps the raw pointer only to look at the window, and no test deletes a
        // window that it has registered.
        wm->registerWindow(w);
        return w;
    }

    // Until this is called, the fixture's frames and clicks do not reach the manager. Some tests
    // call it late on purpose, to check the state right after show() and before any update.
    void routeToManager() {
        onKeyDown = [this](int32_t key) { wm->keyDown(key); };
        onKeyUp = [this](int32_t key) { wm->keyUp(key); };
        onMouseMove = [this] { wm->mouseMove(); };
        onFrame = [this] { wm->update(); };
    }

    // Names in the manager's own stack order, with the topmost window first.
    std::vector<std::string> stackNames() const {
        std::vector<std::string> names;
        for (const G_WINDOW* w : wm->stack()) {
            names.push_back(w->name());
        }
        return names;
    }

    std::unique_ptr<gWindowManager> wm;
};

} // namespace

// Delay and effect add up: 0.25 s + 0.5 s = 0.75 s, which is six frames of 0.125 s. The window
// must refuse input for that whole time, even though a fade never moves it.
TEST_F(WindowTest, FadingWindowIsInPlaceAtOnceAndUsableAfterDelayAndTime) {
    auto* w = new TestWindow(parse(R"(<window _name="fade" _typeOpen="SH_FADE" _timeShow="0.5"
        _delayShow="0.25"><GUI><BUTTON5 ID="1" TEXTURE="btn.png"/></GUI>
        <background START_COLOR="255 10 20 30" END_COLOR="255 10 20 30">bg.xml</background>
        </window>)"));
    wm->registerWindow(w);
    routeToManager();
    wm->show("fade", false);
    EXPECT_EQ(w->transitionBotCount(), 1u) << "no movement and no colour change: one timer";
    // The four numbers are alpha, red, green and blue: 255 10 20 30 becomes FF 0A 14 1E. Start and
    // end colours are equal, so no second timer is needed to change them.
    EXPECT_EQ(w->backgroundColor().argb, 0xFF0A141Eu);
    EXPECT_FLOAT_EQ(w->root().position.x, 512.0f);
    EXPECT_FLOAT_EQ(w->root().position.y, 384.0f);
    // Five frames reach 0.625 s, still short of 0.75 s. The window is called directly here, so the
    // results are its own answers: buttons get WINDOW_BUSY, while a mouse move merely reports no
    // event.
    for (int f = 1; f <= 5; ++f) {
        frame();
        EXPECT_EQ(w->keyDown(VK_LBUTTON), WINDOW_BUSY) << "frame " << f;
        EXPECT_EQ(w->keyUp(VK_LBUTTON), WINDOW_BUSY) << "frame " << f;
        EXPECT_EQ(w->mouseMove(), WINDOW_NO_EVENT) << "frame " << f;
        EXPECT_FLOAT_EQ(w->root().position.y, 384.0f);
    }
    frame(); // 0.75 s
    EXPECT_FALSE(w->inTransition());
    EXPECT_EQ(w->keyDown(VK_LBUTTON), WINDOW_NO_EVENT);
    clickAt(512, 384);
    EXPECT_EQ(w->commands, std::vector<int32_t>{1});
}

TEST_F(WindowTest, BackgroundFadesBetweenItsColoursWithTheEffects) {
    auto* w = new TestWindow(parse(R"(<window _name="bg" _typeOpen="SH_FADE" _timeShow="0.5">
        <background START_COLOR="0 255 255 255" END_COLOR="255 255 255 255" SIZE="1024 768">bg.xml</background>
        </window>)"));
    wm->registerWindow(w);
    ASSERT_NE(w->background(), nullptr);
    EXPECT_FLOAT_EQ(w->background()->width(), 1024.0f);
    // Alpha comes first in the attribute, so the start colour is white with alpha 0, and it is in
    // place before the window is shown.
    EXPECT_EQ(w->backgroundColor().argb, 0x00FFFFFFu);
    routeToManager();
    wm->show("bg", false);
    // 375 ms of a 500 ms effect. Only an open range is checked, so the test does not depend on the
    // exact curve of the fade.
    frames(375);
    uint32_t alpha = w->backgroundColor().a();
    EXPECT_GT(alpha, 0u);
    EXPECT_LT(alpha, 255u);
    // Now 625 ms have passed, more than the effect lasts, and the colour must be exactly the end
    // colour with no rounding left over.
    frames(250);
    EXPECT_EQ(w->backgroundColor().argb, 0xFFFFFFFFu);
    // The window has no GUI, so the background is the only quad drawn.
    std::vector<gui_test::DrawnQuad> quads = draw([&] { wm->render(); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].centreX(), 512.0f);
    EXPECT_EQ(quads[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(quads[0].texture, textureId("bg.png"));
}

// The order of attributes in the file must not matter, so the first two rows swap the same pair
// and expect equal times. The time without any valid setting is 0.5 s for both effects.
TEST_F(WindowTest, AttributesAreReadByNameInAFixedOrder) {
    struct Case {
        const char* attributes;
        float show, hide;
    };
    // _timeShow alone also sets the hide time, but an explicit _timeHide keeps its own value even
    // when written first: 0.25 stays beside 1. With SH_NONE the given time is not used and 0.5
    // remains. Type names are case-sensitive, so "sh_fade" is not recognised and its _timeShow of
    // 2 is ignored.
    const Case cases[] = {
        {R"(_timeShow="1" _typeOpen="SH_FADE")", 1.0f, 1.0f},
        {R"(_typeOpen="SH_FADE" _timeShow="1")", 1.0f, 1.0f},
        {R"(_timeShow="1")", 1.0f, 1.0f},
        {R"(_timeShow="1" _typeOpen="SH_NONE")", 0.5f, 0.5f},
        {R"(_timeHide="0.25" _timeShow="1")", 1.0f, 0.25f},
        {R"(_timeHide="0.25" _typeClose="SH_NONE")", 0.5f, 0.5f},
        {R"(_typeOpen="sh_fade" _timeShow="2")", 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        TestWindow w(parse(std::string("<window ") + c.attributes + "/>"));
        EXPECT_FLOAT_EQ(w.timeShow(), c.show) << c.attributes;
        EXPECT_FLOAT_EQ(w.timeHide(), c.hide) << c.attributes;
    }
    // Both spellings of the layer are given with different values: _layer wins with 5, although
    // layer="3" comes later in the tag. Without _name the window gets a default name, compared
    // here letter for letter.
    TestWindow layered(parse(R"(<window _layer="5" layer="3" _modal="yes" _delayShow="0.5"/>)"));
    EXPECT_EQ(layered.layer(), 5u);
    EXPECT_TRUE(layered.isModal());
    EXPECT_FLOAT_EQ(layered.delayShow(), 0.5f);
    EXPECT_EQ(layered.name(), "gWidnow");
}

TEST_F(WindowTest, MovingEffectsStartAndEndOffScreen) {
    TestWindow* w = add(R"(_name="move" _typeOpen="SH_MOVE_DOWN" _typeClose="SH_MOVE_DOWN")");
    // The start is the resting place mirrored at the top edge: the centre rests at y = 384, so the
    // effect starts at -384, already before show() is called.
    EXPECT_FLOAT_EQ(w->root().position.y, -384.0f);
    routeToManager();
    wm->show("move", false);
    // Half of the default 0.5 s, so the window must be strictly between start and end.
    frames(250);
    EXPECT_GT(w->root().position.y, -384.0f);
    EXPECT_LT(w->root().position.y, 384.0f);
    frames(500);
    EXPECT_FLOAT_EQ(w->root().position.y, 384.0f);
    EXPECT_FALSE(w->inTransition());
    // Closing takes another 0.5 s: after 375 ms the window still counts as shown, after 625 ms it
    // is gone. Its position then returns to the start of the opening effect, not to where the
    // closing effect left it.
    wm->hide("move", false);
    frames(375);
    EXPECT_TRUE(w->isShown()) << "shown until the closing effect has ended";
    frames(250);
    EXPECT_FALSE(wm->isShown("move"));
    EXPECT_FLOAT_EQ(w->root().position.y, -384.0f) << "ready to open again";

    // The pixel position is where the effect ends. Its start comes from the relative position,
    // which is zero here, so x travels from 0 to 100.
    TestWindow* pixels = add(R"(_name="pix" _typePos="POS_IN_PIX" _position="100 50")");
    EXPECT_FLOAT_EQ(pixels->root().position.x, 0.0f) << "relative (0, 0) moved up is (0, 0)";
    wm->show("pix", false);
    frames(750);
    EXPECT_FLOAT_EQ(pixels->root().position.x, 100.0f);
    EXPECT_FLOAT_EQ(pixels->root().position.y, 50.0f);

    TestWindow* fading = add(R"(_name="fadepix" _typeOpen="SH_FADE" _typePos="POS_IN_PIX"
                                 _position="100 50")");
    EXPECT_FLOAT_EQ(fading->root().position.x, 100.0f) << "a fading window stays in its place";
    EXPECT_FLOAT_EQ(fading->root().position.y, 50.0f);

    // Relative positions are fractions of the 1024 x 768 screen: 0.25 * 1024 = 256 at rest,
    // mirrored at the left edge to -256 for the start. normal() keeps the resting place while
    // root() holds the current one.
    TestWindow* relative = add(R"(_name="rel" _typePos="POS_RELATIVE" _position="0.25 0.5"
                                  _typeOpen="SH_MOVE_RIGHT")");
    EXPECT_FLOAT_EQ(relative->root().position.x, -256.0f);
    EXPECT_FLOAT_EQ(relative->normal().position.x, 256.0f);
}

// An immediate show skips the effect but not the delay. The 0.25 s last two frames, during which
// the window is parked at x = -1000, and the second frame puts it in place with no transition
// left.
TEST_F(WindowTest, ImmediateShowWaitsOffScreenForTheDelay) {
    TestWindow* w = add(R"(_name="w" _delayShow="0.25")");
    wm->show("w", true);
    EXPECT_FLOAT_EQ(w->root().position.x, -1000.0f);
    routeToManager();
    frame();
    EXPECT_FLOAT_EQ(w->root().position.x, -1000.0f);
    frame();
    EXPECT_FLOAT_EQ(w->root().position.x, 512.0f);
    EXPECT_FALSE(w->inTransition());
}

// Higher layers come first, and among equal layers the window shown last is on top: a, b, c shown
// in that order with layers 1, 0, 1 give c, a, b. Windows a and c use the two spellings of the
// attribute, so both must count.
TEST_F(WindowTest, LayersAndTheOrderOfEqualLayers) {
    add(R"(_name="a" layer="1" _typeOpen="SH_NONE" _typeClose="SH_NONE")");
    add(R"(_name="b" layer="0" _typeOpen="SH_NONE" _typeClose="SH_NONE")",
        R"(<IMAGE ID="1" TEXTURE="box.png"/>)");
    add(R"(_name="c" _layer="1" _typeOpen="SH_NONE" _typeClose="SH_NONE")");
    for (const char* name : {"a", "b", "c"}) {
        wm->show(name, false);
    }
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"c", "a", "b"}));
    routeToManager();
    frame();
    // Both a and c have button 1 at this point, so the click shows that only the upper one
    // receives it.
    clickAt(512, 384);
    auto* a = static_cast<TestWindow*>(wm->find("a"));
    auto* c = static_cast<TestWindow*>(wm->find("c"));
    EXPECT_EQ(c->commands, std::vector<int32_t>{1});
    EXPECT_TRUE(a->commands.empty());
    // hide() alone leaves the window in the stack. The manager removes it during its next update,
    // hence the frame before the check.
    wm->hide("c", false);
    frame();
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"a", "b"}));
    clickAt(512, 384);
    EXPECT_EQ(a->commands, std::vector<int32_t>{1});
    // Input runs through the stack from the top, drawing from the bottom: the picture of b comes
    // first, then the button of a over it.
    std::vector<gui_test::DrawnQuad> quads = draw([&] { wm->render(); });
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, textureId("box.png")) << "the bottom window is drawn first";
    EXPECT_EQ(quads[1].texture, textureId("btn.png"));
}

// The three buttons lie 200 pixels apart so that no click can hit two of them: under at x = 312,
// modal at 512, top at 712. Each click then shows how far input travels down the stack.
TEST_F(WindowTest, AModalWindowBlocksInputToTheWindowsBelowIt) {
    const char* off = R"(<BUTTON5 ID="2" TEXTURE="btn.png"><POSITION>-200 0</POSITION></BUTTON5>)";
    TestWindow* under = add(R"(_name="under" _typeOpen="SH_NONE")", off);
    TestWindow* modal = add(R"(_name="modal" _modal="1" _typeOpen="SH_NONE")");
    TestWindow* top =
        add(R"(_name="top" layer="2" _typeOpen="SH_NONE")",
            R"(<BUTTON5 ID="3" TEXTURE="btn.png"><POSITION>200 0</POSITION></BUTTON5>)");
    wm->show("under", false);
    wm->show("modal", false);
    EXPECT_TRUE(modal->isActive());
    EXPECT_FALSE(under->isActive());
    wm->show("top", false);
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"top", "modal", "under"}));
    routeToManager();
    frame();
    clickAt(712, 384);
    EXPECT_EQ(top->commands, std::vector<int32_t>{3}) << "the top window gets input first";
    // This click misses the buttons of top and modal and lies on the button of under. The empty
    // command list alone could also mean a miss, so keyDowns shows that the key was never offered.
    clickAt(312, 384);
    EXPECT_TRUE(under->commands.empty());
    EXPECT_EQ(under->keyDowns, 0) << "input stops at the modal window";
    clickAt(512, 384);
    EXPECT_EQ(modal->commands, std::vector<int32_t>{1});
    // Even an immediate hide needs one update before the manager drops the window and hands the
    // focus to the one below.
    wm->hide("modal", true);
    frame();
    EXPECT_TRUE(under->isActive()) << "the focus is refreshed when a modal window goes";
    clickAt(312, 384);
    EXPECT_EQ(under->commands, std::vector<int32_t>{2});
}

// A queued window waits until the one before it has left. With SH_NONE each window closes within a
// single update, so every step of the queue can be checked frame by frame.
TEST_F(WindowTest, QueuedWindowsAppearOneAfterAnother) {
    for (const char* name : {"q1", "q2", "q3"}) {
        add(std::string("_name=\"") + name + "\" _typeOpen=\"SH_NONE\" _typeClose=\"SH_NONE\"");
    }
    // An unknown name gives null and adds nothing that could hold up the windows queued after it.
    EXPECT_EQ(wm->queue("nobody", false), nullptr);
    wm->queue("q1", false);
    wm->queue("q2", false);
    wm->queue("q3", false);
    routeToManager();
    frame();
    EXPECT_EQ(stackNames(), std::vector<std::string>{"q1"});
    wm->hide("q1", false);
    frame();
    EXPECT_EQ(stackNames(), std::vector<std::string>{"q2"}) << "in the frame q1 is removed";
    // A further frame changes nothing: the queue moves on when a window is hidden, not with time.
    frame();
    EXPECT_EQ(stackNames(), std::vector<std::string>{"q2"});
    wm->hide("q2", false);
    frame();
    EXPECT_EQ(stackNames(), std::vector<std::string>{"q3"});
    wm->hide("q3", false);
    frame();
    EXPECT_TRUE(wm->stack().empty());
    EXPECT_TRUE(wm->queued().empty());
}

// show() does not turn a closing effect around. The call made during the closing is dropped and
// not remembered, so the window still disappears and must be shown once more afterwards.
TEST_F(WindowTest, ShowingAClosingWindowDoesNothingUntilItIsGone) {
    TestWindow* w = add(R"(_name="w" _typeOpen="SH_NONE" _timeHide="0.5")");
    routeToManager();
    wm->show("w", false);
    frame();
    wm->hide("w", false);
    frame();
    wm->show("w", false);
    EXPECT_TRUE(w->inTransition()) << "still closing";
    // With the frame after hide() this makes 0.625 s, past the 0.5 s closing time.
    frames(500);
    EXPECT_FALSE(wm->isShown("w"));
    wm->show("w", false);
    EXPECT_EQ(wm->stack().size(), 1u);
    frame();
    EXPECT_FALSE(w->inTransition());
}

// There is a gap between the end of the closing effect and the removal from the stack. A show() in
// that gap must neither add a second entry nor let the pending removal take the reopened window
// away.
TEST_F(WindowTest, ShowingAgainBeforeTheRemovalKeepsOneStackEntry) {
    TestWindow* w = add(R"(_name="w" _typeOpen="SH_NONE" _typeClose="SH_NONE")");
    wm->show("w", false);
    frame();
    wm->hide("w", false);
    // Updating the window alone leaves it hidden while the manager still lists it, a state the
    // manager's own update would clean up at once.
    w->update(); // the closing effect ends outside the manager's update
    ASSERT_TRUE(w->isHidden());
    wm->show("w", false);
    EXPECT_EQ(wm->stack().size(), 1u);
    routeToManager();
    frame();
    EXPECT_EQ(wm->stack().size(), 1u);
    EXPECT_TRUE(w->isShown());
}

// A plain detach during the effect is only noted as pending, because the window is still drawn and
// needs its textures. It is carried out when the closing ends, while a forced detach does not
// wait.
TEST_F(WindowTest, DetachWaitsForTheClosingEffectUnlessForced) {
    TestWindow* w = add(R"(_name="w" _typeOpen="SH_NONE" _typeClose="SH_MOVE_UP" _timeHide="0.5")");
    routeToManager();
    wm->show("w", false);
    frame();
    ASSERT_NE(loadedTexture("btn.png"), nullptr);
    wm->hide("w", false);
    wm->detach("w");
    EXPECT_TRUE(w->isAttached());
    EXPECT_TRUE(w->detachPending());
    // 375 ms of the 500 ms closing effect, then 625 ms: the texture must outlive the first check
    // and be released by the second.
    frames(375);
    EXPECT_NE(loadedTexture("btn.png"), nullptr) << "still in use while the effect runs";
    frames(250);
    EXPECT_FALSE(w->isAttached());
    EXPECT_EQ(loadedTexture("btn.png"), nullptr);

    // Showing a detached window attaches it again, which reloads the texture.
    wm->show("w", false);
    frame();
    EXPECT_NE(loadedTexture("btn.png"), nullptr);
    wm->hide("w", false);
    // No frame has run since hide(), so the closing effect is still pending and only the force
    // flag can release the texture now.
    w->detach(true);
    EXPECT_FALSE(w->isAttached());
    EXPECT_EQ(loadedTexture("btn.png"), nullptr);
}

// Detaching releases textures but keeps the widgets. Positions and texture coordinates must
// therefore be the same after the reload, or widgets would shift or show the wrong part of their
// picture.
TEST_F(WindowTest, DetachedAndAttachedAgainDrawsTheSameWidgetsWithReloadedTextures) {
    TestWindow* w = add(R"(_name="w" _typeOpen="SH_NONE")",
                        R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>-50 0</POSITION></BUTTON5>
                           <IMAGE ID="2" TEXTURE="box.png"><POSITION>60 10</POSITION></IMAGE>)");
    wm->show("w", true);
    routeToManager();
    frame();
    std::vector<gui_test::DrawnQuad> before = draw([&] { wm->render(); });
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0].texture, textureId("btn.png"));
    w->detach(true);
    EXPECT_EQ(loadedTexture("btn.png"), nullptr);
    EXPECT_EQ(loadedTexture("box.png"), nullptr);
    // A detached window still draws both quads, with the default texture in place of the released
    // one.
    std::vector<gui_test::DrawnQuad> detached = draw([&] { wm->render(); });
    ASSERT_EQ(detached.size(), 2u);
    EXPECT_EQ(detached[0].texture, render->defaultTexture()->platformTexture);
    w->attach();
    ASSERT_NE(loadedTexture("btn.png"), nullptr);
    std::vector<gui_test::DrawnQuad> after = draw([&] { wm->render(); });
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].texture, textureId("btn.png"));
    EXPECT_EQ(after[1].texture, textureId("box.png"));
    // u0 and u1 are compared as well as the edges, because a button shows only one frame of its
    // picture.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(after[i].left, before[i].left);
        EXPECT_FLOAT_EQ(after[i].top, before[i].top);
        EXPECT_FLOAT_EQ(after[i].right, before[i].right);
        EXPECT_FLOAT_EQ(after[i].u0, before[i].u0);
        EXPECT_FLOAT_EQ(after[i].u1, before[i].u1);
    }
    // One attach came from show(), the other from the explicit call above.
    EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "attach"), 2);
}

// For each click the order is sound, command, callback. The three write into the same log, so the
// comparison at the end checks the order across them and not just that each one happened.
TEST_F(WindowTest, AClickPlaysItsSoundThenCommandsThenCallsBack) {
    auto* w = new TestWindow(parse(R"(<window _name="w" _typeOpen="SH_NONE">
        <GUI><BUTTON5 ID="1" TEXTURE="btn.png"/>
             <BUTTON5 ID="2" TEXTURE="btn.png"><POSITION>100 0</POSITION></BUTTON5></GUI>
        <sounds><item id="1" sound="first"/><item id="1" sound="click"/></sounds></window>)"));
    wm->registerWindow(w);
    // Two entries have id 1, and the later one replaces the earlier.
    EXPECT_EQ(w->sounds().at(1), "click");
    // The sound player is a lambda without captures, which can still use a static variable. It is
    // set anew on each run, since a window from an earlier run would be gone.
    static TestWindow* window = nullptr;
    window = w;
    w->setSoundPlayer([](const std::string& name) {
        g_played.push_back(name);
        window->log.push_back("sound " + name);
    });
    // If this callback ran during the clicks, the test would fail.
    w->setClickCallback(GUI_EVENT_DOWN, nullptr, [](void*, int32_t) { FAIL(); });
    w->setClickCallback(GUI_EVENT_UP, w, [](void* context, int32_t id) {
        static_cast<TestWindow*>(context)->log.push_back("callback " + std::to_string(id));
    });
    wm->show("w", false);
    routeToManager();
    frame();
    // Opening the window has already logged its hooks, which do not belong to the comparison.
    w->log.clear();
    clickAt(512, 384);
    clickAt(612, 384);
    // Button 2 has no sound entry, yet the player is still called, with an empty name: its log
    // line ends after the space.
    EXPECT_EQ(w->log, (std::vector<std::string>{"sound click", "command 1", "callback 1", "sound ",
                                                "command 2", "callback 2"}));
    // A locked window answers with no event instead of WINDOW_BUSY, and the click adds no third
    // command.
    w->setInputLocked(true);
    EXPECT_EQ(w->keyDown(VK_LBUTTON), WINDOW_NO_EVENT);
    clickAt(512, 384);
    EXPECT_EQ(w->commands.size(), 2u);
}

// Each callback must come directly after the hook of the same event, so the log alternates between
// the two. Attaching has a hook but no callback, so its entry stands alone.
TEST_F(WindowTest, NotificationCallbacksFollowTheirHooks) {
    TestWindow* w = add(R"(_name="w" _modal="1" _typeOpen="SH_NONE" _typeClose="SH_NONE")");
    static std::vector<std::string>* log = nullptr;
    log = &w->log;
    // The position in this array is the callback's number. It is not the order of events:
    // activation is number 7 but comes before showBegin in the log.
    static const char* names[8] = {"cb showBegin", "cb show",   "cb shown",      "cb hideBegin",
                                   "cb hide",      "cb hidden", "cb deactivate", "cb activate"};
    for (int i = 0; i < 8; ++i) {
        // The name itself is the context pointer, so one lambda serves all eight numbers and still
        // logs which one was called. The const_cast is only for the void* parameter, and the
        // lambda turns it back to const.
        w->setCallback(i, const_cast<char*>(names[i]),
                       [](void* c) { log->push_back(static_cast<const char*>(c)); });
    }
    wm->show("w", false);
    routeToManager();
    frame();
    wm->hide("w", false);
    frame();
    EXPECT_EQ(w->log, (std::vector<std::string>{"attach", "activate", "cb activate", "showBegin",
                                                "cb showBegin", "show", "cb show", "shown",
                                                "cb shown", "hideBegin", "cb hideBegin", "hide",
                                                "cb hide", "hidden", "cb hidden"}));
    // Hiding did not deactivate the window, as the log above shows, so that callback is triggered
    // by hand.
    w->deactivate();
    EXPECT_EQ(w->log.back(), "cb deactivate");
}

// 2.5 s of frame time contain two whole seconds, and the remaining half does not count.
TEST_F(WindowTest, OnceASecondOfFrameTime) {
    TestWindow* w = add(R"(_name="w" _typeOpen="SH_NONE")");
    wm->show("w", false);
    routeToManager();
    frames(2500, 250);
    EXPECT_EQ(w->seconds, 2);
}

// One bad entry must not stop the rest. Of six entries only the first and last register: the
// others name no file, a missing file, a window the factory rejects, and a file that is not
// well-formed.
TEST_F(WindowTest, WindowSetsRegisterWhatTheirFilesDescribe) {
    writeText("one.xml", R"(<window _name="one"/>)");
    writeText("two.xml", R"(<window _name="two"/>)");
    writeText("reject.xml", R"(<window _name="reject"/>)");
    writeText("broken.xml", R"(<window _name=)");
    writeText("set.xml", R"(<set><w file="one.xml"/><w/><w file="missing.xml"/>
        <w file="reject.xml"/><w file="broken.xml"/><w file="two.xml"/></set>)");
    // Only a missing set file makes the load fail. Entries that cannot be loaded leave the result
    // true.
    EXPECT_FALSE(wm->loadWindowSet("no set.xml"));
    EXPECT_TRUE(wm->loadWindowSet("set.xml"));
    ASSERT_EQ(wm->registered().size(), 2u);
    EXPECT_EQ(wm->registered()[0]->name(), "one");
    EXPECT_EQ(wm->registered()[1]->name(), "two");
    // Registering also makes the manager the owner recorded in the window.
    EXPECT_EQ(wm->registered()[1]->owner(), wm.get());
    EXPECT_EQ(wm->show("three", false), nullptr);
    EXPECT_EQ(wm->hide("one", false), nullptr) << "hiding looks among the shown windows";
    EXPECT_EQ(repository->find("set.xml")->useCount, 0) << "the files are given back";
}

TEST_F(WindowTest, ManagerOperationsByName) {
    TestWindow* a = add(R"(_name="a" _typeOpen="SH_NONE" _typeClose="SH_NONE")",
                        R"(<BUTTON5 ID="1" TEXTURE="btn.png"/><IMAGE ID="2" TEXTURE="box.png"/>)");
    TestWindow* b = add(R"(_name="b" _typeOpen="SH_NONE" _typeClose="SH_NONE")");
    EXPECT_EQ(wm->attach("a"), a);
    EXPECT_TRUE(a->isAttached());
    // No frame has run since this call, so b is still opening and a plain detach can only be noted
    // for later, while a, which is not shown, is detached at once.
    wm->show("b", false);
    wm->detachAll(false);
    EXPECT_FALSE(a->isAttached());
    EXPECT_TRUE(b->isAttached()) << "b is opening: its detach waits for the effect";
    wm->detachAll(true);
    EXPECT_FALSE(b->isAttached());
    // Both windows use this picture, so it can be gone only after the second of them has let go of
    // it.
    EXPECT_EQ(loadedTexture("btn.png"), nullptr);

    // Hiding a button clears both flags, and showButton sets both again.
    a->gui().hideButton(1);
    EXPECT_FALSE(a->gui().find(1)->visible);
    EXPECT_FALSE(a->gui().find(1)->enabled);
    a->gui().hideButton(2);
    EXPECT_TRUE(a->gui().find(2)->visible) << "only five-frame buttons";
    a->gui().showButton(1);
    EXPECT_TRUE(a->gui().find(1)->visible);
    EXPECT_TRUE(a->gui().find(1)->enabled);

    // Unknown names are harmless: lookups return null, and the message and refresh calls simply do
    // nothing that disturbs the windows.
    EXPECT_EQ(wm->attach("nobody"), nullptr);
    EXPECT_EQ(wm->detach("nobody"), nullptr);
    wm->sendMessage("nobody", "key", 1);
    wm->refresh("nobody");
    // b is detached but still in the stack, so hideAll and one update are needed to empty it.
    wm->hideAll();
    routeToManager();
    frame();
    EXPECT_TRUE(wm->stack().empty());
}
