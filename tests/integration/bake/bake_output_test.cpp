// What the build baked: archives that open only with the shipped password, pictures that
// decode, card sheets in their grid, fonts whose descriptions and pages agree, sounds that
// decode below the level ceiling, catalogues that name real files, and a bake that gives the
// same bytes when it runs again.
#include "tests/integration/bake/baked_resources.h"

#include "engine/resources/data_folders.h"
#include "engine/resources/file_system.h"
#include "engine/resources/repository.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zip.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace bake_test;

namespace {

// The list comes from the engine, so a folder the engine starts to treat as an archive is checked
// here as well.
const std::vector<std::string>& kArchives = TAM::archivedDataFolders();

// A name that does not resolve, or bytes that do not parse, gives a document without the expected
// nodes instead of a failure, so callers must assert on a node or a count they need. The document
// keeps its own copy of the buffer and stays valid after the bytes are gone.
pugi::xml_document parseResource(const std::string& name) {
    pugi::xml_document doc;
    auto bytes = readResource(name);
    if (bytes) {
        doc.load_buffer(bytes->data(), bytes->size());
    }
    return doc;
}

} // namespace

TEST(BakedArchives, OpenOnlyWithTheShippedPassword) {
    std::string password = archivePassword();
    // Fatal, because the loop below has nothing to open the archives with when the settings give
    // no password.
    ASSERT_FALSE(password.empty()) << "game.plist names no archive_password";
    for (const auto& folder : kArchives) {
        SCOPED_TRACE(folder);
        fs::path archive = resourcesDir() / folder;
        ASSERT_TRUE(fs::is_regular_file(archive)) << "the folder ships as a file of its own name";
        // unzip's test mode unpacks each entry and checks its checksum, so status 0 means that the
        // whole archive reads back with this password.
        EXPECT_EQ(run({"unzip", "-tqq", "-P", password, archive.string()}), 0);
        // The same password with one more letter must fail. An archive with nothing encrypted
        // would pass with any password and be caught here.
        EXPECT_NE(run({"unzip", "-tqq", "-P", password + "x", archive.string()}), 0);
        int err = 0;
        zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &err);
        ASSERT_NE(za, nullptr);
        zip_int64_t n = zip_get_num_entries(za, 0);
        EXPECT_GT(n, 0);
        // The failed run above needs just one encrypted entry; this walk looks at each entry's own
        // record, so a single one stored in the clear is noticed.
        for (zip_int64_t i = 0; i < n; ++i) {
            zip_stat_t st;
            ASSERT_EQ(zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st), 0);
            EXPECT_EQ(st.encryption_method, ZIP_EM_TRAD_PKWARE) << st.name;
        }
        zip_close(za);
    }
}

TEST(BakedSettings, GamePlistHoldsTheGameSettings) {
    // A boolean has no text in a property list, so settingsValue gives back the element's name,
    // here "false".
    EXPECT_EQ(settingsValue("fullscreen"), "false");
    EXPECT_FALSE(settingsValue("lang").empty());
    EXPECT_FALSE(settingsValue("edition").empty());
    // The left side is read through the engine's start-up code and the right side was fixed when
    // this test was compiled, so a settings file baked with a different password fails.
    EXPECT_EQ(archivePassword(), PINFALL_BAKE_ARCHIVE_PASSWORD);
    // The language folder the settings name exists, or the game would not start.
    EXPECT_TRUE(fs::exists(resourcesDir() / "data"));
}

