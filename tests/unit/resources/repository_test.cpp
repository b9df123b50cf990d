// The repository over a temporary resources folder: name rules, sizes, use counts, purge,
// folder removal, archives from two writers and the stand-in texture and sound factories.
#include "engine/resources/file_system.h"
#include "engine/resources/last_error.h"
#include "engine/resources/repository.h"
#include "engine/service/delegate.h"
#include "tests/support/headless_fixture.h"
#include "tests/unit/resources/resource_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

namespace {

using namespace TAM;
using resource_files::writeFile;
using resource_files::writeZip;
using resource_files::ZipEntry;

// Exactly ten bytes, so size checks can tell the content (10) from a folder file's counted size,
// which adds the final zero (11).
const std::string kTen = "0123456789";
const std::string kEars = "<?xml version=\"1.0\"?><ears count=\"2\"/>";

// Texture handles are addresses the fake hands out; nothing dereferences them.
class FakeTextures : public ITextureFactory {
public:
    TS_TEXTURE* createTexture(const uint8_t* bytes, size_t size, const char* name) override {
        lastBytes.assign(reinterpret_cast<const char*>(bytes), size);
        lastName = name;
        // The refusal comes after the arguments are recorded, so lastBytes and lastName describe a
        // refused call too, while created and live stay as they were.
        if (refuse) {
            return nullptr;
        }
        ++live;
        // The remainder is taken before the addition, so handles run through slots 1 to 60 and
        // slot 0 stays reserved for the default texture. With created at 60 the index is 1 + 0, so
        // the 61st texture gets the first one's address again.
        return reinterpret_cast<TS_TEXTURE*>(&slots_[1 + created++ % 60]);
    }
    // The handle is ignored and only the counts change, so releasing one texture twice would show
    // as live going below the real number.
    int32_t releaseTexture(TS_TEXTURE*) override {
        --live;
        ++released;
        return 1;
    }
    TS_TEXTURE* defaultTexture() override { return reinterpret_cast<TS_TEXTURE*>(&slots_[0]); }

    std::string lastBytes, lastName;
    bool refuse = false;
    int created = 0, released = 0, live = 0;

private:
    char slots_[64] = {};
};

// Each sound checks at its end that the bytes it decoded from are still there.
class FakeSounds : public ISoundFactory {
public:
    TC_SOUND* createSound(const uint8_t* data, size_t size, int32_t bufferCount,
                          bool streamed) override {
        lastBufferCount = bufferCount;
        lastStreamed = streamed;
        // Keeps the caller's pointer next to a private copy of the same bytes. destroySound
        // compares the two later, which is how the fake notices bytes that changed while the sound
        // was alive.
        auto sound = std::make_unique<Sound>(
            Sound{data, std::string(reinterpret_cast<const char*>(data), size)});
        // The handle is the address of the Sound on the heap. Moving the unique_ptr into the map
        // does not move the object, so the handle stays valid until the erase.
        auto* handle = reinterpret_cast<TC_SOUND*>(sound.get());
        sounds_[handle] = std::move(sound);
        return handle;
    }
    int32_t destroySound(TC_SOUND* handle) override {
        auto it = sounds_.find(handle);
        if (it == sounds_.end()) {
            return -1;
        }
        // The comparison must come before the erase, which frees the copy. Once intact is false it
        // stays false, so a later good sound cannot hide an earlier mismatch.
        intact = intact && std::memcmp(it->second->data, it->second->copy.data(),
                                       it->second->copy.size()) == 0;
        sounds_.erase(it);
        ++destroyed;
        return 1;
    }
    size_t live() const { return sounds_.size(); }

