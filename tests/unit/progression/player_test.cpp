// Player profiles, the player list and the bytes of "players.save".
#include "engine/resources/plist.h"
#include "game/progression/player_list.h"
#include "tests/unit/progression/progression_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

using namespace progression_test;
using game::gPlayer_Solitaire;
using game::gPlayerList;

// The sequence of one binary profile, written by hand from the file layout.
struct Bytes {
    // The bytes collect here in call order, and each append returns *this, so a chained expression
    // reads in the same order as the file.
    std::vector<uint8_t> b;
    Bytes& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& u32(uint32_t v) {
        // The least significant byte goes first whatever the host's byte order is: 7 becomes 07 00
        // 00 00.
        for (int s = 0; s < 32; s += 8) {
            b.push_back(static_cast<uint8_t>(v >> s));
        }
        return *this;
    }
    Bytes& f32(float v) {
        uint32_t bits = 0;
        // Copying the bits avoids a numeric conversion. 50.0f has the bits 0x42480000, so u32()
        // appends 00 00 48 42.
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    Bytes& str(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // No length is written here. A block that needs one has to be preceded by its own u32(), as
    // the plist is below.
    Bytes& raw(const std::vector<uint8_t>& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
};

TEST(PlayerProfile, DefaultsAndCounterArithmetic) {
    gPlayer_Solitaire player;
    EXPECT_EQ(player.soundVolume(), 50.0f);
    EXPECT_EQ(player.musicVolume(), 50.0f);
    EXPECT_TRUE(player.gameCursor());
    EXPECT_FALSE(player.passedTutorial());
    EXPECT_EQ(player.slots(), 2);
    EXPECT_EQ(player.counters().entries().size(), 10u);
    EXPECT_EQ(player.counter("no_such_counter"), 0);

    player.setCounter(game::kPlayerMoney, 300);
    // Taking more than there is stops at zero: 300 - 500 gives 0, not -200. The second pair takes
    // the exact amount, the edge of that rule.
    player.takeCounter(game::kPlayerMoney, 500);
    EXPECT_EQ(player.money(), 0);
    player.setCounter(game::kPlayerMoney, 300);
    player.takeCounter(game::kPlayerMoney, 300);
    EXPECT_EQ(player.money(), 0);
    player.addCounter(game::kPlayerJokerAmount, 3);
    // A negative amount is allowed here and subtracts: 0 + 3 - 1 = 2.
    player.addCounter(game::kPlayerJokerAmount, -1);
    EXPECT_EQ(player.jokers(), 2);
}

TEST(PlayerProfile, NamesConvertBetweenUtf16AndUtf8) {
    TAM::gPlayer player;
    // U+1F3B3 needs two UTF-16 units. They have to be joined into one four-byte UTF-8 sequence;
    // converting each unit by itself would give two invalid three-byte ones.
    player.setName(u"\U0001F3B3 B\u00F6");
    EXPECT_EQ(player.nameUtf8(), "\xF0\x9F\x8E\xB3 B\xC3\xB6");
    TAM::gPlayer back;
    back.setNameUtf8(player.nameUtf8());
    EXPECT_EQ(back.name(), player.name());
    // The unit is built from a number because a string literal may not name a lone surrogate. It
    // turns into U+FFFD (EF BF BD), and the "x" after it is kept.
    player.setName(std::u16string(1, char16_t(0xD800)) + u"x"); // an unpaired surrogate
    EXPECT_EQ(player.nameUtf8(), "\xEF\xBF\xBDx");
}

TEST(PlayerProfile, CounterChangesReachTheObserver) {
    gPlayer_Solitaire player;
    std::vector<std::string> seen;
    // The observer is a plain function with a context pointer, so the lambda captures nothing. The
    // cast must name the type whose address was passed, and the vector has to be alive whenever a
    // counter changes.
    player.counters().setObserver(&seen, [](void* context, const std::string& key, TAM::gAny&) {
        static_cast<std::vector<std::string>*>(context)->push_back(key);
    });
    player.addCounter(game::kPlayerMoney, 10);
    player.takeCounter(game::kPlayerMoney, 4);
    // Adding and taking both notify, once per call, and two changes of the same counter are not
    // merged into one.
    EXPECT_EQ(seen, (std::vector<std::string>{"player_money", "player_money"}));
}

TEST(PlayerProfile, PackOperationsActOnTheCurrentDifficultyOnly) {
    gPlayer_Solitaire player;
    // This easy record is the control: the calls below name the same pack but must leave it at one
    // level.
    player.easyPacks().push_back(pack("Pack01", {level({})}));
    // From here the calls work on the hard packs, which are still empty. openPack() therefore has
    // to create a record, and with openNextLevel() it ends up with two levels.
    player.setDifficulty(1);
    player.openPack("Pack01");
    player.openNextLevel("Pack01");
    player.setLastLevel("Pack01", 1);
    EXPECT_EQ(player.findPack("Pack01", game::kHard)->levels.size(), 2u);
    EXPECT_EQ(player.findPack("Pack01", game::kHard)->lastLevel, 1);
    EXPECT_EQ(player.findPack("Pack01", game::kEasy)->levels.size(), 1u);
    EXPECT_EQ(player.findPack("Pack01", game::kEasy)->lastLevel, -1);
    player.setDifficulty(7); // any value but 0 is hard
    EXPECT_EQ(&player.currentPacks(), &player.hardPacks());

    gPlayer_Solitaire copy(player);
    EXPECT_EQ(copy.difficulty(), 7);
    // Comparing addresses shows that the copy picks from its own lists. A copied pointer or
    // reference to the current list would still lead into the source profile.
    EXPECT_EQ(&copy.currentPacks(), &copy.hardPacks());
    EXPECT_EQ(copy.hardPacks().size(), 1u);
}

TEST(PlayerProfile, HardModeOpensWithASecondEasyPackThatHasAnOpenLevel) {
    gPlayer_Solitaire player;
    // One pack is not enough, even with its level played. The second one counts once it has an
    // open level; its mere presence, with the level closed, does not.
    player.easyPacks().push_back(pack("Pack01", {level({10})}));
    EXPECT_FALSE(player.hardModeUnlocked());
    player.easyPacks().push_back(pack("Pack02", {level({}, false)}));
    EXPECT_FALSE(player.hardModeUnlocked());
    player.easyPacks()[1].levels[0].isOpen = true;
    EXPECT_TRUE(player.hardModeUnlocked());
}

TEST(PlayerProfile, XmlAttributesThatAreMissingReadAsZeroAndFalse) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(
        "<p name='Kit'><playeritems><other/><item name='a' count='3'/><x name='b'/>"
        "<item name='a' count='5'/></playeritems>"
        "<packs><packs_easy><pack name='Pack01'><level is_open='yes'><progress val='7'/>"
        "<progress val='2'/></level><level/></pack></packs_easy></packs></p>"));
    gPlayer_Solitaire player;
    player.readXml(document.document_element());
    EXPECT_EQ(player.nameUtf8(), "Kit");
    // A new profile starts with a volume of 50, so the 0 shows that reading replaces the default
    // even when the attribute is absent.
    EXPECT_EQ(player.soundVolume(), 0.0f);
    EXPECT_EQ(player.musicVolume(), 0.0f);
    EXPECT_FALSE(player.gameCursor());
    // Items start at the first "item" and go on with every following sibling.
    EXPECT_EQ(player.items(), (std::map<std::string, int32_t>{{"a", 5}, {"b", 0}}));
    EXPECT_EQ(player.slots(), 2); // no "plist": the default counters stay
    const game::gPackRecord* record = player.findPack("Pack01", game::kEasy);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->lastLevel, 0);
    ASSERT_EQ(record->levels.size(), 2u);
    EXPECT_TRUE(record->levels[0].isOpen);
    // Rolls stay in document order, because scoring depends on which ball came first.
    EXPECT_EQ(record->levels[0].progress, (std::vector<int32_t>{7, 2}));
    EXPECT_FALSE(record->levels[1].isOpen);
}

