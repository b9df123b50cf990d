/*
 * Draws a pager tile, follows the pointer over it, and draws the layouts of many tiles together.
 * Attaching a tile and changing its enabled flag both end in paintEnabledState, which shows one of
 * two looks and swaps or dims the pictures. A click is a press remembered in pressed_ and a
 * release that reads it, each measured from the cursor to the tile's world position. For a whole
 * page, itemGuis collects the layouts and renderItemsGrouped draws them by depth and draw key.
 */
#include "game/screens/tile_item.h"

#include "engine/gui/image_panel.h"
#include "engine/gui/label.h"
#include "engine/gui/layout_loader.h"
#include "engine/player/player.h"
#include "engine/resources/repository.h"
#include "engine/service/input.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>

namespace game {

namespace {

constexpr uint32_t kDimmed = 0xFF7A7A7Au;
constexpr const char* kLockedSuffix = "_locked";

// "folder tile.png" → "folder tile_locked.png".
std::string lockedTwin(const std::string& name) {
    size_t dot = name.rfind('.');
    // An empty result tells the caller there is no twin to look for; a name that already has the
    // suffix must not get a second one.
    if (dot == std::string::npos || name.find(kLockedSuffix) != std::string::npos) {
        return {};
    }
    return name.substr(0, dot) + kLockedSuffix + name.substr(dot);
}

std::string unlockedTwin(const std::string& name) {
    size_t at = name.rfind(kLockedSuffix);
    if (at == std::string::npos) {
        return {};
    }
    // Only the last suffix is cut out and both sides are joined: "tile_locked.png" becomes
    // "tile.png".
    return name.substr(0, at) + name.substr(at + std::string(kLockedSuffix).size());
}

// Visits parents before their children, but not the widget passed in. The callback must not add or
// remove children, since their list is being walked.
void forEachWidget(TAM::TC_GUI_OBJECT& widget, const std::function<void(TAM::TC_GUI_OBJECT&)>& f) {
    for (TAM::TC_GUI_OBJECT* child : widget.children) {
        f(*child);
        forEachWidget(*child, f);
    }
}

} // namespace

sgTileItem::sgTileItem(int32_t itemIndex, const pugi::xml_node& element)
    : G_PAGES_ITEM(itemIndex, element) {}

void sgTileItem::loadGui(const pugi::xml_node& layout) {
    gui = std::make_unique<TAM::gGui>();
    // The layout hangs from the tile's transform, so its widgets follow when the tile moves or
    // grows under the pointer.
    gui->root().transform.parent = &transform;
    TAM::loadLayout(*gui, layout);
}

void sgTileItem::onAttach() {
    attached_ = true;
    if (gui) {
        gui->attach();
    }
    // A picture that had no quad when the state was last painted missed its colour, so the state
    // is painted again here.
    paintEnabledState();
}

void sgTileItem::onDetach() {
    attached_ = false;
    // A press begun before the detach must not become a click when the tile returns, nor may the
    // hover size remain.
    pressed_ = false;
    transform.scale = {1.0f, 1.0f, 1.0f};
    if (gui) {
        gui->detach();
    }
}

void sgTileItem::render() {
    if (gui) {
        gui->render();
    }
}

bool sgTileItem::contains(float x, float y) const {
    TAM::TS_VECTOR3 centre = transform.world().position;
    // Both tests are strict: a tile 100 wide centred at x 200 takes 150.5 but not 150, and a tile
    // of size 0 contains nothing. The hover scale is left out, so the clickable area does not grow
    // with the picture.
    return std::fabs(x - centre.x) < static_cast<float>(width_) / 2.0f &&
           std::fabs(y - centre.y) < static_cast<float>(height_) / 2.0f;
}

int32_t sgTileItem::keyDown(int32_t key) {
    if (gui) {
        // The layout hears the key first, even when the tile is disabled or the key is not the
        // left button.
        gui->keyDown();
    }
    if (key != TAM::VK_LBUTTON || !enabled_ || !clickable_) {
        return 0;
    }
    TAM::TS_VECTOR2 c = TAM::gui_input::cursor();
    pressed_ = contains(c.x, c.y);
    return pressed_ ? TAM::RESULT_STOP_PASS : 0;
}

int32_t sgTileItem::keyUp(int32_t key) {
    if (gui) {
        gui->keyUp();
    }
    if (key != TAM::VK_LBUTTON) {
        return 0;
    }
    bool wasPressed = pressed_;
    // Cleared wherever the release falls, so a press dragged off the tile is dropped and cannot
    // complete later.
    pressed_ = false;
    TAM::TS_VECTOR2 c = TAM::gui_input::cursor();
    return wasPressed && enabled_ && contains(c.x, c.y) ? TAM::RESULT_STOP_PASS : 0;
}

int32_t sgTileItem::mouseMove() {
    if (gui) {
        gui->mouseMove();
    }
    // An open tile under the pointer stands out a little, as a button lights up.
    TAM::TS_VECTOR2 c = TAM::gui_input::cursor();
    bool hovered = enabled_ && clickable_ && attached_ && contains(c.x, c.y);
    float scale = hovered ? kHoverScale : 1.0f;
    transform.scale = {scale, scale, 1.0f};
    return 0;
}

void sgTileItem::setItemEnabled(bool value) {
    enabled_ = value;
    // A tile disabled in the middle of a press forgets it at once and returns to normal size
    // without waiting for the pointer to move.
    if (!value) {
        pressed_ = false;
        transform.scale = {1.0f, 1.0f, 1.0f};
    }
    if (gui) {
        gui->root().setEnabled(value);
    }
    paintEnabledState();
}

void sgTileItem::paintEnabledState() {
    if (!gui) {
        return;
    }
    // Either look may be absent; the layout then depends on its pictures alone to show the state.
    if (TAM::TC_GUI_OBJECT* open = gui->find(kShownWhenEnabled)) {
        open->setVisible(enabled_);
    }
    if (TAM::TC_GUI_OBJECT* closed = gui->find(kShownWhenDisabled)) {
        closed->setVisible(!enabled_);
    }
    forEachWidget(gui->root(), [this](TAM::TC_GUI_OBJECT& widget) {
        if (widget.type != TAM::GUI_TYPE_IMAGE) {
            return;
        }
        auto& image = static_cast<TAM::TC_GUI_IMAGE&>(widget);
        std::string twin =
            enabled_ ? unlockedTwin(image.textureName()) : lockedTwin(image.textureName());
        bool swapped = false;
        // The name changes only when the repository has the twin, so a picture without one keeps
        // its texture.
        if (!twin.empty() && TAM::g_repository != nullptr && TAM::g_repository->find(twin)) {
            image.setTextureName(twin);
            swapped = true;
        }
        if (image.quad() != nullptr) {
            // A picture without a locked twin is dimmed instead.
            bool dim = !enabled_ && !swapped &&
                       image.textureName().find(kLockedSuffix) == std::string::npos;
            // The suffix test matters when a disabled tile is painted twice: the picture is
            // already "tile_locked.png", lockedTwin returns nothing and swapped stays false, yet
            // it must not be dimmed. Enabling the tile puts the default colour back.
            image.quad()->setColor(dim ? TAM::TS_COLOR(kDimmed) : TAM::TS_COLOR());
        }
    });
}

void sgTileItem::translate(const std::function<std::u16string(const std::string&)>& text) {
    if (!gui || !text) {
        return;
    }
    forEachWidget(gui->root(), [&text](TAM::TC_GUI_OBJECT& widget) {
        if (widget.type != TAM::GUI_TYPE_WLABEL) {
            return;
        }
        auto& label = static_cast<TAM::TC_GUI_WLABEL&>(widget);
        // The text on the label is itself the key, so this should run once per loaded layout: a
        // second pass would look up the translated text.
        if (!label.text().empty()) {
            label.setText(text(TAM::utf16ToUtf8(label.text())));
        }
    });
}

void sgTileItem::setLabel(int32_t id, const std::u16string& text) {
    if (!gui) {
        return;
    }
    TAM::TC_GUI_OBJECT* widget = gui->find(id);
    if (widget != nullptr && widget->type == TAM::GUI_TYPE_WLABEL) {
        static_cast<TAM::TC_GUI_WLABEL*>(widget)->setText(text);
    }
}

std::u16string sgTileItem::label(int32_t id) const {
    if (!gui) {
        return {};
    }
    TAM::TC_GUI_OBJECT* widget = gui->find(id);
    if (widget != nullptr && widget->type == TAM::GUI_TYPE_WLABEL) {
        return static_cast<TAM::TC_GUI_WLABEL*>(widget)->text();
    }
    return {};
}

void renderItemsGrouped(const std::vector<TAM::gGui*>& guis) {
    size_t depth = 0;
    for (TAM::gGui* gui : guis) {
        // Layouts may differ in depth; the deepest sets the number of passes and shallower ones
        // drop out early.
        depth = std::max(depth, gui->drawList().size());
    }
    std::vector<std::pair<const void*, std::vector<TAM::TC_GUI_OBJECT*>>> groups;
    for (size_t d = 0; d < depth; ++d) {
        // Groups never span two levels, so everything on one level, in all the items, is drawn
        // before anything on the next.
        groups.clear();
        for (TAM::gGui* gui : guis) {
            if (d >= gui->drawList().size()) {
                continue;
            }
            // A widget joins a group of its key only at or after the group its item's previous
            // widget went to: a tile's own picture must never be drawn over its own labels
            // because another tile with a different picture came first.
            auto from = groups.begin();
            for (TAM::TC_GUI_OBJECT* widget : gui->drawList()[d]) {
                const void* key = widget->drawKey();
                // With tile 1 holding picture A then label F, and tile 2 picture B then F, the
                // groups become A, F, B, F: the second label cannot join the first F, which is
                // drawn before B. A third tile like tile 1 joins the first two groups and adds
                // none.
                auto group = std::find_if(from, groups.end(),
                                          [key](const auto& g) { return g.first == key; });
                if (group == groups.end()) {
                    groups.push_back({key, {widget}});
                    // push_back may move the vector's storage, so the iterator is taken afresh
                    // before it is kept in "from".
                    group = std::prev(groups.end());
                } else {
                    group->second.push_back(widget);
                }
                from = group;
            }
        }
        for (const auto& group : groups) {
            for (TAM::TC_GUI_OBJECT* widget : group.second) {
                widget->render();
            }
        }
    }
}

std::vector<TAM::gGui*> itemGuis(const TAM::gPages& pages) {
    std::vector<TAM::gGui*> guis;
    for (size_t i = 0; i < pages.itemCount(); ++i) {
        // Items without a layout are left out, so positions in the result need not match item
        // indexes. The pointers are borrowed from the items.
        if (TAM::gGui* gui = pages.item(i)->gui.get()) {
            guis.push_back(gui);
        }
    }
    return guis;
}

} // namespace game