    int32_t lastBufferCount = 0;
    bool lastStreamed = false;
    bool intact = true;
    int destroyed = 0;

private:
    struct Sound {
        const uint8_t* data;
        std::string copy;
    };
    std::map<TC_SOUND*, std::unique_ptr<Sound>> sounds_;
};

// The callback is a plain function with no fixture to reach, so the count lives here and SetUp
// sets it back to zero for each test.
int g_errors = 0;
int32_t countError(int32_t) {
    return ++g_errors;
}

// Builds a resources tree on disk and a repository over three containers: the main folder, "data"
// and an archive with encrypted entries. Several files share a name across the containers on
// purpose, so a test can see which copy a lookup picks.
class RepositoryTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_errors = 0;
        // The last error is global and would otherwise carry over from an earlier test in the same
        // process.
        g_lastError.clear();
        serviceCallbacks().onError.set(countError);
        res = root.path() + "Resources/";
        writeFile(res + "main.txt", "main");
        writeFile(res + "my file.txt", "spaced");
        writeFile(res + "data/main.txt", "data main");
        writeFile(res + "data/ten.bin", kTen);
        writeFile(res + "data/ears.xml", kEars);
        writeFile(res + "data/bad.xml", "<ears>");
        writeFile(res + "data/picture.png", "PNGBYTES");
        writeFile(res + "data/song.ogg", "OggS-sound-bytes");
        // The archive is a file without an extension, sitting where a folder path would lead.
        // ten.bin and ears.xml repeat names from "data", while plain.txt exists nowhere else and
        // has an empty password.
        ASSERT_TRUE(writeZip(res + "data/share/main/other", {{"ears.xml", kEars, "secret"},
                                                             {"ten.bin", kTen, "secret", true},
                                                             {"plain.txt", "not encrypted", ""}}));
        files = std::make_unique<TC_FILE_SYSTEM>(root.path());
        repo = std::make_unique<TC_REPOSITORY>(files.get());
        repo->setTextureFactory(&textures);
        repo->setSoundFactory(&sounds);
        // The order of these three calls is part of what the tests check: a bare name is looked up
        // in the main folder first, then in the folders in the order they were added. Swapping the
        // last two would make "ten.bin" come from the archive.
        ASSERT_EQ(repo->addFolder(""), 1);
        ASSERT_EQ(repo->addFolder("data"), 1);
        ASSERT_EQ(repo->addFolder("data/share/main/other", "secret"), 1);
    }
    void TearDown() override {
        // The fake factories are declared after repo, so they would be destroyed before it.
        // Resetting it here lets the repository go while both factories, and the base fixture's
        // environment, still exist.
        repo.reset();
        HeadlessTest::TearDown();
    }

    std::string content(const std::string& name) {
        uint32_t size = 0;
        const uint8_t* bytes = repo->getData(name, &size);
        if (bytes == nullptr) {
            return "<none>";
        }
        // The size from getData includes the final zero for folder files, so contentSize() is used
        // to cut the text. The copy is made before the release, after which a purge may free the
        // bytes.
        std::string text(reinterpret_cast<const char*>(bytes), repo->find(name)->contentSize());
        repo->releaseData(name);
        return text;
    }

    resource_files::TempFolder root;
    std::string res;
    std::unique_ptr<TC_FILE_SYSTEM> files;
    std::unique_ptr<TC_REPOSITORY> repo;
    FakeTextures textures;
    FakeSounds sounds;
};

TEST_F(RepositoryTest, NameRules) {
    struct Case {
        std::string name;
        std::string container; // "-" for not found
        std::string file;
    };
    // The empty string is the main folder's container name, so a missing record needs the separate
    // mark "-". In "data/share/main/other main.txt" both the main folder and "data" have a
    // main.txt, yet a folder that is named and known is the only place searched.
    const Case cases[] = {
        {"main.txt", "", "main.txt"},          // main records come first
        {"data main.txt", "data", "main.txt"}, // a folder, a space, a file
        {"ten.bin", "data", "ten.bin"},        // the first folder added wins
        {"data/share/main/other ten.bin", "data/share/main/other", "ten.bin"},
        {"data/share/main/other ears.xml", "data/share/main/other", "ears.xml"},
        {"plain.txt", "data/share/main/other", "plain.txt"}, // only the archive has it
        {"my file.txt", "", "my file.txt"},                  // no folder "my": the whole name
        {"data missing.txt", "-", ""},                       // the folder exists: no fallback
        {"data/share/main/other main.txt", "-", ""},
        {"a b c", "-", ""}, // two spaces: never found
        {"data  main.txt", "-", ""},
        {"missing.txt", "-", ""},
    };
    for (const Case& c : cases) {
        TS_RESOURCE* record = repo->find(c.name);
        if (c.container == "-") {
            EXPECT_EQ(record, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->container, c.container) << c.name;
        EXPECT_EQ(record->name, c.file) << c.name;
    }
}

// The same ten bytes report 10 + 1 = 11 from a folder and 10 from an archive. Callers who need the
// real length must use contentSize(), which gives 10 for both.
TEST_F(RepositoryTest, FolderFilesCountTheirFinalZeroArchiveEntriesDoNot) {
    struct Case {
        std::string name;
        uint32_t size;
    };
    for (const Case& c : {Case{"data ten.bin", 11}, Case{"data/share/main/other ten.bin", 10}}) {
        uint32_t size = 0;
        const uint8_t* bytes = repo->getData(c.name, &size);
        ASSERT_NE(bytes, nullptr) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 10), kTen) << c.name;
        EXPECT_EQ(bytes[10], 0) << c.name; // both buffers end with a zero byte
        EXPECT_EQ(repo->find(c.name)->contentSize(), 10u) << c.name;
    }
}