TEST(PlayerProfile, XmlRoundTripKeepsEveryField) {
    gPlayerList list;
    fillSample(list);
    const gPlayer_Solitaire& source = *list.at(1);
    pugi::xml_document document;
    source.writeXml(document.append_child("player"));
    EXPECT_STREQ(document.child("player").child("plist").attribute("version").value(), "1.0");
    gPlayer_Solitaire read;
    read.readXml(document.document_element());
    EXPECT_EQ(read.name(), source.name());
    EXPECT_EQ(read.soundVolume(), 12.5f);
    EXPECT_TRUE(read.passedTutorial());
    EXPECT_FALSE(read.gameCursor());
    // Money is one of the counters, so this value has travelled through the nested plist and not
    // through an attribute of its own.
    EXPECT_EQ(read.money(), 1234);
    EXPECT_EQ(read.difficulty(), 1);
    EXPECT_EQ(read.findPack("Pack01", game::kHard)->levels[1].isOpen, false);
    // The level is closed and still holds a roll. Writing must not drop the rolls of closed
    // levels.
    EXPECT_EQ(read.findPack("Pack01", game::kHard)->levels[1].progress, (std::vector<int32_t>{2}));
    EXPECT_EQ(read.easyPacks().size(), 2u);
}

// New names: spaces at the ends and doubled inside go, and a name differing from a taken one
// only in case is the same name. Profiles already saved under such names still load.
TEST(PlayerNames, TidiedAndComparedWithoutCase) {
    EXPECT_EQ(game::tidyName(u"  Zoë   Müller "), u"Zoë Müller");
    // Spaces alone tidy to an empty name, which the caller has to handle.
    EXPECT_EQ(game::tidyName(u"   "), u"");
    const struct {
        const char16_t* a;
        const char16_t* b;
        bool same;
    } cases[] = {
        {u"O'Brien", u"o'brien", true}, {u"ZOË", u"zoë", true},   {u"ÉLODIE", u"élodie", true},
        {u"ŁUKASZ", u"łukasz", true},   {u"Ёлка", u"ёлка", true}, {u"ИВАН", u"иван", true},
        {u"Ann", u"Anne", false},       {u"Ann", u"Ånn", false},  {u"×", u"÷", false},
    };
    for (const auto& c : cases) {
        // The first unit is printed as a number, because a narrow stream has no readable output
        // for char16_t.
        EXPECT_EQ(game::sameName(c.a, c.b), c.same) << static_cast<int>(c.a[0]);
    }
    // This local helper hides the one of the same name that the other tests call. It returns a
    // unique_ptr, and add() takes over the profile.
    auto named = [](const std::u16string& name) {
        auto profile = std::make_unique<gPlayer_Solitaire>();
        profile->setName(name);
        return profile;
    };
    gPlayerList list;
    ASSERT_TRUE(list.add(named(u"O'Brien")));
    EXPECT_EQ(list.findSameName(u"o'brien"), list.find(u"O'Brien"));
    // The whole name has to match; a part of it is not enough.
    EXPECT_EQ(list.findSameName(u"Brien"), nullptr);
    // add() refuses exact repeats only. Code that creates a new profile has to ask findSameName()
    // first if case should not matter.
    EXPECT_TRUE(list.add(named(u"o'brien")));
}

