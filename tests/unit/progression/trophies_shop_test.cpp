// Trophies and the shop, over small tables and over the files the game ships.
#include "engine/resources/plist.h"
#include "engine/resources/string_table.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/save_files.h"
#include "game/progression/shop.h"
#include "game/progression/trophies.h"
#include "tests/unit/progression/progression_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <set>

namespace {

using game::gTrophyCondition;

// With the variable unset, the tests have to run from the root of the source tree, because . is
// taken instead.
std::string sourceFile(const std::string& name) {
    const char* source = std::getenv("PINFALL_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/" + name;
}

// The document is declared first, so it is destroyed last and outlives the manager loaded from it.
struct TrophyTable {
    explicit TrophyTable(const char* xml) {
        // An ASSERT macro returns from the function it stands in, in a form that does not compile
        // in a constructor, hence EXPECT.
        EXPECT_TRUE(document.load_string(xml));
        EXPECT_TRUE(manager.load(document.document_element()));
    }
    pugi::xml_document document;
    game::gTrophyManager manager;
};

// The pieces go into the XML as they stand, so the operator has to come with its angle brackets
// already escaped.
std::string trophy(const std::string& name, const std::string& type, const std::string& value,
                   const std::string& op) {
    return "<t name='" + name + "' bonus='50'><condition value_type='" + type + "' value='" +
           value + "' operator='" + op + "'/></t>";
}

// An int condition divides the value by the target in whole numbers and judges the quotient
// against 1: 999 / 1000 = 0 fails, 10 / 10 = 1 is not above 1, and -3 / 10 = 0 is below it. The
// operator == is not plain equality, as 25 against 10 gives 2 and still passes.
TEST(Trophies, ConditionsAsTheyEvaluate) {
    struct Case {
        const char* type;
        const char* target;
        const char* op;
        gTrophyCondition value;
        bool earned;
    } cases[] = {
        {"int", "1000", "&gt;=", gTrophyCondition::ofInt(999), false}, // integer division: 0
        {"int", "1000", "&gt;=", gTrophyCondition::ofInt(1000), true},
        {"int", "10", "==", gTrophyCondition::ofInt(25), true}, // 25 / 10 = 2
        {"int", "10", "==", gTrophyCondition::ofInt(9), false},
        {"int", "10", "&gt;", gTrophyCondition::ofInt(10), false},
        {"int", "10", "&lt;", gTrophyCondition::ofInt(-3), true},
        {"int", "10", "!=", gTrophyCondition::ofInt(10), false},
        {"int", "10", "&lt;=", gTrophyCondition::ofInt(10), true},
        {"int", "5", "what", gTrophyCondition::ofInt(5), true},    // unknown operator means >=
        {"int", "-2", "&gt;=", gTrophyCondition::ofInt(4), false}, // 4 / -2 < 1
        // A target of 0 is met once the value has reached it.
        {"int", "0", "&gt;=", gTrophyCondition::ofInt(0), true},
        {"int", "0", "==", gTrophyCondition::ofInt(7), true},
        {"int", "0", "&gt;=", gTrophyCondition::ofInt(-1), false},
        {"float", "0", "==", gTrophyCondition::ofInt(0), true}, // float slot of V is 0
        {"uint", "0", "&gt;=", gTrophyCondition::ofInt(0), true},
        {"bool", "true", "==", gTrophyCondition::ofBool(true), true},
        {"bool", "true", "==", gTrophyCondition::ofBool(false), false},
        {"bool", "yes", "&gt;=", gTrophyCondition::ofBool(true), true},
        {"bool", "false", "!=", gTrophyCondition::ofBool(true), true},
        {"text", "1", "==", gTrophyCondition::ofBool(true), true}, // unknown type means bool
    };
    // Each row builds its own table, so no earned flag carries over from one row to the next.
    for (const Case& c : cases) {
        std::string xml = "<r>" + trophy("tr", c.type, c.target, c.op) + "</r>";
        TrophyTable table(xml.c_str());
        EXPECT_EQ(table.manager.check("tr", c.value), c.earned)
            << c.type << " " << c.target << " " << c.op;
    }
}

TEST(Trophies, FloatAndUnsignedSlots) {
    TrophyTable table("<r><t name='f'><condition value_type='float' value='0.5' operator='=='/>"
                      "</t><t name='u'><condition value_type='uint' value='4000000000' "
                      "operator='&gt;'/></t><t name='n'><condition value_type='float' "
                      "value='1' operator='!='/></t></r>");
    // One value object is filled slot by slot, and each condition reads the slot of its own type:
    // while u is checked, the float slot still holds 0.5.
    gTrophyCondition value;
    value.floatValue = 0.49f;
    EXPECT_FALSE(table.manager.check("f", value));
    value.floatValue = 0.5f;
    EXPECT_TRUE(table.manager.check("f", value));
    // A whole-number quotient would be 1 here, which is not above 1, so this passes only if the
    // two numbers are compared directly.
    value.uintValue = 4000000001u;
    EXPECT_TRUE(table.manager.check("u", value)); // compared unsigned
    // NaN is unequal to every number, so != holds.
    value.floatValue = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(table.manager.check("n", value));
}

// The value 100 would meet each int condition here, so every refusal comes from the shape of the
// trophy: two conditions, none, one with a name, one without an operator, or a name the table does
// not hold.
TEST(Trophies, NeverEarnedCases) {
    TrophyTable table("<r><t name='two'><condition value_type='int' value='1' operator='&gt;='/>"
                      "<condition value_type='int' value='1' operator='&gt;='/></t>"
                      "<t name='none'/>"
                      "<t name='named'><condition name='money' value_type='int' value='1' "
                      "operator='&gt;='/></t>"
                      "<t name='skipped'><condition value_type='int' value='1'/></t></r>");
    EXPECT_EQ(table.manager.size(), 4u);
    for (const char* name : {"two", "none", "named", "skipped", "unknown"}) {
        EXPECT_FALSE(table.manager.check(name, gTrophyCondition::ofInt(100))) << name;
    }
    // The condition without an operator is dropped at load, while its trophy stays in the table.
    EXPECT_TRUE(table.manager.find("skipped")->conditions().empty());
}

// awardTrophy gives the trophy when it is newly earned, and null when the condition fails or the
// trophy is already held. A new one is queued for display, and the bonus goes to the player if
// there is one.
TEST(Trophies, AwardPaysAndQueuesOnceAndReevaluationIsSilent) {
    TrophyTable table(("<r>" + trophy("tr_money_1", "int", "1000", "&gt;=") +
                       trophy("tr_slots", "int", "3", "&gt;=") +
                       trophy("tr_junior_cup", "bool", "true", "==") + "</r>")
                          .c_str());
    game::gPlayer_Solitaire player;
    player.setCounter(game::kPlayerMoney, 999);
    EXPECT_EQ(table.manager.awardTrophy("tr_money_1", gTrophyCondition::ofInt(999), &player),
              nullptr);
    // The value passed in decides, not the player's counter, which still stands at 999.
    EXPECT_NE(table.manager.awardTrophy("tr_money_1", gTrophyCondition::ofInt(1000), &player),
              nullptr);
    EXPECT_EQ(player.money(), 999 + 50);
    EXPECT_EQ(table.manager.awardTrophy("tr_money_1", gTrophyCondition::ofInt(5000), &player),
              nullptr);
    player.setCounter(game::kPlayerSlotsAmount, 3);
    table.manager.awardTrophy("tr_slots", gTrophyCondition::ofInt(3), nullptr);
    // Shown in the order earned.
    EXPECT_EQ(table.manager.takeNextEarned()->name(), "tr_money_1");
    EXPECT_EQ(table.manager.takeNextEarned()->name(), "tr_slots");
    EXPECT_EQ(table.manager.takeNextEarned(), nullptr);
    EXPECT_EQ(player.money(), 1049); // no player, no bonus

    // Another player: flags worked out again, nothing paid or queued.
    game::gPlayer_Solitaire other;
    game::gLevelCatalogue noPacks; // every pack reached when there are none
    // The flags describe the player checked last: the two trophies earned above go off for this
    // one and come back when the first player is checked.
    table.manager.checkAllTrophies(&other, noPacks);
    EXPECT_FALSE(table.manager.find("tr_money_1")->earned());
    EXPECT_FALSE(table.manager.find("tr_slots")->earned());
    EXPECT_TRUE(table.manager.find("tr_junior_cup")->earned());
    table.manager.checkAllTrophies(&player, noPacks);
    EXPECT_TRUE(table.manager.find("tr_money_1")->earned());
    EXPECT_TRUE(table.manager.find("tr_slots")->earned());
    EXPECT_TRUE(table.manager.earnedQueue().empty());
    EXPECT_EQ(player.money(), 1049);
    // A null player leaves the flags as they were.
    table.manager.checkAllTrophies(nullptr, noPacks);
    EXPECT_TRUE(table.manager.find("tr_money_1")->earned());
}

// The memory of an earned trophy lies with the player, not in the manager's flags alone. Without
// it, 300 coins would fail the target of 1000, and the bonus could be collected again after each
// visit to the shop.
TEST(Trophies, AMoneyTrophyStaysEarnedWhenTheCoinsAreSpent) {
    TrophyTable table(("<r>" + trophy("tr_money_1", "int", "1000", "&gt;=") + "</r>").c_str());
    game::gLevelCatalogue noPacks;
    game::gPlayer_Solitaire player;
    player.setCounter(game::kPlayerMoney, 1000);
    ASSERT_NE(table.manager.awardTrophy("tr_money_1", gTrophyCondition::ofInt(1000), &player),
              nullptr);
    table.manager.takeNextEarned();
    // Spent in the shop, then the game starts again: the flags are worked out anew.
    player.setCounter(game::kPlayerMoney, 300);
    table.manager.checkAllTrophies(&player, noPacks);
    EXPECT_TRUE(table.manager.find("tr_money_1")->earned());
    // Back over the mark: no second notice, no second bonus.
    player.setCounter(game::kPlayerMoney, 1200);
    table.manager.resetAll();
    // Even after resetAll the player's record blocks a second award, so 1200 does not become 1250,
    // yet the trophy shows as earned again.
    EXPECT_EQ(table.manager.awardTrophy("tr_money_1", gTrophyCondition::ofInt(1200), &player),
              nullptr);
    EXPECT_TRUE(table.manager.find("tr_money_1")->earned());
    EXPECT_TRUE(table.manager.earnedQueue().empty());
    EXPECT_EQ(player.money(), 1200);
}

TEST(Trophies, TheShippedFileHoldsEveryTrophyTheGameChecks) {
    pugi::xml_document document;
    ASSERT_TRUE(
        document.load_file(sourceFile("assets/data/share/main/other/trophies.xml").c_str()));
    game::gTrophyManager manager;
    ASSERT_TRUE(manager.load(document.document_element()));
    std::set<std::string> names;
    for (size_t i = 0; i < manager.size(); ++i) {
        const game::gTrophy* t = manager.at(i);
        names.insert(t->name());
        // A trophy with no condition, two, or a named one would load but could never be earned.
        EXPECT_EQ(t->conditions().size(), 1u) << t->name();
        EXPECT_TRUE(t->conditions()[0].name.empty()) << t->name();
        EXPECT_GT(t->bonus(), 0) << t->name();
        EXPECT_FALSE(t->imageOpen().empty());
        EXPECT_FALSE(t->imageClosed().empty());
    }
    std::set<std::string> expected = {"tr_slots", "tr_junior_cup", "tr_pro_cup"};
    for (const char* stem :
         {"tr_joker_", "tr_shuffle_", "tr_strike_", "tr_money_", "tr_junior_300_", "tr_pro_300_"}) {
        for (int i = 1; i <= 3; ++i) {
            expected.insert(stem + std::to_string(i));
        }
    }
    // 3 single names and 6 chains of 3 make 21. Comparing whole sets catches a missing trophy as
    // well as an unexpected one.
    EXPECT_EQ(names, expected);
    // Tiers rise: the first tier of a chain is earned before the second.
    EXPECT_TRUE(manager.check("tr_money_1", gTrophyCondition::ofInt(1000)));
    EXPECT_FALSE(manager.check("tr_money_2", gTrophyCondition::ofInt(1000)));
    EXPECT_TRUE(manager.check("tr_junior_cup", gTrophyCondition::ofBool(true)));
}

// Google Test builds a new fixture for each test, so the table and the player start fresh each
// time.
class Shop : public ::testing::Test {
protected:
    void load(const char* xml) {
        ASSERT_TRUE(document.load_string(xml));
        ASSERT_TRUE(table.load(document.document_element()));
    }
    // Gives -1 when no tier is on offer to the player.
    int32_t price(const std::string& name) {
        const game::gShopItem* item = table.shopItem(&player, name);
        return item == nullptr ? -1 : item->price;
    }
    pugi::xml_document document;
    game::gShopTable table;
    game::gPlayer_Solitaire player;
};

// Each item holds the next tier, and a tier applies while the player's count is below its value.
// From 2 slots the chain runs 2 < 3 for 100, 3 < 4 for 250 and 4 < 5 for 600; at 5 no tier is
// left.
TEST_F(Shop, TierChainsAndBuying) {
    load("<s><item name='player_slots_amount' value='3' price='100'>"
         "<item name='player_slots_amount' value='4' price='250'>"
         "<item name='player_slots_amount' value='5' price='600'/></item></item>"
         "<item name='player_joker_amount' value='2' price='10'>"
         "<item name='player_joker_amount' endless='yes' price='30'/></item>"
         "<item name='gift' value='0' price='1'><item name='gift' value='1' price='7'/></item>"
         "</s>");
    // 100 + 250 + 600 = 950, so the third purchase takes the last coin.
    player.setCounter(game::kPlayerMoney, 950);
    EXPECT_EQ(price("player_slots_amount"), 100); // 2 slots
    // The item is looked up anew for each purchase, since buying raises the count and so changes
    // the tier.
    EXPECT_TRUE(game::buy(table.shopItem(&player, "player_slots_amount"), &player));
    EXPECT_EQ(price("player_slots_amount"), 250);
    EXPECT_TRUE(game::buy(table.shopItem(&player, "player_slots_amount"), &player));
    EXPECT_EQ(price("player_slots_amount"), 600);
    EXPECT_TRUE(game::buy(table.shopItem(&player, "player_slots_amount"), &player));
    EXPECT_EQ(player.slots(), 5);
    EXPECT_EQ(player.money(), 0);                // exactly the price leaves 0
    EXPECT_EQ(price("player_slots_amount"), -1); // sold out

    for (int jokers : {0, 1}) {
        player.setCounter(game::kPlayerJokerAmount, jokers);
        EXPECT_EQ(price("player_joker_amount"), 10);
    }
    for (int jokers : {2, 50, 100000}) {
        player.setCounter(game::kPlayerJokerAmount, jokers);
        EXPECT_EQ(price("player_joker_amount"), 30); // the endless tier
    }
    // The price is 30 and the money 0; a refused purchase must leave the joker count alone.
    EXPECT_FALSE(game::buy(table.shopItem(&player, "player_joker_amount"), &player)); // no money
    EXPECT_EQ(player.jokers(), 100000);

    // A name without "player_" is matched with a count of 0: the first tier with a positive
    // limit applies.
    EXPECT_EQ(price("gift"), 7);
    EXPECT_EQ(table.shopItem(nullptr, "player_joker_amount"), nullptr);
    EXPECT_FALSE(game::buy(nullptr, &player));
    // find takes the count itself and gives a real item here, so the null player is the sole
    // reason for the refusal.
    EXPECT_FALSE(game::buy(table.find("gift", 0), nullptr));
}

// Prices may stay level but must not fall. Counts 0 to 4 are tried because the slots chain has no
// tier from 5 on.
TEST_F(Shop, TheShippedItemsRiseInPrice) {
    pugi::xml_document shipped;
    ASSERT_TRUE(
        shipped.load_file(sourceFile("assets/data/share/main/other/shop_items.xml").c_str()));
    ASSERT_TRUE(table.load(shipped.document_element()));
    for (const char* name :
         {"player_joker_amount", "player_shuffle_amount", "player_slots_amount"}) {
        int32_t last = 0;
        for (int32_t count = 0; count < 5; ++count) {
            const game::gShopItem* item = table.find(name, count);
            ASSERT_NE(item, nullptr) << name << " " << count;
            EXPECT_GE(item->price, last) << name;
            EXPECT_FALSE(item->annotation.empty());
            last = item->price;
        }
    }
    EXPECT_EQ(table.find("player_slots_amount", 2)->price, 100);
    EXPECT_EQ(table.find("player_slots_amount", 5), nullptr);
    EXPECT_NE(table.find("player_joker_amount", 1000), nullptr);
}

TEST(ShippedData, DefaultPlayerAndEdition) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(sourceFile("assets/data/share/main/other/player.xml").c_str()));
    game::gPlayer_Solitaire player;
    player.readXml(document.document_element());
    EXPECT_EQ(player.slots(), 2);
    EXPECT_GT(player.jokers(), 0);
    EXPECT_GT(player.reshuffles(), 0);
    EXPECT_EQ(player.soundVolume(), 50.0f);
    for (int which : {game::kEasy, game::kHard}) {
        ASSERT_EQ(player.packs(which).size(), 1u);
        EXPECT_EQ(player.packs(which)[0].name, "Pack01");
        ASSERT_EQ(player.packs(which)[0].levels.size(), 1u);
        EXPECT_TRUE(player.packs(which)[0].levels[0].isOpen);
    }
    // The hard pack is there with an open level, so having one does not unlock the mode.
    EXPECT_FALSE(player.hardModeUnlocked());
}