TEST_F(RepositoryTest, AddingAFolderAgain) {
    std::vector<std::string> before = repo->knownNames();
    EXPECT_EQ(repo->addFolder("data"), 1);
    EXPECT_EQ(repo->knownNames(), before);

    // A new file joins; a record in use keeps its loaded bytes.
    const uint8_t* held = repo->getData("data ten.bin");
    writeFile(res + "data/new.txt", "new");
    EXPECT_EQ(repo->addFolder("data"), 1);
    // Exactly one more name: the files already listed must not gain second records when the folder
    // is scanned again.
    EXPECT_EQ(repo->knownNames().size(), before.size() + 1);
    // The same pointer shows that the rescan neither reloaded nor moved bytes that a caller still
    // holds.
    EXPECT_EQ(repo->getData("data ten.bin"), held);
    EXPECT_EQ(content("data new.txt"), "new");

    EXPECT_EQ(repo->addFolder("nowhere"), -1);
    // With no folder "nowhere", the whole text is tried as a name in the main folder, and that
    // fails as well.
    EXPECT_EQ(repo->find("nowhere x"), nullptr);
}

TEST_F(RepositoryTest, UseCountsAndPurge) {
    pugi::xml_document* first = repo->getXml("ears.xml");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(repo->getXml("data ears.xml"), first); // one record, two uses
    TS_RESOURCE* record = repo->find("ears.xml");
    EXPECT_EQ(record->useCount, 2);
    EXPECT_EQ(record->kind, TS_RESOURCE::KIND_XML);
    EXPECT_EQ(repo->findByHandle(first), record);
    EXPECT_STREQ(first->child("ears").attribute("count").value(), "2");

    EXPECT_EQ(repo->release(first), 1);
    // Many records here were never loaded and have no users, yet the count is 0. Only records that
    // are loaded and have no users are counted.
    EXPECT_EQ(repo->unusedCount(), 0);
    EXPECT_EQ(repo->release(first), 1);
    EXPECT_EQ(repo->unusedCount(), 1);
    EXPECT_EQ(repo->release(first), -1); // no users left: the count stays at zero
    EXPECT_EQ(record->useCount, 0);
    EXPECT_TRUE(record->loaded); // unloaded only by purge

    size_t known = repo->knownNames().size();
    // Nothing is in use at this point, so the result equals the number of known names, not the
    // single document that was really unloaded.
    EXPECT_EQ(repo->purge(), static_cast<int32_t>(known)); // empty records count as unloaded
    EXPECT_FALSE(record->loaded);
    EXPECT_EQ(record->handle, nullptr);
    // From here on, first serves only as a lookup key. It must not be dereferenced after the
    // purge.
    EXPECT_EQ(repo->findByHandle(first), nullptr);
    EXPECT_NE(repo->getXml("ears.xml"), nullptr); // loads again
    EXPECT_EQ(record->useCount, 1);

    // A record in use survives a purge.
    repo->purge();
    EXPECT_TRUE(record->loaded);
}

