/*
 * Carries input down a tree of widgets and draws that tree level by level. A pass enters at gGui's
 * root, recurses through dispatch, and returns a pointer to the event record inside the widget
 * that answered; gGui keeps that pointer until the next pass or clear. Drawing does not walk the
 * tree but uses lists of raw pointers gathered by rebuildDrawList, so these must be rebuilt after
 * widgets are added or deleted individually.
 */
#include "engine/gui/gui_object.h"

#include "engine/gui/button.h"
#include "engine/service/input.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace TAM {

// -- hit areas ------------------------------------------------------------------------------

TS_VECTOR2 toLocalFrame(const TS_TRANSFORM3& transform, float x, float y) {
    // Undoes the placement step by step: translation, rotation, scale, then hot spot. With
    // position (100, 50), no rotation, scale 2 and hot spot (10, 10), the point (120, 50) becomes
    // (20 / 2 + 10, 0 / 2 + 10) = (20, 10).
    TS_TRANSFORM3 placed = transform.world();
    float dx = x - placed.position.x;
    float dy = y - placed.position.y;
    float c = std::cos(-placed.rotation.z);
    float s = std::sin(-placed.rotation.z);
    float rx = dx * c - dy * s;
    float ry = dx * s + dy * c;
    // A zero scale counts as 1, which avoids dividing by zero.
    float sx = placed.scale.x != 0.0f ? placed.scale.x : 1.0f;
    float sy = placed.scale.y != 0.0f ? placed.scale.y : 1.0f;
    return {rx / sx + placed.hotSpot.x, ry / sy + placed.hotSpot.y};
}

TS_HIT_AREA TS_HIT_AREA::circle(const TS_TRANSFORM3* transform, float radius) {
    TS_HIT_AREA area;
    area.kind = CIRCLE;
    area.transform = transform;
    area.radius = radius;
    return area;
}

TS_HIT_AREA TS_HIT_AREA::rectangle(const TS_TRANSFORM3* transform, float width, float height,
                                   float originX, float originY) {
    TS_HIT_AREA area;
    area.kind = RECTANGLE;
    area.transform = transform;
    area.width = width;
    area.height = height;
    area.originX = originX;
    area.originY = originY;
    return area;
}

bool TS_HIT_AREA::contains(float x, float y) const {
    if (transform == nullptr) {
        return false;
    }
    if (kind == CIRCLE) {
        // Only the world position is used here: the radius is in world units and does not grow
        // with the transform's scale, unlike the rectangle below.
        TS_TRANSFORM3 placed = transform->world();
        float dx = x - placed.position.x;
        float dy = y - placed.position.y;
        return std::sqrt(dx * dx + dy * dy) < radius;
    }
    if (kind == RECTANGLE) {
        TS_VECTOR2 p = toLocalFrame(*transform, x, y);
        float lx = p.x - originX;
        float ly = p.y - originY;
        return lx > 0.0f && lx < width && ly > 0.0f && ly < height;
    }
    return false;
}

// -- input ----------------------------------------------------------------------------------

namespace gui_input {

bool isPressed(int32_t key) {
    return g_input != nullptr && g_input->isPressed(key);
}
bool isReleased(int32_t key) {
    return g_input != nullptr && g_input->isReleased(key);
}
int32_t lastKey() {
    return g_input != nullptr ? g_input->lastKey() : 0;
}
char16_t typedChar() {
    return g_input != nullptr ? g_input->typedChar() : 0;
}
TS_VECTOR2 cursor() {
    if (g_input == nullptr) {
        return {};
    }
    return {static_cast<float>(g_input->mouse().x), static_cast<float>(g_input->mouse().y)};
}

} // namespace gui_input

// -- TC_GUI_OBJECT --------------------------------------------------------------------------

std::unique_ptr<gDelegate> makeScript(const std::string& name) {
    return std::make_unique<gDelegate>(nullptr, 0, name);
}

TC_GUI_OBJECT::TC_GUI_OBJECT(int32_t id) {
    event.id = id;
}

TC_GUI_OBJECT::~TC_GUI_OBJECT() {
    clear();
}

void TC_GUI_OBJECT::setPosition(float x, float y, float z) {
    transform.setPosition(x, y, z);
}

void TC_GUI_OBJECT::setSize(int32_t, int32_t) {}