TEST(ShippedData, TheEditionAndEveryTextKeyTheDataNames) {
    std::vector<uint8_t> bytes =
        progression_test::readBytes(sourceFile("assets/data/share/main/other/editions.plist"));
    TAM::gAny editions;
    TAM::readPlist(editions, bytes.data(), bytes.size());
    TAM::gAny edition = game::selectEdition(editions, "pinfall");
    const TAM::gAnyMap* settings = edition.as<TAM::gAnyMap>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(*settings->at("bowling").as<bool>(), true);
    for (const char* key : {"company", "product", "player", "trophies", "tutorial", "scenes"}) {
        ASSERT_TRUE(settings->count(key)) << key;
        EXPECT_FALSE(settings->at(key).as<std::string>()->empty()) << key;
    }
    // A space, not a slash, stands between folder and file name, so the value is no path as it
    // stands.
    EXPECT_EQ(*settings->at("trophies").as<std::string>(), "data/share/main/other trophies.xml");
    EXPECT_EQ(*settings->at("player").as<std::string>(), "data/share/main/other player.xml");
    // Built from company and product: changing either would move the folder, and existing saves
    // would no longer be found.
    EXPECT_EQ(game::saveFolderFor("/d", edition), "/d/PinfallGames/PinfallSolitaire/");

    pugi::xml_document strings;
    ASSERT_TRUE(strings.load_file(sourceFile("assets/data/en/strings.xml").c_str()));
    TAM::gStringTable table;
    table.load(strings);
    // These keys are listed by hand, while those of trophies and shop are collected from their
    // files, so a new save notice has to be added here.
    std::vector<std::string> keys = {"save_damaged_restored", "save_damaged_partial",
                                     "save_damaged_empty",    "save_missing_restored",
                                     "save_backup_damaged",   "save_backup_damaged_empty",
                                     "save_failed",           "pack_01_name"};
    pugi::xml_document trophies;
    ASSERT_TRUE(
        trophies.load_file(sourceFile("assets/data/share/main/other/trophies.xml").c_str()));
    for (pugi::xml_node t : trophies.document_element().children("trophy")) {
        keys.push_back(t.attribute("name").value());
        keys.push_back(t.attribute("desc").value());
    }
    pugi::xml_document shop;
    ASSERT_TRUE(shop.load_file(sourceFile("assets/data/share/main/other/shop_items.xml").c_str()));
    // Later tiers are nested inside earlier items, so every depth has to be searched.
    for (pugi::xpath_node item : shop.select_nodes("//item")) {
        keys.push_back(item.node().attribute("annotation").value());
    }
    for (const std::string& key : keys) {
        // This is taken as the table's answer for a key it does not have.
        EXPECT_NE(table.text(key), "etwas") << key;
    }
}

} // namespace
