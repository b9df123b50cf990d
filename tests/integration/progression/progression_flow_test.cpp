// The shipped progression data as the game reads it from the baked Resources, and every easy
// pack played through from a new player to a perfect game, saved and read back.
#include "engine/resources/file_system.h"
#include "engine/resources/plist.h"
#include "engine/resources/repository.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_list.h"
#include "game/progression/save_files.h"
#include "game/progression/shop.h"
#include "game/progression/trophies.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Opens the baked Resources anew for each test, reads the archive password from the settings and
// adds the archived folders with it, so that the tests can ask for parsed documents by name. One
// test checks that names found in the data lead to entries in the repository. The other takes the
// same data through the level catalogue, the player list, the shop and the trophies, with a save
// and a load before the trophies are worked out. A catalogue is loaded from the repository and
// handed back to it with release, so both must happen while the fixture still holds it.
class ShippedProgression : public ::testing::Test {
protected:
    void SetUp() override {
        const char* build = std::getenv("PINFALL_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        std::string bin = std::string(build) + "/bin/";
        files = std::make_unique<TAM::TC_FILE_SYSTEM>(bin, bin + "Resources");
        repository = std::make_unique<TAM::TC_REPOSITORY>(files.get());
        // This folder is added without a password, because the settings that supply the password
        // are read from it.
        ASSERT_EQ(repository->addFolder(""), 1);
        uint32_t size = 0;
        const uint8_t* settings = repository->getData("game.plist", &size);
        ASSERT_NE(settings, nullptr);
        TAM::gAny value;
        TAM::readPlist(value, settings, size - 1);
        // The buffer goes back before the password is looked up, so the parsed value must not
        // depend on it any more.
        repository->releaseData("game.plist");
        // Copied into the fixture, since the parsed tree ends with this function while loadPacks
        // needs the password later.
        password = *value.as<TAM::gAnyMap>()->at("archive_password").as<std::string>();
        for (const char* folder :
             {"data/share/main/other", "data/share/image/game", "data/share/image/background"}) {
            // A fatal failure in SetUp keeps the test body from running, so the tests can count on
            // these folders.
            ASSERT_EQ(repository->addFolder(folder, password), 1) << folder;
        }
    }

    // A missing document is a non-fatal failure, as a fatal one needs a void function, and gives
    // an empty node. The node is only a handle into the document, which stays with the repository.
    pugi::xml_node document(const std::string& name) {
        pugi::xml_document* xml = repository->getXml(name);
        EXPECT_NE(xml, nullptr) << name;
        return xml == nullptr ? pugi::xml_node() : xml->document_element();
    }
    bool known(const std::string& name) { return repository->find(name) != nullptr; }

    // Declared before the repository, which is built on a raw pointer to it: members are destroyed
    // in reverse order, so the repository goes first.
    std::unique_ptr<TAM::TC_FILE_SYSTEM> files;
    std::unique_ptr<TAM::TC_REPOSITORY> repository;
    std::string password;
};

TEST_F(ShippedProgression, EveryPictureAndFileTheDataNamesExists) {
    game::gTrophyManager trophies;
    ASSERT_TRUE(trophies.load(document("data/share/main/other trophies.xml")));
    ASSERT_EQ(trophies.size(), 21u);
    for (size_t i = 0; i < trophies.size(); ++i) {
        EXPECT_TRUE(known(trophies.at(i)->imageOpen())) << trophies.at(i)->imageOpen();
        EXPECT_TRUE(known(trophies.at(i)->imageClosed())) << trophies.at(i)->imageClosed();
    }
    game::gShopTable shop;
    ASSERT_TRUE(shop.load(document("data/share/main/other shop_items.xml")));
    for (const auto& item : shop.items()) {
        EXPECT_TRUE(known(item->image)) << item->image;
    }
    game::gLevelCatalogue catalogue;
    std::string missing;
    ASSERT_TRUE(catalogue.loadPacks(*repository, password, &missing)) << missing;
    ASSERT_GE(catalogue.packCount(), 1);
    // Only the first pack's background is looked up, hence the check above for at least one pack.
    EXPECT_TRUE(known(catalogue.pack(0)->background())) << catalogue.pack(0)->background();
    EXPECT_TRUE(known("data/share/main/other player.xml"));
    EXPECT_TRUE(known("data/share/main/other editions.plist"));
    catalogue.release(*repository);
}

// Every pack's record as a perfect game: ten strikes, the last frame with its two bonus balls.
void bowlPerfectPack(game::gLevelCatalogue& catalogue, game::gPlayer_Solitaire* player,
                     int32_t pack) {
    catalogue.selectPack(pack);
    int32_t levels = catalogue.currentPack()->levelCount();
    for (int32_t i = 0; i < levels; ++i) {
        // The record is looked up by player alone, so the catalogue must be set to the pack and
        // level first.
        catalogue.setCurrentLevelIndex(i);
        game::gLevelInfo* record = catalogue.currentLevelRecord(player);
        ASSERT_NE(record, nullptr) << "pack " << pack << " level " << i;
        // A strike counts its own ball and the next two. Frame nine takes two from the last frame,
        // 10 + 10 + 10 = 30, and the last frame's own three balls make 30, so ten frames give 300.
        record->progress =
            i + 1 == levels ? std::vector<int32_t>{10, 10, 10} : std::vector<int32_t>{10};
        // The balls are stored before the win is reported, so levelWon finds the finished frame.
        catalogue.levelWon(player);
    }
}

// The trophies a player earns in play are awarded by the gameplay (its tests and the game's
// follow them); here the shipped packs and trophies work the flags out again from a saved
// profile, as the game does when a player becomes current.
TEST_F(ShippedProgression, ANewPlayerBowlsPerfectGamesAndKeepsThem) {
    game::gPlayer_Solitaire defaultPlayer;
    defaultPlayer.readXml(document("data/share/main/other player.xml"));
    game::gShopTable shop;
    ASSERT_TRUE(shop.load(document("data/share/main/other shop_items.xml")));
    game::gLevelCatalogue catalogue;
    ASSERT_TRUE(catalogue.loadPacks(*repository, password));
    // With a single pack the loop below would not run, and nothing would show that one pack opens
    // the next.
    ASSERT_GE(catalogue.packCount(), 2);

    game::gPlayerList players;
    auto created = std::make_unique<game::gPlayer_Solitaire>(defaultPlayer);
    created->setName(u"Bowler");
    ASSERT_TRUE(players.add(std::move(created)));
    // The list took ownership in add and created is now empty, so the player is reached through
    // the list.
    game::gPlayer_Solitaire* player = players.current();
    player->setCounter(game::kPlayerMoney, 500);

    // Every easy pack but the last at 300: each opens the next, the cup is not reached yet.
    int32_t last = catalogue.packCount() - 1;
    for (int32_t pack = 0; pack < last; ++pack) {
        bowlPerfectPack(catalogue, player, pack);
        EXPECT_EQ(game::packScore(*catalogue.currentPackRecord(player)), 300) << pack;
    }
    // The last pack has not been selected yet, so its record cannot come from playing it.
    ASSERT_NE(player->findPack(catalogue.pack(last)->name()), nullptr) << "the last pack opened";
    EXPECT_FALSE(catalogue.allPacksReached(player, game::kEasy));
    bowlPerfectPack(catalogue, player, last);
    EXPECT_TRUE(catalogue.allPacksReached(player, game::kEasy));
    EXPECT_FALSE(catalogue.allPacksReached(player, game::kHard));
    EXPECT_EQ(player->perfectPacks(300, game::kEasy), catalogue.packCount());

    // Spend in the shop, save, and read it all back.
    const game::gShopItem* slot = shop.shopItem(player, game::kPlayerSlotsAmount);
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(game::buy(slot, player));
    EXPECT_EQ(player->slots(), 3);
    // The process id keeps runs at the same time out of each other's folder.
    std::string folder =
        std::filesystem::temp_directory_path() / ("pinfall-flow-" + std::to_string(::getpid()));
    ASSERT_TRUE(players.save(folder)) << players.lastError();
    game::gPlayerList loaded;
    ASSERT_TRUE(loaded.load(folder));
    ASSERT_NE(loaded.current(), nullptr);
    // The 500 was set before the packs were bowled, so an exact match also shows that the wins
    // paid nothing.
    EXPECT_EQ(loaded.current()->money(), 500 - slot->price);
    EXPECT_EQ(game::packScore(*loaded.current()->findPack(catalogue.pack(0)->name())), 300);
    game::gTrophyManager trophies;
    ASSERT_TRUE(trophies.load(document("data/share/main/other trophies.xml")));
    // Works on the loaded player, so the flags can only come from what the save kept.
    trophies.checkAllTrophies(loaded.current(), catalogue);
    for (const char* name : {"tr_junior_cup", "tr_junior_300_1", "tr_junior_300_3"}) {
        EXPECT_TRUE(trophies.find(name)->earned()) << name;
    }
    // tr_slots stays locked although a slot was bought above.
    for (const char* name : {"tr_pro_cup", "tr_pro_300_1", "tr_money_1", "tr_slots"}) {
        EXPECT_FALSE(trophies.find(name)->earned()) << name;
    }
    // Flags worked out from a profile must not be queued as newly earned.
    EXPECT_TRUE(trophies.earnedQueue().empty());
    std::filesystem::remove_all(folder);
    catalogue.release(*repository);
}

} // namespace
