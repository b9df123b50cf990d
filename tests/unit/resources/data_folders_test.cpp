// The start-up routine over a temporary Resources folder: the folders and their order, the
// archive password from game.plist, damaged settings, the resource list, removal; and property
// lists read by resource name.
#include "engine/resources/data_folders.h"
#include "engine/resources/file_system.h"
#include "engine/resources/last_error.h"
#include "engine/resources/plist.h"
#include "engine/resources/plist_resource.h"
#include "engine/resources/repository.h"
#include "engine/service/delegate.h"
#include "tests/support/headless_fixture.h"
#include "tests/unit/resources/resource_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using namespace TAM;
using resource_files::writeFile;
using resource_files::writeZip;

std::string settings(const std::string& entries) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
}

// A global, because the callback is a plain function and has no access to the fixture. SetUp puts
// it back to 0 for each test.
int g_errors = 0;
int32_t countError(int32_t) {
    ++g_errors;
    return 1;
}

class DataFoldersTest : public testing_support::HeadlessTest {
protected:
    // Builds a Resources folder in which the settings and the archives agree on the password
    // "kettle". The tests that need a mismatch change one side later.
    void SetUp() override {
        HeadlessTest::SetUp();
        g_errors = 0;
        serviceCallbacks().onError.set(countError);
        res = root.path() + "Resources/";
        writeSettings(settings("<key>archive_password</key><string>kettle</string>"
                               "<key>lang</key><string>en</string>"));
        writeFile(res + "data/ten.bin", "0123456789");
        for (const std::string& archive : archivedDataFolders()) {
            // Each archive holds its own name as the content of inside.txt, so a test can see from
            // the text which archive a resource came from.
            ASSERT_TRUE(writeZip(res + archive, {{"inside.txt", archive, "kettle"}}));
        }
        // These two folders aren't among those the start-up routine adds, so they can be used to
        // test adding more.
        writeFile(res + "data/extra/extra.txt", "extra");
        writeFile(res + "data/en/strings.txt", "en");
        files = std::make_unique<TC_FILE_SYSTEM>(root.path());
        // The repository works through a raw pointer to the file system, so the file system must
        // outlive it. TearDown drops the repository first, and the order of the members gives the
        // same result.
        repo = std::make_unique<TC_REPOSITORY>(files.get());
    }
    void TearDown() override {
        repo.reset();
        HeadlessTest::TearDown();
    }
    void writeSettings(const std::string& text) { writeFile(res + "game.plist", text); }

    // The text of a resource, or "<none>".
    std::string content(const std::string& name) {
        uint32_t size = 0;
        const uint8_t* bytes = repo->getData(name, &size);
        if (bytes == nullptr) {
            return "<none>";
        }
        // The text is copied before the release, since the bytes belong to the repository. Its
        // length is taken from the record's contentSize() and not from the size that getData
        // reports.
        std::string text(reinterpret_cast<const char*>(bytes), repo->find(name)->contentSize());
        repo->releaseData(name);
        return text;
    }

    resource_files::TempFolder root;
    std::string res;
    std::unique_ptr<TC_FILE_SYSTEM> files;
    std::unique_ptr<TC_REPOSITORY> repo;
};

} // namespace

// The unnamed main folder comes first because it holds game.plist, whose password is needed to
// read the archives that follow.
TEST_F(DataFoldersTest, GameFoldersComeInOrderWithThePasswordOfTheSettings) {
    gDataFolders folders(*repo);
    ASSERT_EQ(folders.addGameFolders(), 1) << folders.error();
    EXPECT_EQ(folders.password(), "kettle");
    EXPECT_EQ(folders.added(),
              (std::vector<std::string>{"", "data", "data/share/main/other", "data/share/image/gui",
                                        "data/share/image/title"}));
    for (const std::string& archive : archivedDataFolders()) {
        // The right text proves two things at once: the password opened the archive, and the
        // resource name led to the right one.
        EXPECT_EQ(content(archive + " inside.txt"), archive);
    }
    EXPECT_EQ(content("data ten.bin"), "0123456789");
    EXPECT_EQ(g_errors, 0);
}

TEST_F(DataFoldersTest, ListedLocationsAndOneFolderMoreTakeThePassword) {
    writeFile(res + "data/list.xml",
              "<resource_list><location value=\"data/extra\"/><location value=\"\"/>"
              "<location value=\"data/missing\"/></resource_list>");
    gDataFolders folders(*repo);
    // Set before the folders are added, so that the password from game.plist doesn't take its
    // place. The archives were written with "kettle", and their content can't be read with
    // "given".
    folders.overridePassword("given");
    ASSERT_EQ(folders.addGameFolders(), 1);
    EXPECT_EQ(folders.password(), "given"); // game.plist's is not read
    EXPECT_EQ(content("data/share/main/other inside.txt"), "<none>");
    // The list counts as added although two of its three locations bring nothing: the empty one
    // and the missing one are passed over. The check of added() below shows data/extra directly
    // before data/en.
    EXPECT_EQ(folders.addListed("data list.xml"), 1);
    EXPECT_EQ(folders.add("data/en"), 1);
    EXPECT_EQ(folders.add("data/nowhere"), -1);
    EXPECT_EQ(folders.added().back(), "data/en");
    EXPECT_EQ(folders.added()[folders.added().size() - 2], "data/extra");
    // The password is recorded even for a file from a plain folder, which has no use for it.
    EXPECT_EQ(repo->find("data/extra extra.txt")->password, "given");
    EXPECT_EQ(folders.addListed("data nothing.xml"), -1);
}

