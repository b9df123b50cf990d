#include "engine/service/input.h"

#include "engine/service/delegate.h"

namespace TAM {

TC_INPUT* g_input = nullptr;
const TS_POINT* g_mousePosition = nullptr;

TC_INPUT::TC_INPUT() {
    g_mousePosition = &mouse_;
}

TC_INPUT::~TC_INPUT() {
    if (g_mousePosition == &mouse_) {
        g_mousePosition = nullptr;
    }
}

bool TC_INPUT::isControlKey(int32_t key) {
    switch (key) {
    case 8:
    case 13:
    case 16:
    case 17:
    case 27:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 45:
    case 46:
        return true;
    default:
        return false;
    }
}

void TC_INPUT::storeTyped(const std::u16string& text) {
    typed_.fill(0);
    for (size_t i = 0; i < text.size() && i + 1 < typed_.size(); ++i) {
        typed_[i] = text[i];
    }
}

void TC_INPUT::keyDown(int32_t code, const std::u16string& text) {
    lastKey_ = code;
    if (code == VK_SHIFT) {
        keys_[VK_SHIFT] = 1;
        keys_[VK_SHIFT_MIRROR] = 1;
    } else {
        int8_t& s = keys_[index(code)];
        s = s > 120 ? 2 : static_cast<int8_t>(s + 1);
    }
    if (!isControlKey(code) && !text.empty()) {
        storeTyped(text);
    }
    serviceCallbacks().onKeyDown.invoke(code);
}

void TC_INPUT::keyUp(int32_t code) {
    if (code == VK_SHIFT) {
        keys_[VK_SHIFT] = -1;
        keys_[VK_SHIFT_MIRROR] = -1;
    } else {
        keys_[index(code)] = -1;
    }
    serviceCallbacks().onKeyUp.invoke(code);
}

void TC_INPUT::mouseMoved(int32_t x, int32_t y) {
    previous_ = mouse_;
    mouse_ = {x, y};
    serviceCallbacks().onMouseMove.invoke(0);
}

void TC_INPUT::textTyped(const std::u16string& text) {
    storeTyped(text);
}

void TC_INPUT::endFrame() {
    typed_[0] = 0;
    lastKey_ = 0;
    for (size_t i = 0; i < keys_.size(); ++i) {
        int8_t& s = keys_[i];
        if (s == -1) {
            s = 0;
        } else if (i != VK_SHIFT_MIRROR && s != 0) {
            s = s >= 125 ? 2 : static_cast<int8_t>(s + 1);
        }
    }
}

} // namespace TAM