void TC_GUI_OBJECT::setEnabled(bool value) {
    // The value overwrites the children's own flags and nothing remembers them, so disabling and
    // re-enabling a parent also enables a child that had been disabled by itself.
    enabled = value;
    for (TC_GUI_OBJECT* child : children) {
        child->setEnabled(value);
    }
}

void TC_GUI_OBJECT::addChild(TC_GUI_OBJECT* child) {
    if (child == nullptr || child == this) {
        return;
    }
    // The child must come from new and sit in no other child list, because clear() deletes
    // whatever a list holds. The tag is copied once: a later change to the parent's tag does not
    // reach the child, nor does this copy reach children it already has.
    child->parent = this;
    child->transform.parent = &transform;
    child->tag = tag;
    children.push_back(child);
}

TC_GUI_OBJECT* TC_GUI_OBJECT::find(int32_t wanted) const {
    for (TC_GUI_OBJECT* child : children) {
        if (child->id() == wanted) {
            return child;
        }
        if (TC_GUI_OBJECT* found = child->find(wanted)) {
            return found;
        }
    }
    return nullptr;
}

void TC_GUI_OBJECT::setVisible(bool value) {
    visible = value;
    for (TC_GUI_OBJECT* child : children) {
        child->setVisible(value);
    }
}

void TC_GUI_OBJECT::setFocus(bool value) {
    focused = value;
    for (TC_GUI_OBJECT* child : children) {
        child->setFocus(value);
    }
}

void TC_GUI_OBJECT::clear() {
    std::vector<TC_GUI_OBJECT*> doomed;
    // The list is emptied before the first delete, so code running in a child's destructor finds
    // no half-deleted siblings through it.
    doomed.swap(children);
    for (TC_GUI_OBJECT* child : doomed) {
        delete child;
    }
}

// Replaces the script for one of the four kinds and ignores other kinds. The previous delegate is
// destroyed, so a pointer obtained earlier from script() must not be kept across this call.
void TC_GUI_OBJECT::setScript(int32_t kind, const std::string& name) {
    switch (kind) {
    case GUI_EVENT_ENTER:
        onEnter = makeScript(name);
        break;
    case GUI_EVENT_LEAVE:
        onLeave = makeScript(name);
        break;
    case GUI_EVENT_DOWN:
        onDown = makeScript(name);
        break;
    case GUI_EVENT_UP:
        onUp = makeScript(name);
        break;
    default:
        break;
    }
}

const gDelegate* TC_GUI_OBJECT::script(int32_t kind) const {
    switch (kind) {
    case GUI_EVENT_ENTER:
        return onEnter.get();
    case GUI_EVENT_LEAVE:
        return onLeave.get();
    case GUI_EVENT_DOWN:
        return onDown.get();
    case GUI_EVENT_UP:
        return onUp.get();
    default:
        return nullptr;
    }
}

gGuiEvent* TC_GUI_OBJECT::handle(Pass pass) {
    switch (pass) {
    case Pass::KeyDown:
        return onKeyDown();
    case Pass::KeyUp:
        return onKeyUp();
    case Pass::MouseMove:
        return onMouseMove();
    case Pass::Update:
        return onUpdate();
    }
    return nullptr;
}

gGuiEvent* TC_GUI_OBJECT::dispatch(Pass pass) {
    if (!enabled) {
        return nullptr;
    }
    if (pass == Pass::MouseMove) {
        // Stored before the children are walked, so this object's own move handler finds it
        // current. Other passes leave it at the position of the last move that reached the object.
        cursor = gui_input::cursor();
    }
    size_t winner = children.size();
    gGuiEvent* result = nullptr;
    for (size_t i = 0; i < children.size(); ++i) {
        gGuiEvent* answer = children[i]->dispatch(pass);
        if (answer == nullptr) {
            continue;
        }
        // A move goes on to every child: one move can leave a widget and enter its
        // neighbour, and both must hear it. The answer is the first event other than a
        // leave, else the first leave.
        bool better = result == nullptr ||
                      (result->kind == GUI_EVENT_LEAVE && answer->kind != GUI_EVENT_LEAVE);
        if (better) {
            result = answer;
            winner = i;
        }
        // For keys and updates the first answer ends the walk, and later siblings are not visited
        // in this pass.
        if (pass != Pass::MouseMove) {
            break;
        }
    }
    // The object's own handler runs only when no child answered, so a click taken by a child is
    // not handled again by its parent.
    if (result == nullptr) {
        return handle(pass);
    }
    // Each ancestor runs this as the event travels up, so the whole path above the raising widget
    // becomes focused while the branches beside it lose the focus. The raising widget's own flag
    // is not set here.
    if (movesFocus(result->kind)) {
        focused = true;
        // The per-frame pass only takes the focus from the children it has already walked.
        size_t end = pass == Pass::Update ? winner : children.size();
        // With four children and winner 2, a key or move pass clears children 0, 1 and 3, while an
        // update clears only 0 and 1.
        for (size_t i = 0; i < end; ++i) {
            if (i != winner) {
                children[i]->setFocus(false);
            }
        }
    }
    return result;
}

