// Saves that are never lost: damaged files are reported and kept aside, the backup is used,
// a full disk or a killed process leaves a whole file behind.
#include "engine/platform/durable_file.h"
#include "game/progression/player_list.h"
#include "game/progression/save_files.h"
#include "tests/unit/progression/progression_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace progression_test;
using game::gPlayerList;

// The list keeps what was read before any damage, so a status that is not whole can still come
// with profiles. Inside this namespace the name hides the POSIX call, which is why the pipe code
// below writes ::read.
game::gPlayersFileStatus read(const std::vector<uint8_t>& bytes, gPlayerList& list) {
    return game::readPlayersFile(bytes.data(), bytes.size(), list);
}

// Even a cut of one byte has to be noticed. It falls in the second player's data, so the first
// player is the most that can survive.
TEST(DamagedPlayersFile, EveryTruncationIsReportedAndKeepsWholeProfilesOnly) {
    gPlayerList sample;
    fillSample(sample);
    const std::vector<uint8_t> bytes = fileBytes(sample);
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
        gPlayerList list;
        game::gPlayersFileStatus status = read(cut, list);
        ASSERT_FALSE(status.whole) << "cut at " << size;
        // The offset may equal the size: that is where a read that needs one more byte stops.
        EXPECT_LE(status.errorOffset, size);
        EXPECT_FALSE(status.error.empty());
        EXPECT_LE(list.size(), 1u); // only the first profile can be whole
        if (list.size() == 1) {
            EXPECT_EQ(list.at(0)->name(), u"Ann");
        }
    }
    // Without this counter-check a reader that calls everything damaged would pass the loop.
    gPlayerList whole;
    EXPECT_TRUE(read(bytes, whole).whole);
}

TEST(DamagedPlayersFile, HugeLengthsAndCountsAreDamageNotAllocations) {
    struct Case {
        const char* what;
        // The first byte says whether a current name follows; lengths and counts take four bytes,
        // low byte first. So 00 28 6B EE is 0xEE6B2800, or 4 000 000 000, with one byte of name
        // behind it.
        std::vector<uint8_t> bytes;
        // Where the refused length or count starts, not where its data would: 1 after the flag
        // byte, 0 when even the flag is absent.
        size_t offset;
    } cases[] = {
        {"current name of 4 000 000 000 bytes", {1, 0x00, 0x28, 0x6B, 0xEE, 'a'}, 1},
        {"profile count of 4 294 967 295", {0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, 1},
        {"empty file", {}, 0},
    };
    for (const Case& c : cases) {
        gPlayerList list;
        game::gPlayersFileStatus status = read(c.bytes, list);
        EXPECT_FALSE(status.whole) << c.what;
        EXPECT_EQ(status.errorOffset, c.offset) << c.what << ": " << status.error;
    }

    // Inside a profile: a huge pack count, level count, roll count and counters length.
    gPlayerList one;
    one.add(named(u"p"));
    one.at(0)->easyPacks().push_back(pack("P", {level({3})}));
    std::vector<uint8_t> bytes = fileBytes(one);
    // Counted back from the end, which works because the one pack holds one level with one roll.
    // In a file of 100 bytes the roll count would start at 88 and the level count at 83, before
    // the one-byte open flag.
    size_t rollCount = bytes.size() - 4 - 4 - 4; // ... roll count, one roll, hard pack count
    size_t levelCount = rollCount - 1 - 4;
    for (size_t at : {rollCount, levelCount}) {
        std::vector<uint8_t> bad = bytes;
        bad[at] = bad[at + 1] = bad[at + 2] = bad[at + 3] = 0xFF;
        gPlayerList list;
        game::gPlayersFileStatus status = read(bad, list);
        EXPECT_FALSE(status.whole);
        EXPECT_EQ(status.errorOffset, at) << status.error;
        // A half-read profile is dropped, not added with what it had so far.
        EXPECT_EQ(list.size(), 0u);
    }
}

// The fixed seed makes a failing round fail again on the next run. Sizes run from 0 to 199, so
// empty input is possible too.
TEST(DamagedPlayersFile, RandomBytesNeverCrash) {
    std::mt19937 random(1234);
    size_t whole = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes(random() % 200);
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(random());
        }
        gPlayerList list;
        whole += read(bytes, list).whole ? 1 : 0;
    }
    EXPECT_LT(whole, 2000u);
}