TEST_F(RepositoryTest, FailedGets) {
    // The element in bad.xml is never closed, so parsing fails and the record stays unloaded.
    EXPECT_EQ(repo->getXml("data bad.xml"), nullptr);
    EXPECT_FALSE(repo->find("data bad.xml")->loaded);
    EXPECT_EQ(repo->getXml("missing.xml"), nullptr);
    EXPECT_EQ(repo->getSound("missing.ogg", 2, false), nullptr);
    // Three failed gets and no report: getXml and getSound return null quietly, while getData
    // below also sets g_lastError and calls onError.
    EXPECT_EQ(g_errors, 0);

    EXPECT_EQ(repo->getData("missing.bin"), nullptr);
    EXPECT_EQ(g_lastError, "Cant load res ");
    EXPECT_EQ(g_errors, 1);

    // The file went away after the listing.
    std::filesystem::remove(res + "data/main.txt");
    // The record is still known from the scan in SetUp, so the lookup succeeds and the read itself
    // fails. This works only because nothing loaded the file earlier in the test. The failed get
    // must not leave a use behind.
    EXPECT_EQ(repo->getData("data main.txt"), nullptr);
    EXPECT_EQ(g_errors, 2);
    EXPECT_EQ(repo->find("data main.txt")->useCount, 0);
}

TEST_F(RepositoryTest, TexturesAndTheDefaultTexture) {
    TS_TEXTURE* fallback = textures.defaultTexture();
    // A missing texture yields the default one instead of null. It belongs to no record, so
    // releasing it answers -1 and changes no counts.
    EXPECT_EQ(repo->getTexture("missing.png"), fallback);
    EXPECT_EQ(repo->releaseTexture(fallback), -1);
    EXPECT_EQ(repo->unusedCount(), 0);

    TS_TEXTURE* texture = repo->getTexture("picture.png");
    ASSERT_NE(texture, fallback);
    // A folder file's counted size would be 8 + 1 = 9 here, but the factory must receive only the
    // 8 bytes of the picture.
    EXPECT_EQ(textures.lastBytes, "PNGBYTES"); // the file's bytes, not the counted zero
    EXPECT_EQ(textures.lastName, "unnamed");
    // The second get adds a use to the same record, which is why two releases follow.
    EXPECT_EQ(repo->getTexture("data picture.png"), texture);
    TS_RESOURCE* record = repo->find("picture.png");
    EXPECT_TRUE(record->bytes.empty()); // the bytes go once the texture exists

    repo->releaseTexture(texture);
    repo->releaseTexture(texture);
    EXPECT_EQ(textures.released, 0); // released by all users, still in memory
    repo->purge();
    EXPECT_EQ(textures.released, 1);
    EXPECT_EQ(textures.live, 0);

    // The purge has unloaded the record, so the next get has to ask the factory again. While the
    // texture was still loaded, the refusal would never be reached.
    textures.refuse = true;
    EXPECT_EQ(repo->getTexture("picture.png"), fallback);
    EXPECT_FALSE(record->loaded);
}

TEST_F(RepositoryTest, SoundsKeepTheirBytesUntilDestroyed) {
    TC_SOUND* sound = repo->getSound("song.ogg", 3, true);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sounds.lastBufferCount, 3);
    EXPECT_TRUE(sounds.lastStreamed);
    // Asking with other settings returns the sound that already exists, and it counts as a second
    // use.
    EXPECT_EQ(repo->getSound("song.ogg", 1, false), sound);
    // A sound's use must be given back through release(). releaseResource() refuses it, and the
    // count of 2 on the next line shows that nothing was taken off.
    EXPECT_EQ(repo->releaseResource(sound), -1); // the callback leaves sounds alone
    EXPECT_EQ(repo->find("song.ogg")->useCount, 2);
    repo->release(sound);
    repo->release(sound);
    EXPECT_EQ(sounds.destroyed, 0);
    repo->purge();
    EXPECT_EQ(sounds.destroyed, 1);
    // This flag starts out true, so it means something only together with the destroyed count of 1
    // above, which proves that the comparison ran.
    EXPECT_TRUE(sounds.intact);
}

// A record holds either raw bytes or a parsed document. While the document has users, a request
// for bytes is refused rather than pulling the document from under them.
TEST_F(RepositoryTest, OneFormAtATime) {
    pugi::xml_document* document = repo->getXml("data ears.xml");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(repo->getData("data ears.xml"), nullptr); // in use as a document
    // The refused getData took no use, so there are two uses in all and the two releases below
    // bring the count to zero.
    EXPECT_EQ(repo->getXml("data ears.xml"), document);
    EXPECT_EQ(repo->releaseResource(document), 1);
    EXPECT_EQ(repo->releaseResource(document), 1);

    // No purge is needed in between: with no users left, the get itself drops the document and
    // loads the bytes.
    EXPECT_EQ(content("data ears.xml"), kEars); // unused: it changes form
    EXPECT_EQ(repo->findByHandle(document), nullptr);
}

