#pragma once
// The pager: gPages lays its items (G_PAGES_ITEM) out in a grid of cols x rows per page, puts
// the pages side by side and turns them by the owner's buttons or by dragging, moved by a
// TCSlideEffect. gPageNumber draws a row of page marks.
#include "engine/core/base.h"
#include "engine/graphics/sprite.h"
#include "engine/gui/gui_object.h"
#include "engine/gui/pager_geometry.h"

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace TAM {

// Item messages besides the shared ones.
enum : int32_t {
    MSG_SET_PIXEL_POSITION = 12,
    MSG_WIDTH = 23,
    MSG_HEIGHT = 24,
    MSG_SET_PARENT = 32,
    MSG_REFRESH = 56,
};

class G_PAGES_ITEM : public TC_BASE {
public:
    G_PAGES_ITEM() = default;
    // Loads the element's GUI child, when there is one, into the item's own container.
    G_PAGES_ITEM(int32_t index, const pugi::xml_node& element);
    ~G_PAGES_ITEM() override;

    int32_t message(int32_t code, int32_t a, int32_t b, int32_t c, int32_t d, void* pointer) final {
        return onMessage(code, a, b, c, d, pointer);
    }
    // 1 update, 2 render, 12 place at (a, b), 23 width, 24 height, 32 parent transform (the
    // pointer), 47/48 key down/up (d the key), 49 mouse move, 50/51 attach/detach, 56 refresh.
    virtual int32_t onMessage(int32_t code, int32_t a, int32_t b, int32_t c, int32_t d,
                              void* pointer);
    virtual int32_t width() = 0;
    virtual int32_t height() = 0;
    virtual void onAttach() = 0;
    virtual void onDetach() = 0;
    virtual void render() = 0;
    virtual void update() {}
    // Input handlers answer -109 when the item's widgets produced an event, else 0.
    virtual int32_t keyUp(int32_t) { return 0; }
    virtual int32_t keyDown(int32_t) { return 0; }
    virtual int32_t mouseMove() { return 0; }
    virtual void refresh() {}
    // Whether the keyboard focus may rest on the item (a click on its middle does what it
    // does), and whether a window's focus starts on it rather than on the first such item.
    virtual bool takesFocus() const { return false; }
    virtual bool prefersFocus() const { return false; }

    int32_t index = 0;
    std::unique_ptr<gGui> gui;
    TS_TRANSFORM3 transform;
};

class TCSlideEffectDelegate {
public:
    virtual ~TCSlideEffectDelegate() = default;
    virtual void onSlideStart() = 0;
    virtual void onPageChanged(int32_t page) = 0;
};

class TIPagesDelegate {
public:
    virtual ~TIPagesDelegate() = default;
    virtual void onSlideStart() {}
    virtual void onPageChanged(int32_t) {}
};

struct TS_SLIDE_RECT {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool containsStrictly(float x, float y) const {
        return x > left && x < right && y > top && y < bottom;
    }
};

class TCSlideEffect : public TC_BASE {
public:
    static constexpr float kSpeed = 1500.0f; // pixels per second

    TCSlideEffect(TCSlideEffectDelegate* delegate, TS_TRANSFORM3* target);
    ~TCSlideEffect() override;

    // 1 advance the movement, 47 press (start a drag), 48 release (end it), 49 move (drag).
    int32_t message(int32_t code, int32_t a, int32_t b, int32_t c, int32_t d,
                    void* pointer) override;

    // Slides to page p; false when p is not a page. Moves without a distance (MOMENTAL, or
    // back to where the pages already are) take no time.
    bool goToPage(int32_t page);
    void setPageCount(int32_t count);
    // The pager's resting position, from which every page's position is counted.
    void setOrigin(float x, float y);
    void setSlideRect(const TS_SLIDE_RECT& rect);
    void setTurnOffset(float x, float y);
    void setTurnType(int32_t type);

    bool dragEnabled = true;
    int32_t turnType = SLIDE_HORIZONTAL;
    int32_t pageCount = 1;
    float speed = kSpeed;

    bool dragging() const { return dragging_; }
    bool moving() const { return moving_; }
    int32_t currentPage() const { return currentPage_; }
    int32_t targetPage() const { return targetPage_; }
    // How far the last drag moved along its axis.
    float dragDistance() const { return dragDistance_; }
    const TS_SLIDE_RECT& slideRect() const { return slideRect_; }
    const std::vector<TS_TRANSFORM3>& pagePositions() const { return pagePositions_; }

private:
    void recomputePages();
    void startDrag();
    void followDrag();
    void endDrag();
    void arrive();
    static float now();

    TS_SLIDE_RECT slideRect_;
    float turnOffsetX_;
    float turnOffsetY_;
    TCSlideEffectDelegate* delegate_;
    TS_TRANSFORM3* target_;
    gObjectList movement_;
    bool dragging_ = false;
    bool moving_ = false;
    int32_t currentPage_ = 0;
    int32_t targetPage_ = 0;
    TS_VECTOR2 lastCursor_;
    TS_VECTOR2 dragStartCursor_;
    float dragStartTime_ = 0.0f;
    float dragDistance_ = 0.0f;
    float originX_ = 0.0f;
    float originY_ = 0.0f;
    std::vector<TS_TRANSFORM3> pagePositions_;
    float leftZone_ = 0.0f;
    float rightZone_ = 0.0f;
};

class gPages : public TC_BASE, private TCSlideEffectDelegate {
public:
    gPages();
    ~gPages() override;

    int32_t message(int32_t code, int32_t a, int32_t b, int32_t c, int32_t d, void* pointer) final {
        return onMessage(code, a, b, c, d, pointer);
    }
    virtual int32_t onMessage(int32_t code, int32_t a, int32_t b, int32_t c, int32_t d,
                              void* pointer);
    virtual void render();
    virtual void renderPage(int32_t page);
    virtual int32_t update();
    // 1 when an item was clicked, -109 when an item took a press or move, else 0.
    virtual int32_t keyUp(int32_t key);
    virtual int32_t keyDown(int32_t key);
    virtual int32_t mouseMove();
    virtual void load(const pugi::xml_node& element);
    // false when the resource cannot be read.
    virtual bool loadFile(const std::string& resourceName);
    virtual void refresh();
    virtual void onAttach();
    virtual void onDetach();
    virtual bool nextPage();
    virtual bool previousPage();
    virtual void setPosition(float x, float y);
    virtual void onExample(const pugi::xml_node&) {}
    virtual G_PAGES_ITEM* createItem(const pugi::xml_node& element, int32_t index) = 0;
    virtual void onItemClicked(G_PAGES_ITEM* item) = 0;

    bool hasNextPage() const { return currentPage_ + 1 < pageCount_; }
    bool hasPreviousPage() const { return currentPage_ > 0; }
    void setParent(const TS_TRANSFORM3* parent) { transform.parent = parent; }
    void setDelegate(TIPagesDelegate* delegate) { delegate_ = delegate; }
    void setDragEnabled(bool value) { slide_->dragEnabled = value; }
    // Adds an item made by the owner (as load does for each created item).
    void addItem(G_PAGES_ITEM* item);
    // Grid, page size and page count from cols, rows, the intervals and the items.
    void recount();
    // Places every item on its page (done on attach).
    void layout();

    int32_t currentPage() const { return currentPage_; }
    int32_t pageCount() const { return pageCount_; }
    int32_t perPage() const { return perPage_; }
    int32_t cols() const { return cols_; }
    int32_t rows() const { return rows_; }
    int32_t pageWidth() const { return pageWidth_; }
    int32_t pageHeight() const { return pageHeight_; }
    int32_t turnType() const { return turnType_; }
    size_t itemCount() const { return items_.size(); }
    G_PAGES_ITEM* item(size_t i) const { return static_cast<G_PAGES_ITEM*>(items_.at(i)); }
    TCSlideEffect& slide() { return *slide_; }

    TS_TRANSFORM3 transform;

protected:
    void setGrid(int32_t cols, int32_t rows);

private:
    // Final: an owner's TIPagesDelegate operations have the same names, and a derived pager
    // overriding them here would cut the pager off from its own page changes.
    void onSlideStart() final;
    void onPageChanged(int32_t page) final;
    // Sends to the items of the current page; answers the first that consumed it.
    G_PAGES_ITEM* sendToPage(int32_t code, int32_t key);

    int32_t turnType_ = SLIDE_HORIZONTAL;
    float turnOffsetX_;
    float turnOffsetY_;
    gObjectList items_;
    int32_t currentPage_ = 0;
    int32_t cols_ = 0;
    int32_t rows_ = 0;
    int32_t intervalX_ = 0;
    int32_t intervalY_ = 0;
    int32_t pageWidth_ = 0;
    int32_t pageHeight_ = 0;
    int32_t perPage_ = 0;
    int32_t pageCount_ = 0;
    std::unique_ptr<TCSlideEffect> slide_;
    TIPagesDelegate* delegate_ = nullptr;
};

class gPageNumber {
public:
    explicit gPageNumber(const std::string& texture);

    void setPosition(float x, float y) { transform.position = {x, y, 0.0f}; }
    void setParent(const TS_TRANSFORM3* parent) { transform.parent = parent; }
    void setCount(uint32_t n) { count = n; }
    // Pages outside 0 .. count - 1 are ignored.
    void setCurrent(uint32_t page);
    void load();
    void unload();
    void render();

    uint32_t count = 0;
    uint32_t current = 0;
    G_SPRITE sprite;
    TS_TRANSFORM3 transform;
};

} // namespace TAM
