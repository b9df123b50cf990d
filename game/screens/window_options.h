#pragma once
// The options ("options"): the current player's volumes, game cursor and card look, and the
// game's full-screen setting. Every change shows at once (the volume follows the slider while
// it moves, the board takes a new card back as soon as it is ticked); OK saves, Cancel puts
// back everything as it was when the window opened.
#include "engine/graphics/mesh.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/pages.h"
#include "engine/gui/window.h"

#include <memory>
#include <vector>

namespace game {

class gPlayer_Solitaire;
class sgCardSheet;

// One card picture cut from the board's own card sheet, so the options show exactly the look
// the board takes: a back, or a face with its value. It follows the sheet as it changes.
class gCardPicture {
public:
    enum Kind { BACK, FACE };

    // back: id -1 is the back the sheet holds now; face: id is the value frame.
    gCardPicture(Kind kind, int32_t id, float x, float y, float scale,
                 const TAM::TS_TRANSFORM3* parent);

    // Nothing without a sheet or its texture.
    void draw(const sgCardSheet* sheet);
    // Whether a picture point lies on the card as it was last drawn.
    bool contains(const TAM::TS_VECTOR2& point) const;
    // The frames the last draw showed, bottom first.
    const std::vector<int32_t>& drawnFrames() const { return drawn_; }

private:
    void drawFrame(const sgCardSheet& sheet, int32_t frame);

    Kind kind_;
    int32_t id_;
    TAM::TS_TRANSFORM3 transform_;
    TAM::TC_QUAD quad_;
    std::vector<int32_t> drawn_;
};

// One choice of a card-look pager: a check box, or nothing without the item's "checkbox".
// With "back" the choice also shows that card back beside its box (the pager's
// "picture_x", "picture_y" and "picture_scale" place it); a click on the picture is a click
// on the box.
class gOptionsPagesItem : public TAM::G_PAGES_ITEM {
public:
    gOptionsPagesItem(int32_t index, const pugi::xml_node& element);

    int32_t width() override;
    int32_t height() override;
    void onAttach() override;
    void onDetach() override;
    void render() override;
    void update() override;
    int32_t keyDown(int32_t key) override;
    int32_t keyUp(int32_t key) override;
    int32_t mouseMove() override;
    void refresh() override {}
    // A radio item: the keyboard focus rests on its box.
    bool takesFocus() const override { return checkbox_ != nullptr; }

    // Ticks or clears the box without an event.
    void setSelected(bool value);
    TAM::TC_GUI_CHECKBOX5* checkbox() const { return checkbox_.get(); }
    const gCardPicture* picture() const { return picture_.get(); }

private:
    // The pointer as the box sees it: on the picture it stands on the box.
    TAM::TS_VECTOR2 cursorForBox() const;

    std::unique_ptr<TAM::TC_GUI_CHECKBOX5> checkbox_;
    std::unique_ptr<gCardPicture> picture_;
};

// A grid of check boxes that acts as a radio group: exactly one stays ticked.
class gOptionsPages : public TAM::gPages {
public:
    static constexpr int32_t kNone = 100500;

    TAM::G_PAGES_ITEM* createItem(const pugi::xml_node& element, int32_t index) override;
    void onItemClicked(TAM::G_PAGES_ITEM* item) override;

    // Ids outside 0 .. item count - 1 change nothing.
    void select(int32_t id);
    void deselectAll();
    // The ticked item's index, or kNone.
    int32_t selectedId() const;

private:
    gOptionsPagesItem* selected_ = nullptr;
};

class SG_WINDOW_OPTIONS : public TAM::G_WINDOW {
public:
    enum : int32_t {
        OK = 3,
        CANCEL = 4,
        CREDITS = 6,
        FULLSCREEN = 7,
        GAME_CURSOR = 8,
        SOUND = 9,
        MUSIC = 10,
        FULLSCREEN_CAPTION = 11,
    };

    explicit SG_WINDOW_OPTIONS(const pugi::xml_node& element);
    ~SG_WINDOW_OPTIONS() override;

    void render() override;
    int32_t keyDown(int32_t key) override;
    int32_t keyUp(int32_t key) override;
    int32_t mouseMove() override;
    void onShowBegin() override;
    void onAttach() override;
    void onDetach() override;
    void onCommand(int32_t id) override;
    // Shows the display mode as it is now.
    void refresh() override;

    gOptionsPages* facesPages() const { return facesPages_.get(); }
    std::vector<TAM::gPages*> ownPagers() const override {
        return {facesPages_.get(), backsPages_.get()};
    }
    gOptionsPages* backsPages() const { return backsPages_.get(); }
    // The preview of the chosen look ("cardPreview": its "face" and "back" children).
    const std::vector<std::unique_ptr<gCardPicture>>& preview() const { return preview_; }
    const gPlayer_Solitaire* backup() const { return backup_.get(); }

private:
    // Stores the value of a control on the player and raises its option event.
    void apply(int32_t id);
    void restore();

    gPlayer_Solitaire* player_ = nullptr;
    std::unique_ptr<gPlayer_Solitaire> backup_;
    bool fullscreenBackup_ = false;
    std::unique_ptr<gOptionsPages> facesPages_;
    std::unique_ptr<gOptionsPages> backsPages_;
    std::vector<std::unique_ptr<gCardPicture>> preview_;
};

} // namespace game
