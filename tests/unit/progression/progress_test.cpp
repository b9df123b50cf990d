// Packs and levels: the bowling score of a pack, the best frame of a level, the progress
// after a finished frame and the pack folders.
#include "engine/resources/file_system.h"
#include "engine/resources/repository.h"
#include "game/progression/level_catalogue.h"
#include "tests/unit/progression/progression_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace progression_test;
using game::gLevelInfo;

TEST(PackScore, BowlingRules) {
    const gLevelInfo strike = level({10});
    // Bonuses use whatever balls exist: strike, strike, 4 5 is (10+10+4) + (10+4+5) + 9 = 52, and
    // a strike with nothing after it is 10. A closed level adds nothing itself, yet its rolls
    // still serve as a bonus, so a strike before a closed 3 4 gives 17. A frame of three rolls
    // takes no bonus from the next: 20 + 5 = 25.
    struct Case {
        const char* what;
        std::vector<gLevelInfo> levels;
        // Index of the last level to count, inclusive, with -1 for all of them. In "up to a level"
        // the value 1 leaves the third level's own 3 points out, but its balls still feed the
        // strike: 7 + (10+1+2). An index past the end counts everything, and one below -1 counts
        // nothing.
        int32_t last;
        int32_t score;
    } cases[] = {
        {"twelve strikes",
         {strike, strike, strike, strike, strike, strike, strike, strike, strike,
          level({10, 10, 10})},
         -1,
         300},
        {"spare then 3 2", {level({6, 4}), level({3, 2})}, -1, 18},
        {"strike then 3 4", {strike, level({3, 4})}, -1, 24},
        {"strike, next not played", {strike, level({})}, -1, 10},
        {"strike as the last record", {strike}, -1, 10},
        {"strike, strike, nothing yet", {strike, strike, level({})}, -1, 30},
        {"strike, strike, 4 5", {strike, strike, level({4, 5})}, -1, 24 + 19 + 9},
        {"spare, next not played", {level({6, 4}), level({})}, -1, 10},
        {"closed level holding rolls", {level({3, 4}, false), level({2, 2})}, -1, 4},
        {"strike before a closed level", {strike, level({3, 4}, false)}, -1, 17},
        {"tenth frame takes no bonus", {level({10, 3, 7}), level({5})}, -1, 25},
        {"up to a level", {level({3, 4}), strike, level({1, 2})}, 1, 7 + 13},
        {"last past the end", {level({3, 4})}, 5, 7},
        {"last below -1", {level({3, 4})}, -2, 0},
        {"no levels", {}, -1, 0},
        {"gutter frames", {level({0, 0}), level({0})}, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::packScore(pack("P", c.levels), c.last), c.score) << c.what;
    }
}

// The sheet shows a frame's running total only once it is known: a strike waits for the next
// two balls, a spare for the next one, and an unplayed frame shows nothing.
TEST(PackScore, TotalsAreShownOnceKnown) {
    const gLevelInfo strike = level({10});
    // packScore() gives a provisional sum for a waiting strike, while this check says whether the
    // sum is final. A total includes all frames before it, so one waiting frame also holds back
    // those after it: in strike, strike, nothing, the first strike has only one ball to add.
    struct Case {
        const char* what;
        std::vector<gLevelInfo> levels;
        int32_t index;
        bool known;
        // Number of frames in the pack; the one at index frames - 1 is the last. Its bonus balls
        // are its own rolls, so with 2 frames a lone strike at index 1 is final, while with 10 it
        // would wait.
        int32_t frames = 10;
    } cases[] = {
        {"open frame", {level({3, 4})}, 0, true},
        {"not played", {level({3, 4}), level({})}, 1, false},
        {"never opened", {level({3, 4})}, 1, false},
        {"strike, nothing after", {strike, level({})}, 0, false},
        {"strike, one ball after", {strike, strike, level({})}, 0, false},
        {"strike, two balls after", {strike, strike, level({4, 5})}, 0, true},
        {"strike, a frame of two after", {strike, level({6, 3})}, 0, true},
        {"spare, nothing after", {level({6, 4}), level({})}, 0, false},
        {"spare, a ball after", {level({6, 4}), strike}, 0, true},
        {"an earlier strike waits", {strike, level({3, 4})}, 1, true},
        {"an earlier frame still waits", {strike, strike, level({})}, 1, false},
        {"the last frame has its own balls", {level({3, 4}), level({10, 10, 5})}, 1, true, 2},
        {"a strike before the last frame", {strike, level({10, 10, 5})}, 0, true, 2},
        {"a last frame's strike needs nothing", {level({3, 4}), strike}, 1, true, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::frameTotalKnown(pack("P", c.levels), c.index, c.frames), c.known) << c.what;
    }
}