TEST_F(RepositoryTest, RemovingFolders) {
    // Nothing loaded: gone at once.
    EXPECT_TRUE(repo->removeFolder("data/share/main/other"));
    EXPECT_EQ(repo->find("plain.txt"), nullptr);
    // A folder that is no longer known answers false, the same value as a removal that has to
    // wait, so false alone does not mean the folder is still there.
    EXPECT_FALSE(repo->removeFolder("data/share/main/other"));

    // Something in use: the folder stays until a purge after the last release.
    const uint8_t* held = repo->getData("data ten.bin");
    EXPECT_FALSE(repo->removeFolder("data"));
    EXPECT_NE(repo->find("data ten.bin"), nullptr);
    repo->purge();
    EXPECT_NE(repo->find("data ten.bin"), nullptr);
    // The main folder's main.txt is not offered instead, because "data" is still a known folder
    // while its removal is pending.
    EXPECT_EQ(repo->find("data main.txt"), nullptr); // unused records went with the purge
    EXPECT_EQ(held[0], '0');
    repo->releaseData("data ten.bin");
    repo->purge();
    // Null needs both removals: with the archive still present, its own ten.bin would answer to
    // the bare name.
    EXPECT_EQ(repo->find("ten.bin"), nullptr);
    EXPECT_EQ(repo->addFolder("data"), 1); // and it can come back
    EXPECT_EQ(content("ten.bin"), kTen);
}

// Adding a folder whose removal is pending cancels the removal. In the test above the purge
// dropped the unused main.txt record, whereas here the same record must survive it.
TEST_F(RepositoryTest, AFolderAddedAgainIsNoLongerRemoved) {
    repo->getData("data ten.bin");
    EXPECT_FALSE(repo->removeFolder("data"));
    EXPECT_EQ(repo->addFolder("data"), 1);
    repo->releaseData("data ten.bin");
    repo->purge();
    EXPECT_NE(repo->find("data main.txt"), nullptr);
}

// Removing the main folder follows the same waiting rule as other folders: unused records go with
// the next purge and a used one stays until it is released and purged.
TEST_F(RepositoryTest, EmptyingTheMainRepository) {
    repo->getData("main.txt");
    EXPECT_FALSE(repo->removeFolder(""));
    repo->purge();
    EXPECT_NE(repo->find("main.txt"), nullptr); // still in use
    EXPECT_EQ(repo->find("my file.txt"), nullptr);
    repo->releaseData("main.txt");
    repo->purge();
    EXPECT_EQ(repo->find("main.txt")->container, "data"); // only the folder's copy is left
    // The last record has already gone, and removing the emptied main folder still answers true,
    // unlike a second removal of another folder.
    EXPECT_TRUE(repo->removeFolder(""));
}

TEST_F(RepositoryTest, ArchivesFromTwoWriters) {
    std::filesystem::create_directories(res + "data/share/image");
    // The first archive comes from writeZip and this one is a ready-made fixture, so decryption is
    // checked against more than the test's own writer. Both need a ten.bin and an ears.xml with
    // the usual content for the loop below.
    std::filesystem::copy_file(resource_files::fixture("infozip_encrypted.zip"),
                               res + "data/share/image/gui");
    ASSERT_EQ(repo->addFolder("data/share/image/gui", "fixture-pass"), 1);
    for (std::string folder : {"data/share/main/other", "data/share/image/gui"}) {
        EXPECT_EQ(content(folder + " ten.bin"), kTen) << folder;
        EXPECT_NE(repo->getXml(folder + " ears.xml"), nullptr) << folder;
    }
    // An entry without encryption reads with a password given.
    EXPECT_EQ(content("plain.txt"), "not encrypted");

    // A wrong password is a failed load, for either writer.
    TC_REPOSITORY wrong(files.get());
    wrong.addFolder("data/share/main/other", "not-the-password");
    wrong.addFolder("data/share/image/gui", "not-the-password");
    wrong.addFolder("data/share/image/title"); // no such folder yet
    for (std::string name : {"data/share/main/other ten.bin", "data/share/main/other ears.xml",
                             "data/share/image/gui ten.bin", "data/share/image/gui ears.xml"}) {
        // Cleared on every pass, so a message left by the previous entry cannot satisfy the check.
        g_lastError.clear();
        EXPECT_EQ(wrong.getData(name), nullptr) << name;
        EXPECT_EQ(g_lastError, "Cant load res ") << name;
    }
}

