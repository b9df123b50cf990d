/*
 * Windows are found by name among the registered ones, which the manager owns, while the stack and
 * the queue only borrow their pointers. Showing puts a window on the stack, whose front is the
 * top; input and updates walk it from the front, drawing from the back. Hiding only starts the
 * closing, and the window stays stacked until its own update answers 0, when the manager takes it
 * off, advances the queue and renews focus and pointer. Walks that call into windows use a copy of
 * the stack, because those calls may change it.
 */
#include "engine/gui/window_manager.h"

#include "engine/gui/dialogs.h"
#include "engine/gui/gui_resources.h"
#include "engine/resources/data_warning.h"

#include <algorithm>

namespace TAM {

gWindowManager::gWindowManager(Factory factory) : factory_(std::move(factory)) {}

// The borrowing lists are emptied first, so neither holds a pointer to a deleted window while the
// destructors run.
gWindowManager::~gWindowManager() {
    stack_.clear();
    queue_.clear();
    for (G_WINDOW* window : registered_) {
        delete window;
    }
}

// A bad entry costs only its own window: the result is still true once the set was read, even if
// no window was registered.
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
        // Calling an empty std::function would throw, so without a factory the files are read but
        // nothing is built.
        if (!factory_) {
            continue;
        }
        if (G_WINDOW* window = factory_(*windowFile.get())) {
            registerWindow(window);
        }
    }
    return true;
}

void gWindowManager::registerWindow(G_WINDOW* window) {
    if (window == nullptr) {
        return;
    }
    window->setOwner(this);
    registered_.push_back(window);
}

// Names are not checked for duplicates on registration; the window registered first wins.
G_WINDOW* gWindowManager::find(const std::string& name) const {
    for (G_WINDOW* window : registered_) {
        if (window->name() == name) {
            return window;
        }
    }
    return nullptr;
}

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

void gWindowManager::detachAll(bool force) {
    for (G_WINDOW* window : registered_) {
        if (window->isAttached()) {
            window->detach(force);
        }
    }
    // Comes after the loop, when the windows have had their chance to let go of their resources.
    purgeUnusedResources();
}

G_WINDOW* gWindowManager::show(const std::string& name, bool immediate) {
    G_WINDOW* window = find(name);
    // A window already shown keeps its place in the stack and its running effect.
    if (window == nullptr || window->isShown()) {
        return window;
    }
    if (!window->isAttached()) {
        window->attach();
    }
    // A window whose closing effect has ended may still wait for the update that takes it
    // off the stack; it must not stand there twice.
    std::erase(stack_, window);
    // Entering at the front and then sorting stably puts the newcomer above windows of its own
    // layer. With layers 5, 2, 2 on the stack, a new 2 gives 2, 5, 2, 2 and after the sort 5, new
    // 2, 2, 2.
    stack_.insert(stack_.begin(), window);
    // The new window is at the front at this point, so a modal one is activated and those behind
    // it are deactivated.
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
    // The cast also gives null for an unknown name. A confirm window that was already shown gets
    // the new callback too, replacing the earlier one.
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
    // The window on display stays at the front of the queue until update sees it go, so an empty
    // queue means no queued window is up. Queuing A and then B shows A at once and leaves A, B;
    // when A has gone it is popped and B is shown.
    if (queue_.empty()) {
        show(name, immediate);
    }
    queue_.push_back(window);
    return window;
}

G_WINDOW* gWindowManager::hide(const std::string& name, bool immediate) {
    // Looks on the stack rather than among the registered windows, so the result is null for a
    // window that is not up.
    G_WINDOW* window = findShown(name);
    if (window != nullptr) {
        window->hide(immediate);
    }
    return window;
}

void gWindowManager::hideAll() {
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

// Activates from the top down to and including the first modal window and deactivates what lies
// below. With A plain, B modal and C plain, A and B become active and C does not.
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

template <typename Input> void gWindowManager::route(Input input) {
    // A window may show or hide others while it handles the input; the walk keeps to the
    // stack as it was.
    std::vector<G_WINDOW*> windows = stack_;
    for (G_WINDOW* window : windows) {
        // The busy code -109 is not 0 either, so a key pressed during a window's effect does not
        // reach the windows below it.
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

void gWindowManager::update() {
    G_WINDOW* gone = nullptr;
    std::vector<G_WINDOW*> windows = stack_;
    for (G_WINDOW* window : windows) {
        int32_t r = window->update();
        // At most one window is taken off per call. The walk ends here, so the windows below are
        // updated again from the next call on.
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
    // Remembered before the erase to tell whether the top changes: with A above B, losing A brings
    // up B and the pointer is dispatched again, while losing B leaves A on top and nothing is
    // sent.
    G_WINDOW* top = stack_.empty() ? nullptr : stack_.front();
    std::erase(stack_, gone);
    // A window shown outside the queue can end without moving the queue on.
    if (!queue_.empty() && queue_.front() == gone) {
        queue_.pop_front();
        if (!queue_.empty()) {
            show(queue_.front()->name(), false);
        }
    }
    // The windows below were deactivated because of this modal one, so focus is worked out again
    // now that it is off the stack.
    if (gone->isModal()) {
        refreshFocus();
    }
    // The window that comes to the top has not seen the pointer while another covered it.
    if (!stack_.empty() && stack_.front() != top) {
        mouseMove();
    }
}

void gWindowManager::render() {
    std::vector<G_WINDOW*> windows = stack_;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        (*it)->render();
    }
}

} // namespace TAM