// The money tells the generations apart: after both saves the main file holds 200 and the backup
// 100, so 100 after the load proves where the data came from.
TEST(DamagedPlayersFile, IsKeptAsideAndTheBackupIsUsed) {
    TempFolder folder;
    const std::string path = folder.path() + "players.save";
    gPlayerList first;
    fillSample(first, 100);
    ASSERT_TRUE(first.save(folder.path()));
    gPlayerList second;
    fillSample(second, 200);
    ASSERT_TRUE(second.save(folder.path())); // the 100 file is now the backup
    EXPECT_EQ(readBytes(path + ".bak"), fileBytes(first));

    std::vector<uint8_t> damaged = readBytes(path);
    damaged.resize(damaged.size() / 2);
    writeBytes(path, damaged);
    writeBytes(path + ".damaged", {1, 2, 3}); // an older damaged file is not replaced

    gPlayerList loaded;
    ASSERT_TRUE(loaded.load(folder.path()));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.at(1)->money(), 100);
    EXPECT_EQ(readBytes(path + ".damaged.2"), damaged);
    EXPECT_EQ(readBytes(path + ".damaged"), (std::vector<uint8_t>{1, 2, 3}));
    // Loading moves the damaged file away but does not put the backup in its place; there is no
    // main file until the next save.
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(loaded.pendingNoticeKey(), "save_damaged_restored");
    // With the closing quote in the search, a name such as players.save.damaged.20 would not
    // match.
    EXPECT_NE(loaded.pendingNotice().find("players.save.damaged.2\""), std::string::npos);
    EXPECT_NE(loaded.pendingNotice().find("backup"), std::string::npos);

    // The next save writes a good file and leaves the good backup as it was.
    ASSERT_TRUE(loaded.save(folder.path()));
    EXPECT_EQ(readBytes(path), fileBytes(first));
    EXPECT_EQ(readBytes(path + ".bak"), fileBytes(first));
}

// Zeros look much like a real empty list: no current name and a count of 0. What follows the list
// decides, so six zeros are damage, while an empty list followed by the rest of an older file is
// whole.
TEST(DamagedPlayersFile, AFileOverwrittenWithZerosIsDamageNotAnEmptyList) {
    TempFolder folder;
    const std::string path = folder.path() + "players.save";
    gPlayerList first;
    fillSample(first, 100);
    ASSERT_TRUE(first.save(folder.path()));
    ASSERT_TRUE(first.save(folder.path())); // a good backup
    const std::vector<uint8_t> good = readBytes(path);

    struct Case {
        std::vector<uint8_t> bytes;
        bool whole;
    };
    std::vector<uint8_t> emptyList = fileBytes(gPlayerList());
    std::vector<uint8_t> emptyThenOld = emptyList;
    // The flag and the profile count fill the first five bytes, so the old file shows through from
    // offset 5 on.
    emptyThenOld.insert(emptyThenOld.end(), good.begin() + 5, good.end());
    const Case cases[] = {
        {std::vector<uint8_t>(good.size(), 0), false}, // zeroed by a crash
        {std::vector<uint8_t>(6, 0), false},
        {emptyList, true},    // a real empty list
        {emptyThenOld, true}, // an empty list written over an older, longer file
    };
    for (const Case& c : cases) {
        gPlayerList probe;
        EXPECT_EQ(read(c.bytes, probe).whole, c.whole) << c.bytes.size() << " bytes";
    }

    writeBytes(path, std::vector<uint8_t>(good.size(), 0));
    gPlayerList loaded;
    ASSERT_TRUE(loaded.load(folder.path()));
    EXPECT_EQ(loaded.size(), first.size());
    EXPECT_EQ(loaded.pendingNoticeKey(), "save_damaged_restored");
    EXPECT_EQ(readBytes(path + ".damaged"), std::vector<uint8_t>(good.size(), 0));
    ASSERT_TRUE(loaded.save(folder.path()));
    EXPECT_EQ(readBytes(path + ".bak"), good);
}

