/*
 * Follows the state number kept for each key through presses, repeats, releases and frame ends,
 * together with the mouse, the typed text and the key-down callback. A state of 0 is idle, a
 * positive number counts how long the key is held, and -1 is a release that lasts until endFrame.
 * Most tests feed a TC_INPUT directly and do not need a window.
 */
#include "engine/service/delegate.h"
#include "engine/service/input.h"

#include "tests/support/headless_fixture.h"

using namespace TAM;

class InputTest : public testing_support::HeadlessTest {};

TEST_F(InputTest, PressAndReleaseInOneStepReadsAsReleased) {
    TC_INPUT input;
    input.keyDown('A');
    input.keyUp('A');
    EXPECT_FALSE(input.isPressed('A'));
    EXPECT_TRUE(input.isReleased('A'));
    input.endFrame();
    EXPECT_EQ(input.state('A'), 0);
}

TEST_F(InputTest, HeldKeyCountsUpAndCyclesWithoutReturningToOne) {
    TC_INPUT input;
    input.keyDown(VK_SPACE);
    EXPECT_TRUE(input.isPressed(VK_SPACE));
    std::vector<int> seen;
    // The press sets 1 and the first endFrame makes it 2, so seen[i] is i + 2 until seen[123] =
    // 125. The next one goes back to 2, not 1, because 1 marks a fresh press. 400 frames cover
    // three such wraps.
    for (int frame = 0; frame < 400; ++frame) {
        input.endFrame();
        seen.push_back(input.state(VK_SPACE));
    }
    EXPECT_EQ(seen[0], 2);
    EXPECT_EQ(seen[123], 125);
    EXPECT_EQ(seen[124], 2);
    for (int s : seen) {
        ASSERT_GE(s, 2);
        ASSERT_LE(s, 125);
    }
}

TEST_F(InputTest, RepeatedKeyDownWhileHeldAdvancesAndWraps) {
    TC_INPUT input;
    // Repeats count by a shorter range than frames do: 121 is the last value here and the next
    // repeat goes to 2, while endFrame counts up to 125.
    for (int i = 0; i < 120; ++i) {
        input.keyDown('Q');
    }
    EXPECT_EQ(input.state('Q'), 120);
    input.keyDown('Q');
    EXPECT_EQ(input.state('Q'), 121);
    input.keyDown('Q');
    EXPECT_EQ(input.state('Q'), 2);
}

TEST_F(InputTest, ShiftIsMirroredAtTwentyWhichNeverCounts) {
    TC_INPUT input;
    input.keyDown(VK_SHIFT);
    EXPECT_EQ(input.state(16), 1);
    EXPECT_EQ(input.state(20), 1);
    input.endFrame();
    input.endFrame();
    EXPECT_EQ(input.state(16), 3);
    EXPECT_EQ(input.state(20), 1);
    input.keyUp(VK_SHIFT);
    EXPECT_EQ(input.state(16), -1);
    EXPECT_EQ(input.state(20), -1);
    input.endFrame();
    EXPECT_EQ(input.state(16), 0);
    EXPECT_EQ(input.state(20), 0);
}

TEST_F(InputTest, TypedTextIsKeptForOneFrameAndControlKeysTypeNothing) {
    TC_INPUT input;
    // The carriage return is a control character, so it leaves typedChar at 0 although the key
    // itself is down.
    input.keyDown(VK_RETURN, u"\r");
    EXPECT_EQ(input.typedChar(), 0);
    input.keyDown('Z', u"\u017E"); // z with caron from the layout
    EXPECT_EQ(input.typedChar(), u'\u017E');
    EXPECT_EQ(input.lastKey(), 'Z');
    input.endFrame();
    EXPECT_EQ(input.typedChar(), 0);
    EXPECT_EQ(input.lastKey(), 0);
}

namespace {
int32_t g_keyDownSeen = 0;
int32_t recordKeyDown(int32_t code) {
    g_keyDownSeen = code;
    return 1;
}
} // namespace

TEST_F(InputTest, CallbacksRunAfterTheStateChanges) {
    TC_INPUT input;
    serviceCallbacks().onKeyDown.set(recordKeyDown);
    input.keyDown(VK_LBUTTON);
    EXPECT_EQ(g_keyDownSeen, 1);
    EXPECT_EQ(g_mousePosition, &input.mouse());
    // Two moves without a frame end show that previousMouse is the position before the last move,
    // 5, not the one at the start of the frame.
    input.mouseMoved(5, 6);
    input.mouseMoved(7, 8);
    EXPECT_EQ(input.previousMouse().x, 5);
    EXPECT_EQ(input.mouse().y, 8);
    EXPECT_TRUE(TC_INPUT::isControlKey(46));
    EXPECT_FALSE(TC_INPUT::isControlKey(32));
}

namespace {
std::vector<std::pair<int32_t, std::u16string>> g_typed;
int32_t recordTyped(int32_t code) {
    // Reads the text through g_input, so a test using this callback must set that pointer first.
    // The text is copied because the next key replaces it.
    g_typed.emplace_back(code, std::u16string(g_input->typedText()));
    return 1;
}
} // namespace

TEST_F(InputTest, EveryTypedCharacterReachesTheKeyDownCallbackOnce) {
    TC_INPUT input;
    g_input = &input;
    g_typed.clear();
    serviceCallbacks().onKeyDown.set(recordTyped);
    // The last character takes two UTF-16 units, and both must arrive in one call: text split by
    // unit would give four calls instead of three.
    input.textTyped(u"a\u00E9\U0001F3B3"); // an input method's text: three characters
    input.keyDown('E', u"\u00EA!");        // a key whose text is two characters
    input.keyDown(18);                     // a key that types nothing
    const std::pair<int32_t, std::u16string> expected[] = {
        {VK_PACKET, u"a"}, {VK_PACKET, u"\u00E9"}, {VK_PACKET, u"\U0001F3B3"},
        {'E', u"\u00EA"},  {VK_PACKET, u"!"},      {18, u""},
    };
    // Fatal, because the loop below indexes expected by the size of g_typed.
    ASSERT_EQ(g_typed.size(), std::size(expected));
    for (size_t i = 0; i < g_typed.size(); ++i) {
        EXPECT_EQ(g_typed[i], expected[i]) << i;
    }
    EXPECT_TRUE(input.isReleased(VK_PACKET)) << "each character is pressed and released";
    // The pointer refers to a local object, so it is cleared before that object goes out of scope.
    g_input = nullptr;
}