// The framework builds a new object for each test, so every test starts with the same two packs
// and a player who has one open, unplayed level in Pack01.
class Progress : public ::testing::Test {
protected:
    void SetUp() override {
        addPack("Pack01", 20, 3);
        addPack("Pack02", 50, 2);
        catalogue.setCurrentPackName("Pack01");
        player.easyPacks().push_back(pack("Pack01", {level({})}));
    }
    void addPack(const std::string& name, int target, int levels) {
        pugi::xml_document document;
        // The nodes are handles into this document, which ends with the function. The catalogue
        // has to take what it needs during addPack().
        pugi::xml_node node = document.append_child("pack");
        node.append_attribute("name") = name.c_str();
        node.append_attribute("score_2_win") = target;
        pugi::xml_node list = node.append_child("levels");
        for (int i = 0; i < levels; ++i) {
            // The file name is a temporary string. That is fine because pugixml copies the value
            // when it is assigned.
            list.append_child("level").append_attribute("file") =
                ("level_0" + std::to_string(i + 1) + ".xml").c_str();
        }
        catalogue.addPack(node, name);
    }
    // Plays the current level with these rolls, as the gameplay does after a frame (each
    // attempt here beats the last, so it is the record).
    void finish(int32_t index, std::vector<int32_t> rolls) {
        catalogue.setCurrentLevelIndex(index);
        // The rolls have to be in the record before levelWon() runs, because the score decides
        // whether the next pack opens. A level the player has not opened has no record, and then
        // nothing is stored.
        if (game::gLevelInfo* record = catalogue.currentLevelRecord(&player)) {
            record->progress = rolls;
        }
        catalogue.levelWon(&player);
    }
    // The result of findPack() is dereferenced unchecked, so call this only for a pack the player
    // already has.
    game::gPackRecord& record(const char* name = "Pack01") { return *player.findPack(name); }

    game::gLevelCatalogue catalogue;
    game::gPlayer_Solitaire player;
};

TEST_F(Progress, NextLevelOpensOnceAndNeverPastTheLastLevel) {
    finish(0, {3, 4});
    EXPECT_EQ(record().levels.size(), 2u);
    EXPECT_TRUE(record().levels[1].isOpen);
    // The last level is the index of the one just won, not of the one that was opened by it.
    EXPECT_EQ(record().lastLevel, 0);
    finish(0, {3, 5}); // a replay does not open another level
    EXPECT_EQ(record().levels.size(), 2u);
    EXPECT_EQ(record().levels[0].progress, (std::vector<int32_t>{3, 5}));
    finish(1, {1, 1});
    // Index 2 is the last of the three levels, so this win has nothing further to open and the
    // size stays at 3.
    finish(2, {1, 1});
    EXPECT_EQ(record().levels.size(), 3u);
    EXPECT_EQ(record().lastLevel, 2);
    EXPECT_EQ(player.findPack("Pack02"), nullptr); // 8 + 2 + 2 < 20
}

TEST_F(Progress, NextPackOpensOnTheWinThatReachesTheTargetAndOnlyOnce) {
    finish(0, {10});
    EXPECT_EQ(player.findPack("Pack02"), nullptr); // 10 so far
    finish(1, {6, 4});                             // 20 + 10 = 30 >= 20
    ASSERT_NE(player.findPack("Pack02"), nullptr);
    EXPECT_EQ(player.findPack("Pack02")->levels.size(), 1u);
    // -1 marks a pack that was opened but in which no level has been won yet.
    EXPECT_EQ(player.findPack("Pack02")->lastLevel, -1);
    // The score is still at the target, so the condition for opening holds again; the existing
    // record must prevent a second one.
    finish(1, {6, 4});
    EXPECT_EQ(player.easyPacks().size(), 2u);
    // Having a pack is not enough. Pack01 has 30 of 20, but Pack02 has no points towards its 50.
    EXPECT_TRUE(catalogue.allPacksReached(&player, 0) == false);

    // The last pack has no next pack to open.
    catalogue.setCurrentPackName("Pack02");
    finish(0, {10});
    finish(1, {10});
    EXPECT_EQ(player.easyPacks().size(), 2u);
}