// No load comes between the damage and the save, so the save itself has to examine the main file
// before making it the backup.
TEST(DamagedPlayersFile, DamagedWhileThePlayerPlaysIsKeptAsideNotBackedUp) {
    TempFolder folder;
    const std::string path = folder.path() + "players.save";
    gPlayerList list;
    fillSample(list, 1);
    ASSERT_TRUE(list.save(folder.path()));
    ASSERT_TRUE(list.save(folder.path()));
    const std::vector<uint8_t> good = readBytes(path + ".bak");
    writeBytes(path, {1, 0xFF, 0xFF, 0xFF, 0xFF});
    list.current()->setCounter(game::kPlayerMoney, 2);
    ASSERT_TRUE(list.save(folder.path()));
    EXPECT_EQ(readBytes(path + ".bak"), good);
    EXPECT_EQ(readBytes(path + ".damaged"), (std::vector<uint8_t>{1, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(readBytes(path), fileBytes(list));
}

TEST(DamagedPlayersFile, WithoutABackupWhatCouldBeReadStays) {
    TempFolder folder;
    const std::string path = folder.path() + "players.save";
    gPlayerList sample;
    fillSample(sample);
    std::vector<uint8_t> bytes = fileBytes(sample);
    bytes.resize(bytes.size() - 3);
    writeBytes(path, bytes);
    gPlayerList loaded;
    ASSERT_TRUE(loaded.load(folder.path()));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded.pendingNoticeKey(), "save_damaged_partial");
    EXPECT_EQ(readBytes(path + ".damaged"), bytes);

    // The name .damaged is taken by now, hence .damaged.2 below. Nothing is readable in these
    // bytes, yet load returns true, so its result does not say that profiles were found.
    writeBytes(path, {9, 9, 9});
    gPlayerList none;
    ASSERT_TRUE(none.load(folder.path()));
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.pendingNoticeKey(), "save_damaged_empty");
    EXPECT_NE(none.pendingNotice().find("players.save.damaged.2"), std::string::npos);
    none.clearPendingNotice();
    EXPECT_TRUE(none.pendingNotice().empty());
}

TEST(SaveWriting, AFullDiskLeavesTheOldFileAsItWas) {
    TempFolder folder;
    const std::string path = folder.path() + "players.save";
    gPlayerList small;
    small.add(named(u"old"));
    ASSERT_TRUE(small.save(folder.path()));
    const std::vector<uint8_t> old = readBytes(path);

    // A child whose files may not grow past 64 bytes stands for a disk that fills up.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Passing the limit raises SIGXFSZ, which by default ends the process; when it is ignored,
        // the write fails with an error, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        gPlayerList big;
        fillSample(big);
        bool saved = big.save(folder.path());
        // _exit runs no destructors, so the child's copy of folder does not delete the directory
        // the parent still has to check.
        _exit(!saved && !big.lastError().empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save was reported as a success";
    EXPECT_EQ(readBytes(path), old);
    // The failed save leaves no temporary file, and no backup either.
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"players.save"}));
}

TEST(SaveWriting, ACounterTheFileCannotHoldFailsTheSaveAndKeepsTheFile) {
    TempFolder folder;
    gPlayerList list;
    list.add(named(u"a"));
    ASSERT_TRUE(list.save(folder.path()));
    const std::vector<uint8_t> old = readBytes(folder.path() + "players.save");
    list.at(0)->counters().set("odd", TAM::gAny(uint32_t{3})); // no binary form
    EXPECT_FALSE(list.save(folder.path()));
    EXPECT_NE(list.lastError().find("Can't serialize"), std::string::npos);
    EXPECT_EQ(readBytes(folder.path() + "players.save"), old);
}

// The version a save holds: the money of its current player.
int32_t versionIn(const std::vector<uint8_t>& bytes, bool& whole) {
    gPlayerList list;
    // A list without a current player counts as not whole, as it has no money to give.
    whole = read(bytes, list).whole && list.current() != nullptr;
    return whole ? list.current()->money() : -1;
}

