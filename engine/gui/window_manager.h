#pragma once
// gWindowManager: keeps every window of the loaded window sets, stacks the shown ones by
// layer, shows, hides and queues windows by name, routes input from the top window down,
// updates the shown windows and draws them bottom to top.
#include "engine/gui/window.h"

#include <deque>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace TAM {

class G_WINDOW_CONFIRM;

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

    const std::vector<G_WINDOW*>& stack() const { return stack_; }
    const std::vector<G_WINDOW*>& registered() const { return registered_; }
    const std::deque<G_WINDOW*>& queued() const { return queue_; }

private:
    void refreshFocus();
    template <typename Input> void route(Input input);

    std::vector<G_WINDOW*> stack_;
    std::vector<G_WINDOW*> registered_;
    std::deque<G_WINDOW*> queue_;
    Factory factory_;
};

} // namespace TAM
