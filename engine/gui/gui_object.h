#pragma once
// TC_GUI_OBJECT, the base of every widget, the hit areas widgets test the cursor against, and
// gGui, the container that owns a window's widget tree, dispatches input through it and draws
// it grouped by texture.
#include "engine/graphics/transform.h"
#include "engine/gui/gui_event.h"
#include "engine/service/delegate.h"
#include "engine/service/input.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TAM {

// Widget class codes.
enum : int32_t {
    GUI_TYPE_NONE = 0,
    GUI_TYPE_BUTTON = 1,
    GUI_TYPE_CHECKBOX = 2,
    GUI_TYPE_LINEBOX = 4,
    GUI_TYPE_PROGRESS_BAR = 5,
    GUI_TYPE_PANEL = 7,
    GUI_TYPE_LABEL = 8,
    GUI_TYPE_IMAGE = 9,
    GUI_TYPE_SLIDER13 = 11,
    GUI_TYPE_WLABEL = 13,
    GUI_TYPE_LISTBOX = 14,
    GUI_TYPE_PANEL9 = 15,
    GUI_TYPE_CHECKBOX_IOS = 16,
};

// A shape bound to a transform. A circle holds the points nearer than radius to the
// transform's world position; a rectangle the points that, taken into the transform's local
// frame (rotation, scale and hot spot undone), lie strictly inside origin .. origin + size.
struct TS_HIT_AREA {
    enum Kind : int32_t { NONE = 0, CIRCLE = 1, RECTANGLE = 2 };

    static TS_HIT_AREA circle(const TS_TRANSFORM3* transform, float radius);
    static TS_HIT_AREA rectangle(const TS_TRANSFORM3* transform, float width, float height,
                                 float originX = 0.0f, float originY = 0.0f);
    bool contains(float x, float y) const;

    int32_t kind = NONE;
    const TS_TRANSFORM3* transform = nullptr;
    float radius = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
};

// A point taken into a transform's local frame: the inverse of its world matrix in the plane.
TS_VECTOR2 toLocalFrame(const TS_TRANSFORM3& transform, float x, float y);

// What widgets read of the input state; everything is quiet when there is no input object.
namespace gui_input {
bool isPressed(int32_t key);
bool isReleased(int32_t key);
int32_t lastKey();
char16_t typedChar();
TS_VECTOR2 cursor();
} // namespace gui_input

class TC_GUI_OBJECT {
public:
    explicit TC_GUI_OBJECT(int32_t id = 0);
    TC_GUI_OBJECT(const TC_GUI_OBJECT&) = delete;
    TC_GUI_OBJECT& operator=(const TC_GUI_OBJECT&) = delete;
    // Deletes the children.
    virtual ~TC_GUI_OBJECT();

    // The handlers of the object itself; each answers its event or null.
    virtual gGuiEvent* onUpdate() { return nullptr; }
    virtual gGuiEvent* onKeyUp() { return nullptr; }
    virtual gGuiEvent* onKeyDown() { return nullptr; }
    virtual gGuiEvent* onMouseMove() { return nullptr; }
    virtual void render() {}
    virtual void setPosition(float x, float y, float z);
    virtual void setSize(int32_t w, int32_t h);
    // Sets enabled here and on every child.
    virtual void setEnabled(bool value);
    virtual float width() const { return 0.0f; }
    virtual float height() const { return 0.0f; }
    // Which texture the widget draws with (the same key for the same texture name, attached
    // or not), so that drawing can be grouped; null when none.
    virtual const void* drawKey() const { return nullptr; }
    // Load and release textures and fonts.
    virtual void onAttach() {}
    virtual void onDetach() {}

    // Takes ownership; chains the transform and copies the tag.
    void addChild(TC_GUI_OBJECT* child);
    // Depth first among the descendants (not this object); the first match.
    TC_GUI_OBJECT* find(int32_t id) const;
    // This object and every descendant.
    void setVisible(bool value);
    void setFocus(bool value);
    // Deletes every descendant.
    void clear();

    // The recursive walk of gGui: disabled objects get nothing; the first child in order that
    // answers an event wins (a move still reaches every child, and a leave yields to any other
    // event); a press or click gives the branch the focus.
    enum class Pass { KeyDown, KeyUp, MouseMove, Update };
    gGuiEvent* dispatch(Pass pass);

    // Scripts named by a layout, by event word ("ENTER", "LEAVE", "DOWN", "UP").
    void setScript(int32_t kind, const std::string& name);
    const gDelegate* script(int32_t kind) const;

    int32_t id() const { return event.id; }

    int32_t type = GUI_TYPE_NONE;
    bool visible = true;
    bool enabled = true;
    bool focused = false;
    TS_TRANSFORM3 transform;
    TS_VECTOR2 cursor;
    gGuiEvent event;
    int32_t tag = 0;
    TC_GUI_OBJECT* parent = nullptr;
    std::vector<TC_GUI_OBJECT*> children;
    std::unique_ptr<gDelegate> onEnter;
    std::unique_ptr<gDelegate> onLeave;
    std::unique_ptr<gDelegate> onDown;
    std::unique_ptr<gDelegate> onUp;

protected:
    // Stores the kind in the event record and answers it.
    gGuiEvent* raise(int32_t kind) {
        event.kind = kind;
        return &event;
    }
    // Runs a script with the widget's id; scripts without a function do nothing.
    void run(const std::unique_ptr<gDelegate>& script) const {
        if (script) {
            script->invoke(event.id);
        }
    }

private:
    gGuiEvent* handle(Pass pass);
};

// A script named by a layout: a delegate with that name and no function.
std::unique_ptr<gDelegate> makeScript(const std::string& name);

class gGui {
public:
    gGui();
    gGui(const gGui&) = delete;
    gGui& operator=(const gGui&) = delete;
    ~gGui();

    void add(TC_GUI_OBJECT* widget) { root_.addChild(widget); }
    // Deletes every widget (and forgets the draw list and the last event, which point at them).
    void clear();
    TC_GUI_OBJECT* find(int32_t id) const { return root_.find(id); }
    // Only for TC_GUI_BUTTON5: visible and enabled, or invisible and disabled.
    void showButton(int32_t id);
    void hideButton(int32_t id);

    gGuiEvent* keyDown() { return keep(root_.dispatch(TC_GUI_OBJECT::Pass::KeyDown)); }
    gGuiEvent* keyUp() { return keep(root_.dispatch(TC_GUI_OBJECT::Pass::KeyUp)); }
    gGuiEvent* mouseMove() { return keep(root_.dispatch(TC_GUI_OBJECT::Pass::MouseMove)); }
    gGuiEvent* update() { return keep(root_.dispatch(TC_GUI_OBJECT::Pass::Update)); }

    // Parents before children.
    void attach();
    void detach();

    // Levels by depth, each grouped by draw key; run after a layout has been loaded.
    void rebuildDrawList();
    void render();

    TC_GUI_OBJECT& root() { return root_; }
    const TC_GUI_OBJECT& root() const { return root_; }
    gGuiEvent* lastEvent() const { return lastEvent_; }
    const std::vector<std::vector<TC_GUI_OBJECT*>>& drawList() const { return drawList_; }

private:
    gGuiEvent* keep(gGuiEvent* event) {
        lastEvent_ = event;
        return event;
    }

    gGuiEvent* lastEvent_ = nullptr;
    TC_GUI_OBJECT root_{0};
    std::vector<std::vector<TC_GUI_OBJECT*>> drawList_;
};

} // namespace TAM