// The child reports a version only after its save has returned, so whatever the parent reads from
// the pipe must be on disk. SIGKILL cannot be caught, so the child gets no chance to tidy up.
TEST(SaveWriting, AProcessKilledWhileSavingLeavesTheOldOrTheNewFile) {
    TempFolder folder;
    const std::string path = folder.path() + "players.save";
    std::mt19937 random(99);
    int32_t version = 1;
    {
        gPlayerList list;
        fillSample(list, version);
        ASSERT_TRUE(list.save(folder.path()));
    }
    for (int kill = 0; kill < 200; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            for (int32_t next = version + 1;; ++next) {
                gPlayerList list;
                fillSample(list, next);
                if (!list.save(folder.path())) {
                    _exit(1);
                }
                if (write(pipeEnds[1], &next, sizeof next) != sizeof next) {
                    _exit(1);
                }
            }
        }
        // While the parent held this end open, the draining loop below would never see the end of
        // the data.
        close(pipeEnds[1]);
        // Let the child finish a few saves, then kill it at a random moment of the next.
        int32_t reported = version;
        for (unsigned saves = random() % 3; saves > 0; --saves) {
            ASSERT_EQ(::read(pipeEnds[0], &reported, sizeof reported),
                      static_cast<ssize_t>(sizeof reported));
        }
        usleep(static_cast<useconds_t>(random() % 1500));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        int32_t more = 0;
        // Reports sent before the kill are still in the pipe, and the last one counts.
        while (::read(pipeEnds[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more)) {
            reported = more;
        }
        close(pipeEnds[0]);

        bool whole = false;
        int32_t onDisk = versionIn(readBytes(path), whole);
        ASSERT_TRUE(whole) << "kill " << kill;
        // With 8 reported the disk holds 8, or 9 if the kill fell after the file was replaced and
        // before the report. Anything lower would be a lost save.
        ASSERT_TRUE(onDisk == reported || onDisk == reported + 1)
            << "kill " << kill << ": " << onDisk << " after " << reported;
        bool backupWhole = false;
        versionIn(readBytes(path + ".bak"), backupWhole);
        // Version 1 came from the first save, which had no older file to back up.
        ASSERT_TRUE(backupWhole || onDisk == 1) << "kill " << kill;
        version = onDisk;
    }
    // Some kills landed inside a save (they left temporary files), and those files are
    // cleared when the list is read.
    size_t temporaries = 0;
    for (const std::string& name : filesIn(folder.path())) {
        temporaries += name.find(".tmp-") != std::string::npos ? 1 : 0;
    }
    // With no leftovers, no kill would have hit a save halfway and the rounds would prove little.
    EXPECT_GT(temporaries, 0u);
    gPlayerList list;
    ASSERT_TRUE(list.load(folder.path()));
    EXPECT_EQ(filesIn(folder.path()),
              (std::vector<std::string>{"players.save", "players.save.bak"}));
}

TEST(SavedSettings, WrittenWholeAndReadBack) {
    TempFolder folder;
    std::string sub = folder.path() + "Company/Product/";
    TAM::gAny settings(
        TAM::gAnyMap{{"fullscreen", TAM::gAny(true)}, {"lang", TAM::gAny(std::string("en"))}});
    std::string error;
    ASSERT_TRUE(game::saveSettings(settings, sub, error)) << error;
    std::vector<uint8_t> bytes = readBytes(sub + "game.plist");
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xEF); // byte-order mark
    std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("<root version=\"1.0\">"), std::string::npos);
    EXPECT_NE(text.find("\n\t<dict>"), std::string::npos);

    TAM::gAny read;
    ASSERT_TRUE(game::loadSavedSettings(sub, read));
    EXPECT_EQ(*read.as<TAM::gAnyMap>()->at("fullscreen").as<bool>(), true);

    // Unlike the load of a damaged player list, this one returns false.
    writeBytes(sub + "game.plist", {'<', 'r'});
    EXPECT_FALSE(game::loadSavedSettings(sub, read));
    EXPECT_TRUE(exists(sub + "game.plist.damaged"));
    EXPECT_FALSE(game::loadSavedSettings(sub, read)); // missing now

    // Saving over a damaged file keeps it aside; the backup is the last whole file.
    ASSERT_TRUE(game::saveSettings(settings, sub, error));
    // The save before found no file to keep; this one turns its result into the backup that is
    // checked below.
    ASSERT_TRUE(game::saveSettings(settings, sub, error));
    writeBytes(sub + "game.plist", {'x'});
    ASSERT_TRUE(game::saveSettings(settings, sub, error)) << error;
    EXPECT_EQ(readBytes(sub + "game.plist.damaged.2"), (std::vector<uint8_t>{'x'}));
    EXPECT_EQ(readBytes(sub + "game.plist.bak"), bytes);
    EXPECT_EQ(readBytes(sub + "game.plist"), bytes);

    TAM::gAny edition(TAM::gAnyMap{{"company", TAM::gAny(std::string("C"))},
                                   {"product", TAM::gAny(std::string("P"))}});
    // Ends with a slash, so a file name can be appended directly.
    EXPECT_EQ(game::saveFolderFor("/home/u/.local/share", edition), "/home/u/.local/share/C/P/");
}

} // namespace