TEST_F(Progress, HardModeProgressIsKeptApart) {
    player.setDifficulty(1);
    // The hard list starts empty and needs its own first record, since the one from SetUp()
    // belongs to the easy list.
    player.hardPacks().push_back(pack("Pack01", {level({})}));
    finish(0, {10});
    // Two strikes score 20 + 10 = 30, which passes the target of 20 and opens the next pack, in
    // the hard list alone.
    finish(1, {10});
    EXPECT_EQ(player.findPack("Pack01", game::kHard)->levels.size(), 3u);
    EXPECT_NE(player.findPack("Pack02", game::kHard), nullptr);
    EXPECT_EQ(player.findPack("Pack01", game::kEasy)->levels.size(), 1u);
    EXPECT_EQ(player.findPack("Pack02", game::kEasy), nullptr);
}

TEST_F(Progress, EveryPackReachedAndRestart) {
    EXPECT_FALSE(catalogue.allPacksReached(&player, 0));
    // Pack01 now scores 20 + 10 = 30 of 20. Three strikes in Pack02 give 30 + 20 + 10 = 60 of 50,
    // so both targets are met on easy, while the hard list is still empty.
    player.easyPacks()[0] = pack("Pack01", {level({10}), level({10})});
    player.easyPacks().push_back(pack("Pack02", {level({10}), level({10}), level({10})}));
    EXPECT_EQ(game::packScore(player.easyPacks()[1]), 60);
    EXPECT_TRUE(catalogue.allPacksReached(&player, 0));
    EXPECT_FALSE(catalogue.allPacksReached(&player, 1));
    // With no packs the answer is true, since none falls short. A caller that treats it as a
    // finished game has to make sure the packs are loaded.
    EXPECT_TRUE(game::gLevelCatalogue().allPacksReached(&player, 1)); // no packs at all
    // The first argument is the score asked for. Of the scores 30 and 60, one pack has it.
    EXPECT_EQ(player.perfectPacks(60, game::kEasy), 1);
    EXPECT_EQ(player.packScoreSum(game::kEasy), 30 + 60);

    // Restarting works on the current pack, Pack01. Its two played levels are replaced by a single
    // open one without rolls.
    catalogue.restartPack(&player);
    ASSERT_EQ(record().levels.size(), 1u);
    EXPECT_TRUE(record().levels[0].isOpen);
    EXPECT_TRUE(record().levels[0].progress.empty());
}

TEST_F(Progress, CurrentRecordsAndFiles) {
    catalogue.setCurrentLevelIndex(0);
    // The pointer leads into the player's own record and not to a copy. finish() relies on this
    // when it stores the rolls.
    EXPECT_EQ(catalogue.currentLevelRecord(&player), &record().levels[0]);
    EXPECT_EQ(*catalogue.currentLevelFile(), "level_01.xml");
    catalogue.setCurrentLevelIndex(1);
    // The catalogue has a second level, but this player has not opened it, so there is no record.
    // Callers have to expect null here.
    EXPECT_EQ(catalogue.currentLevelRecord(&player), nullptr);
    EXPECT_EQ(catalogue.currentLevelRecord(nullptr), nullptr);
    // The pack has levels 0 to 2, so index 3 is the first one past the end.
    catalogue.setCurrentLevelIndex(3);
    EXPECT_EQ(catalogue.currentLevelFile(), nullptr);
    catalogue.selectPack(1);
    EXPECT_EQ(catalogue.currentPackIndex(), 1);
    // An index out of range is ignored and the earlier choice, Pack02, stays current.
    catalogue.selectPack(9);
    EXPECT_EQ(catalogue.currentPackName(), "Pack02");
}

void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The description names a.xml and b.xml, but the tests do not create them. Loading the packs
// succeeds all the same, so it does not depend on the level files.
std::string description(const std::string& name, int target) {
    return "<d><resource_list><x value=''/><x value='" + name +
           "_extra'/></resource_list><pack name='" + name + "' score_2_win='" +
           std::to_string(target) +
           "' background='bg.png' size='248 192'><GUI><IMAGE ID='1'/></GUI>"
           "<levels><level file='a.xml'/><level file='b.xml'/></levels></pack></d>";
}