TEST(PlayersFile, ExactLayoutOfAProfile) {
    gPlayerList list;
    auto player = named(u"\u00C5sa");
    // The items are set as b, a but expected as a, b: they are kept sorted by name, so the order
    // of the calls does not affect the file.
    player->setItem("b", -1);
    player->setItem("a", 7);
    // Without this the ten default counters would be in the plist as well, and the single-entry
    // one built below would not match.
    player->counters().entries().clear();
    player->setCounter("player_money", 5);
    player->easyPacks().push_back(pack("P", {level({10}), level({}, false)}, 0));
    list.add(std::move(player));

    // The plist bytes come from the project's own writer, so this test fixes where the block
    // stands and its length prefix, not the encoding inside it.
    std::vector<uint8_t> plist = TAM::writeBinaryPlistBytes(
        TAM::gAny(TAM::gAnyMap{{"player_money", TAM::gAny(int32_t{5})}}));
    Bytes expected;
    // The header is a flag, the name of the current profile and the number of profiles. The only
    // profile is current because the first one added becomes so.
    expected.u8(1).str("\xC3\x85sa").u32(1);
    // The profile repeats its name, then come the two volumes, the tutorial flag (0) and the
    // cursor flag (1).
    expected.str("\xC3\x85sa").f32(50).f32(50).u8(0).u8(1);
    expected.u32(2).str("a").u32(7).str("b").u32(0xFFFFFFFFu);
    expected.u32(static_cast<uint32_t>(plist.size())).raw(plist);
    expected.u32(0);                                   // difficulty
    expected.u32(1).str("P").u32(0).u32(2);            // one easy pack, last level 0, 2 levels
    // Each level is an open flag, a roll count and the rolls: 1, 1, 10 is an open strike, and 0, 0
    // a closed level without rolls.
    expected.u8(1).u32(1).u32(10).u8(0).u32(0).u32(0); // the levels; no hard packs
    EXPECT_EQ(fileBytes(list), expected.b);
}