TEST_F(DataFoldersTest, SettingsThatCannotBeReadAreAnErrorNotAnEmptyPassword) {
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // The first text breaks off inside the XML. The second has the header of a binary list but
    // ends before the trailer that a reader needs.
    for (const Case& c : {Case{"not XML", "<plist><dict>", "game.plist: "},
                          Case{"a cut binary list", "bplist00\x10\x01", "game.plist: "}}) {
        SCOPED_TRACE(c.what);
        writeSettings(c.text);
        // A new repository for each case, so that nothing known from the fixture's repository or
        // the case before is used.
        TC_REPOSITORY fresh(files.get());
        gDataFolders folders(fresh);
        EXPECT_EQ(folders.addGameFolders(), -112);
        // rfind with position 0 tests for a prefix: the message must begin with the name of the
        // file.
        EXPECT_EQ(folders.error().rfind(c.error, 0), 0u) << folders.error();
        EXPECT_TRUE(folders.password().empty());
        // What can be added still is: the caller decides whether to go on.
        EXPECT_EQ(folders.added().size(), 5u);
        // The old value has to be cleared on failure, or a caller could go on with a password that
        // doesn't come from these settings.
        std::string password = "stale", error;
        EXPECT_EQ(readArchivePassword(fresh, password, error), -112);
        EXPECT_EQ(error, folders.error());
        EXPECT_TRUE(password.empty());
    }
}

TEST_F(DataFoldersTest, NoSettingsMeansNoPasswordAndNoMainRepositoryIsReported) {
    std::filesystem::remove(res + "game.plist");
    // With game.plist gone the main folder would have no file of its own left, and this test is
    // about missing settings, not about an empty folder.
    writeFile(res + "readme.txt", "the main repository holds more than the settings");
    {
        gDataFolders folders(*repo);
        EXPECT_EQ(folders.addGameFolders(), 1);
        EXPECT_TRUE(folders.password().empty());
        EXPECT_EQ(g_errors, 0); // a missing game.plist is no resource error
    }
    // This root doesn't exist, so not even the main folder can be added. That is an error of its
    // own, unlike the missing settings above.
    TC_FILE_SYSTEM empty(root.path() + "nothing");
    TC_REPOSITORY none(&empty);
    gDataFolders folders(none);
    EXPECT_EQ(folders.addGameFolders(), -1);
    EXPECT_FALSE(folders.error().empty());
}

TEST_F(DataFoldersTest, RemoveAllTakesEveryFolderOutOnceUnused) {
    gDataFolders folders(*repo);
    ASSERT_EQ(folders.addGameFolders(), 1);
    // The use taken here isn't given back until after removeAll, so the record has to outlast the
    // removal of its folder.
    ASSERT_NE(repo->getData("data ten.bin"), nullptr); // still in use at the first purge
    folders.removeAll();
    EXPECT_TRUE(folders.added().empty());
    EXPECT_NE(repo->find("data ten.bin"), nullptr);
    // Giving back the last use doesn't drop the record by itself; the purge after it does, and
    // then no name is left.
    repo->releaseData("data ten.bin");
    repo->purge();
    EXPECT_TRUE(repo->knownNames().empty());
}

TEST_F(DataFoldersTest, PropertyListsAreReadByName) {
    gAnyMap nested;
    nested["n"] = gAny(int32_t{7});
    gAny binary(nested);
    std::vector<uint8_t> bytes = writeBinaryPlistBytes(binary);
    // Built from iterators, because a binary list can contain zero bytes, at which a C string
    // would end.
    writeFile(res + "data/binary.plist", std::string(bytes.begin(), bytes.end()));
    writeFile(res + "data/damaged.plist", "bplist00 not really");
    repo->addFolder("");
    repo->addFolder("data");

    gPlistResource xml = readPlistResource(*repo, "game.plist");
    ASSERT_TRUE(xml) << xml.error;
    EXPECT_EQ(gAnyDict(*xml.value.as<gAnyMap>()).getString("lang"), "en");

    gPlistResource fromBinary = readPlistResource(*repo, "data binary.plist");
    ASSERT_TRUE(fromBinary) << fromBinary.error;
    EXPECT_EQ(*fromBinary.value.as<gAnyMap>()->at("n").as<int32_t>(), 7);

    gPlistResource damaged = readPlistResource(*repo, "data damaged.plist");
    EXPECT_FALSE(damaged);
    // found tells a damaged file from a missing one; both convert to false and carry an error
    // text.
    EXPECT_TRUE(damaged.found);
    EXPECT_EQ(damaged.error.rfind("data damaged.plist: ", 0), 0u);
    EXPECT_TRUE(damaged.value.empty());

    gPlistResource missing = readPlistResource(*repo, "data none.plist");
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.error, "data none.plist: not found");
    EXPECT_EQ(g_errors, 0);
    // Every read gave its use back.
    EXPECT_EQ(repo->find("game.plist")->useCount, 0);
    EXPECT_EQ(repo->find("data damaged.plist")->useCount, 0);
}
