// The standard dialogs: the confirm window's answers and the edit box's validation states.
#include "engine/gui/button.h"
#include "engine/gui/dialogs.h"
#include "engine/gui/label.h"
#include "engine/gui/linebox.h"
#include "engine/gui/window_manager.h"
#include "tests/unit/gui/gui_fixture.h"

using namespace TAM;
using gui_test::GuiTest;

namespace {

// Collects what the dialogs report. Tests pass its address as the callback context, so the
// callbacks can be plain functions.
struct Answers {
    std::vector<bool> confirm;
    std::vector<std::pair<bool, std::u16string>> results;
};

// The context must point to an Answers; the cast does not check it.
void answer(void* context, bool yes) {
    static_cast<Answers*>(context)->confirm.push_back(yes);
}

void result(void* context, bool ok, const std::u16string& text) {
    static_cast<Answers*>(context)->results.emplace_back(ok, text);
}

// Accepts names that do not start with "x".
bool noX(void*, const std::u16string& text) {
    // Empty text passes, so a greyed OK on an empty box comes from the dialog itself and not from
    // this validator.
    return text.empty() || text[0] != u'x';
}

// Runs the dialogs under a real window manager, with the fixture's simulated keys, mouse and
// frames passed on to it.
class DialogsTest : public GuiTest {
protected:
    // The font and pictures are written first because the layouts parsed in the tests refer to
    // them by name.
    void SetUp() override {
        GuiTest::SetUp();
        writeFont("font.xml", "font.png");
        writePicture("btn.png", 200, 40);
        writePicture("box.png", 300, 40);
        // No window factory is given: the tests build their windows themselves and register them.
        wm = std::make_unique<gWindowManager>(nullptr);
        onKeyDown = [this](int32_t key) { wm->keyDown(key); };
        onKeyUp = [this](int32_t key) { wm->keyUp(key); };
        onMouseMove = [this] { wm->mouseMove(); };
        onFrame = [this] { wm->update(); };
    }
    // The manager goes first, while everything the base fixture set up is still there for its
    // windows.
    void TearDown() override {
        wm.reset();
        GuiTest::TearDown();
    }

