/*
 * Runs the life of the GUI windows and turns keys into clicks, drags or focus moves. registered_
 * owns the windows, while stack_ (front is the top) and queue_ hold borrowed pointers into it.
 * show() puts a window on the stack and hide() only starts its closing; the entry leaves when
 * update() hears from the window that it is done, which also brings up the next queued one. Input
 * walks the stack from the front and drawing walks it from the back. The keyboard focus keeps no
 * item list: each call gathers the items anew from the reachable windows, and settleFocus()
 * matches them against the remembered key.
 */
#include "engine/gui/window_manager.h"

#include "engine/gui/dialogs.h"
#include "engine/gui/gui_resources.h"
#include "engine/gui/listbox.h"
#include "engine/gui/pages.h"
#include "engine/gui/slider.h"
#include "engine/resources/data_warning.h"

#include <algorithm>
#include <cmath>

namespace TAM {

gWindowManager::gWindowManager(Factory factory) : factory_(std::move(factory)) {}

// The mark is detached and the borrowed lists are emptied before the windows go, so no list holds
// a dead pointer while they are deleted. Each entry of registered_ is deleted once, so a window
// must be registered only once.
gWindowManager::~gWindowManager() {
    mark_.detach();
    stack_.clear();
    queue_.clear();
    for (G_WINDOW* window : registered_) {
        delete window;
    }
}

// True means only that the set itself was read. Children without a file, files that cannot be read
// and files the factory answers with null are passed over, and the rest still load.
bool gWindowManager::loadWindowSet(const std::string& resourceName) {
    TS_GUI_DOCUMENT set(resourceName);
    if (!set) {
        warnData(resourceName, "the window set cannot be read");
        return false;
    }
    for (pugi::xml_node child : set.root().children()) {
        pugi::xml_attribute file = child.attribute("file");
        if (!file) {
            continue;
        }
        TS_GUI_DOCUMENT windowFile(file.as_string());
        if (!windowFile) {
            warnDataElement(child, std::string("window file \"") + file.as_string() +
                                       "\" cannot be read; the window is skipped");
            continue;
        }
        if (!factory_) {
            continue;
        }
        if (G_WINDOW* window = factory_(*windowFile.get())) {
            registerWindow(window);
        }
    }
    return true;
}

// Takes ownership and makes the window known by name; it is neither attached nor shown here. Null
// is ignored.
void gWindowManager::registerWindow(G_WINDOW* window) {
    if (window == nullptr) {
        return;
    }
    window->setOwner(this);
    registered_.push_back(window);
}

// With two windows of one name the one registered first is found, and the later one cannot be
// reached by name.
G_WINDOW* gWindowManager::find(const std::string& name) const {
    for (G_WINDOW* window : registered_) {
        if (window->name() == name) {
            return window;
        }
    }
    return nullptr;
}

// Searches the stack from the top, so a window that is still playing its closing effect is found
// too, until update() takes it off.
G_WINDOW* gWindowManager::findShown(const std::string& name) const {
    for (G_WINDOW* window : stack_) {
        if (window->name() == name) {
            return window;
        }
    }
    return nullptr;
}

G_WINDOW* gWindowManager::attach(const std::string& name) {
    G_WINDOW* window = find(name);
    if (window != nullptr) {
        window->attach();
    }
    return window;
}

G_WINDOW* gWindowManager::detach(const std::string& name) {
    G_WINDOW* window = find(name);
    if (window != nullptr) {
        window->detach(false);
    }
    return window;
}

// The purge comes after the loop, so that whatever the windows let go of while detaching can
// already count as unused.
void gWindowManager::detachAll(bool force) {
    for (G_WINDOW* window : registered_) {
        if (window->isAttached()) {
            window->detach(force);
        }
    }
    purgeUnusedResources();
}

// Returns null for an unknown name and leaves a window that is already shown where it stands. A
// window not yet attached is attached first.
G_WINDOW* gWindowManager::show(const std::string& name, bool immediate) {
    G_WINDOW* window = find(name);
    if (window == nullptr || window->isShown()) {
        return window;
    }
    if (!window->isAttached()) {
        window->attach();
    }
    // A window whose closing effect has ended may still wait for the update that takes it
    // off the stack; it must not stand there twice.
    std::erase(stack_, window);
    // Entering at the front puts the window above the others of its layer once the stable sort has
    // run: with layers 5, 3, 3 a new window of layer 3 gives 3, 5, 3, 3 and then 5, new 3, 3, 3.
    stack_.insert(stack_.begin(), window);
    if (window->isModal()) {
        refreshFocus();
    }
    window->show(immediate);
    std::stable_sort(stack_.begin(), stack_.end(),
                     [](const G_WINDOW* a, const G_WINDOW* b) { return a->layer() > b->layer(); });
    return window;
}

G_WINDOW* gWindowManager::showConfirm(const std::string& name, void* context,
                                      AnswerCallback callback, bool immediate) {
    G_WINDOW* window = show(name, immediate);
    // The callback is set after show(), and also when the window was already up, where it replaces
    // the former one. For an unknown name or a window of another type the cast gives null and the
    // callback is dropped, though the window is still returned.
    if (auto* confirm = dynamic_cast<G_WINDOW_CONFIRM*>(window)) {
        confirm->setAnswerCallback(context, callback);
    }
    return window;
}

G_WINDOW* gWindowManager::queue(const std::string& name, bool immediate) {
    G_WINDOW* window = find(name);
    if (window == nullptr) {
        return nullptr;
    }
    // The front of the queue is the window now on screen, so it is pushed even when shown at once;
    // update() relies on this to tell when to bring up the next. The immediate flag counts only
    // here, as windows that waited are shown with false.
    if (queue_.empty()) {
        show(name, immediate);
    }
    queue_.push_back(window);
    return window;
}

// Starts the closing only. The window stays on the stack until its update() returns 0, and null
// comes back when it was not on the stack.
G_WINDOW* gWindowManager::hide(const std::string& name, bool immediate) {
    G_WINDOW* window = findShown(name);
    if (window != nullptr) {
        window->hide(immediate);
    }
    return window;
}

void gWindowManager::hideAll() {
    // Walks a copy, so a window that changes the stack while it hides does not disturb the loop.
    std::vector<G_WINDOW*> shown = stack_;
    for (G_WINDOW* window : shown) {
        window->hide(false);
    }
}

void gWindowManager::refreshAll() {
    for (G_WINDOW* window : registered_) {
        window->refresh();
    }
}

void gWindowManager::refresh(const std::string& name) {
    if (G_WINDOW* window = find(name)) {
        window->refresh();
    }
}

void gWindowManager::sendMessage(const std::string& name, const std::string& key, int32_t value) {
    if (G_WINDOW* window = find(name)) {
        window->onMessage(key, value);
    }
}

// Activates windows from the top down to and including the first modal one and deactivates the
// rest. With A, a modal B and C from the top, A and B are activated and C is deactivated.
void gWindowManager::refreshFocus() {
    bool blocked = false;
    std::vector<G_WINDOW*> windows = stack_;
    for (G_WINDOW* window : windows) {
        if (blocked) {
            window->deactivate();
            continue;
        }
        window->activate();
        blocked = window->isModal();
    }
}

// Hands the input to one window after another until one returns non-zero. A modal window ends the
// walk even if it had no use for the input, which keeps it from the windows below.
template <typename Input> void gWindowManager::route(Input input) {
    // A window may show or hide others while it handles the input; the walk keeps to the
    // stack as it was.
    std::vector<G_WINDOW*> windows = stack_;
    for (G_WINDOW* window : windows) {
        if (input(*window) != 0 || window->isModal()) {
            return;
        }
    }
}

void gWindowManager::keyDown(int32_t key) {
    route([key](G_WINDOW& w) { return w.keyDown(key); });
}

void gWindowManager::keyUp(int32_t key) {
    route([key](G_WINDOW& w) { return w.keyUp(key); });
}

void gWindowManager::mouseMove() {
    // A move that only took the pointer off a widget of one window goes on to the windows
    // below, where it may have landed on a widget of theirs.
    route([](G_WINDOW& w) {
        int32_t result = w.mouseMove();
        gGuiEvent* event = w.lastEvent();
        bool onlyLeft =
            result == WINDOW_EVENT && event != nullptr && event->kind == GUI_EVENT_LEAVE;
        return onlyLeft ? WINDOW_NO_EVENT : result;
    });
}

// A result of 0 means the window is finished and is to leave the stack, 1 ends the whole update at
// that window, and other values let the walk go on. At most one window leaves per call; the ones
// below it get their update on a later call.
void gWindowManager::update() {
    G_WINDOW* gone = nullptr;
    std::vector<G_WINDOW*> windows = stack_;
    for (G_WINDOW* window : windows) {
        int32_t r = window->update();
        if (r == 0) {
            gone = window;
            break;
        }
        if (r == 1) {
            return;
        }
    }
    if (gone == nullptr) {
        return;
    }
    // Noted before the removal and before the next queued window is shown, so the comparison at
    // the end sees the net change. If a window leaves from the middle, the top stays the same and
    // no pointer move is sent.
    G_WINDOW* top = stack_.empty() ? nullptr : stack_.front();
    std::erase(stack_, gone);
    // Only the front entry counts as the one on screen. A window that leaves without being the
    // front does not advance the queue.
    if (!queue_.empty() && queue_.front() == gone) {
        queue_.pop_front();
        if (!queue_.empty()) {
            show(queue_.front()->name(), false);
        }
    }
    // Without its modal cover the windows below must be activated again. This follows the showing
    // of the next queued window, so the focus is worked out on the final stack.
    if (gone->isModal()) {
        refreshFocus();
    }
    // The window that comes to the top has not seen the pointer while another covered it.
    if (!stack_.empty() && stack_.front() != top) {
        mouseMove();
    }
}

// ---- the keyboard focus -----------------------------------------------------------------

namespace {

constexpr float kPictureWidth = 1024.0f;
constexpr float kPictureHeight = 768.0f;

bool takesFocus(const TC_GUI_OBJECT& widget) {
    switch (widget.type) {
    case GUI_TYPE_BUTTON:
    case GUI_TYPE_CHECKBOX:
    case GUI_TYPE_CHECKBOX_IOS:
    case GUI_TYPE_SLIDER13:
        return true;
    default:
        // Sliders are recognised by class, so one built on the simple slider takes the focus
        // whatever its type value is.
        return dynamic_cast<const TC_GUI_SIMPLE_SLIDER*>(&widget) != nullptr;
    }
}

// The widget's rectangle as drawn: its size about its hot spot, scaled with its parents.
gFocusRect widgetRect(const TC_GUI_OBJECT& widget) {
    // The hot spot is the point of the widget that lies on its position. With width 100, scale 2
    // and position 300, a hot spot of 50 gives a centre of 300 and a left edge of 200; a hot spot
    // of 0 gives a centre of 400 and a left edge of 300.
    TS_TRANSFORM3 placed = widget.transform.world();
    float w = widget.width() * placed.scale.x;
    float h = widget.height() * placed.scale.y;
    float cx = placed.position.x + (widget.width() * 0.5f - placed.hotSpot.x) * placed.scale.x;
    float cy = placed.position.y + (widget.height() * 0.5f - placed.hotSpot.y) * placed.scale.y;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

// The centre decides, because that is where a click would land: an item partly off the picture
// still counts, while one whose centre is on the border or beyond does not. Empty rectangles are
// refused.
bool onPicture(const gFocusRect& r) {
    return r.w > 0.0f && r.h > 0.0f && r.centreX() > 0.0f && r.centreX() < kPictureWidth &&
           r.centreY() > 0.0f && r.centreY() < kPictureHeight;
}

// A list's shown rows, each an item of its own: a click on a row selects it.
void collectRows(const TC_GUI_LISTBOX& list, const std::string& window,
                 std::vector<gFocusItem>& out) {
    if (list.rowHeight() <= 0) {
        return;
    }
    TS_VECTOR3 centre = const_cast<TC_GUI_LISTBOX&>(list).panel().transform.world().position;
    float left = centre.x - list.width() / 2;
    float top = centre.y - list.height() / 2;
    auto h = static_cast<float>(list.rowHeight());
    // Rows are counted by their place in the view, not by their content, so when the list scrolls
    // the focus stays on the same place on screen.
    for (size_t row = 0; row < list.shownRows(); ++row) {
        gFocusItem item;
        item.rect = {left, top + h * static_cast<float>(row), list.width(), h};
        // Only told apart, never followed: one key per row, all inside the list's own range.
        item.key = reinterpret_cast<const char*>(&list) + row % sizeof(TC_GUI_LISTBOX);
        item.name = window + " " + std::to_string(list.id()) + " row " + std::to_string(row);
        if (onPicture(item.rect)) {
            out.push_back(std::move(item));
        }
    }
}

// Goes through the tree depth first. A hidden or disabled widget takes its whole subtree out, and
// a list is replaced by its rows without a look at its children. The node passed in is not tested
// itself, only what lies below it.
void collectWidgets(const TC_GUI_OBJECT& node, const std::string& window,
                    std::vector<gFocusItem>& out) {
    for (const TC_GUI_OBJECT* child : node.children) {
        if (!child->visible || !child->enabled) {
            continue;
        }
        if (const auto* list = dynamic_cast<const TC_GUI_LISTBOX*>(child)) {
            collectRows(*list, window, out);
            continue;
        }
        if (takesFocus(*child)) {
            gFocusItem item;
            item.rect = widgetRect(*child);
            item.key = child;
            item.name = window + " " + std::to_string(child->id());
            if (const auto* slider = dynamic_cast<const TC_GUI_SIMPLE_SLIDER*>(child)) {
                TS_VECTOR3 runner = slider->runnerTransform().world().position;
                item.slider = true;
                item.runner = {runner.x, runner.y};
                item.travel = slider->travel();
            }
            if (onPicture(item.rect)) {
                out.push_back(std::move(item));
            }
        }
        collectWidgets(*child, window, out);
    }
}

// Gathers the items on the current page of each pager, first the window's own pagers and then
// those among its bots. Item numbers in the names run over all pages, not from the start of the
// page.
void collectPagerItems(G_WINDOW& window, std::vector<gFocusItem>& out) {
    std::vector<gPages*> pagers = window.ownPagers();
    gObjectList& bots = window.bots();
    for (size_t b = 0; b < bots.size(); ++b) {
        if (auto* pages = dynamic_cast<gPages*>(bots.at(b))) {
            pagers.push_back(pages);
        }
    }
    // The items of the first pager that offers any are "item N", of the next "pager 1 item N".
    size_t offering = 0;
    for (gPages* pages : pagers) {
        if (pages == nullptr || pages->perPage() <= 0) {
            continue;
        }
        std::string prefix =
            window.name() + (offering == 0 ? std::string() : " pager " + std::to_string(offering)) +
            " item ";
        size_t before = out.size();
        // With 6 items a page, page 2 and 15 items in all, first is 12 and end is min(15, 18) =
        // 15, so items 12 to 14 are taken.
        size_t first = static_cast<size_t>(pages->currentPage() * pages->perPage());
        size_t end = std::min(pages->itemCount(), first + static_cast<size_t>(pages->perPage()));
        for (size_t i = first; i < end; ++i) {
            G_PAGES_ITEM* pagerItem = pages->item(i);
            if (!pagerItem->takesFocus()) {
                // An item that is no button of its own may hold some (a row of check boxes).
                if (pagerItem->gui) {
                    // These widgets are named after the item that holds them, and their pagerItem
                    // flag stays false, so defaultFocus() does not prefer them as it does true
                    // pager items.
                    collectWidgets(pagerItem->gui->root(), prefix + std::to_string(i), out);
                }
                continue;
            }
            TS_VECTOR3 centre = pagerItem->transform.world().position;
            auto w = static_cast<float>(pagerItem->width());
            auto h = static_cast<float>(pagerItem->height());
            gFocusItem item;
            item.rect = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
            item.key = pagerItem;
            item.name = prefix + std::to_string(i);
            item.pagerItem = true;
            if (onPicture(item.rect)) {
                out.push_back(std::move(item));
            }
        }
        // A pager that added nothing uses up no number, so the first one with something to offer
        // keeps the short names.
        if (out.size() > before) {
            ++offering;
        }
    }
}

// Whole coordinates, as the result serves as a pointer position.
TS_VECTOR2 centreOf(const gFocusRect& r) {
    return {std::round(r.centreX()), std::round(r.centreY())};
}

} // namespace

// Visibility and place on the picture are not checked here, and the slider fields stay unset, so
// Left and Right move the focus off such an item instead of dragging it.
gFocusItem focusItemOf(const TC_GUI_OBJECT& widget, const std::string& prefix) {
    gFocusItem item;
    item.rect = widgetRect(widget);
    item.key = &widget;
    item.name = prefix + " " + std::to_string(widget.id());
    return item;
}

std::vector<const G_WINDOW*> gWindowManager::focusWindows() const {
    std::vector<const G_WINDOW*> windows;
    for (const G_WINDOW* window : stack_) {
        // A window on its way out is skipped before its modal flag is looked at, so it does not
        // close off the windows below it.
        if (!window->isShown() || window->isHidden()) {
            continue;
        }
        windows.push_back(window);
        if (window->isModal()) {
            break;
        }
    }
    return windows;
}

std::vector<gFocusItem> gWindowManager::focusItems() const {
    std::vector<gFocusItem> items;
    for (const G_WINDOW* shown : focusWindows()) {
        // A locked window offers no items but remains in the set, so locking it does not by itself
        // make settleFocus() see a different set.
        if (shown->inputLocked()) {
            continue;
        }
        auto* window = const_cast<G_WINDOW*>(shown);
        collectWidgets(window->gui().root(), window->name(), items);
        collectPagerItems(*window, items);
    }
    return items;
}

// Tries in turn the widget a window names, from the top window down, then a pager item that
// prefers the focus, then any pager item, then the first item in reading order; -1 for no items.
// It reads focusSet_, so settleFocus() must have set that first.
int32_t gWindowManager::defaultFocus(const std::vector<gFocusItem>& items) const {
    auto indexOf = [&items](const void* key) -> int32_t {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].key == key) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    };
    for (const G_WINDOW* window : focusSet_) {
        if (int32_t id = window->defaultFocusId(); id != 0) {
            if (int32_t i = indexOf(window->gui().find(id)); i >= 0) {
                return i;
            }
        }
    }
    std::vector<gFocusRect> rects;
    for (const gFocusItem& item : items) {
        rects.push_back(item.rect);
    }
    std::vector<size_t> order = focusReadingOrder(rects);
    // A pager's items are what its window is for: the one it prefers, else its first.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i : order) {
            // The key is an untyped pointer, so this cast is valid only because pagerItem is set
            // where the key was stored from a G_PAGES_ITEM. An extra item that sets the flag must
            // keep to the same rule.
            const auto* pagerItem =
                items[i].pagerItem ? static_cast<const G_PAGES_ITEM*>(items[i].key) : nullptr;
            if (pagerItem != nullptr && (pass == 1 || pagerItem->prefersFocus())) {
                return static_cast<int32_t>(i);
            }
        }
    }
    return order.empty() ? -1 : static_cast<int32_t>(order.front());
}

