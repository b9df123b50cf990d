// The frame file: what is written is read back whole, and anything else is refused with where
// it went wrong, never trusted.
#include "game/progression/frame_file.h"
#include "tests/unit/progression/progression_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace game {
namespace {

// Checks the saved frame at two levels: as bytes through writeFrameState and readFrameState, and
// as a file on disk through saveFrameFile and loadFrameFile. sampleFrame gives the valid state
// that the tests share; most of them damage one thing in it or in its bytes and expect the reader
// to refuse. The longest test kills a saving child process again and again and checks that the
// file still holds one whole frame. Some tests depend on exact values and string lengths set in
// sampleFrame, so a change there can move offsets used further down.
sgFrameState sampleFrame() {
    sgFrameState state;
    // The first letter takes two bytes in UTF-8, so this string is 7 bytes long; the offset in
    // HugeCountsAreRefusedBeforeAnythingIsAllocated counts on that.
    state.player = "Łukasz";
    state.pack = "Pack01";
    state.levelIndex = 3;
    state.difficulty = 1;
    state.levelFile = "Pack01 level_04.xml";
    // The leading zero digit shows whether the JSON text keeps all 16 digits.
    state.levelDigest = 0x0123456789abcdefull;
    state.random = 0xdeadbeef;
    for (int32_t i = 0; i < 5; ++i) {
        sgFrameCard card;
        card.id = i < 3 ? i + 1 : i - 3;
        // Card 2 gets 70, which the reader still accepts; CardPlacesMustNameEveryCardOnce shows
        // that 200 is refused.
        card.value = i == 2 ? 70 : i * 7;
        card.layoutValue = i >= 3 ? card.value : -1;
        card.special = i == 0;
        card.bonus = i == 1;
        card.layoutBonus = i == 1;
        card.removed = i == 0;
        card.zLayer = i == 0 ? 500 : i;
        for (int k = 0; k < 12; ++k) {
            // The 60 numbers run from 0 to 29.5 in halves, so no two are equal and a float holds
            // each exactly; a swapped or lost element breaks the comparison.
            card.transform[k] = static_cast<float>(i * 12 + k) * 0.5f;
        }
        // over and under hold card ids, not indexes: the card at index 1 has id 2 and names 3, and
        // the card at index 2 has id 3 and names 2 back.
        if (i == 1) {
            card.over = {3};
        }
        if (i == 2) {
            card.under = {2};
        }
        state.cards.push_back(card);
    }
    // The place lists hold indexes into cards, and together they name each of 0 to 4 once. The
    // second slot and the abyss stay empty so that empty lists are written and read as well.
    state.board = {1, 2, 0};
    state.stockpile = {3};
    state.slots = {{4}, {}};
    state.abyss = {};
    // These are not indexes into cards: there are only five cards, and the reader accepts 51 here.
    state.shoe = {5, 9, 51};
    state.rolls = {4};
    state.baseline = 4;
    state.tryNumber = 2;
    state.scoreStart = 120;
    state.scoreEarned = 60;
    state.money = 180;
    state.multiplierValue = 2;
    state.multiplierPercent = 0.25f;
    state.multiplierCharge = 3.5f;
    state.jokerArmed = true;
    return state;
}

bool readBack(const std::vector<uint8_t>& bytes, sgFrameState& state, std::string& error) {
    return readFrameState(bytes.data(), bytes.size(), state, error);
}

TEST(FrameFile, WhatIsWrittenIsReadBackWhole) {
    sgFrameState written = sampleFrame();
    std::vector<uint8_t> bytes = writeFrameState(written);
    sgFrameState read;
    std::string error;
    ASSERT_TRUE(readBack(bytes, read, error)) << error;
    EXPECT_EQ(read, written);
    // Writing the read state again must give the same bytes, so a frame has one form on disk.
    EXPECT_EQ(writeFrameState(read), bytes);
}

TEST(FrameFile, EveryCutAndEveryExtraByteIsRefused) {
    std::vector<uint8_t> bytes = writeFrameState(sampleFrame());
    // Starts at 0, so a file with no bytes at all is refused too, and stops one byte short of the
    // whole.
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
        sgFrameState read;
        std::string error;
        EXPECT_FALSE(readBack(cut, read, error)) << "cut at " << size;
        EXPECT_FALSE(error.empty());
    }
    bytes.push_back(0);
    sgFrameState read;
    std::string error;
    EXPECT_FALSE(readBack(bytes, read, error));
    EXPECT_NE(error.find("after the end"), std::string::npos) << error;
}

TEST(FrameFile, AnotherVersionOrAnotherFileIsRefused) {
    std::vector<uint8_t> bytes = writeFrameState(sampleFrame());
    std::string error;
    sgFrameState read;
    std::vector<uint8_t> newer = bytes;
    // Byte 4 is the low byte of the version, straight after the four bytes of the magic.
    newer[4] = 2;
    EXPECT_FALSE(readBack(newer, read, error));
    EXPECT_NE(error.find("version 2"), std::string::npos) << error;
    std::vector<uint8_t> foreign = bytes;
    foreign[0] = '<';
    EXPECT_FALSE(readBack(foreign, read, error));
    EXPECT_EQ(error, "not a frame file");
}

