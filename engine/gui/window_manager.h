#pragma once
// gWindowManager: keeps every window of the loaded window sets, stacks the shown ones by
// layer, shows, hides and queues windows by name, routes input from the top window down,
// updates the shown windows and draws them bottom to top.
#include "engine/gui/focus_mark.h"
#include "engine/gui/focus_order.h"
#include "engine/gui/window.h"

#include <deque>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace TAM {

class G_WINDOW_CONFIRM;

// Something the keyboard focus can rest on: a widget or a pager item of a shown window, or an
// item the owner adds (a button drawn over the windows).
struct gFocusItem {
    gFocusRect rect;
    // What the item is (the widget or the pager item); the focus follows it as the screen
    // changes.
    const void* key = nullptr;
    // How the trace names it: the window's name and the widget's id, or "item N" for the
    // N-th item of a pager.
    std::string name;
    // A pager's item (what its window is for: the focus starts on one when the window names
    // no widget for it).
    bool pagerItem = false;
    // A slider: Left and Right drag its runner from here by a tenth of its travel.
    bool slider = false;
    TS_VECTOR2 runner;
    float travel = 0.0f;
};

// What a key did to the focus, for the owner to carry out: a press of the left button at a
// point (as a hand would click there), a drag from one point to another, or only a move of the
// mark.
struct gKeyAnswer {
    enum Kind { None, Moved, Click, Drag, Busy };
    Kind kind = None;
    TS_VECTOR2 at;
    TS_VECTOR2 to;
};

// The focus item of a widget as it is drawn now, named "<prefix> <id>".
gFocusItem focusItemOf(const TC_GUI_OBJECT& widget, const std::string& prefix);

class gWindowManager {
public:
    // Builds a window from a window file; null when the file describes none.
    using Factory = std::function<G_WINDOW*(const pugi::xml_document& document)>;
    using AnswerCallback = void (*)(void* context, bool yes);

    explicit gWindowManager(Factory factory);
    gWindowManager(const gWindowManager&) = delete;
    gWindowManager& operator=(const gWindowManager&) = delete;
    // Deletes every registered window.
    ~gWindowManager();

    // Registers the windows of every child of the set's root element that names a file;
    // false when the set itself cannot be read.
    bool loadWindowSet(const std::string& resourceName);
    // Registers a window made elsewhere (the manager owns it from now on).
    void registerWindow(G_WINDOW* window);

    G_WINDOW* find(const std::string& name) const;
    G_WINDOW* findShown(const std::string& name) const;
    bool isShown(const std::string& name) const { return findShown(name) != nullptr; }
    G_WINDOW* attach(const std::string& name);
    G_WINDOW* detach(const std::string& name);
    void detachAll(bool force);
    G_WINDOW* show(const std::string& name, bool immediate);
    G_WINDOW* showConfirm(const std::string& name, void* context, AnswerCallback callback,
                          bool immediate);
    // Shows the window at once when nothing waits, otherwise after the windows queued before
    // it have gone; null when unknown.
    G_WINDOW* queue(const std::string& name, bool immediate);
    G_WINDOW* hide(const std::string& name, bool immediate);
    void hideAll();
    void refreshAll();
    void refresh(const std::string& name);
    void sendMessage(const std::string& name, const std::string& key, int32_t value);

    // Input from the top window down; stops at the first window that used it (or is busy)
    // and at any modal window.
    void keyDown(int32_t key);
    void keyUp(int32_t key);
    void mouseMove();
    void update();
    void render();

    // ---- the keyboard focus, among the windows from the top down to the first modal one.
    // Tab and Shift+Tab go through the items in reading order, the arrows to the nearest item
    // that way (Left and Right move a focused slider), Enter, keypad Enter and Space press the
    // focused item, Escape the widget a window names for it. Extra items (the owner's own,
    // drawn above the windows) come first in the set; extraEscape is what Escape presses
    // before any window's. Busy while a window of the set opens or closes.
    gKeyAnswer focusKey(int32_t key, bool shift, const std::vector<gFocusItem>& extra = {},
                        const gFocusItem* extraEscape = nullptr);
    // The items of the set now, windows' widgets and pager items on their current pages.
    std::vector<gFocusItem> focusItems() const;
    // The focused item's name, empty when none; the focus is kept on what it was on, or put
    // on the set's default when that is gone.
    std::string focusName(const std::vector<gFocusItem>& extra = {});
    // The mark shows from the first focus key until the pointer moves.
    void hideFocusMark() { markShown_ = false; }
    bool focusMarkShown() const { return markShown_; }
    void renderFocusMark(const std::vector<gFocusItem>& extra = {});

    const std::vector<G_WINDOW*>& stack() const { return stack_; }
    const std::vector<G_WINDOW*>& registered() const { return registered_; }
    const std::deque<G_WINDOW*>& queued() const { return queue_; }

private:
    void refreshFocus();
    std::vector<const G_WINDOW*> focusWindows() const;
    // Puts the focus where it belongs among the items (kept, or the default); -1 for none.
    int32_t settleFocus(const std::vector<gFocusItem>& items);
    int32_t defaultFocus(const std::vector<gFocusItem>& items) const;
    bool textBoxFocused() const;
    template <typename Input> void route(Input input);

    std::vector<G_WINDOW*> stack_;
    std::vector<G_WINDOW*> registered_;
    std::deque<G_WINDOW*> queue_;
    Factory factory_;
    const void* focused_ = nullptr;
    std::vector<const G_WINDOW*> focusSet_;
    bool markShown_ = false;
    gFocusMark mark_;
};

} // namespace TAM