int32_t gWindowManager::settleFocus(const std::vector<gFocusItem>& items) {
    std::vector<const G_WINDOW*> windows = focusWindows();
    // While a window of the set moves its widgets are off their places (or off the picture):
    // the focus is put once the set rests.
    for (const G_WINDOW* window : windows) {
        if (window->inTransition()) {
            return -1;
        }
    }
    // The set is the same only with the same windows in the same order. Once a window opens or
    // closes within it, the focus starts again from the default, even if the old item is still
    // there.
    bool kept = windows == focusSet_;
    focusSet_ = std::move(windows);
    if (kept) {
        for (size_t i = 0; i < items.size(); ++i) {
            // focused_ is compared and never followed, since the object it pointed to may be gone
            // by now.
            if (items[i].key == focused_) {
                return static_cast<int32_t>(i);
            }
        }
    }
    int32_t i = defaultFocus(items);
    focused_ = i >= 0 ? items[static_cast<size_t>(i)].key : nullptr;
    return i;
}

// Walks the widget trees with a list of its own instead of recursion, and includes the root
// widgets.
bool gWindowManager::textBoxFocused() const {
    std::vector<const TC_GUI_OBJECT*> open;
    for (const G_WINDOW* window : focusWindows()) {
        open.push_back(&window->gui().root());
    }
    while (!open.empty()) {
        const TC_GUI_OBJECT* node = open.back();
        open.pop_back();
        if (node->type == GUI_TYPE_LINEBOX && node->visible && node->enabled && node->focused) {
            return true;
        }
        for (const TC_GUI_OBJECT* child : node->children) {
            open.push_back(child);
        }
    }
    return false;
}