TEST(PackFolders, ScanStopsAtTheFirstGapAndReadsEachDescription) {
    TempFolder root;
    std::string res = root.path() + "Resources/";
    // Pack03 is left out on purpose of the numbering: the scan ends there, and Pack04 is not found
    // although its folder is complete.
    for (const char* name : {"Pack01", "Pack02", "Pack04"}) {
        writeText(res + name + "/Description.xml", description(name, 40));
        writeText(res + name + "_extra/x.txt", "x");
    }
    // The repository is given a pointer to the file system, so the file system is declared first
    // and is destroyed last.
    TAM::TC_FILE_SYSTEM files(root.path(), res);
    TAM::TC_REPOSITORY repository(&files);
    game::gLevelCatalogue catalogue;
    std::string missing;
    EXPECT_TRUE(catalogue.loadPacks(repository, "", &missing));
    ASSERT_EQ(catalogue.packCount(), 2);
    const game::gPackDescription* second = catalogue.pack(1);
    EXPECT_EQ(second->name(), "Pack02");
    EXPECT_EQ(second->folder(), "Pack02");
    EXPECT_EQ(second->index(), 1);
    EXPECT_EQ(second->targetScore(), 40);
    EXPECT_EQ(second->background(), "bg.png");
    EXPECT_EQ(second->width(), 248.0f);
    EXPECT_EQ(second->levelFiles(), (std::vector<std::string>{"a.xml", "b.xml"}));
    EXPECT_EQ(second->levelFile(2), nullptr);
    EXPECT_TRUE(second->guiLayout().child("IMAGE"));
    EXPECT_TRUE(second->levelsSettings());
    // Resources are named by folder, a space and the file. This one comes from the extra folder in
    // the description's resource list, so that list was followed as well.
    EXPECT_NE(repository.find("Pack02_extra x.txt"), nullptr);
    EXPECT_EQ(catalogue.findPack("Pack04"), nullptr);
    // Releasing empties the catalogue, so the description pointer taken above must not be used
    // after this.
    catalogue.release(repository);
    EXPECT_EQ(catalogue.packCount(), 0);
}

TEST(PackFolders, AMissingDescriptionIsNamedForTheDataCheck) {
    TempFolder root;
    std::string res = root.path() + "Resources/";
    writeText(res + "Pack01/Description.xml", description("Pack01", 10));
    // The folder exists but has no description. That is an error, unlike a missing folder, which
    // simply ends the scan.
    writeText(res + "Pack02/other.xml", "<x/>");
    TAM::TC_FILE_SYSTEM files(root.path(), res);
    TAM::TC_REPOSITORY repository(&files);
    game::gLevelCatalogue catalogue;
    std::string missing;
    EXPECT_FALSE(catalogue.loadPacks(repository, "", &missing));
    EXPECT_EQ(missing, "Pack02 Description.xml");
    // The pack read before the failure stays in the catalogue, so a false result does not mean
    // that it is empty.
    EXPECT_EQ(catalogue.packCount(), 1);

    TempFolder empty;
    TAM::TC_FILE_SYSTEM none(empty.path(), empty.path());
    TAM::TC_REPOSITORY nothing(&none);
    game::gLevelCatalogue noPacks;
    // No pack folder at all is a gap at the very start: the call succeeds with zero packs. The
    // argument for the missing name may be left out.
    EXPECT_TRUE(noPacks.loadPacks(nothing, ""));
    EXPECT_EQ(noPacks.packCount(), 0);
}

TEST(PackFolders, TheShippedFirstPack) {
    const char* source = std::getenv("PINFALL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::string assets = std::string(source) + "/assets/";
    TAM::TC_FILE_SYSTEM files(assets, assets);
    TAM::TC_REPOSITORY repository(&files);
    game::gLevelCatalogue catalogue;
    ASSERT_TRUE(catalogue.loadPacks(repository, ""));
    ASSERT_GE(catalogue.packCount(), 1);
    const game::gPackDescription* first = catalogue.pack(0);
    EXPECT_EQ(first->name(), "Pack01");
    EXPECT_EQ(first->levelCount(), 10);
    // In the shipped data the file entries carry the folder in front, in the form the repository
    // uses for names.
    EXPECT_EQ(*first->levelFile(0), "Pack01 level_01.xml");
    EXPECT_EQ(*first->levelFile(9), "Pack01 level_10.xml");
    EXPECT_GT(first->targetScore(), 0);
    // 300 is the highest score ten frames can give, so a greater target could not be reached.
    EXPECT_LE(first->targetScore(), 300);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the file name open.
    EXPECT_EQ(first->background().rfind("data/share/image/background alley_0", 0), 0u);
}

} // namespace