TEST(PlayersFile, LoadAndSaveGiveTheSameBytesAndNamesSurvive) {
    TempFolder folder;
    gPlayerList list;
    fillSample(list);
    ASSERT_TRUE(list.save(folder.path()));
    // The bytes are read now because the second save below overwrites the same file.
    std::vector<uint8_t> written = readBytes(folder.path() + "players.save");

    gPlayerList loaded;
    ASSERT_TRUE(loaded.load(folder.path()));
    EXPECT_TRUE(loaded.pendingNotice().empty());
    ASSERT_EQ(loaded.size(), 2u);
    // The first profile would be current by default, so this shows that the stored name was
    // applied.
    EXPECT_EQ(loaded.current(), loaded.at(1));
    EXPECT_EQ(loaded.at(1)->name(), u"Zo\u00EB \u0141\u00F3d\u017A \u65E5\u672C");
    EXPECT_EQ(loaded.at(1)->money(), 1234);
    ASSERT_TRUE(loaded.save(folder.path()));
    EXPECT_EQ(readBytes(folder.path() + "players.save"), written);
}

TEST(PlayersFile, ReadingRules) {
    // A current name matching no profile leaves the first current; a repeated name keeps the
    // first; bytes after the sequence are ignored.
    gPlayerList source;
    source.add(named(u"one"));
    source.add(named(u"two"));
    std::vector<uint8_t> bytes = fileBytes(source);
    // After the header (flag, "one", count) come the two profiles, of the same length.
    std::vector<uint8_t> profiles(bytes.begin() + 1 + 4 + 3 + 4, bytes.end());
    // Half of the block is exactly the first profile, because "one" and "two" are equally long.
    // Names of different lengths would make the cut fall inside a profile.
    std::vector<uint8_t> firstAgain(profiles.begin(),
                                    profiles.begin() + static_cast<long>(profiles.size() / 2));
    Bytes file;
    // The count covers all three stored profiles, the repeated one included. The list still ends
    // with two.
    file.u8(1).str("nobody").u32(3).raw(profiles).raw(firstAgain);
    file.raw({0xde, 0xad});

    gPlayerList list;
    game::gPlayersFileStatus status = game::readPlayersFile(file.b.data(), file.b.size(), list);
    // None of the three oddities counts as damage, so the file is still reported as whole.
    EXPECT_TRUE(status.whole) << status.error;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.current(), list.at(0));
}

TEST(PlayerList, AddFindSelectRemove) {
    gPlayerList list;
    EXPECT_TRUE(list.add(named(u"a")));
    EXPECT_FALSE(list.add(named(u"a")));
    EXPECT_TRUE(list.add(named(u"b")));
    EXPECT_TRUE(list.add(named(u"c")));
    EXPECT_EQ(list.current(), list.find(u"a"));
    EXPECT_TRUE(list.selectCurrent(u"b"));
    // Selecting compares case exactly, unlike findSameName().
    EXPECT_FALSE(list.selectCurrent(u"B"));
    EXPECT_TRUE(list.remove(u"b"));
    // Removing the current profile leaves none current; the choice does not move on to a
    // neighbour.
    EXPECT_EQ(list.current(), nullptr);
    EXPECT_EQ(list.names(), (std::vector<std::u16string>{u"a", u"c"}));
    EXPECT_FALSE(list.remove(u"b"));

    // Without a current profile the file starts with a 0 and no name.
    EXPECT_EQ(fileBytes(list)[0], 0);
    EXPECT_EQ(fileBytes(list)[1], 2); // the count follows at once
}

