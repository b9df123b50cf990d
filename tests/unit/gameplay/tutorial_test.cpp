// The tutorial's step rules (start, next, completeStep, stop, skip) for new, passed and absent
// players, the file it reads, and the input its overlay consumes, with the skip question.
#include "engine/core/events.h"
#include "engine/gui/dialogs.h"
#include "engine/gui/label.h"
#include "engine/gui/window_manager.h"
#include "engine/player/player.h"
#include "engine/resources/string_table.h"
#include "game/gameplay/signals.h"
#include "game/gameplay/tutorial.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using game::TC_TUTORIAL;

// The third step has another element name and an id that differs from its position. Steps are
// started by position but recorded by id, so start(2) shows up as 7 in the expected lists.
constexpr const char* kThreeSteps = R"(<tutorial>
  <step id="0" type="mode"/>
  <!-- a comment is no step -->
  <step id="1" type="pack"/>
  <other id="7" type="select_card">
    <disable_elements><e name="all_cards"/></disable_elements>
    <enabled_elements><e name="card_12"/><e name="card_-1"/><e name="ADD_DECK"/></enabled_elements>
  </other>
</tutorial>)";

// Records what the tutorial raised: the ids of the steps started and the finishes.
struct Recorder : game::TI_TUTORIAL_LISTENER {
    // The listener is bound to this object and the hub is given its address, so a Recorder has to
    // stay where it was built and must not be copied.
    explicit Recorder(TAM::gEventHub& hub) {
        game::listenForTutorial(listener, this);
        hub.addListener(&listener);
    }
    void stepStarted(game::TC_TUTORIAL_STEP* step) override { started.push_back(step->id()); }
    void tutorialFinished() override { ++finished; }

    TAM::gListener listener;
    std::vector<int32_t> started;
    int finished = 0;
};

// Runs the operations of a script: "s<n>" start(n), "n" next, "c" completeStep, "x" stop,
// "k" skip.
void apply(TC_TUTORIAL& tutorial, const std::string& script) {
    std::istringstream words(script);
    std::string word;
    while (words >> word) {
        // The number after the "s" is the step's position. It is required, as std::stoi throws
        // when it finds no digits.
        if (word[0] == 's') {
            tutorial.start(std::stoi(word.substr(1)));
        } else if (word == "n") {
            tutorial.next();
        } else if (word == "c") {
            tutorial.completeStep();
        } else if (word == "x") {
            tutorial.stop();
        } else if (word == "k") {
            tutorial.skip();
        } else {
            // Records a failure but goes on with the rest of the script, so a mistyped operation
            // cannot pass unnoticed.
            ADD_FAILURE() << "unknown operation " << word;
        }
    }
}

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(document.load_string(kThreeSteps));
        ASSERT_TRUE(tutorial.load(document.document_element()));
        tutorial.setPlayer(&player);
    }
    // Dispatching after the script delivers the finish, which the tutorial leaves pending. Tests
    // that look at the state before delivery call the tutorial directly.
    void run(const std::string& script) {
        apply(tutorial, script);
        hub.dispatchPending();
    }

    // Declared before the recorder and the tutorial because both are built from it, and members
    // are constructed in the order of declaration.
    TAM::gEventHub hub;
    Recorder recorder{hub};
    TC_TUTORIAL tutorial{hub};
    TAM::gPlayer player;
    pugi::xml_document document;
};

TEST_F(TutorialTest, ReadsOneStepPerChildElement) {
    ASSERT_EQ(tutorial.stepCount(), 3u);
    const game::TC_TUTORIAL_STEP& third = *tutorial.step(2);
    EXPECT_EQ(third.id(), 7);
    EXPECT_EQ(third.type(), "select_card");
    EXPECT_EQ(third.disabledNames(), std::vector<std::string>{"all_cards"});
    EXPECT_EQ(third.enabledNames(), (std::vector<std::string>{"card_12", "card_-1", "ADD_DECK"}));
    // Loading starts nothing; a step runs only after start().
    EXPECT_EQ(tutorial.currentIndex(), TC_TUTORIAL::kNone);

    TC_TUTORIAL none(hub);
    // A missing node is refused, unlike an element without steps, which loads and passes the
    // player at the first start.
    EXPECT_FALSE(none.load(pugi::xml_node()));
}

