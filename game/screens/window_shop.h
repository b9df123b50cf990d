#pragma once
// The shop ("shop": 1 leaves, 2 shows the player's money): a pager of items, each selling one
// counter of the player by the tier of its chain that applies now (1 buy, 2 title,
// 3 description, 4 price, 5 picture, 6 shown only when the chain is used up).
#include "engine/core/events.h"
#include "engine/gui/pages.h"
#include "engine/gui/window.h"

#include <string>

namespace game {

class gShopItem;
class SG_WINDOW_SHOP;

class gPages_Shop_Item : public TAM::G_PAGES_ITEM {
public:
    enum : int32_t {
        BUY = 1,
        TITLE = 2,
        DESCRIPTION = 3,
        PRICE = 4,
        PICTURE = 5,
        SOLD_OUT = 6,
        OWNED = 7
    };

    gPages_Shop_Item(int32_t index, const pugi::xml_node& element);

    int32_t width() override { return width_; }
    int32_t height() override { return height_; }
    void onAttach() override;
    void onDetach() override;
    void render() override;
    int32_t keyDown(int32_t key) override;
    int32_t keyUp(int32_t key) override;
    int32_t mouseMove() override;
    void refresh() override;

    // Takes the tier that applies to the current player and shows it.
    void refreshData();
    void fillWidgets();

    const std::string& type() const { return type_; }
    int32_t price() const { return price_; }
    bool available() const { return available_; }
    bool gameplayOnly() const { return gameplayOnly_; }
    // True while the item says why its Buy was refused (the coins it still needs).
    bool tellsWhy() const { return tellingWhy_; }

private:
    std::string defaultAnnotation_;
    std::string defaultImage_;
    std::string type_;
    std::string annotation_;
    std::string image_;
    int32_t price_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    const gShopItem* shopItem_ = nullptr;
    bool attached_ = false;
    bool gameplayOnly_ = false;
    bool available_ = true;
    bool tellingWhy_ = false;
};

class gPagesShop : public TAM::gPages {
public:
    TAM::G_PAGES_ITEM* createItem(const pugi::xml_node& element, int32_t index) override;
    void onItemClicked(TAM::G_PAGES_ITEM* item) override;
    // Buys one of the item's type for the current player; true when bought.
    bool buy(const std::string& type);
    void setWindow(SG_WINDOW_SHOP* window) { window_ = window; }

private:
    SG_WINDOW_SHOP* window_ = nullptr;
};

class SG_WINDOW_SHOP : public TAM::G_WINDOW, private TAM::gListener {
public:
    enum : int32_t { CLOSE = 1, MONEY = 2 };
    static constexpr const char* kPurchaseNotice = "purchase_success";

    explicit SG_WINDOW_SHOP(const pugi::xml_node& element);
    ~SG_WINDOW_SHOP() override;

    void render() override;
    int32_t keyDown(int32_t key) override;
    int32_t keyUp(int32_t key) override;
    int32_t mouseMove() override;
    void onShowBegin() override;
    void onHidden() override;
    void refresh() override;
    void onAttach() override;
    void onDetach() override;
    void onCommand(int32_t id) override;

    gPagesShop* pages() const { return pages_.get(); }
    // What a change of a counter does (signal 15): money changes follow on the label and the
    // items.
    void counterChanged(const std::string& name);
    // After a purchase: the money label and the notice.
    void purchased();

private:
    static void namedValue(void* self, const std::string& name, TAM::gAny* value);
    void showMoney();
    void refreshItems();

    std::unique_ptr<gPagesShop> pages_;
};

} // namespace game