// The start-up routine every program uses finds every data folder the game reads, in order,
// and opens an entry of each archive with the password it read.
TEST(BakedSettings, TheStartUpRoutineOpensEveryDataFolder) {
    // Each object is built on the one before it. Destruction runs in reverse, so the file system
    // outlives the repository and the repository outlives the folders.
    TAM::TC_FILE_SYSTEM files(buildDir() / "bin", resourcesDir());
    TAM::TC_REPOSITORY repository(&files);
    TAM::gDataFolders folders(repository);
    // The game's own folders go in before the listed ones; the comparison of the first names below
    // depends on that order.
    ASSERT_EQ(folders.addGameFolders(), 1) << folders.error();
    ASSERT_EQ(folders.addListed(), 1);
    std::vector<std::string> expected = {""};
    for (const std::string& folder : TAM::gameDataFolders()) {
        if (!listFolder(folder).empty()) { // "data" holds only folders: nothing to add
            expected.push_back(folder);
        }
    }
    // This shows that the listed folders added something beyond the expected names, and it keeps
    // the iterator range below inside the vector.
    ASSERT_GT(folders.added().size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(folders.added().begin(),
                                       folders.added().begin() + expected.size()),
              expected);
    for (const std::string& folder : folders.added()) {
        std::vector<std::string> names = listFolder(folder);
        // The empty name has no folder part to build a resource name from, and a folder without
        // files has no entry to try.
        if (folder.empty() || names.empty()) {
            continue;
        }
        std::string name = folder + " " + names.front();
        SCOPED_TRACE(name);
        uint32_t size = 0;
        // One entry per folder is enough to show that the folder is registered and, for an
        // archive, that its password works.
        EXPECT_NE(repository.getData(name, &size), nullptr);
        EXPECT_GT(size, 0u);
        // Each read is released again, so that after removeAll the repository should know no names
        // at all.
        repository.releaseData(name);
    }
    folders.removeAll();
    EXPECT_TRUE(repository.knownNames().empty());
}

TEST(BakedPictures, EveryPngDecodes) {
    int count = 0;
    for (const auto& folder : dataFolders()) {
        for (const auto& file : listFolder(folder)) {
            if (fs::path(file).extension() != ".png") {
                continue;
            }
            auto bytes = readResource(folder + " " + file);
            ASSERT_TRUE(bytes) << folder << " " << file;
            Picture p = decodePng(*bytes);
            EXPECT_TRUE(p.ok) << folder << " " << file;
            ++count;
        }
    }
    // Without a lower bound the test would pass when the folders turned out empty and no picture
    // was decoded.
    EXPECT_GT(count, 80);
}

TEST(BakedPictures, BackgroundsFillTheScreen) {
    std::vector<std::string> names;
    for (const auto& file : listFolder("data/share/image/background")) {
        // The pack tiles share the folder; the screens are the rest.
        if (fs::path(file).extension() == ".png" && file.find("_tile") == std::string::npos) {
            names.push_back("data/share/image/background " + file);
        }
    }
    names.push_back("data/share/image/title bg_menu.png");
    ASSERT_GE(names.size(), 7u) << "a menu background and one alley per pack";
    for (const auto& name : names) {
        // An unresolved name becomes an empty string, which does not decode, so one check of ok
        // covers both a missing and a broken picture.
        Picture p = decodePng(readResource(name).value_or(""));
        ASSERT_TRUE(p.ok) << name;
        EXPECT_EQ(p.width, 1024) << name;
        EXPECT_EQ(p.height, 768) << name;
        // Opaque everywhere: nothing of the clear colour shows through.
        bool opaque = true;
        // Pixels are four bytes, red, green, blue and alpha, so alpha sits at 3, 7, 11 and so on.
        // The flag gathers the result, giving one failure per picture and not one for each of its
        // 786432 pixels.
        for (size_t i = 3; i < p.rgba.size(); i += 4) {
            opaque = opaque && p.rgba[i] == 255;
        }
        EXPECT_TRUE(opaque) << name;
    }
}

