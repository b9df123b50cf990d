#pragma once
// The rules ("help"): pages the player turns with two buttons. 2 closes the window, 3 turns
// back, 4 turns on; the page stays where it was when the window opens again.
#include "engine/gui/pages.h"
#include "engine/gui/window.h"

#include <vector>

namespace game {

// One page of the rules: its own layout, whose wide labels are keys of the string table. A
// picture may show one cell of a sheet (a card of the card sheet, one pin of the pin row):
// <frame id="30" grid="13 6" cell="5" scale="0.8"/> names the IMAGE, the sheet's columns and
// rows, the cell and an optional scale.
class gHelpItem : public TAM::G_PAGES_ITEM {
public:
    gHelpItem(int32_t index, const pugi::xml_node& element);

    int32_t width() override { return static_cast<int32_t>(width_); }
    int32_t height() override { return static_cast<int32_t>(height_); }
    void onAttach() override;
    void onDetach() override;
    void render() override;

private:
    struct Frame {
        int32_t id = 0;
        int32_t columns = 1;
        int32_t rows = 1;
        int32_t cell = 0;
        float scale = 1.0f;
    };
    void applyFrames();

    float width_ = 0.0f;
    float height_ = 0.0f;
    std::vector<Frame> frames_;
};

class gPages_Help : public TAM::gPages {
public:
    TAM::G_PAGES_ITEM* createItem(const pugi::xml_node& element, int32_t index) override;
    void onItemClicked(TAM::G_PAGES_ITEM*) override {}
};

// The buttons show where there is a page to turn to; the page and the buttons stay as they
// were when the window opens again.
class SG_WINDOW_HELP : public TAM::G_WINDOW {
public:
    enum : int32_t { CLOSE = 2, PREVIOUS = 3, NEXT = 4 };

    explicit SG_WINDOW_HELP(const pugi::xml_node& element);
    void onCommand(int32_t id) override;

    // Null when the window file has no pages.
    gPages_Help* pages() const { return pages_; }

private:
    void showTurnButtons();

    gPages_Help* pages_ = nullptr; // owned by the window's bots
};

} // namespace game
