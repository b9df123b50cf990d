#pragma once
// The event record every widget carries and hands back when one of its handlers produced an
// event.
#include <cstdint>

namespace TAM {

enum : int32_t {
    GUI_EVENT_NONE = 0,
    GUI_EVENT_FOCUS = 2,
    GUI_EVENT_ENTER = 3,
    GUI_EVENT_LEAVE = 4,
    GUI_EVENT_DOWN = 7,
    GUI_EVENT_UP = 8,
    GUI_EVENT_GRAB = 9,
    GUI_EVENT_VALUE_CHANGED = 10,
    GUI_EVENT_HOVER_FOCUS = 11,
};

struct gGuiEvent {
    int32_t id = 0;
    int32_t kind = GUI_EVENT_NONE;
};

// Kinds that give the branch of the widget that raised them the focus.
inline bool movesFocus(int32_t kind) {
    return kind == GUI_EVENT_UP || kind == GUI_EVENT_DOWN || kind == GUI_EVENT_FOCUS ||
           kind == GUI_EVENT_HOVER_FOCUS;
}

} // namespace TAM
