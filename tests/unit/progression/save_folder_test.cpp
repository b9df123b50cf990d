// Every state the save folder can be found in, through one start and close of the game: what
// is loaded, what is kept aside, what the player is told, and that no profile that could be
// read before is lost afterwards.
#include "game/progression/player_list.h"
#include "tests/unit/progression/progression_fixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>

namespace {

using namespace progression_test;
using game::gPlayerList;
using Names = std::set<std::string>;

std::vector<uint8_t> listOf(std::initializer_list<const char16_t*> names, int32_t money = 7) {
    gPlayerList list;
    for (const char16_t* name : names) {
        auto profile = named(name);
        profile->setCounter(game::kPlayerMoney, money);
        list.add(std::move(profile));
    }
    return fileBytes(list);
}

// The bytes with the last few cut off: every profile but the last reads whole.
std::vector<uint8_t> cut(std::vector<uint8_t> bytes) {
    bytes.resize(bytes.size() - 3);
    return bytes;
}

Names namesIn(const gPlayerList& list) {
    Names names;
    for (size_t i = 0; i < list.size(); ++i) {
        names.insert(list.at(i)->nameUtf8());
    }
    return names;
}

// The profiles readable from every players file in the folder, whole or not.
Names readableIn(const std::string& folder) {
    Names names;
    for (const std::string& file : filesIn(folder)) {
        if (file.rfind(game::kPlayersFileName, 0) != 0) {
            continue;
        }
        std::vector<uint8_t> bytes = readBytes(folder + file);
        gPlayerList list;
        game::readPlayersFile(bytes.data(), bytes.size(), list);
        Names found = namesIn(list);
        names.insert(found.begin(), found.end());
    }
    return names;
}

// Makes the folder refuse new entries, also for root (for whom permissions do not count);
// false when this machine cannot.
bool makeReadOnly(const std::string& folder, bool readOnly) {
    if (geteuid() != 0) {
        return ::chmod(folder.c_str(), readOnly ? 0555 : 0755) == 0;
    }
    std::string command =
        std::string("chattr ") + (readOnly ? "+i" : "-i") + " '" + folder + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

struct Case {
    const char* what;
    // Fills the folder (it exists and is empty).
    std::function<void(const std::string& folder)> prepare;
    Names loaded;
    std::vector<std::string> keptAside; // file names besides players.save and .bak
    std::string noticeKey;              // of the first notice
    bool savesFail = false;
    enum { Normal, ReadOnly, SmallFileLimit, FolderIsAFile } folderState = Normal;
};

const std::string kMain = game::kPlayersFileName;
const std::string kBackup = kMain + ".bak";

void put(const std::string& path, const std::vector<uint8_t>& bytes) {
    writeBytes(path, bytes);
}

const Case kCases[] = {
    {"main missing",
     [](const std::string& f) {
         put(f + kBackup, listOf({u"Ann", u"Bob"}));
     },
     {"Ann", "Bob"},
     {},
     "save_missing_restored"},
    {"main a dangling link",
     [](const std::string& f) {
         put(f + kBackup, listOf({u"Ann", u"Bob"}));
         ASSERT_EQ(::symlink((f + "gone").c_str(), (f + kMain).c_str()), 0);
     },
     {"Ann", "Bob"},
     {},
     "save_missing_restored"},
    {"main damaged",
     [](const std::string& f) {
         put(f + kMain, cut(listOf({u"Ann", u"Bob", u"Cid"})));
         put(f + kBackup, listOf({u"Ann", u"Bob"}));
     },
     {"Ann", "Bob"},
     {kMain + ".damaged"},
     "save_damaged_restored"},
    {"backup damaged, main whole",
     [](const std::string& f) {
         put(f + kMain, listOf({u"Ann"}));
         put(f + kBackup, {7, 7});
     },
     {"Ann"},
     {},
     ""},
    {"both damaged",
     [](const std::string& f) {
         put(f + kMain, cut(listOf({u"Ann", u"Bob"})));
         put(f + kBackup, cut(listOf({u"Cid", u"Dee", u"Eve"})));
     },
     {"Ann", "Cid", "Dee"},
     {kMain + ".damaged", kBackup + ".damaged"},
     "save_backup_damaged"},
    {"main missing, backup partial",
     [](const std::string& f) {
         put(f + kBackup, cut(listOf({u"Ann", u"Bob", u"Cid"})));
     },
     {"Ann", "Bob"},
     {kBackup + ".damaged"},
     "save_backup_damaged"},
    {"main missing, backup unreadable",
     [](const std::string& f) {
         put(f + kBackup, {0, 0, 0, 0, 0, 0});
     },
     {},
     {kBackup + ".damaged"},
     "save_backup_damaged_empty"},
    {"a name that is not UTF-8",
     [](const std::string& f) {
         std::vector<uint8_t> bytes = listOf({u"Ann", u"Bo"});
         // The second profile's name "Bo" follows its 4-byte length; make it a lone
         // continuation byte and a lead byte without its continuation.
         auto at =
             std::search(bytes.begin() + 10, bytes.end(), std::begin("Bo"), std::begin("Bo") + 2);
         ASSERT_NE(at, bytes.end());
         at[0] = 0x80;
         at[1] = 0xC3;
         put(f + kMain, bytes);
     },
     {"Ann"},
     {kMain + ".damaged"},
     "save_damaged_partial"},
    {"read-only folder",
     [](const std::string& f) { put(f + kMain, listOf({u"Ann"})); },
     {"Ann"},
     {},
     "save_failed",
     true,
     Case::ReadOnly},
    {"files may not grow past 64 bytes",
     [](const std::string& f) { put(f + kMain, listOf({u"Ann"})); },
     {"Ann"},
     {},
     "save_failed",
     true,
     Case::SmallFileLimit},
    {"the save folder is a regular file",
     [](const std::string& f) { put(f + "file", {1}); },
     {},
     {},
     "save_failed",
     true,
     Case::FolderIsAFile},
};

// One start and close: load, then the saves a start and a close make, with a new player
// added in between as a player would.
bool startAndClose(gPlayerList& list, const std::string& folder, bool& loaded) {
    loaded = list.load(folder);
    bool saved = list.save(folder);
    list.add(named(u"New"));
    saved = list.save(folder) && saved;
    return saved;
}

TEST(SaveFolder, EveryStateKeepsEveryReadableProfile) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        c.prepare(temp.path());
        Names before = readableIn(temp.path());
        std::string folder =
            c.folderState == Case::FolderIsAFile ? temp.path() + "file/Sub/" : temp.path();
        if (c.folderState == Case::ReadOnly && !makeReadOnly(temp.path(), true)) {
            // Root on a file system without the immutable flag (an overlay, say).
            std::cout << "(" << c.what << ": left out, no folder can be made read-only here)\n";
            continue;
        }
        rlimit oldLimit{};
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        if (c.folderState == Case::SmallFileLimit) {
            rlimit small{64, oldLimit.rlim_max};
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }

        gPlayerList list;
        bool loaded = false;
        bool saved = startAndClose(list, folder, loaded);
        Names loadedNames = namesIn(list);
        loadedNames.erase("New");
        std::vector<game::gSaveNotice> notices = list.pendingNotices();

        if (c.folderState == Case::SmallFileLimit) {
            setrlimit(RLIMIT_FSIZE, &oldLimit);
        }
        if (c.folderState == Case::ReadOnly) {
            makeReadOnly(temp.path(), false);
        }

        EXPECT_EQ(loadedNames, c.loaded);
        EXPECT_EQ(saved, !c.savesFail) << list.lastError();
        EXPECT_EQ(list.pendingNoticeKey(), c.noticeKey) << list.pendingNotice();
        // A failed save is told once however often it fails; every file a notice names is
        // there to be found.
        size_t failures = 0;
        for (const game::gSaveNotice& notice : notices) {
            failures += notice.key == "save_failed" ? 1 : 0;
            for (const std::string& file : notice.files) {
                if (notice.key != "save_failed") {
                    EXPECT_TRUE(exists(file)) << notice.key << " names " << file;
                }
            }
        }
        EXPECT_EQ(failures, c.savesFail ? 1u : 0u);

        std::vector<std::string> files = filesIn(temp.path());
        for (const std::string& kept : c.keptAside) {
            EXPECT_NE(std::find(files.begin(), files.end(), kept), files.end()) << kept;
        }
        Names after = readableIn(temp.path());
        for (const std::string& name : before) {
            EXPECT_EQ(after.count(name), 1u) << name << " was lost";
        }
        if (!c.savesFail) {
            // The next start finds everything in the main file.
            gPlayerList next;
            ASSERT_TRUE(next.load(folder));
            Names expected = c.loaded;
            expected.insert("New");
            EXPECT_EQ(namesIn(next), expected);
            EXPECT_TRUE(next.pendingNotices().empty()) << next.pendingNotice();
        }
    }
}

} // namespace