// Works out what a key should do and reports it; the click or drag itself is left to the caller. A
// key that is not one of the focus keys gives None, before anything is gathered or the focus is
// touched.
gKeyAnswer gWindowManager::focusKey(int32_t key, bool shift, const std::vector<gFocusItem>& extra,
                                    const gFocusItem* extraEscape) {
    gKeyAnswer answer;
    bool handled = key == VK_TAB || key == VK_RETURN || key == VK_SPACE || key == VK_ESCAPE ||
                   focusDirectionOfKey(key).has_value();
    if (!handled) {
        return answer;
    }
    // Asked before settleFocus(), whose -1 for a moving window would otherwise look the same as a
    // set with no items.
    for (const G_WINDOW* window : focusWindows()) {
        if (window->inTransition()) {
            answer.kind = gKeyAnswer::Busy;
            return answer;
        }
    }
    // Extra items stand first, and the index from settleFocus() is valid only for this joined
    // list.
    std::vector<gFocusItem> items = extra;
    std::vector<gFocusItem> own = focusItems();
    items.insert(items.end(), own.begin(), own.end());
    int32_t current = settleFocus(items);
    bool text = textBoxFocused();
    // Handled before the check for a focused item, so Escape works even when nothing can take the
    // focus. The owner's item wins, then the topmost window whose named widget is visible and
    // enabled.
    if (key == VK_ESCAPE) {
        if (extraEscape != nullptr) {
            answer.kind = gKeyAnswer::Click;
            answer.at = centreOf(extraEscape->rect);
            return answer;
        }
        for (const G_WINDOW* window : focusSet_) {
            const TC_GUI_OBJECT* widget =
                window->escapeId() != 0 ? window->gui().find(window->escapeId()) : nullptr;
            if (widget != nullptr && widget->visible && widget->enabled) {
                answer.kind = gKeyAnswer::Click;
                answer.at = centreOf(widgetRect(*widget));
                return answer;
            }
        }
        return answer;
    }
    if ((key == VK_SPACE || key == VK_LEFT || key == VK_RIGHT) && text) {
        return answer; // the text box's own: a space, the caret
    }
    if (current < 0) {
        return answer;
    }
    const gFocusItem& focused = items[static_cast<size_t>(current)];
    if (key == VK_RETURN || key == VK_SPACE) {
        answer.kind = gKeyAnswer::Click;
        answer.at = centreOf(focused.rect);
        return answer;
    }
    // Reached only by keys that move the focus or drag a slider; Enter, Space and Escape have
    // returned by now and do not bring up the mark.
    markShown_ = true;
    answer.kind = gKeyAnswer::Moved;
    if (focused.slider && (key == VK_LEFT || key == VK_RIGHT)) {
        // A tenth of the travel, but at least one unit: a travel of 200 gives 20, while a travel
        // of 4 rounds to 0 and is raised to 1, so the key still moves the runner.
        float step = std::max(1.0f, std::round(focused.travel / 10.0f));
        answer.kind = gKeyAnswer::Drag;
        answer.at = {std::round(focused.runner.x), std::round(focused.runner.y)};
        answer.to = {answer.at.x + (key == VK_LEFT ? -step : step), answer.at.y};
        return answer;
    }
    std::vector<gFocusRect> rects;
    for (const gFocusItem& item : items) {
        rects.push_back(item.rect);
    }
    size_t next = static_cast<size_t>(current);
    if (key == VK_TAB) {
        std::vector<size_t> order = focusReadingOrder(rects);
        auto at = std::find(order.begin(), order.end(), next) - order.begin();
        auto n = static_cast<std::ptrdiff_t>(order.size());
        // Going back adds n - 1 instead of taking 1 away, which keeps the remainder from turning
        // negative. With 5 items, Shift+Tab on the first gives (0 + 4) % 5 = 4, the last, and Tab
        // on the last gives 0.
        next = order[static_cast<size_t>((at + (shift ? n - 1 : 1)) % n)];
    } else if (std::optional<size_t> near =
                   focusNeighbour(rects, next, *focusDirectionOfKey(key))) {
        // With no neighbour that way the focus stays put, and the answer is still Moved. The
        // direction is certain to have a value here, as every other accepted key was dealt with
        // above.
        next = *near;
    }
    focused_ = items[next].key;
    return answer;
}

