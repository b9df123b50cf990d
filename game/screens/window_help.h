#pragma once
// The rules ("help"): pages the player turns with two buttons. 2 closes the window, 3 turns
// back, 4 turns on; the page stays where it was when the window opens again.
#include "engine/gui/pages.h"
#include "engine/gui/window.h"

namespace game {

// One page of the rules: its own layout, whose wide labels are keys of the string table.
class gHelpItem : public TAM::G_PAGES_ITEM {
public:
    gHelpItem(int32_t index, const pugi::xml_node& element);

    int32_t width() override { return static_cast<int32_t>(width_); }
    int32_t height() override { return static_cast<int32_t>(height_); }
    void onAttach() override;
    void onDetach() override;
    void render() override;

private:
    float width_ = 0.0f;
    float height_ = 0.0f;
};

class gPages_Help : public TAM::gPages {
public:
    TAM::G_PAGES_ITEM* createItem(const pugi::xml_node& element, int32_t index) override;
    void onItemClicked(TAM::G_PAGES_ITEM*) override {}
};

class SG_WINDOW_HELP : public TAM::G_WINDOW {
public:
    enum : int32_t { CLOSE = 2, PREVIOUS = 3, NEXT = 4 };

    explicit SG_WINDOW_HELP(const pugi::xml_node& element);
    void onCommand(int32_t id) override;

    // Null when the window file has no pages.
    gPages_Help* pages() const { return pages_; }

private:
    gPages_Help* pages_ = nullptr; // owned by the window's bots
};

} // namespace game
