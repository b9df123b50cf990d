// The shop: each item shows the tier that applies to the player's count, buys only with
// enough money (the exact price leaves 0), a used-up chain shows its sold-out mark, and the
// money label follows purchases and money changes while the shop is shown.
#include "engine/core/events.h"
#include "engine/gui/button.h"
#include "engine/gui/image_panel.h"
#include "engine/gui/label.h"
#include "game/gameplay/signals.h"
#include "game/screens/window_shop.h"
#include "tests/unit/screens/screens_fixture.h"

using namespace TAM;
using screens_test::ScreensTest;

namespace {

// Builds a small shop out of XML and drives it the way a player would. The fixture loads a price
// table, registers a shop window with two item tiles plus a purchase window, and keeps a pointer
// to the shop for its helpers. Tests first set the player's counters, then open the window, then
// click or change the money and read the widgets back by id. The player's counters are the shared
// state: the tiles' tier, price and button all follow from them. This helper makes one tile, whose
// type must match an item name in the price table.
std::string itemXml(const std::string& type) {
    return R"(<item type=")" + type + R"(" gameplayonly="0" size="200 200"><GUI>
        <WLABEL ID="2" FONT="font.xml" FONT_TEXTURE="font.png" TEXT=""/>
        <IMAGE ID="5" TEXTURE="default.png"/>
        <WLABEL ID="3" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="shop_default"/>
        <WLABEL ID="4" FONT="font.xml" FONT_TEXTURE="font.png" TEXT=""/>
        <WLABEL ID="6" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="shop_sold_out" VISIBLE="0"/>
        <WLABEL ID="7" FONT="font.xml" FONT_TEXTURE="font.png" TEXT=""/>
        <BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>0 60</POSITION></BUTTON5></GUI></item>)";
}

class ShopTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        writePicture("default.png", 20, 20);
        writePicture("joker.png", 20, 20);
        // The keys are the names and annotations used by the price table and the layouts. The two
        // %d formats take the owned count and the missing money.
        host.setStrings({{"player_joker_amount", "Joker"},
                         {"player_slots_amount", "Extra slot"},
                         {"shop_joker", "A wild card"},
                         {"shop_default", "More to come"},
                         {"shop_sold_out", "Sold out"},
                         {"shop_owned", "You have %d"},
                         {"shop_need_coins", "%d more coins"}});
        pugi::xml_document table;
        // A nested item is the next tier of the same chain: with 0 jokers the price is 100, with 1
        // it is 250, and with 2 nothing is left to buy. The endless item has no such end.
        table.load_string(R"(<shop>
            <item name="player_joker_amount" price="100" value="1" annotation="shop_joker" image="joker.png">
              <item name="player_joker_amount" price="250" value="2" annotation="shop_joker" image="joker.png"/>
            </item>
            <item name="player_slots_amount" price="40" endless="true" annotation="shop_joker" image="joker.png"/>
          </shop>)");
        host.shop.load(table.document_element());
        // Only the address is handed over, so the hub is a fixture member and not a local of
        // SetUp.
        host.events = &hub;
        host.current = host.createPlayer(u"Ann");
        registerAll({
            windowXml(
                R"(_type="SG_WINDOW_SHOP" _name="shop" _layer="1")",
                R"(<WLABEL ID="2" FONT="font.xml" FONT_TEXTURE="font.png" TEXT=""/>
                         <BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>0 300</POSITION></BUTTON5>)",
                R"(<gPages cols="2" rows="1" interval_x="20" interval_y="0" turn_type="MOMENTAL" pos_x="0" pos_y="0">)" +
                    itemXml("player_joker_amount") + itemXml("player_slots_amount") + "</gPages>"),
            windowXml(R"(_type="G_WINDOW_SIMPLE" _name="purchase_success" _modal="1" _layer="5")",
                      R"(<BUTTON5 ID="1" TEXTURE="btn.png"><POSITION>0 -300</POSITION></BUTTON5>)"),
        });
        shop = static_cast<game::SG_WINDOW_SHOP*>(windows->find("shop"));
    }
    // The counter is written before the signal is raised, so that whoever reacts to the signal
    // reads the new amount.
    void setMoney(int32_t money) {
        host.current->setCounter(game::kPlayerMoney, money);
        hub.raiseNamed(game::SIGNAL_NAMED_VALUE, game::kPlayerMoney, nullptr);
    }
    void open() {
        windows->show("shop", false);
        settle();
    }
    // The index follows the order of the tiles in gPages: 0 is the joker chain, 1 the endless
    // slots.
    game::gPages_Shop_Item* item(size_t i) {
        return static_cast<game::gPages_Shop_Item*>(shop->pages()->item(i));
    }
    // Ids come from itemXml: 2 name, 3 description, 4 price, 6 sold-out mark, 7 owned count.
    std::u16string text(size_t i, int32_t id) {
        return static_cast<TC_GUI_WLABEL*>(item(i)->gui->find(id))->text();
    }
    bool buyEnabled(size_t i) {
        return static_cast<TC_GUI_BUTTON5*>(item(i)->gui->find(1))->state() !=
               TC_GUI_BUTTON5::DISABLED;
    }
    // Clicks the item's buy button where it is drawn.
    void clickBuy(size_t i) {
        // The layout's position is relative to the tile, so the click needs the world position.
        TS_TRANSFORM3 at = item(i)->gui->find(1)->transform.world();
        clickAt(static_cast<int>(at.position.x), static_cast<int>(at.position.y));
        settle();
    }
    std::u16string money() { return static_cast<TC_GUI_WLABEL*>(shop->gui().find(2))->text(); }

    gEventHub hub;
    game::SG_WINDOW_SHOP* shop = nullptr;
};