TEST_F(TutorialTest, StepRulesForANewPlayer) {
    constexpr uint32_t none = TC_TUTORIAL::kNone;
    // One script and the state it must leave. The current and last completed steps are positions,
    // with -1 for none completed, while the started list holds ids. A step may start when its
    // position is at most one past the last completed: "s1" is refused at -1, but "s0 c s1" runs
    // because completing step 0 makes it 0. Stopping completes nothing, so "s0 x s1" is refused as
    // well, whereas a start or next during a running step completes that step first.
    struct Case {
        const char* script;
        uint32_t current;
        int32_t lastCompleted;
        std::vector<int32_t> started;
        bool passed;
    };
    const Case cases[] = {
        {"s1", none, -1, {}, false},                      // a step further ahead is not started
        {"s0 c s1", 1, 0, {0, 1}, false},                 // the mode screen done, the pack screen
        {"s0 c s0", 0, 0, {0, 0}, false},                 // the mode screen shown a second time
        {"s0 x s1", none, -1, {0}, false},                // Back: the step was not done
        {"s0 x s0", 0, -1, {0, 0}, false},                // ... and runs again next time
        {"s0 s1", 1, 0, {0, 1}, false},                   // a start ends the running step
        {"s0 n", 1, 0, {0, 1}, false},                    // next starts the one after
        {"s0 n n", 2, 1, {0, 1, 7}, false},               // the first level's step
        {"s0 c s1 c s2 x s2", 2, 1, {0, 1, 7, 7}, false}, // leaving the level and coming back
        {"s0 n n n", none, 2, {0, 1, 7}, true},           // after the last step: passed
        {"s0 n n n s0 s2", none, 2, {0, 1, 7}, true},     // and nothing starts again
        {"s0 k", none, 2, {0}, true},                     // skipped
        {"s0 c s1 c s2 c s3", none, 2, {0, 1, 7}, true},  // every step completed: passed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each case gets a hub, tutorial and player of its own, since the progress and the passed
        // mark left by one script would change what the next may start.
        TAM::gEventHub localHub;
        Recorder local(localHub);
        TC_TUTORIAL subject(localHub);
        ASSERT_TRUE(subject.load(document.document_element()));
        TAM::gPlayer fresh;
        subject.setPlayer(&fresh);
        apply(subject, c.script);
        localHub.dispatchPending();
        EXPECT_EQ(subject.currentIndex(), c.current);
        EXPECT_EQ(subject.lastCompleted(), c.lastCompleted);
        EXPECT_EQ(local.started, c.started);
        EXPECT_EQ(fresh.passedTutorial(), c.passed);
        // Passing raises exactly one finish, even where the script goes on with further starts.
        EXPECT_EQ(local.finished, c.passed ? 1 : 0);
    }
}

TEST_F(TutorialTest, APassedPlayerNeverSeesAStep) {
    player.setPassedTutorial(true);
    // SetUp attached the player before it had passed, so it is set again after the change; the
    // last completed step then reads kPassed.
    tutorial.setPlayer(&player);
    EXPECT_EQ(tutorial.lastCompleted(), TC_TUTORIAL::kPassed);
    run("s0 s1 s2");
    EXPECT_EQ(tutorial.currentIndex(), TC_TUTORIAL::kNone);
    EXPECT_TRUE(recorder.started.empty());
    // A player who had already passed gets no second finish.
    EXPECT_EQ(recorder.finished, 0);
}

TEST_F(TutorialTest, NoPlayerNoStep) {
    tutorial.setPlayer(nullptr);
    run("s0");
    EXPECT_EQ(tutorial.currentStep(), nullptr);
    EXPECT_TRUE(recorder.started.empty());
    // Without a player a start is no finish either: there is nobody to pass.
    EXPECT_EQ(recorder.finished, 0);
}

TEST_F(TutorialTest, AFileWithoutStepsPassesThePlayerAtTheFirstStart) {
    pugi::xml_document empty;
    ASSERT_TRUE(empty.load_string("<tutorial/>"));
    // The second load replaces the three steps from SetUp; otherwise "s0" would start the step
    // with id 0 instead of passing the player.
    ASSERT_TRUE(tutorial.load(empty.document_element()));
    run("s0");
    EXPECT_TRUE(player.passedTutorial());
    EXPECT_EQ(recorder.finished, 1);
}

TEST_F(TutorialTest, TheFinishIsDeferredToTheNextDispatch) {
    tutorial.start(0);
    tutorial.skip();
    // Skipping only queues the finish on the hub, so a listener is not called from inside skip().
    // run() would hide this, because it dispatches by itself.
    EXPECT_EQ(recorder.finished, 0);
    hub.dispatchPending();
    EXPECT_EQ(recorder.finished, 1);
}