TEST(BakedCards, SheetsAreThirteenBySixGridsOfLargeEnoughCells) {
    pugi::xml_document doc = parseResource("data/share/main/other cards_faces.xml");
    std::set<int> ids;
    for (pugi::xml_node face : doc.document_element().children()) {
        // A face without an id counts as -1, which makes the comparison of the id set at the end
        // fail.
        int id = face.attribute("id").as_int(-1);
        ids.insert(id);
        SCOPED_TRACE(face.attribute("file").value());
        Picture p = decodePng(readResource(face.attribute("file").value()).value_or(""));
        ASSERT_TRUE(p.ok);
        // The cell size comes from an integer division, so a remainder would shift the later
        // cells. The smallest sheet that passes is 13 * 72 = 936 by 6 * 100 = 600 pixels.
        ASSERT_EQ(p.width % 13, 0);
        ASSERT_EQ(p.height % 6, 0);
        int cw = p.width / 13, ch = p.height / 6;
        EXPECT_GE(cw, 72);
        EXPECT_GE(ch, 100);
        // Frames 0-68, 70 and 71 carry a picture; 69 and 72-77 stay empty.
        for (int frame = 0; frame < 78; ++frame) {
            // Frames run left to right, then down. Frame 70 is column 70 % 13 = 5 and row 70 / 13
            // = 5, so with cells of 72 by 100 it starts at x 360, y 500.
            int x0 = (frame % 13) * cw, y0 = (frame / 13) * ch;
            int inked = 0;
            for (int y = y0; y < y0 + ch; ++y) {
                for (int x = x0; x < x0 + cw; ++x) {
                    inked += p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + 3] > 0 ? 1 : 0;
                }
            }
            bool used = frame <= 68 || frame == 70 || frame == 71;
            if (used) {
                // A used cell needs more than 40 pixels that are not fully transparent, so a few
                // stray dots do not pass for a picture. An unused cell may not have even one.
                EXPECT_GT(inked, 40) << "frame " << frame;
            } else {
                EXPECT_EQ(inked, 0) << "frame " << frame;
            }
        }
        // The cell edges stay clear so neighbouring cells never bleed into a card.
        for (int frame : {0, 25, 52, 65}) {
            // The sampled frames lie in columns 0, 12, 0 and 0 of rows 0, 1, 4 and 5, and the loop
            // below reads the top pixel row of each.
            int x0 = (frame % 13) * cw, y0 = (frame / 13) * ch;
            for (int x = x0; x < x0 + cw; ++x) {
                EXPECT_EQ(p.rgba[(static_cast<size_t>(y0) * p.width + x) * 4 + 3], 0)
                    << "frame " << frame;
            }
        }
    }
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2}));
}

// Three sources have to agree for each font: its entry in the list, its description and the
// decoded page picture.
TEST(BakedFonts, DescriptionsParseAndTheirPagesExist) {
    pugi::xml_document list = parseResource("data/share/font fonts.xml");
    pugi::xml_node fonts = list.child("fonts");
    ASSERT_TRUE(fonts);
    std::set<std::string> names;
    for (pugi::xml_node entry : fonts.children()) {
        std::string name = entry.attribute("name").value();
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "font names are unique";
        pugi::xml_document desc = parseResource(entry.attribute("xml").value());
        pugi::xml_node font = desc.child("font");
        ASSERT_TRUE(font);
        EXPECT_GT(font.child("common").attribute("lineHeight").as_int(), 0);
        Picture page = decodePng(readResource(entry.attribute("texture").value()).value_or(""));
        ASSERT_TRUE(page.ok);
        // Glyph positions are given in pixels of a page of this declared size, so it has to match
        // the real picture or letters would be cut from the wrong place.
        EXPECT_EQ(font.child("common").attribute("scaleW").as_int(), page.width);
        EXPECT_EQ(font.child("common").attribute("scaleH").as_int(), page.height);
        std::string pageFile = font.child("pages").first_child().attribute("file").value();
        std::string texture = entry.attribute("texture").value();
        // The list holds a repository name, "folder file", while the description holds the bare
        // file name. The part after the first space is what they share.
        EXPECT_EQ(texture.substr(texture.find(' ') + 1), pageFile);
        std::set<int> codes;
        for (pugi::xml_node c : font.child("chars").children("char")) {
            codes.insert(c.attribute("id").as_int());
            // The right and bottom edges of a glyph may touch the page's border but not pass it.
            EXPECT_LE(c.attribute("x").as_int() + c.attribute("width").as_int(), page.width);
            EXPECT_LE(c.attribute("y").as_int() + c.attribute("height").as_int(), page.height);
        }
        // The codes are in a set, so a repeated id makes it smaller than the declared count; this
        // catches duplicates as well as a wrong count.
        EXPECT_EQ(static_cast<size_t>(font.child("chars").attribute("count").as_int()),
                  codes.size());
        // Latin-1, Latin Extended-A, Greek and Cyrillic, and the "?" stand-in.
        for (int code :
             {int('?'), int('A'), 0xE9, 0xFF, 0x141, 0x17E, 0x3A9, 0x3C9, 0x416, 0x44F}) {
            EXPECT_TRUE(codes.count(code)) << "U+" << std::hex << code;
        }
    }
    for (const char* size : {"small", "normal", "large", "title"}) {
        EXPECT_TRUE(names.count(size)) << size;
    }
    auto files = listFolder("data/share/font");
    EXPECT_TRUE(std::count(files.begin(), files.end(), "LICENSE-Lato.txt"));
    EXPECT_TRUE(std::count(files.begin(), files.end(), "LICENSE-DejaVu.txt"));
}

