/*
 * Shows single pictures, draggable panels and a nine-piece frame, and turns the left button and
 * cursor moves into widget events. Attaching acquires the textures and builds the quads; detaching
 * gives the textures back but keeps the quads, pointed at the default texture. A size asked for
 * before the first attach is remembered and applied once the quads exist. Both panels share one
 * drag sequence, in which a move decides whether the panel is hovered, a press while hovered
 * starts the drag and a release ends it. That sequence tests the hit area, so a panel rebuilds the
 * area when its size changes.
 */
#include "engine/gui/image_panel.h"

#include <algorithm>

namespace TAM {

// -- TC_GUI_IMAGE ---------------------------------------------------------------------------

TC_GUI_IMAGE::TC_GUI_IMAGE(int32_t id, const std::string& texture, int32_t hotSpot)
    : TC_GUI_OBJECT(id), texture_(texture), hotSpot_(hotSpot) {
    type = GUI_TYPE_IMAGE;
}

void TC_GUI_IMAGE::onAttach() {
    TS_TEXTURE* texture = texture_.acquire();
    // Past this check sprite_ is used without another test, so a false result has to leave the
    // method here.
    if (!buildWidgetQuad(sprite_, texture, &transform)) {
        return;
    }
    // -1 marks that no size was asked for. Testing the width is enough because setSize writes both
    // values together.
    if (wantedWidth_ >= 0) {
        sprite_->setSize(static_cast<float>(wantedWidth_), static_cast<float>(wantedHeight_));
    }
    // The hot spot follows the size, the same order that setSize keeps.
    sprite_->setHotSpot(hotSpot_);
}

void TC_GUI_IMAGE::onDetach() {
    texture_.release();
    // The quad outlives the detach, so it must stop pointing at the texture whose use was just
    // given back; get() now answers the default one.
    if (sprite_) {
        sprite_->setTexture(texture_.get());
    }
}

void TC_GUI_IMAGE::setTextureName(const std::string& name) {
    // Read before release(), which ends the hold and with it the sign that the picture was
    // attached. An unattached picture only changes its name and takes the new texture at its next
    // attach.
    bool attached = texture_.held();
    texture_.release();
    texture_.setName(name);
    if (attached && sprite_) {
        sprite_->setTexture(texture_.acquire());
    }
}

void TC_GUI_IMAGE::setSize(int32_t w, int32_t h) {
    wantedWidth_ = w;
    wantedHeight_ = h;
    if (sprite_) {
        sprite_->setSize(static_cast<float>(w), static_cast<float>(h));
        sprite_->setHotSpot(hotSpot_);
    }
}

bool TC_GUI_IMAGE::cursorInside() const {
    if (!sprite_) {
        return false;
    }
    TS_VECTOR2 c = gui_input::cursor();
    // Built afresh from the quad's current size on each call, so a resize leaves no stored area to
    // update.
    return TS_HIT_AREA::rectangle(&transform, sprite_->width(), sprite_->height())
        .contains(c.x, c.y);
}

gGuiEvent* TC_GUI_IMAGE::onKeyDown() {
    // Both tests must hold. With the button down but another key as the last one, no event is
    // raised and pressed_ keeps its value.
    if (!gui_input::isPressed(VK_LBUTTON) || gui_input::lastKey() != VK_LBUTTON) {
        return nullptr;
    }
    // Also stores false for a press elsewhere, so dragging onto the picture and releasing there
    // raises no UP.
    pressed_ = cursorInside();
    return pressed_ ? raise(GUI_EVENT_DOWN) : nullptr;
}

gGuiEvent* TC_GUI_IMAGE::onKeyUp() {
    if (!gui_input::isReleased(VK_LBUTTON)) {
        return nullptr;
    }
    // A click is a press and a release on the picture: a release that ends a press made
    // elsewhere (on the widget below, or before the picture was shown) is none.
    bool wasPressed = pressed_;
    // Cleared whether or not the cursor is still inside, so one press can give at most one UP.
    pressed_ = false;
    return wasPressed && cursorInside() ? raise(GUI_EVENT_UP) : nullptr;
}

gGuiEvent* TC_GUI_IMAGE::onUpdate() {
    // A release that another widget took still ends the press.
    if (pressed_ && g_input != nullptr && g_input->state(VK_LBUTTON) <= 0) {
        pressed_ = false;
    }
    return nullptr;
}

void TC_GUI_IMAGE::render() {
    if (sprite_ && visible) {
        sprite_->draw();
    }
}

// -- dragging -------------------------------------------------------------------------------

gGuiEvent* TC_GUI_DRAGGABLE::onMouseMove() {
    // While dragging, each move ends in GRAB, even for a panel that is not movable, and neither
    // ENTER nor LEAVE is raised.
    if (dragging_) {
        if (movable) {
            // Subtracting the offset keeps the grabbed point under the cursor. A panel at 100,50
            // pressed at 110,55 has offset 10,5, so a move to 130,75 puts it at 120,70. The depth
            // is kept.
            setPosition(cursor.x - offset_.x, cursor.y - offset_.y, transform.position.z);
        }
        // Kept up to date without events, so that a release away from a panel that stays put
        // is no click.
        hovered_ = hitArea_.contains(cursor.x, cursor.y);
        run(onGrab);
        return raise(GUI_EVENT_GRAB);
    }
    bool inside = hitArea_.contains(cursor.x, cursor.y);
    // Compared with the stored state, so ENTER and LEAVE come once per crossing and moves that
    // stay on one side raise nothing.
    if (inside && !hovered_) {
        hovered_ = true;
        run(onEnter);
        return raise(GUI_EVENT_ENTER);
    }
    if (!inside && hovered_) {
        hovered_ = false;
        run(onLeave);
        return raise(GUI_EVENT_LEAVE);
    }
    return nullptr;
}

gGuiEvent* TC_GUI_DRAGGABLE::onKeyDown() {
    if (!gui_input::isPressed(VK_LBUTTON)) {
        return nullptr;
    }
    // Relies on the hover state from the last move. A press elsewhere drops the focus and starts
    // no drag.
    if (!hovered_) {
        focused = false;
        return nullptr;
    }
    TS_VECTOR2 c = gui_input::cursor();
    offset_ = {c.x - transform.position.x, c.y - transform.position.y};
    dragging_ = true;
    focused = true;
    run(onDown);
    return raise(GUI_EVENT_DOWN);
}

gGuiEvent* TC_GUI_DRAGGABLE::onKeyUp() {
    if (!gui_input::isReleased(VK_LBUTTON) || !dragging_) {
        return nullptr;
    }
    // The drag ends with any release, so a panel that cannot follow the cursor out of its
    // area does not stay grabbed; only a release over it is a click.
    dragging_ = false;
    // The drag is already over here; a panel that lost its focus during it gets no UP either.
    if (!hovered_ || !focused) {
        return nullptr;
    }
    run(onUp);
    return raise(GUI_EVENT_UP);
}

// -- TC_GUI_PANEL ---------------------------------------------------------------------------

TC_GUI_PANEL::TC_GUI_PANEL(int32_t id, const std::string& texture)
    : TC_GUI_DRAGGABLE(id), texture_(texture) {
    type = GUI_TYPE_PANEL;
}

void TC_GUI_PANEL::onAttach() {
    TS_TEXTURE* texture = texture_.acquire();
    if (!buildWidgetQuad(sprite_, texture, &transform)) {
        return;
    }
    if (wantedWidth_ >= 0) {
        sprite_->setSize(static_cast<float>(wantedWidth_), static_cast<float>(wantedHeight_));
    }
    sprite_->setHotSpot(HS_MID);
    // Taken after the size is final. A drag changes only transform.position and does not rebuild
    // this area, which is given the transform's address.
    hitArea_ = TS_HIT_AREA::rectangle(&transform, sprite_->width(), sprite_->height());
}

void TC_GUI_PANEL::setSize(int32_t w, int32_t h) {
    wantedWidth_ = w;
    wantedHeight_ = h;
    if (sprite_) {
        sprite_->setSize(static_cast<float>(w), static_cast<float>(h));
        sprite_->setHotSpot(HS_MID);
        hitArea_ = TS_HIT_AREA::rectangle(&transform, sprite_->width(), sprite_->height());
    }
}

void TC_GUI_PANEL::onDetach() {
    texture_.release();
    if (sprite_) {
        sprite_->setTexture(texture_.get());
    }
}

void TC_GUI_PANEL::render() {
    if (sprite_ && visible) {
        sprite_->draw();
    }
}

// -- TC_GUI_PANEL9 --------------------------------------------------------------------------

namespace {

// The values equal (row - 1) * 3 + (column - 1) and index the pieces, textures and sizes alike, so
// they cannot be reordered alone.
enum Piece : size_t {
    TOP_LEFT = 0,
    TOP = 1,
    TOP_RIGHT = 2,
    LEFT = 3,
    CENTRE = 4,
    RIGHT = 5,
    BOTTOM_LEFT = 6,
    BOTTOM = 7,
    BOTTOM_RIGHT = 8,
};

// How each piece repeats its texture when stretched.
uint32_t wrapOf(size_t piece) {
    // Edges repeat along the one axis they stretch on, the centre on both, and corners keep their
    // size. layout() also tiles whatever is not clamped.
    switch (piece) {
    case TOP:
    case BOTTOM:
        return RS_WRAP_REPEAT_U;
    case LEFT:
    case RIGHT:
        return RS_WRAP_REPEAT_V;
    case CENTRE:
        return RS_WRAP_REPEAT;
    default:
        return RS_WRAP_CLAMP;
    }
}

} // namespace

TC_GUI_PANEL9::TC_GUI_PANEL9(int32_t id, const std::array<std::string, 9>& textures)
    : TC_GUI_DRAGGABLE(id) {
    type = GUI_TYPE_PANEL9;
    for (size_t i = 0; i < 9; ++i) {
        textures_[i].setName(textures[i]);
    }
}

void TC_GUI_PANEL9::setTextureName(int32_t row, int32_t column, const std::string& name) {
    if (row < 1 || row > 3 || column < 1 || column > 3) {
        return;
    }
    // Rows and columns count from 1: row 2, column 3 gives 1 * 3 + 2 = 5, which is RIGHT.
    textures_[static_cast<size_t>((row - 1) * 3 + (column - 1))].setName(name);
}

float TC_GUI_PANEL9::pieceWidth(int32_t index) const {
    return textureSizes_[static_cast<size_t>(index)].x;
}

float TC_GUI_PANEL9::pieceHeight(int32_t index) const {
    return textureSizes_[static_cast<size_t>(index)].y;
}

void TC_GUI_PANEL9::onAttach() {
    for (size_t i = 0; i < 9; ++i) {
        TS_TEXTURE* texture = textures_[i].acquire();
        pieces_[i].build(texture, &transform);
        // Sizes are recorded at the first attach only; a piece without a texture keeps 0 by 0 and
        // takes no room in the layout.
        if (!created_ && texture != nullptr) {
            textureSizes_[i] = {static_cast<float>(texture->width),
                                static_cast<float>(texture->height)};
        }
    }
    // Later attaches only hand the pieces their textures again; wrapping, minimum and placement
    // stay from the first.
    if (created_) {
        return;
    }
    created_ = true;
    for (size_t i = 0; i < 9; ++i) {
        if (pieces_[i]) {
            // Replaces just the wrap bits and keeps the rest of the quad's state.
            pieces_[i].quad->state = (pieces_[i].quad->state & ~RS_WRAP_MASK) | wrapOf(i);
        }
    }
    minimumWidth_ = static_cast<int32_t>(pieceWidth(TOP_LEFT) + pieceWidth(TOP_RIGHT));
    minimumHeight_ = static_cast<int32_t>(pieceHeight(RIGHT) + pieceHeight(LEFT));
    // Zero means no size was asked for, so the frame starts at its minimum.
    if (width_ == 0) {
        width_ = minimumWidth_;
    }
    if (height_ == 0) {
        height_ = minimumHeight_;
    }
    layout();
}

void TC_GUI_PANEL9::onDetach() {
    for (size_t i = 0; i < 9; ++i) {
        textures_[i].release();
        pieces_[i].setTexture(textures_[i].get());
    }
}

void TC_GUI_PANEL9::setSize(int32_t w, int32_t h) {
    // Before the first attach the minimum is still 0, so this only stops negative sizes then.
    width_ = std::max(w, minimumWidth_);
    height_ = std::max(h, minimumHeight_);
    layout();
}

void TC_GUI_PANEL9::layout() {
    // The hit area covers the frame as drawn, centred on the widget's position.
    hitArea_ =
        TS_HIT_AREA::rectangle(&transform, static_cast<float>(width_), static_cast<float>(height_),
                               -static_cast<float>(width_) / 2, -static_cast<float>(height_) / 2);
    // Until the first attach there are no texture sizes to place by, so only the hit area is
    // updated.
    if (!created_) {
        return;
    }
    // The centre gets what the corners leave, never less than 0: a width of 100 with corners 16
    // wide leaves 68.
    float cw =
        std::max(0.0f, static_cast<float>(width_) - pieceWidth(TOP_LEFT) - pieceWidth(TOP_RIGHT));
    float ch = std::max(0.0f, static_cast<float>(height_) - pieceHeight(TOP_LEFT) -
                                  pieceHeight(BOTTOM_LEFT));
    struct Place {
        size_t piece;
        int32_t hotSpot;
        float x, y;
        float w, h;
    };
    // Positions are relative to the frame's middle, and each outer piece is anchored on the side
    // or corner that faces the centre. With cw 68 the left corner is anchored at -34 and, 16 wide,
    // reaches -50, half of a width of 100.
    const Place places[] = {
        {CENTRE, HS_MID, 0.0f, 0.0f, cw, ch},
        {TOP_LEFT, HS_DR, -cw / 2, -ch / 2, pieceWidth(TOP_LEFT), pieceHeight(TOP_LEFT)},
        {TOP, HS_MD, 0.0f, -ch / 2, cw, pieceHeight(TOP)},
        {TOP_RIGHT, HS_DL, cw / 2, -ch / 2, pieceWidth(TOP_RIGHT), pieceHeight(TOP_RIGHT)},
        {LEFT, HS_MR, -cw / 2, 0.0f, pieceWidth(LEFT), ch},
        {RIGHT, HS_ML, cw / 2, 0.0f, pieceWidth(RIGHT), ch},
        {BOTTOM_LEFT, HS_UR, -cw / 2, ch / 2, pieceWidth(BOTTOM_LEFT), pieceHeight(BOTTOM_LEFT)},
        {BOTTOM, HS_MU, 0.0f, ch / 2, cw, pieceHeight(BOTTOM)},
        {BOTTOM_RIGHT, HS_UL, cw / 2, ch / 2, pieceWidth(BOTTOM_RIGHT), pieceHeight(BOTTOM_RIGHT)},
    };
    for (const Place& p : places) {
        TS_CHILD_QUAD& piece = pieces_[p.piece];
        if (!piece) {
            continue;
        }
        piece.quad->setSize(p.w, p.h);
        if (wrapOf(p.piece) != RS_WRAP_CLAMP) {
            // Needs the new size, so it follows setSize.
            piece.quad->tileToSize();
        }
        piece.quad->setHotSpot(p.hotSpot);
        piece.transform.position.x = p.x;
        piece.transform.position.y = p.y;
    }
}

void TC_GUI_PANEL9::render() {
    if (!visible) {
        return;
    }
    for (TS_CHILD_QUAD& piece : pieces_) {
        piece.draw();
    }
}

} // namespace TAM