TEST_F(TutorialTest, LabelsAreLookedUpInTheStrings) {
    pugi::xml_document strings;
    ASSERT_TRUE(strings.load_string(R"(<Workbook><Worksheet><Table>
        <Row><Cell><Data>tut_hint</Data></Cell><Cell><Data>Pick a card.</Data></Cell></Row>
      </Table></Worksheet></Workbook>)"));
    TAM::gStringTable table;
    table.load(strings);
    pugi::xml_document file;
    ASSERT_TRUE(file.load_string(R"(<tutorial><step><GUI>
        <WLABEL ID="2" FONT_TEXTURE="f.png" FONT="f.xml" TEXT="tut_hint"/>
      </GUI></step></tutorial>)"));
    TC_TUTORIAL translated(hub);
    // The strings are set before the load, and the label holds the translated text without the
    // step ever being started.
    translated.setStrings(&table);
    ASSERT_TRUE(translated.load(file.document_element()));
    auto* label = dynamic_cast<TAM::TC_GUI_WLABEL*>(translated.step(0)->gui().find(2));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), u"Pick a card.");
}

// -- input --------------------------------------------------------------------------------------

// A widget that answers every input pass with an event while it is hot.
struct Probe : TAM::TC_GUI_OBJECT {
    explicit Probe(int32_t id) : TC_GUI_OBJECT(id) {}
    // An event means the widget took the input, null that it did not; hot plays the part of the
    // pointer being over it.
    TAM::gGuiEvent* onKeyDown() override { return hot ? raise(TAM::GUI_EVENT_DOWN) : nullptr; }
    TAM::gGuiEvent* onKeyUp() override { return hot ? raise(TAM::GUI_EVENT_UP) : nullptr; }
    TAM::gGuiEvent* onMouseMove() override { return hot ? raise(TAM::GUI_EVENT_ENTER) : nullptr; }
    // Counts calls whether or not the widget is visible, so it shows that the tutorial drew its
    // overlay at all.
    void render() override { ++drawn; }
    bool hot = false;
    int drawn = 0;
};

class TutorialInputTest : public TutorialTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: it loads the steps to which the probes are added.
        TutorialTest::SetUp();
        for (size_t i = 0; i < tutorial.stepCount(); ++i) {
            auto* hint = new Probe(2);
            auto* skip = new Probe(TC_TUTORIAL::kSkipButton);
            tutorial.step(i)->gui().add(hint);
            tutorial.step(i)->gui().add(skip);
            // The probes join a GUI that is already loaded, so its draw list is rebuilt once both
            // are in.
            tutorial.step(i)->gui().rebuildDrawList();
            hints.push_back(hint);
            skips.push_back(skip);
        }
        // The tutorial asks for its skip question by this name; under another name it would find
        // none and stay unpaused.
        ASSERT_TRUE(window.load_string(R"(<confirm _name="tutorial_skip"/>)"));
        question = new TAM::G_WINDOW_CONFIRM(window.document_element());
        windows.registerWindow(question);
        tutorial.setWindows(&windows);
    }
    // Releases over the skip button of step 0; answers whether the release was consumed.
    bool releaseOnSkip() {
        // Hot for this one release only, so later input in the same test does not hit the button
        // again.
        skips[0]->hot = true;
        bool consumed = tutorial.keyUp();
        skips[0]->hot = false;
        return consumed;
    }

    // The factory makes no windows, so the manager has just those the test registers.
    TAM::gWindowManager windows{
        [](const pugi::xml_document&) -> TAM::G_WINDOW* { return nullptr; }};
    pugi::xml_document window;
    TAM::G_WINDOW_CONFIRM* question = nullptr;
    std::vector<Probe*> hints;
    std::vector<Probe*> skips;
};

TEST_F(TutorialInputTest, OnlyARunningUnpausedStepTakesInput) {
    // The probe is hot from the start, so the refusals before the start and during the pause come
    // from the tutorial's state and not from the pointer missing the widget.
    hints[0]->hot = true;
    EXPECT_FALSE(tutorial.keyDown()) << "no step runs";
    EXPECT_FALSE(tutorial.mouseMove());
    tutorial.start(0);
    EXPECT_TRUE(tutorial.keyDown());
    EXPECT_TRUE(tutorial.mouseMove());
    tutorial.render();
    EXPECT_EQ(hints[0]->drawn, 1);
    tutorial.pause();
    EXPECT_FALSE(tutorial.keyDown());
    EXPECT_FALSE(tutorial.mouseMove());
    tutorial.render();
    EXPECT_EQ(hints[0]->drawn, 1) << "a paused step is not drawn";
    tutorial.resume();
    hints[0]->hot = false;
    EXPECT_FALSE(tutorial.keyDown()) << "a press beside the overlay reaches the game";
}