TEST(BakedSounds, EveryOggDecodesBelowTheLevelCeiling) {
    // The division has to be in floating point: 10 to the power -0.15 is about 0.708, so a peak of
    // 0.70 passes and 0.71 fails. An integer -3 / 20 would be 0 and put the ceiling at full scale.
    const double ceiling = std::pow(10.0, -3.0 / 20); // -3 dBFS
    for (const std::string folder : {"data/share/sound", "data/share/music"}) {
        auto files = listFolder(folder);
        EXPECT_FALSE(files.empty()) << folder;
        for (const auto& file : files) {
            SCOPED_TRACE(folder + " " + file);
            Audio a = decodeOgg(readResource(folder + " " + file).value_or(""));
            ASSERT_TRUE(a.ok);
            EXPECT_LT(a.peak, ceiling);
            EXPECT_GT(a.peak, 0.05) << "not silent";
            if (folder == "data/share/music") {
                // Only music has a minimum length, one minute; effects may be as short as they
                // like.
                EXPECT_GE(a.seconds, 60.0);
            }
        }
    }
}

TEST(BakedSounds, CatalogueNamesEverySoundTheGamePlays) {
    pugi::xml_document doc = parseResource("data/share/main/other sound.xml");
    pugi::xml_node root = doc.child("sound");
    ASSERT_TRUE(root);
    // Group name, then sound name, then the repository name of the file.
    std::map<std::string, std::map<std::string, std::string>> groups;
    for (pugi::xml_node g : root.children()) {
        for (pugi::xml_node s : g.children()) {
            groups[g.attribute("name").value()][s.attribute("name").value()] =
                s.attribute("path").value();
        }
    }
    for (const char* name :
         {"btnclick", "card_fly", "card_match", "card_select", "joker_click", "joker_use",
          "multiplier", "reshuffle_use", "strike", "spare", "result", "bonus"}) {
        // Indexing creates an absent group as an empty one, so each missing name is reported by
        // itself, and the loop over all groups below passes over the empty group.
        EXPECT_TRUE(groups["sounds"].count(name)) << name;
    }
    EXPECT_GE(groups["music"].size(), 3u);
    for (const auto& [group, sounds] : groups) {
        for (const auto& [name, path] : sounds) {
            EXPECT_TRUE(decodeOgg(readResource(path).value_or("")).ok)
                << group << "/" << name << ": " << path;
        }
    }
}

