#pragma once
// The trophy list ("trophy": 1 and 2 turn the pages, 3 leaves), its items (1 frame, 2 picture,
// 3 title, 4 what earns it) and the notice of a newly earned trophy ("trophy_get": 1 picture,
// 2 closes, 3 title, 4 description, 5 the bonus, a format of one number).
#include "engine/gui/pages.h"
#include "engine/gui/window.h"

#include <memory>
#include <string>

namespace TAM {
class TC_GUI_IMAGE;
class TC_GUI_WLABEL;
} // namespace TAM

namespace game {

class gTrophy;

class gItem_Trophy : public TAM::G_PAGES_ITEM {
public:
    enum : int32_t { FRAME = 1, PICTURE = 2, TITLE = 3, DESCRIPTION = 4 };

    gItem_Trophy(int32_t index, const pugi::xml_node& element);

    int32_t width() override { return width_; }
    int32_t height() override { return height_; }
    void onAttach() override;
    void onDetach() override;
    void render() override {}
    void refresh() override;

    // The earned or the locked picture, the title and the description of the trophy.
    void show(const gTrophy* trophy);
    const std::string& name() const { return name_; }
    // The picture's resource name now.
    std::string pictureName() const;

private:
    std::string name_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    TAM::TC_GUI_IMAGE* picture_ = nullptr;
    TAM::TC_GUI_WLABEL* title_ = nullptr;
    TAM::TC_GUI_WLABEL* description_ = nullptr;
    bool attached_ = false;
};

// Draws the items' widgets itself, the items drawing nothing.
class gPages_Trophy : public TAM::gPages {
public:
    TAM::G_PAGES_ITEM* createItem(const pugi::xml_node& element, int32_t index) override;
    void onItemClicked(TAM::G_PAGES_ITEM*) override {}
    void render() override;
};

class SG_WINDOW_TROPHY : public TAM::G_WINDOW, private TAM::TIPagesDelegate {
public:
    enum : int32_t { PREVIOUS = 1, NEXT = 2, CLOSE = 3 };

    explicit SG_WINDOW_TROPHY(const pugi::xml_node& element);

    void render() override;
    int32_t keyDown(int32_t key) override;
    int32_t keyUp(int32_t key) override;
    int32_t mouseMove() override;
    void onShowBegin() override;
    void refresh() override;
    void onAttach() override;
    void onDetach() override;
    void onUpdate() override;
    void onCommand(int32_t id) override;

    gPages_Trophy* pages() const { return pages_.get(); }
    TAM::gPageNumber* marks() const { return marks_.get(); }

private:
    void onPageChanged(int32_t page) override;
    void updatePageButtons();

    std::unique_ptr<gPages_Trophy> pages_;
    std::unique_ptr<TAM::gPageNumber> marks_;
};

class SG_WINDOW_TROPHY_GET : public TAM::G_WINDOW {
public:
    enum : int32_t { PICTURE = 1, CLOSE = 2, TITLE = 3, DESCRIPTION = 4, BONUS = 5 };

    explicit SG_WINDOW_TROPHY_GET(const pugi::xml_node& element);

    void onShowBegin() override;
    void onHidden() override;
    // "set_trophy" with the trophy's index in the trophy manager.
    void onMessage(const std::string& key, int32_t value) override;
    void onCommand(int32_t id) override;

private:
    std::u16string bonusFormat_;
    TAM::TC_GUI_IMAGE* picture_ = nullptr;
    TAM::TC_GUI_WLABEL* title_ = nullptr;
    TAM::TC_GUI_WLABEL* description_ = nullptr;
    TAM::TC_GUI_WLABEL* bonus_ = nullptr;
};

} // namespace game
