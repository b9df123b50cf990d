#pragma once
// TC_INPUT: the key and mouse state every widget polls. Key codes are virtual-key codes; the
// mouse buttons share the table as 1 (left), 2 (right) and 4 (middle).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace TAM {

struct TS_POINT {
    int32_t x = 0;
    int32_t y = 0;
};

enum : int32_t {
    VK_LBUTTON = 1,
    VK_RBUTTON = 2,
    VK_MBUTTON = 4,
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_SHIFT_MIRROR = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_F1 = 112,
    // Stands for a character that arrived as text without a key of its own (an input method,
    // a compose sequence, a key the layout maps to no virtual key): it is pressed and released
    // once per character, so the text reaches the widgets along the same path as typed keys.
    VK_PACKET = 231,
};

class TC_INPUT {
public:
    TC_INPUT();
    ~TC_INPUT();
    TC_INPUT(const TC_INPUT&) = delete;
    TC_INPUT& operator=(const TC_INPUT&) = delete;

    // 0 up, 1 pressed this frame, 2..125 held, -1 released this frame.
    int8_t state(int32_t key) const { return keys_[index(key)]; }
    bool isPressed(int32_t key) const { return state(key) == 1; }
    bool isReleased(int32_t key) const { return state(key) == -1; }
    int32_t lastKey() const { return lastKey_; }
    // The typed text of this frame; the first unit is 0 when nothing was typed.
    const char16_t* typedText() const { return typed_.data(); }
    char16_t typedChar() const { return typed_[0]; }
    const TS_POINT& mouse() const { return mouse_; }
    const TS_POINT& previousMouse() const { return previous_; }

    static bool isControlKey(int32_t key);

    // Called by the service and the window.
    // text: what the key typed with the keyboard layout (empty when nothing). The typed text
    // then holds this key's first character only; any further characters follow as
    // VK_PACKET presses, so none is lost.
    void keyDown(int32_t code, const std::u16string& text = {});
    void keyUp(int32_t code);
    void mouseMoved(int32_t x, int32_t y);
    // Text that arrived without a key press of its own: each character is pressed and
    // released as VK_PACKET with the character as the typed text.
    void textTyped(const std::u16string& text);
    void endFrame();

private:
    static size_t index(int32_t key) { return static_cast<uint8_t>(key); }
    void storeTyped(std::u16string_view text);

    std::array<int8_t, 256> keys_{};
    std::array<char16_t, 6> typed_{};
    int32_t lastKey_ = 0;
    TS_POINT mouse_;
    TS_POINT previous_;
};

extern TC_INPUT* g_input;
// The pointer position in picture pixels, published while TC_INPUT exists.
extern const TS_POINT* g_mousePosition;

} // namespace TAM