TEST_F(RepositoryTest, ADamagedArchiveEntryIsAFailedLoad) {
    const std::string payload = "payload that will be damaged on disk";
    // No password and the last flag set to true put the payload into the archive byte for byte, so
    // the search below can find it.
    ASSERT_TRUE(writeZip(res + "damaged", {{"entry.txt", payload, "", true}}));
    std::string bytes = resource_files::readFile(res + "damaged");
    size_t at = bytes.find(payload);
    ASSERT_NE(at, std::string::npos);
    // Turns the 'l' of "payload" into 'L' (0x6C becomes 0x4C). The length and the headers stay as
    // they were, so the folder still lists, and only the entry's checksum can reveal the change.
    bytes[at + 3] ^= 0x20;
    writeFile(res + "damaged", bytes);
    ASSERT_EQ(repo->addFolder("damaged"), 1);
    EXPECT_EQ(repo->getData("damaged entry.txt"), nullptr);
    EXPECT_EQ(g_lastError, "Cant load res ");
}

TEST_F(RepositoryTest, TheMainRepositoryIsEmpty) {
    resource_files::TempFolder empty;
    TC_FILE_SYSTEM emptyFiles(empty.path());
    // Prepares the resources folder first, so that the scan below fails because the folder is
    // empty, not because it is absent.
    ASSERT_TRUE(emptyFiles.prepare(false));
    TC_REPOSITORY emptyRepo(&emptyFiles);
    // Separates the counts, so each check sees only the errors of the single addFolder call after
    // it.
    g_errors = 0;
    EXPECT_EQ(emptyRepo.addFolder(""), -1);
    EXPECT_EQ(g_lastError, "Main repository is empty");
    EXPECT_EQ(g_errors, 1);

    g_errors = 0;
    EXPECT_EQ(repo->addFolder(""), 1); // a successful scan reports nothing
    EXPECT_EQ(g_errors, 0);
}

TEST_F(RepositoryTest, FileSystemFolders) {
    EXPECT_EQ(files->startFolder(), root.path());
    EXPECT_EQ(files->resourcesFolder(), res);
    // exists() tells three cases apart: 2 for a folder, 1 for a file and 0 for nothing.
    EXPECT_EQ(files->exists(res + "data"), 2);
    EXPECT_EQ(files->exists(res + "main.txt"), 1);
    EXPECT_EQ(files->exists(res + "nothing"), 0);
    EXPECT_EQ(files->listFolder(res + "data", false, "*.xml"),
              (std::vector<std::string>{"bad.xml", "ears.xml"}));
    EXPECT_EQ(files->listFolder(res + "data", true), (std::vector<std::string>{"share"}));
    // Entries come back in the order they were written, not sorted: plain.txt follows ten.bin.
    EXPECT_EQ(files->listArchive(res + "data/share/main/other"),
              (std::vector<std::string>{"ears.xml", "ten.bin", "plain.txt"}));
    // A plain text file is not an archive, and listing it gives an empty result.
    EXPECT_TRUE(files->listArchive(res + "main.txt").empty());
    // A FIFO where an archive belongs is refused at once, not waited on for a writer.
    ASSERT_EQ(::mkfifo((res + "pipe").c_str(), 0600), 0);
    EXPECT_TRUE(files->listArchive(res + "pipe").empty());
    EXPECT_EQ(repo->addFolder("pipe"), -1);
    EXPECT_TRUE(files->makeFolders(root.path() + "a/b/c"));
    EXPECT_EQ(files->exists(root.path() + "a/b/c"), 2);

    platform().userData = "/home/player/.local/share";
    EXPECT_EQ(files->userDataFolder(), "/home/player/.local/share");

    // The resources folder cannot be made below a plain file.
    TC_FILE_SYSTEM blocked(res + "main.txt");
    EXPECT_FALSE(blocked.prepare(false));
    EXPECT_EQ(g_lastError, "Cant create \"Resources\"directory");
}

} // namespace