TEST(BakedSprites, CataloguesDescribeTheirPictures) {
    int entries = 0;
    for (const auto& folder : dataFolders()) {
        for (const auto& file : listFolder(folder)) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (file.rfind("sprites_", 0) != 0) {
                continue;
            }
            pugi::xml_document doc = parseResource(folder + " " + file);
            for (pugi::xml_node s : doc.child("sprites").children()) {
                SCOPED_TRACE(s.name());
                Picture p = decodePng(readResource(s.child("FILE").text().get()).value_or(""));
                ASSERT_TRUE(p.ok);
                // SIZE is the width and height of one frame. With "64 32", 4 columns and 2 rows,
                // the picture must be 256 by 64 and may hold up to 8 frames. A missing SIZE leaves
                // zeros, which no decoded picture matches.
                int w = 0, h = 0;
                std::istringstream(s.child("SIZE").text().get()) >> w >> h;
                EXPECT_EQ(w * s.attribute("columns").as_int(), p.width);
                EXPECT_EQ(h * s.attribute("rows").as_int(), p.height);
                // Fewer frames than cells are allowed, since the last row need not be full.
                EXPECT_LE(s.attribute("frames").as_int(),
                          s.attribute("columns").as_int() * s.attribute("rows").as_int());
                ++entries;
            }
        }
    }
    EXPECT_GT(entries, 60);
    // The screen borders are described for the game's settings reader.
    pugi::xml_document ears = parseResource("data/share/main/other ears.xml");
    // A missing node yields empty text all the way down, so an undescribed border ends as a failed
    // decode and not as a crash.
    for (const char* name : {"ear_tile", "ear_line"}) {
        EXPECT_TRUE(
            decodePng(readResource(ears.document_element().child(name).child("FILE").text().get())
                          .value_or(""))
                .ok)
            << name;
    }
}

// ---- baking again ---------------------------------------------------------------------------

namespace {

// One recorded bake: the name of its group and the program with its arguments.
struct BakeCommand {
    std::string group;
    std::vector<std::string> argv;
};

// Each line of the record is one command with its fields split by tabs, the group first. A line of
// "g", "prog" and "a b" gives group g and two arguments, the space kept. Empty lines are dropped.
std::vector<BakeCommand> bakeCommands() {
    std::vector<BakeCommand> out;
    std::ifstream in(PINFALL_BAKE_COMMANDS);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string field;
        BakeCommand c;
        while (std::getline(fields, field, '\t')) {
            if (c.group.empty()) {
                c.group = field;
            } else {
                c.argv.push_back(field);
            }
        }
        if (!c.group.empty()) {
            out.push_back(c);
        }
    }
    return out;
}

// Test names and failure messages show the group, not the bytes of the record.
void PrintTo(const BakeCommand& c, std::ostream* os) {
    *os << c.group;
}

class BakingAgain : public ::testing::TestWithParam<BakeCommand> {};

// Binary mode, because the results are compared byte for byte.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_P(BakingAgain, GivesTheSameBytes) {
    const BakeCommand& c = GetParam();
    // The group and the process id keep tests that run at the same time apart. The folder is
    // cleared first because a failed assertion below leaves the test before the final clean-up.
    fs::path temp = fs::temp_directory_path() /
                    ("pinfall-bake-again-" + c.group + "-" + std::to_string(::getpid()));
    fs::remove_all(temp);
    std::vector<std::string> argv = c.argv;
    // The recorded command is run with its three outputs pointed into the temporary folder, so the
    // fresh files can be compared with the built ones.
    argv.insert(argv.end(), {"--resources", (temp / "res").string(), "--stage",
                             (temp / "stage").string(), "--stamp", (temp / "stamp").string()});
    ASSERT_EQ(run(argv), 0) << c.group;
    // The stamp is read as pairs of words, a kind and a relative path, so paths may not contain
    // spaces. "stage a/b.png" compares stage/a/b.png in both trees; another kind is looked up
    // under the resources.
    std::istringstream manifest(readAll(temp / "stamp"));
    std::string kind, rel;
    int files = 0;
    while (manifest >> kind >> rel) {
        fs::path fresh = temp / (kind == "stage" ? "stage" : "res") / rel;
        fs::path built = (kind == "stage" ? stageDir() : resourcesDir()) / rel;
        EXPECT_EQ(readAll(fresh), readAll(built)) << rel;
        ++files;
    }
    // An empty manifest would compare nothing and still pass.
    EXPECT_GT(files, 0);
    fs::remove_all(temp);
}

INSTANTIATE_TEST_SUITE_P(EveryGroup, BakingAgain, ::testing::ValuesIn(bakeCommands()),
                         [](const ::testing::TestParamInfo<BakeCommand>& info) {
                             // The group becomes part of the test's name, so groups must be unique
                             // and made of letters, digits and underscores, as GoogleTest
                             // requires.
                             return info.param.group;
                         });