TEST(FrameFile, CardPlacesMustNameEveryCardOnce) {
    // spoil is a plain function pointer, so the lambdas in the table can't capture anything and
    // work only on the state passed in.
    struct Case {
        const char* what;
        void (*spoil)(sgFrameState&);
    };
    const Case cases[] = {
        {"a card twice", [](sgFrameState& s) { s.abyss.push_back(4); }},
        {"a card nowhere", [](sgFrameState& s) { s.slots[0].clear(); }},
        {"a card beyond the list", [](sgFrameState& s) { s.stockpile = {9}; }},
        {"a negative index", [](sgFrameState& s) { s.board[0] = -1; }},
        {"a value out of range", [](sgFrameState& s) { s.cards[1].value = 200; }},
        {"no multiplier", [](sgFrameState& s) { s.multiplierValue = 0; }},
    };
    // Each case starts from a fresh sample. writeFrameState writes the spoiled state as it is, so
    // the refusal has to come from the reader.
    for (const Case& c : cases) {
        sgFrameState state = sampleFrame();
        c.spoil(state);
        std::vector<uint8_t> bytes = writeFrameState(state);
        sgFrameState read;
        std::string error;
        EXPECT_FALSE(readBack(bytes, read, error)) << c.what;
    }
}

TEST(FrameFile, HugeCountsAreRefusedBeforeAnythingIsAllocated) {
    std::vector<uint8_t> bytes = writeFrameState(sampleFrame());
    // The card count follows the header: magic, version, three strings, two numbers and the
    // digest and random words.
    size_t at = 8 + (4 + 7) + (4 + 6) + 8 + (4 + 19) + 12;
    // If the layout or the sample's strings change, the test stops here instead of damaging some
    // other field.
    ASSERT_EQ(bytes[at], 5);
    // This is the count's highest byte, so 5 becomes 0x7f000005, over two billion cards and still
    // positive as a signed number.
    bytes[at + 3] = 0x7f;
    sgFrameState read;
    std::string error;
    EXPECT_FALSE(readBack(bytes, read, error));
}

TEST(FrameFile, AProcessKilledWhileSavingLeavesTheOldOrTheNewFrame) {
    progression_test::TempFolder folder;
    const std::string path = folder.path() + frameFileName("Ann");
    std::mt19937 random(7);
    sgFrameState frame = sampleFrame();
    // The child keeps the same rule, card 1's value is the score modulo 52 (60 gives 8), so a mix
    // of two frames would show.
    frame.cards[1].value = frame.scoreEarned % 52;
    std::string error;
    // A whole file exists before the first kill, so even a child killed at once leaves something
    // to load.
    ASSERT_TRUE(saveFrameFile(path, frame, error)) << error;
    int32_t saved = frame.scoreEarned;
    for (int kill = 0; kill < 100; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        // The child works on its own copy of frame; the parent learns of its progress only through
        // the pipe and the file.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A move after every other: each frame scores one point more.
            close(pipeEnds[0]);
            for (int32_t next = saved + 1;; ++next) {
                frame.scoreEarned = next;
                frame.cards[1].value = next % 52;
                std::string childError;
                // The score goes into the pipe only after its save has succeeded, so a reported
                // score is already in the file.
                if (!saveFrameFile(path, frame, childError) ||
                    write(pipeEnds[1], &next, sizeof next) != sizeof next) {
                    // _exit skips the exit handlers and buffered output that the child inherited
                    // from the test program.
                    _exit(1);
                }
            }
        }
        // With the parent's own write end open, the draining loop below would never see the end of
        // the pipe and would hang.
        close(pipeEnds[1]);
        int32_t reported = saved;
        // Waits for 0 to 2 finished saves; the pause of under 1.5 ms that follows lets the kill
        // land at varying points of a save.
        for (unsigned saves = random() % 3; saves > 0; --saves) {
            ASSERT_EQ(::read(pipeEnds[0], &reported, sizeof reported),
                      static_cast<ssize_t>(sizeof reported));
        }
        usleep(static_cast<useconds_t>(random() % 1500));
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child has been waited for, nothing writes to the file or the pipe any more.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Picks up scores reported between the last read and the kill, so that reported is the
        // newest one sent.
        for (int32_t more = 0;
             ::read(pipeEnds[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more);) {
            reported = more;
        }
        close(pipeEnds[0]);
        sgFrameState read;
        ASSERT_EQ(loadFrameFile(path, read, error), FrameFileRead::Ok) << "kill " << kill << error;
        // A child killed after saving 62 but before reporting it leaves reported at 61 and 62 in
        // the file, hence the one point of leeway.
        ASSERT_TRUE(read.scoreEarned == reported || read.scoreEarned == reported + 1)
            << "kill " << kill << ": " << read.scoreEarned << " after " << reported;
        // Whole: the card changed with the score is the one written with it.
        EXPECT_EQ(read.cards[1].value, read.scoreEarned % 52);
        saved = read.scoreEarned;
    }
    // What the killed saves left beside the file is gone once it has been read.
    EXPECT_EQ(progression_test::filesIn(folder.path()),
              (std::vector<std::string>{frameFileName("Ann")}));
}

TEST(FrameFile, NamesAndDigests) {
    // The name is the player's UTF-8 bytes in hex: A is 41 and n is 6e, and the two-byte letter
    // below gives c581.
    EXPECT_EQ(frameFileName("Ann"), "frame-416e6e.save");
    EXPECT_EQ(frameFileName("Ł"), "frame-c581.save");
    EXPECT_NE(frameDigest("<level a=\"1\"/>"), frameDigest("<level a=\"2\"/>"));
    EXPECT_EQ(frameDigest(""), 14695981039346656037ull);
}

TEST(FrameFile, JsonNamesTheFrame) {
    std::string json = frameStateJson(sampleFrame());
    EXPECT_NE(json.find("\"level_file\": \"Pack01 level_04.xml\""), std::string::npos);
    EXPECT_NE(json.find("\"level_digest\": \"0123456789abcdef\""), std::string::npos);
    EXPECT_NE(json.find("\"slots\": [[4], []]"), std::string::npos);
    EXPECT_NE(json.find("\"joker_armed\": true"), std::string::npos);
}

} // namespace
} // namespace game