TEST(PlayerList, LoadAddsToTheProfilesAlreadyThere) {
    TempFolder folder;
    gPlayerList saved;
    fillSample(saved);
    ASSERT_TRUE(saved.save(folder.path()));
    gPlayerList list;
    list.add(named(u"Ann"));
    // The amount marks this profile, so it can be told from the stored one of the same name after
    // loading.
    list.at(0)->setCounter(game::kPlayerMoney, 7);
    ASSERT_TRUE(list.load(folder.path()));
    // One profile plus two stored ones gives two, because the stored "Ann" is already taken.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.at(0)->money(), 7);     // the profile already there is kept
    EXPECT_EQ(list.current(), list.at(1)); // the stored current name
}

TEST(PlayerList, LoadWithoutAFileChangesNothing) {
    TempFolder folder;
    gPlayerList list;
    list.add(named(u"kept"));
    EXPECT_FALSE(list.load(folder.path()));
    EXPECT_EQ(list.size(), 1u);
}

TEST(PlayersFile, CountersAndVolumesOutsideTheirRangesAreBroughtIntoThem) {
    // An id outside its range falls back to set 0 and not to the nearest valid id, so faces 999
    // gives 0. Amounts go to the nearest end: 2147483647 shuffles become 9999.
    struct Case {
        const char* counter;
        int32_t stored;
        int32_t read;
    } cases[] = {
        {game::kPlayerFacesId, 999, 0},    // an unknown set: the default one
        {game::kPlayerFacesId, 2, 2},      //
        {game::kPlayerBackId, -3, 0},      //
        {game::kPlayerBackId, 12, 12},     //
        {game::kPlayerJokerAmount, -1, 0}, // amounts: 0 to their maximum
        {game::kPlayerShuffleAmount, 2147483647, 9999},
        {game::kPlayerMoney, 2147483647, 999999999},
        {game::kPlayerSlotsAmount, 3, 3},
        {"player_something_else", -70000, -70000}, // no known range: as it is
    };
    gPlayerList source;
    source.add(named(u"p"));
    gPlayer_Solitaire& stored = *source.at(0);
    for (const Case& c : cases) {
        stored.setCounter(c.counter, c.stored);
        // The list has to be new for each value. A name already in the list keeps its profile, so
        // a reused list would go on showing the first value read.
        gPlayerList list;
        std::vector<uint8_t> bytes = fileBytes(source);
        ASSERT_TRUE(game::readPlayersFile(bytes.data(), bytes.size(), list).whole);
        EXPECT_EQ(list.at(0)->counter(c.counter), c.read) << c.counter << " " << c.stored;
    }

    // Every ordered comparison with NaN is false, so a plain minimum and maximum test can let it
    // through. It is expected to become the default 50, while -1e9 and 150 go to the ends 0 and
    // 100.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> volumes[] = {
        {nan, 50.0f}, {-1e9f, 0.0f}, {150.0f, 100.0f}, {25.0f, 25.0f}};
    for (auto [volume, expected] : volumes) {
        stored.setSoundVolume(volume);
        stored.setMusicVolume(volume);
        gPlayerList list;
        std::vector<uint8_t> bytes = fileBytes(source);
        ASSERT_TRUE(game::readPlayersFile(bytes.data(), bytes.size(), list).whole);
        EXPECT_EQ(list.at(0)->soundVolume(), expected) << volume;
        EXPECT_EQ(list.at(0)->musicVolume(), expected) << volume;
    }
}

TEST(PlayersFile, ANameThatIsNotUtf8IsDamageAndTheOthersStillRead) {
    gPlayerList source;
    source.add(named(u"one"));
    source.add(named(u"xy"));
    source.add(named(u"three"));
    std::vector<uint8_t> bytes = fileBytes(source);
    // The second profile's name follows its length; a lone continuation byte and a lead byte
    // without its continuation do not decode.
    const std::vector<uint8_t> name = {2, 0, 0, 0, 'x', 'y'};
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    // The two bytes are replaced in place and the length stays 2. The reader can therefore still
    // find the end of this profile and go on to "three".
    at[4] = 0x80;
    at[5] = 0xC3;
    gPlayerList list;
    game::gPlayersFileStatus status = game::readPlayersFile(bytes.data(), bytes.size(), list);
    EXPECT_FALSE(status.whole);
    EXPECT_EQ(status.skipped, 1u);
    // The reported offset is that of the length field, four bytes before the first bad byte.
    EXPECT_EQ(status.errorOffset, static_cast<size_t>(at - bytes.begin()));
    EXPECT_EQ(list.names(), (std::vector<std::u16string>{u"one", u"three"}));
}

} // namespace
