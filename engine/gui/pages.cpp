/*
 * Shows a grid of items page by page. The pager makes its items from XML, parents them to its one
 * transform and turns pages by moving that transform, so the items keep the places layout gave
 * them. A slide effect holds a pointer to the transform, shifts it by drag or by a timed move, and
 * reports each arrival back; that report is what changes the pager's current page. Mouse messages
 * reach the slide effect first and then the items of the current page. Items are placed on attach,
 * after the grid, turn settings and items have been loaded.
 */
#include "engine/gui/pages.h"

#include "engine/graphics/bots.h"
#include "engine/gui/gui_resources.h"
#include "engine/gui/layout_loader.h"
#include "engine/gui/transform_auto.h"
#include "engine/gui/xml_values.h"
#include "engine/platform/platform.h"

#include <algorithm>
#include <cmath>

namespace TAM {

// -- G_PAGES_ITEM ---------------------------------------------------------------------------

G_PAGES_ITEM::G_PAGES_ITEM(int32_t itemIndex, const pugi::xml_node& element) : index(itemIndex) {
    if (pugi::xml_node layout = element.child("GUI")) {
        gui = std::make_unique<gGui>();
        // The root keeps the address of this item's transform, so placing the item carries its
        // widgets along.
        gui->root().transform.parent = &transform;
        loadLayout(*gui, layout);
    }
}

G_PAGES_ITEM::~G_PAGES_ITEM() = default;

// The key and mouse cases pass the handler's answer through, because the pager compares it with
// RESULT_STOP_PASS to find the item that took the input.
int32_t G_PAGES_ITEM::onMessage(int32_t code, int32_t a, int32_t b, int32_t, int32_t d,
                                void* pointer) {
    switch (code) {
    case MSG_UPDATE:
        update();
        return 0;
    case MSG_DRAW:
        render();
        return 0;
    case MSG_SET_PIXEL_POSITION:
        transform.position = {static_cast<float>(a), static_cast<float>(b), 0.0f};
        return 1;
    case MSG_WIDTH:
        return width();
    case MSG_HEIGHT:
        return height();
    case MSG_SET_PARENT:
        transform.parent = static_cast<const TS_TRANSFORM3*>(pointer);
        return 1;
    case MSG_KEY_DOWN:
        return keyDown(d);
    case MSG_KEY_UP:
        return keyUp(d);
    case MSG_MOUSE_MOVE:
        return mouseMove();
    case MSG_ATTACHED:
        onAttach();
        return 1;
    case MSG_DETACHED:
        onDetach();
        return 1;
    case MSG_REFRESH:
        refresh();
        return 1;
    default:
        return 0;
    }
}

// -- TCSlideEffect --------------------------------------------------------------------------

TCSlideEffect::TCSlideEffect(TCSlideEffectDelegate* delegate, TS_TRANSFORM3* target)
    : delegate_(delegate), target_(target) {
    // The screen size serves as the turn offset until setTurnOffset gives another one.
    TS_VECTOR2 screen = guiScreenSize();
    turnOffsetX_ = screen.x;
    turnOffsetY_ = screen.y;
    recomputePages();
}

TCSlideEffect::~TCSlideEffect() {
    movement_.clear();
}

float TCSlideEffect::now() {
    return static_cast<float>(platform::current().clock().milliseconds()) / 1000.0f;
}

// Rebuilds the page table but leaves the target and currentPage_ as they are, so currentPage_ may
// lie past a shortened table; endDrag clamps for that.
void TCSlideEffect::setPageCount(int32_t count) {
    pageCount = count;
    recomputePages();
}

void TCSlideEffect::setOrigin(float x, float y) {
    originX_ = x;
    originY_ = y;
    recomputePages();
}

void TCSlideEffect::setSlideRect(const TS_SLIDE_RECT& rect) {
    slideRect_ = rect;
    // The outer quarters of the rectangle become the edge zones handed to dragTargetPage. A
    // rectangle from 100 to 500 has a quarter of 100, so leftZone_ is 200 and rightZone_ is 400.
    float quarter = (rect.right - rect.left) * 0.25f;
    leftZone_ = rect.left + quarter;
    rightZone_ = rect.right - quarter;
}

void TCSlideEffect::setTurnOffset(float x, float y) {
    turnOffsetX_ = x;
    turnOffsetY_ = y;
    recomputePages();
}

void TCSlideEffect::setTurnType(int32_t type) {
    turnType = type;
    recomputePages();
}

// goToPage and endDrag read this table, so it has to be rebuilt whenever the count, origin, turn
// type or turn offset changes.
void TCSlideEffect::recomputePages() {
    // A negative count would turn into a huge size_t, hence the max. Each entry starts as a copy
    // of the target and has x and y overwritten, so a target caught in mid-slide does not shift
    // the table.
    pagePositions_.assign(static_cast<size_t>(std::max(pageCount, 0)), *target_);
    for (size_t i = 0; i < pagePositions_.size(); ++i) {
        TS_PAGER_SPOT offset =
            pageOffset(turnType, turnOffsetX_, turnOffsetY_, static_cast<int32_t>(i));
        pagePositions_[i].position.x = originX_ + offset.x;
        pagePositions_[i].position.y = originY_ + offset.y;
    }
}

bool TCSlideEffect::goToPage(int32_t page) {
    // pageCount is a public field and can be set without rebuilding the table, so both bounds are
    // checked.
    if (page < 0 || page >= pageCount || static_cast<size_t>(page) >= pagePositions_.size()) {
        return false;
    }
    targetPage_ = page;
    const TS_VECTOR3& to = pagePositions_[static_cast<size_t>(page)].position;
    // Measured from where the target is now, so a page already dragged halfway needs less time: at
    // 1500 pixels per second, 750 pixels take half a second. MOMENTAL leaves the distance at 0 and
    // jumps.
    float distance = 0.0f;
    if (turnType == SLIDE_HORIZONTAL) {
        distance = std::fabs(to.x - target_->position.x);
    } else if (turnType == SLIDE_VERTICAL) {
        distance = std::fabs(to.y - target_->position.y);
    }
    // A new request replaces a slide still under way, and the abandoned one never reports an
    // arrival.
    movement_.clear();
    moving_ = false;
    float time = speed > 0.0f ? distance / speed : 0.0f;
    // A move bot given no time would take a whole second; a move without distance is made
    // at once.
    if (time <= 0.0f) {
        target_->position.x = to.x;
        target_->position.y = to.y;
        arrive();
        return true;
    }
    if (TC_BASE* bot = makeMoveBot(target_, time, to.x, to.y, target_->position.z, 0.0f)) {
        movement_.add(bot);
        // Arrival is reported later, by the update that finds the movement list empty while this
        // flag is set.
        moving_ = true;
    }
    return true;
}

// The state is settled before the delegate is called, so a delegate may start another slide from
// its callback. The page reported can equal the old one, as when a short drag springs back.
void TCSlideEffect::arrive() {
    moving_ = false;
    currentPage_ = targetPage_;
    if (delegate_ != nullptr) {
        delegate_->onPageChanged(targetPage_);
    }
}

void TCSlideEffect::startDrag() {
    if (!dragEnabled || turnType == MOMENTAL) {
        return;
    }
    TS_VECTOR2 c = gui_input::cursor();
    // The rectangle starts out all zero and the test is strict, so no drag can begin until
    // setSlideRect gives it an area.
    if (!slideRect_.containsStrictly(c.x, c.y)) {
        return;
    }
    dragging_ = true;
    lastCursor_ = c;
    dragStartCursor_ = c;
    dragStartTime_ = now();
    dragDistance_ = 0.0f;
    // A press catches a sliding page where it is. currentPage_ still names the page last arrived
    // at, and the release is judged from there.
    movement_.clear();
    moving_ = false;
    if (delegate_ != nullptr) {
        delegate_->onSlideStart();
    }
}

// The target moves by the step since the last call, while dragDistance_ is the net distance from
// the press: 50 pixels out and 48 back leave 2.
void TCSlideEffect::followDrag() {
    if (!dragging_) {
        return;
    }
    TS_VECTOR2 c = gui_input::cursor();
    if (turnType == SLIDE_VERTICAL) {
        target_->position.y += c.y - lastCursor_.y;
        dragDistance_ = std::fabs(c.y - dragStartCursor_.y);
    } else {
        target_->position.x += c.x - lastCursor_.x;
        dragDistance_ = std::fabs(c.x - dragStartCursor_.x);
    }
    lastCursor_ = c;
}

void TCSlideEffect::endDrag() {
    if (!dragging_) {
        dragDistance_ = 0.0f;
        return;
    }
    // Takes in cursor movement since the last move message, so the release is judged at the final
    // position.
    followDrag();
    dragging_ = false;
    // A slide started during the drag, for instance by nextPage, is left to finish.
    if (moving_ || pagePositions_.empty()) {
        return;
    }
    // Keeps the index inside the table: page 4 of a pager cut down to 3 pages is measured against
    // entry 2.
    size_t current =
        std::min(static_cast<size_t>(std::max(currentPage_, 0)), pagePositions_.size() - 1);
    TS_DRAG_RELEASE release;
    release.turnType = turnType;
    release.currentPage = currentPage_;
    // The pull is signed: a target at 120 whose page rests at 200 gives -80.
    release.pulledX = target_->position.x - pagePositions_[current].position.x;
    release.pulledY = target_->position.y - pagePositions_[current].position.y;
    release.duration = now() - dragStartTime_;
    release.cursorX = lastCursor_.x;
    release.leftZone = leftZone_;
    release.rightZone = rightZone_;
    int32_t page = dragTargetPage(release);
    // An answer outside the pages becomes the current page, so the target slides back to rest.
    if (page < 0 || page >= pageCount) {
        page = currentPage_;
    }
    goToPage(page);
}

int32_t TCSlideEffect::message(int32_t code, int32_t, int32_t, int32_t, int32_t, void*) {
    switch (code) {
    case MSG_UPDATE:
        movement_.update();
        if (moving_ && movement_.empty()) {
            arrive();
        }
        return 0;
    case MSG_KEY_DOWN:
        startDrag();
        return 0;
    case MSG_KEY_UP:
        endDrag();
        return 0;
    case MSG_MOUSE_MOVE:
        followDrag();
        return 0;
    default:
        return 0;
    }
}

// -- gPages ---------------------------------------------------------------------------------

gPages::gPages() {
    TS_VECTOR2 screen = guiScreenSize();
    turnOffsetX_ = screen.x;
    turnOffsetY_ = screen.y;
    TCSlideEffectDelegate* self = this; // the base is private: converted here, inside
    slide_ = std::make_unique<TCSlideEffect>(self, &transform);
}

gPages::~gPages() {
    // The effect holds pointers to this pager and its transform, so it is destroyed while both
    // still exist.
    slide_.reset();
    items_.clear();
}

int32_t gPages::onMessage(int32_t code, int32_t, int32_t, int32_t, int32_t d, void*) {
    switch (code) {
    case MSG_UPDATE:
        return update();
    case MSG_DRAW:
        render();
        return 0;
    case MSG_KEY_DOWN:
        return keyDown(d);
    case MSG_KEY_UP:
        return keyUp(d);
    case MSG_MOUSE_MOVE:
        return mouseMove();
    case MSG_ATTACHED:
        onAttach();
        return 0;
    case MSG_DETACHED:
        onDetach();
        return 0;
    default:
        return 0;
    }
}

// Draws the items of all pages, so the neighbouring page is there to see while sliding or
// dragging.
void gPages::render() {
    items_.send(MSG_DRAW);
}

void gPages::renderPage(int32_t page) {
    if (perPage_ < 1 || page < 0) {
        return;
    }
    // With 6 items per page and 15 items, page 2 covers indexes 12 to 14. A page past the end
    // starts beyond end and draws nothing.
    size_t start = static_cast<size_t>(page) * static_cast<size_t>(perPage_);
    size_t end = std::min(start + static_cast<size_t>(perPage_), items_.size());
    for (size_t i = start; i < end; ++i) {
        items_.at(i)->message(MSG_DRAW, 0, 0, 0, 0, nullptr);
    }
}

int32_t gPages::update() {
    items_.update();
    slide_->message(MSG_UPDATE, 0, 0, 0, 0, nullptr);
    return 1;
}

// Asks items in index order and stops at the first that consumes the message, so later ones do not
// see it. During a slide, currentPage_ is still the page being left.
G_PAGES_ITEM* gPages::sendToPage(int32_t code, int32_t key) {
    if (perPage_ < 1) {
        return nullptr;
    }
    size_t start = static_cast<size_t>(std::max(currentPage_, 0)) * static_cast<size_t>(perPage_);
    size_t end = std::min(start + static_cast<size_t>(perPage_), items_.size());
    for (size_t i = start; i < end; ++i) {
        if (items_.at(i)->message(code, 0, 0, 0, key, nullptr) == RESULT_STOP_PASS) {
            return static_cast<G_PAGES_ITEM*>(items_.at(i));
        }
    }
    return nullptr;
}

int32_t gPages::keyDown(int32_t key) {
    if (key != VK_LBUTTON && key != VK_RBUTTON) {
        return 0;
    }
    // The slide effect gets the press even when an item then consumes it, so a drag can begin on
    // top of an item.
    slide_->message(MSG_KEY_DOWN, 0, 0, 0, key, nullptr);
    return sendToPage(MSG_KEY_DOWN, key) != nullptr ? RESULT_STOP_PASS : 0;
}

int32_t gPages::mouseMove() {
    slide_->message(MSG_MOUSE_MOVE, 0, 0, 0, 0, nullptr);
    return sendToPage(MSG_MOUSE_MOVE, 0) != nullptr ? RESULT_STOP_PASS : 0;
}

int32_t gPages::keyUp(int32_t key) {
    if (key != VK_LBUTTON && key != VK_RBUTTON) {
        return 0;
    }
    // Read before the release is passed on, because endDrag clears the flag. The distance is read
    // afterwards, since endDrag adds the last movement: 3 pixels still count as a click, 4 do not.
    bool wasDragging = slide_->dragging();
    slide_->message(MSG_KEY_UP, 0, 0, 0, key, nullptr);
    // A real drag is no click on the item under the cursor.
    if (wasDragging && slide_->dragDistance() >= 4.0f) {
        return 0;
    }
    if (G_PAGES_ITEM* clicked = sendToPage(MSG_KEY_UP, key)) {
        onItemClicked(clicked);
        return 1;
    }
    return 0;
}

void gPages::setGrid(int32_t cols, int32_t rows) {
    cols_ = cols;
    rows_ = rows;
    recount();
}

// Attributes that are absent keep their present values. Items are appended to those already held,
// and they are not placed here.
void gPages::load(const pugi::xml_node& e) {
    if (pugi::xml_attribute a = e.attribute("cols")) {
        setGrid(a.as_int(), rows_);
    }
    if (pugi::xml_attribute a = e.attribute("rows")) {
        setGrid(cols_, a.as_int());
    }
    intervalX_ = e.attribute("interval_x").as_int(intervalX_);
    intervalY_ = e.attribute("interval_y").as_int(intervalY_);
    if (pugi::xml_attribute a = e.attribute("turn_type")) {
        std::string_view word = a.as_string();
        // Any other word, misspelt ones included, gives MOMENTAL.
        turnType_ = word == "SLIDE_HORIZONTAL" ? SLIDE_HORIZONTAL
                    : word == "SLIDE_VERTICAL" ? SLIDE_VERTICAL
                                               : MOMENTAL;
        slide_->setTurnType(turnType_);
    }
    if (pugi::xml_attribute a = e.attribute("turn_offset")) {
        std::vector<float> n = gui_values::parseNumbers(a.as_string());
        if (n.size() >= 2) {
            turnOffsetX_ = n[0];
            turnOffsetY_ = n[1];
            slide_->setTurnOffset(n[0], n[1]);
        }
    }
    if (pugi::xml_attribute a = e.attribute("slide_rect")) {
        std::vector<float> n = gui_values::parseNumbers(a.as_string());
        if (n.size() >= 4) {
            slide_->setSlideRect({n[0], n[1], n[2], n[3]});
        }
    }
    for (pugi::xml_node child : e.children()) {
        if (child.type() != pugi::node_element || std::string_view(child.name()) == "gEXAMPLE") {
            continue;
        }
        // The index is the number of items so far, so an element for which createItem returns null
        // leaves no gap.
        if (G_PAGES_ITEM* item = createItem(child, static_cast<int32_t>(items_.size()))) {
            addItem(item);
        }
    }
    // Runs before recount, so items added by onExample are included in the page count.
    if (pugi::xml_node example = e.child("gEXAMPLE")) {
        onExample(example);
    }
    recount();
    refresh();
}

bool gPages::loadFile(const std::string& resourceName) {
    TS_GUI_DOCUMENT document(resourceName);
    if (!document) {
        return false;
    }
    load(document.root());
    return true;
}

// Neither counts nor places the item: recount and layout have to follow, as load and onAttach see
// to for loaded items.
void gPages::addItem(G_PAGES_ITEM* item) {
    if (item == nullptr) {
        return;
    }
    item->message(MSG_SET_PARENT, 0, 0, 0, 0, &transform);
    items_.add(item);
}

void gPages::recount() {
    // A result of 0 makes renderPage and sendToPage do nothing.
    perPage_ = cols_ * rows_;
    TS_PAGER_GRID grid;
    grid.cols = cols_;
    grid.rows = rows_;
    pageCount_ = grid.pageCount(static_cast<int32_t>(items_.size()));
    slide_->setPageCount(pageCount_);
}

void gPages::layout() {
    if (items_.empty()) {
        return;
    }
    // The first item's size stands for all, so items of differing sizes would not be spaced by
    // their own.
    TC_BASE* first = items_.at(0);
    TS_PAGER_GRID grid;
    grid.cols = cols_;
    grid.rows = rows_;
    grid.intervalX = intervalX_;
    grid.intervalY = intervalY_;
    grid.itemWidth = first->message(MSG_WIDTH, 0, 0, 0, 0, nullptr);
    grid.itemHeight = first->message(MSG_HEIGHT, 0, 0, 0, 0, nullptr);
    grid.turnType = turnType_;
    grid.turnOffsetX = turnOffsetX_;
    grid.turnOffsetY = turnOffsetY_;
    pageWidth_ = grid.pageWidth();
    pageHeight_ = grid.pageHeight();
    std::vector<TS_PAGER_SPOT> spots = layoutPagerItems(grid, static_cast<int32_t>(items_.size()));
    for (size_t i = 0; i < spots.size(); ++i) {
        // Message arguments are integers, so fractions of a pixel are dropped: 12.75 becomes 12.
        items_.at(i)->message(MSG_SET_PIXEL_POSITION, static_cast<int32_t>(spots[i].x),
                              static_cast<int32_t>(spots[i].y), 0, 0, nullptr);
    }
}

void gPages::refresh() {
    items_.send(MSG_REFRESH);
}

void gPages::onAttach() {
    // Attaching comes first so that layout asks attached items for their size.
    items_.send(MSG_ATTACHED);
    layout();
}

void gPages::onDetach() {
    items_.send(MSG_DETACHED);
}

// Counts from the page last arrived at: two quick calls on page 1 both aim at page 2. goToPage
// refuses a page past the end.
bool gPages::nextPage() {
    return slide_->goToPage(currentPage_ + 1);
}

bool gPages::previousPage() {
    return slide_->goToPage(currentPage_ - 1);
}

void gPages::setPosition(float x, float y) {
    transform.position = {x, y, 0.0f};
    // Without the new origin, the next turn would slide back to positions counted from the old
    // place.
    slide_->setOrigin(x, y);
}

void gPages::onSlideStart() {
    if (delegate_ != nullptr) {
        delegate_->onSlideStart();
    }
}

void gPages::onPageChanged(int32_t page) {
    // Stored before the delegate hears of it, so hasNextPage and hasPreviousPage already answer
    // for the new page.
    currentPage_ = page;
    if (delegate_ != nullptr) {
        delegate_->onPageChanged(page);
    }
}

// -- gPageNumber ----------------------------------------------------------------------------

gPageNumber::gPageNumber(const std::string& texture) : sprite(texture) {}

// The count has to be set first: while it is 0, every page is ignored.
void gPageNumber::setCurrent(uint32_t page) {
    if (page < count) {
        current = page;
    }
}

void gPageNumber::load() {
    sprite.load();
    if (sprite.texture != nullptr) {
        // The texture holds two marks side by side, so one mark is half its width, rounded down.
        sprite.setWidth(static_cast<float>(sprite.texture->width / 2));
    }
    sprite.setHotSpot(HS_ML);
}

void gPageNumber::unload() {
    sprite.unload();
}

void gPageNumber::render() {
    if (count < 2) {
        return;
    }
    TS_TRANSFORM3 placed = transform.world();
    float w = sprite.width();
    // The halving is in integers: 5 marks of width 10 around x 100 start at 80, and so do 4.
    float first = placed.position.x - w * static_cast<float>(count / 2);
    for (uint32_t i = 0; i < count; ++i) {
        // Frame 0 marks the current page, frame 1 the others.
        sprite.setFrame(2, 1, i == current ? 0 : 1);
        sprite.drawAt(first + static_cast<float>(i) * w, placed.position.y, 0.0f, 1.0f);
    }
}

} // namespace TAM