    // OK at (412, 484), Cancel at (612, 484), the box at the centre, the hint above it.
    G_WINDOW_EDITBOX* editBox(bool withOk = true, const std::string& settings = {}) {
        // Positions are offsets from the centre of the 1024 by 768 picture: -100 100 gives (512 -
        // 100, 384 + 100) = (412, 484). Without this button the dialog's okButton() is null.
        std::string ok =
            withOk ? R"(<BUTTON5 ID="3" TEXTURE="btn.png"><POSITION>-100 100</POSITION></BUTTON5>)"
                   : "";
        // The dialog finds its parts by ID: 2 is the text box, 3 OK, 4 Cancel and 5 the error
        // hint. The settings go in front of the GUI element, directly under the window.
        auto* w = new G_WINDOW_EDITBOX(parse(
            R"(<window _name="name" _typeOpen="SH_NONE" _typeClose="SH_NONE">)" + settings +
            R"(<GUI><LINEBOX ID="2" TEXTURE="box.png" FONT="font.xml" FONT_TEXTURE="font.png"/>)" +
            ok + R"(<BUTTON5 ID="4" TEXTURE="btn.png"><POSITION>100 100</POSITION></BUTTON5>
                  <WLABEL ID="5" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="No">
                  <POSITION>0 -100</POSITION></WLABEL></GUI></window>)"));
        wm->registerWindow(w);
        return w;
    }

    // Runs a frame after the request, so the window is up before the test sends input.
    void open(const std::string& name) {
        wm->show(name, false);
        frame();
    }

    // Gives each character its own frame, so the dialog handles the text step by step, as with a
    // real player.
    void type(const std::u16string& text) {
        for (char16_t c : text) {
            typeKey(keyFor(c), c);
            frame();
        }
    }

    void erase(int count) {
        for (int i = 0; i < count; ++i) {
            press(VK_BACK);
            release(VK_BACK);
            frame();
        }
    }

    // Only for dialogs built with an OK button; the pointer is not checked.
    bool okGreyed(G_WINDOW_EDITBOX* w) {
        return w->okButton()->state() == TC_GUI_BUTTON5::DISABLED;
    }

    std::unique_ptr<gWindowManager> wm;
    // Callbacks hold a pointer to this. It outlives the manager, which is destroyed in TearDown.
    Answers answers;
};

} // namespace

// Follows one dialog through opening, a refusal, erasing and an accepted name, then confirms it.
TEST_F(DialogsTest, EditBoxValidationStates) {
    G_WINDOW_EDITBOX* w = editBox(true, R"(<SETTINGS text_color="FF00FF00"/>)");
    ASSERT_NE(w->textBox(), nullptr);
    ASSERT_NE(w->okButton(), nullptr);
    ASSERT_NE(w->errorLabel(), nullptr);
    EXPECT_EQ(w->textColor().argb, 0xFF00FF00u);
    // The settings name only the text colour, so the error colour is the default, opaque red.
    EXPECT_EQ(w->errorColor().argb, 0xFFFF0000u);
    w->setValidator(noX, nullptr);
    w->setResultCallback(result, &answers);
    open("name");
    EXPECT_TRUE(w->textBox()->focused) << "typing goes to the box without a click";

    struct Step {
        const char* what;
        std::function<void()> act;
        std::u16string text;
        bool greyed;
        bool hint;
        uint32_t color;
    };
    // The steps build on each other and must stay in this order. Erasing the refused text hides
    // the hint but leaves the font red; the normal colour returns only with accepted text.
    const Step steps[] = {
        {"opened", [] {}, u"", true, false, 0xFF00FF00u},
        {"refused", [&] { type(u"xy"); }, u"xy", true, true, 0xFFFF0000u},
        {"emptied", [&] { erase(2); }, u"", true, false, 0xFFFF0000u},
        {"accepted", [&] { type(u"ann"); }, u"ann", false, false, 0xFF00FF00u},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(w->text(), s.text) << s.what;
        EXPECT_EQ(okGreyed(w), s.greyed) << s.what;
        EXPECT_EQ(w->errorLabel()->visible, s.hint) << s.what;
        EXPECT_EQ(w->textBox()->fontColor().argb, s.color) << s.what;
    }
    // OK is enabled now, so the click reports the text with true. The window is checked for being
    // closed only after another frame.
    clickAt(412, 484);
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_TRUE(answers.results[0].first);
    EXPECT_EQ(answers.results[0].second, u"ann");
    frame();
    EXPECT_FALSE(wm->isShown("name"));
}

// Leaves the dialog in its refused state, hides it and opens it again: the text, the hint and the
// red font must all be gone.
TEST_F(DialogsTest, EditBoxOpenedAgainStartsEmpty) {
    G_WINDOW_EDITBOX* w = editBox();
    w->setValidator(noX, nullptr);
    open("name");
    type(u"xx");
    EXPECT_EQ(w->textBox()->fontColor().argb, 0xFFFF0000u);
    wm->hide("name", false);
    frame();
    open("name");
    EXPECT_EQ(w->text(), u"");
    EXPECT_TRUE(okGreyed(w));
    EXPECT_FALSE(w->errorLabel()->visible);
    // Without a text colour in the settings the font is white.
    EXPECT_EQ(w->textBox()->fontColor().argb, 0xFFFFFFFFu);
}

TEST_F(DialogsTest, EditBoxWithoutValidatorTakesAnyText) {
    G_WINDOW_EDITBOX* w = editBox();
    w->setResultCallback(result, &answers);
    open("name");
    EXPECT_TRUE(okGreyed(w)) << "while the box is empty";
    type(u"x");
    EXPECT_FALSE(okGreyed(w));
    // Cancel reports too: the callback gets false together with the text typed so far, so callers
    // must look at the flag before using the text.
    clickAt(612, 484);
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_FALSE(answers.results[0].first) << "cancelled";
    EXPECT_EQ(answers.results[0].second, u"x");
}

TEST_F(DialogsTest, EditBoxDeniesPunctuation) {
    G_WINDOW_EDITBOX* w = editBox();
    EXPECT_EQ(G_WINDOW_EDITBOX::kDenied.size(), 31u);
    open("name");
    // The space, the full stop and the slash are dropped, while the apostrophe, the double quote
    // and the digit get through.
    type(u"a b.c/d'e7\"f");
    EXPECT_EQ(w->text(), u"abcd'e7\"f");
}

// After a refusal the player types on: a click on the greyed OK (or beside the box) leaves
// the keyboard with the box, and a list of refusals set for the box replaces the default one.
TEST_F(DialogsTest, EditBoxKeepsTheKeyboardAfterARefusal) {
    G_WINDOW_EDITBOX* w = editBox();
    w->setValidator(noX, nullptr);
    // Replaces the whole default list, so the space it refuses is allowed here: "a b." below loses
    // only its full stop.
    w->setDenied(u".");
    open("name");
    type(u"x");
    ASSERT_TRUE(okGreyed(w));
    clickAt(412, 484);
    frame();
    EXPECT_TRUE(wm->isShown("name"));
    EXPECT_TRUE(w->textBox()->focused);
    // Erases the refused "x" without clicking the box again, which works only if it kept the
    // keyboard.
    erase(1);
    type(u"a b.");
    EXPECT_EQ(w->text(), u"a b");
}

// Without an OK button the text is not checked: "xxx" would be refused by the validator, yet the
// hint keeps the visibility it had. The length limit still holds and cuts the fourth character.
TEST_F(DialogsTest, EditBoxWithoutOkButtonNeverValidatesAndCancelStillCloses) {
    G_WINDOW_EDITBOX* w = editBox(false);
    EXPECT_EQ(w->okButton(), nullptr);
    w->setValidator(noX, nullptr);
    w->setMaxLength(3);
    open("name");
    type(u"xxxx");
    EXPECT_EQ(w->text(), u"xxx");
    EXPECT_TRUE(w->errorLabel()->visible) << "left as the layout made it";
    clickAt(612, 484);
    frame();
    EXPECT_FALSE(wm->isShown("name"));
}

// Button 3 answers yes, 4 and 5 answer no, and all three close the window. Any other ID, like 6
// here, neither answers nor closes.
TEST_F(DialogsTest, ConfirmAnswers) {
    auto* w =
        new G_WINDOW_CONFIRM(parse(R"(<window _name="ask" _typeOpen="SH_NONE" _typeClose="SH_NONE">
        <GUI><BUTTON5 ID="3" TEXTURE="btn.png"><POSITION>-100 0</POSITION></BUTTON5>
             <BUTTON5 ID="4" TEXTURE="btn.png"><POSITION>0 0</POSITION></BUTTON5>
             <BUTTON5 ID="5" TEXTURE="btn.png"><POSITION>100 0</POSITION></BUTTON5>
             <BUTTON5 ID="6" TEXTURE="btn.png"><POSITION>0 100</POSITION></BUTTON5></GUI></window>)"));
    wm->registerWindow(w);
    struct Case {
        const char* what;
        int x, y;
        std::vector<bool> answers;
        bool closes;
    };
    // The coordinates are the layout offsets added to the centre (512, 384), so -100 0 is (412,
    // 384).
    const Case cases[] = {
        {"yes", 412, 384, {true}, true},
        {"no", 512, 384, {false}, true},
        {"close", 612, 384, {false}, true},
        {"another button", 512, 484, {}, false},
    };
    for (const Case& c : cases) {
        answers.confirm.clear();
        wm->showConfirm("ask", &answers, answer, false);
        frame();
        clickAt(c.x, c.y);
        frame();
        EXPECT_EQ(answers.confirm, c.answers) << c.what;
        EXPECT_EQ(wm->isShown("ask"), !c.closes) << c.what;
        // The click on the other button leaves the window open, so it is hidden here to start each
        // case from the same state.
        wm->hide("ask", true);
        frame();
    }
    // Shown without showConfirm: the callback of the last use answers.
    answers.confirm.clear();
    open("ask");
    clickAt(412, 384);
    EXPECT_EQ(answers.confirm, std::vector<bool>{true});
    frame();
    // Without any callback the window still closes.
    auto* bare =
        new G_WINDOW_CONFIRM(parse(R"(<window _name="bare" _typeOpen="SH_NONE" _typeClose="SH_NONE">
        <GUI><BUTTON5 ID="5" TEXTURE="btn.png"/></GUI></window>)"));
    wm->registerWindow(bare);
    open("bare");
    clickAt(512, 384);
    frame();
    EXPECT_FALSE(wm->isShown("bare"));
}

TEST_F(DialogsTest, SimpleWindowHasNoCommands) {
    // The sound entry is tied to the button by its id, 1, so a click on the button plays "tick".
    auto* w = new G_WINDOW_SIMPLE(parse(R"(<window _name="logo" _typeOpen="SH_NONE">
        <GUI><BUTTON5 ID="1" TEXTURE="btn.png"/></GUI><sounds><item id="1" sound="tick"/></sounds>
        </window>)"));
    wm->registerWindow(w);
    // Static, so the lambda below can count without capturing anything. It outlives the test,
    // hence the reset to 0 for a repeated run.
    static int clicks = 0;
    clicks = 0;
    w->setSoundPlayer([](const std::string& name) {
        if (name == "tick") {
            ++clicks;
        }
    });
    open("logo");
    clickAt(512, 384);
    EXPECT_EQ(clicks, 1);
    // The click played its sound but did nothing else: this kind of window has no command that
    // closes it.
    EXPECT_TRUE(wm->isShown("logo"));
}