// Not a pure query: it settles the focus as a key would, so it can change which item is focused.
std::string gWindowManager::focusName(const std::vector<gFocusItem>& extra) {
    std::vector<gFocusItem> items = extra;
    std::vector<gFocusItem> own = focusItems();
    items.insert(items.end(), own.begin(), own.end());
    int32_t i = settleFocus(items);
    return i >= 0 ? items[static_cast<size_t>(i)].name : std::string();
}

// Settles the focus again at each drawing, so the mark follows an item that has moved and passes
// to the default when its item is gone.
void gWindowManager::renderFocusMark(const std::vector<gFocusItem>& extra) {
    if (!markShown_) {
        return;
    }
    for (const G_WINDOW* window : focusWindows()) {
        if (window->inTransition()) {
            return; // the items move with their window; the mark comes back once it rests
        }
    }
    std::vector<gFocusItem> items = extra;
    std::vector<gFocusItem> own = focusItems();
    items.insert(items.end(), own.begin(), own.end());
    int32_t i = settleFocus(items);
    if (i >= 0) {
        mark_.drawAround(items[static_cast<size_t>(i)].rect);
    }
}

void gWindowManager::render() {
    // The stack has its top at the front, so it is drawn from the back and upper windows cover
    // lower ones.
    std::vector<G_WINDOW*> windows = stack_;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        (*it)->render();
    }
}

} // namespace TAM