// The purchase notice stands over the shop: the step's arrows (ids from 5) are not drawn
// through it, its hint is.
TEST_F(TutorialInputTest, MarksWaitWhileThePurchaseNoticeCoversTheirTarget) {
    // Unlike Probe, this counts a draw only while visible, which is how the test sees a mark being
    // held back.
    struct Mark : Probe {
        using Probe::Probe;
        void render() override { drawn += visible ? 1 : 0; }
    };
    auto* mark = new Mark(TC_TUTORIAL::kFirstMark);
    tutorial.step(0)->gui().add(mark);
    tutorial.step(0)->gui().rebuildDrawList();
    pugi::xml_document notice;
    ASSERT_TRUE(notice.load_string(
        R"(<w _name="purchase_success" _typeOpen="SH_NONE" _typeClose="SH_NONE"/>)"));
    windows.registerWindow(new TAM::G_WINDOW_SIMPLE(notice.document_element()));
    tutorial.start(0);
    tutorial.render();
    EXPECT_EQ(mark->drawn, 1);
    windows.show("purchase_success", true);
    tutorial.render();
    EXPECT_EQ(mark->drawn, 1) << "hidden under the notice";
    // The hint is drawn in both passes, so the notice holds back the marks and not the whole
    // overlay.
    EXPECT_EQ(hints[0]->drawn, 2);
    // The mark is visible again once the pass is over: hiding it lasts for the draw only and does
    // not change the step's own state.
    EXPECT_TRUE(mark->visible);
    windows.hide("purchase_success", true);
    // The manager is updated after the hide, and the window must really be gone before the next
    // draw is judged.
    windows.update();
    ASSERT_FALSE(windows.isShown("purchase_success"));
    tutorial.render();
    EXPECT_EQ(mark->drawn, 2);
}

TEST_F(TutorialInputTest, ReleasesPassOnExceptOnTheSkipButton) {
    tutorial.start(0);
    // A hot hint consumes a press but not a release, so the game still sees the button come up.
    hints[0]->hot = true;
    EXPECT_FALSE(tutorial.keyUp());
    EXPECT_FALSE(windows.isShown("tutorial_skip"));
    hints[0]->hot = false;
    EXPECT_TRUE(releaseOnSkip());
    EXPECT_TRUE(windows.isShown("tutorial_skip"));
    // The step pauses while the question is open, so it takes no input until there is an answer.
    EXPECT_TRUE(tutorial.paused());
}

TEST_F(TutorialInputTest, AnsweringNoBringsTheStepBack) {
    tutorial.start(0);
    ASSERT_TRUE(releaseOnSkip());
    // Answers the window directly, as its button would. The step resumes where it was, and nothing
    // is marked as completed or passed.
    question->onCommand(TAM::G_WINDOW_CONFIRM::NO);
    EXPECT_FALSE(tutorial.paused());
    EXPECT_EQ(tutorial.currentIndex(), 0u);
    EXPECT_FALSE(player.passedTutorial());
    hints[0]->hot = true;
    EXPECT_TRUE(tutorial.keyDown());
}

TEST_F(TutorialInputTest, AnsweringYesSkipsTheTutorial) {
    tutorial.start(0);
    ASSERT_TRUE(releaseOnSkip());
    question->onCommand(TAM::G_WINDOW_CONFIRM::YES);
    hub.dispatchPending();
    // Skipping also ends the pause, which would otherwise be left over from the question.
    EXPECT_FALSE(tutorial.paused());
    EXPECT_EQ(tutorial.currentStep(), nullptr);
    EXPECT_TRUE(player.passedTutorial());
    EXPECT_EQ(recorder.finished, 1);
}

TEST_F(TutorialInputTest, WithoutTheQuestionTheTutorialStaysUnpaused) {
    // This manager has no question to show. The release is still consumed, but pausing would leave
    // the step stuck, since no answer could ever resume it.
    TAM::gWindowManager empty([](const pugi::xml_document&) -> TAM::G_WINDOW* { return nullptr; });
    tutorial.setWindows(&empty);
    tutorial.start(0);
    EXPECT_TRUE(releaseOnSkip());
    EXPECT_FALSE(tutorial.paused());
    EXPECT_EQ(tutorial.currentIndex(), 0u);
}

} // namespace