// -- gGui -----------------------------------------------------------------------------------

gGui::gGui() = default;

gGui::~gGui() {
    clear();
}

void gGui::clear() {
    drawList_.clear();
    lastEvent_ = nullptr;
    root_.clear();
}

void gGui::showButton(int32_t id) {
    // An unknown id, or one whose first match in the tree is another kind of widget, makes the
    // cast null and nothing happens.
    if (auto* button = dynamic_cast<TC_GUI_BUTTON5*>(find(id))) {
        button->setVisible(true);
        button->setEnabled(true);
    }
}

void gGui::hideButton(int32_t id) {
    if (auto* button = dynamic_cast<TC_GUI_BUTTON5*>(find(id))) {
        button->setVisible(false);
        button->setEnabled(false);
    }
}

namespace {

// A visit must not change the child list of any ancestor, since that list is still being iterated.
void walk(TC_GUI_OBJECT& object, const std::function<void(TC_GUI_OBJECT&)>& visit) {
    visit(object);
    for (TC_GUI_OBJECT* child : object.children) {
        walk(*child, visit);
    }
}

// Depth 0 holds the children of the starting object, which is itself left out. Within a level the
// widgets keep their tree order.
void collect(const TC_GUI_OBJECT& object, size_t depth,
             std::vector<std::vector<TC_GUI_OBJECT*>>& levels) {
    for (TC_GUI_OBJECT* child : object.children) {
        if (levels.size() <= depth) {
            levels.resize(depth + 1);
        }
        levels[depth].push_back(child);
        collect(*child, depth + 1, levels);
    }
}

// Moves the widgets sharing a draw key next to each other, so that the renderer can batch
// them: the keys keep the order of their first appearance and each key's widgets their own
// order (a swap would carry a later widget in front of an earlier one of another key).
void groupByKey(std::vector<TC_GUI_OBJECT*>& level) {
    // Textures A B A C B come out as A A B B C. Widgets with a null key form a group like any
    // other.
    std::vector<const void*> keys;
    for (TC_GUI_OBJECT* widget : level) {
        if (std::find(keys.begin(), keys.end(), widget->drawKey()) == keys.end()) {
            keys.push_back(widget->drawKey());
        }
    }
    std::vector<TC_GUI_OBJECT*> grouped;
    grouped.reserve(level.size());
    for (const void* key : keys) {
        for (TC_GUI_OBJECT* widget : level) {
            if (widget->drawKey() == key) {
                grouped.push_back(widget);
            }
        }
    }
    level.swap(grouped);
}

} // namespace

void gGui::attach() {
    walk(root_, [](TC_GUI_OBJECT& o) { o.onAttach(); });
}

void gGui::detach() {
    walk(root_, [](TC_GUI_OBJECT& o) { o.onDetach(); });
}

void gGui::rebuildDrawList() {
    drawList_.clear();
    // Depth decides what lies on top: every widget of one level is drawn before any of the next,
    // whichever branch it belongs to. Inside a level grouping comes first, so of overlapping
    // widgets A1 B A2, A2 is drawn before B.
    collect(root_, 0, drawList_);
    for (std::vector<TC_GUI_OBJECT*>& level : drawList_) {
        groupByKey(level);
    }
}

void gGui::render() {
    for (const std::vector<TC_GUI_OBJECT*>& level : drawList_) {
        // Iterating a copy keeps this loop valid if a render() changes the level's list, but the
        // widgets themselves must survive until the loop ends. The visible flag is not tested
        // here; hidden widgets get the call too.
        std::vector<TC_GUI_OBJECT*> copy = level;
        for (TC_GUI_OBJECT* widget : copy) {
            widget->render();
        }
    }
}

} // namespace TAM
