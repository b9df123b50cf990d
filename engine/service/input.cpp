/*
 * Keeps the state of keys, typed text and mouse between frames. Events change the state first and
 * then invoke the matching callback, so a callback already reads the new values. A key holds 0
 * when up, a positive count while down and -1 just after release; endFrame ages these values. The
 * frame loop calls endFrame before it pumps new events, so a fresh press or release lasts through
 * the next update.
 */
#include "engine/service/input.h"

#include "engine/service/delegate.h"

namespace TAM {

TC_INPUT* g_input = nullptr;
const TS_POINT* g_mousePosition = nullptr;

TC_INPUT::TC_INPUT() {
    g_mousePosition = &mouse_;
}

TC_INPUT::~TC_INPUT() {
    // Only the object the pointer refers to clears it, so destroying an older one leaves a newer
    // one's pointer alone.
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

namespace {

// The length in UTF-16 units of the character that starts the text: 2 for a surrogate pair.
size_t firstCharacterLength(std::u16string_view text) {
    if (text.size() >= 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 &&
        text[1] <= 0xDFFF) {
        return 2;
    }
    return text.empty() ? 0 : 1;
}

} // namespace

void TC_INPUT::storeTyped(std::u16string_view text) {
    typed_.fill(0);
    // Stopping one short of the end keeps a closing zero in the array.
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
    // Every key press replaces the typed text with its own: a key that types nothing must not
    // hand on the character of the key before it in the same frame.
    std::u16string_view typed = isControlKey(code) ? std::u16string_view() : text;
    size_t first = firstCharacterLength(typed);
    storeTyped(typed.substr(0, first));
    serviceCallbacks().onKeyDown.invoke(code);
    // Further characters become key presses of their own: "abc" stores "a" here, then "b" and "c"
    // each arrive as a VK_PACKET press and release. The recursion ends there, as textTyped passes
    // one character at a time.
    if (first < typed.size()) {
        textTyped(std::u16string(typed.substr(first)));
    }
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
    // The old position must be saved before it is overwritten.
    previous_ = mouse_;
    mouse_ = {x, y};
    serviceCallbacks().onMouseMove.invoke(0);
}

void TC_INPUT::textTyped(const std::u16string& text) {
    std::u16string_view rest = text;
    while (!rest.empty()) {
        size_t length = firstCharacterLength(rest);
        keyDown(VK_PACKET, std::u16string(rest.substr(0, length)));
        keyUp(VK_PACKET);
        rest.remove_prefix(length);
    }
}

void TC_INPUT::endFrame() {
    typed_[0] = 0;
    lastKey_ = 0;
    for (size_t i = 0; i < keys_.size(); ++i) {
        int8_t& s = keys_[i];
        if (s == -1) {
            s = 0;
        } else if (i != VK_SHIFT_MIRROR && s != 0) {
            // The count goes back to 2 rather than 1, so a long-held key does not look newly
            // pressed, and it stays within int8_t.
            s = s >= 125 ? 2 : static_cast<int8_t>(s + 1);
        }
    }
}

} // namespace TAM