TEST_F(ShopTest, TheBuyButtonNeedsThePriceAndComesAliveWhenTheMoneyArrivesWhileShown) {
    setMoney(99);
    open();
    EXPECT_EQ(text(0, 2), u"Joker");
    EXPECT_EQ(text(0, 3), u"A wild card");
    EXPECT_EQ(text(0, 4), u"100");
    EXPECT_EQ(money(), u"99");
    EXPECT_FALSE(buyEnabled(0));
    EXPECT_TRUE(buyEnabled(1));
    EXPECT_EQ(text(0, 7), u"You have 0");
    // With 99 of the 100 needed, the click swaps the description for the shortage, 100 - 99 = 1.
    // The money signal below brings the description back.
    clickBuy(0);
    EXPECT_EQ(host.current->jokers(), 0) << "a disabled button buys nothing";
    EXPECT_EQ(text(0, 3), u"1 more coins") << "but says why";
    setMoney(100);
    EXPECT_EQ(money(), u"100");
    EXPECT_TRUE(buyEnabled(0));
    EXPECT_EQ(text(0, 3), u"A wild card");
}

TEST_F(ShopTest, ExactMoneyBuysLeavesNothingAndTheNextTierFollows) {
    setMoney(100);
    open();
    clickBuy(0);
    EXPECT_EQ(host.current->jokers(), 1);
    EXPECT_EQ(host.current->money(), 0);
    EXPECT_EQ(money(), u"0");
    EXPECT_EQ(text(0, 4), u"250");
    EXPECT_EQ(text(0, 7), u"You have 1") << "the price rose with what the player has";
    EXPECT_FALSE(buyEnabled(0));
    // The other tile must react to this purchase too: 0 left does not cover its price of 40.
    EXPECT_FALSE(buyEnabled(1));
    EXPECT_TRUE(windows->isShown("purchase_success"));
}

TEST_F(ShopTest, AUsedUpChainShowsTheLayoutsDescriptionAndPictureTheSoldOutMarkAndNoPrice) {
    host.current->setCounter("player_joker_amount", 2);
    // Plenty of money, so the disabled button can only come from the used-up chain.
    setMoney(1000);
    open();
    EXPECT_EQ(text(0, 3), u"More to come") << "the layout's own description";
    EXPECT_EQ(static_cast<TC_GUI_IMAGE*>(item(0)->gui->find(5))->textureName(), "default.png");
    EXPECT_EQ(text(0, 4), u"");
    EXPECT_TRUE(item(0)->gui->find(6)->visible);
    EXPECT_EQ(text(0, 6), u"Sold out");
    EXPECT_FALSE(buyEnabled(0));
    EXPECT_FALSE(item(0)->available());
    // The endless tier next to it sells on.
    EXPECT_FALSE(item(1)->gui->find(6)->visible);
    EXPECT_EQ(static_cast<TC_GUI_IMAGE*>(item(1)->gui->find(5))->textureName(), "joker.png");
}

TEST_F(ShopTest, ClosingResumesTheLevelAndMovesTheTutorialOn) {
    open();
    // Drops what opening recorded, so the last check sees only what closing causes.
    host.take();
    // The close button sits at 0 300 from the screen's centre, which is 512, 384 here.
    clickAt(512, 384 + 300);
    settle();
    EXPECT_FALSE(windows->isShown("shop"));
    EXPECT_EQ(host.take(), (std::vector<std::string>{"level level_resume"}));
}

} // namespace
