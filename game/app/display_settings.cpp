/*
 * Carries the plain window's size and place between the settings dictionary and the window, and
 * recognises the keys that toggle full screen. Size and position are handled as two separate
 * pairs, each used only when both of its halves are usable, so a damaged position does not cost
 * the saved size. Settings that are not a dictionary are left alone in both directions.
 */
#include "game/app/display_settings.h"

#include "engine/service/app_window.h"
#include "engine/service/input.h"

#include <optional>
#include <string>

namespace game {

namespace {

constexpr int32_t kAlt = 18;
constexpr int32_t kF11 = 122;
// Beyond any screen made: a larger value is a damaged file, not a place.
constexpr int32_t kLargestCoordinate = 1 << 15;

// A missing key, another type and a number out of range all answer nothing. Both bounds are
// exclusive: 32767 passes, 32768 does not. Negative numbers pass too, so sizes need their own test
// for being above zero.
std::optional<int32_t> integerOf(const TAM::gAnyMap& map, const std::string& key) {
    auto found = map.find(key);
    if (found == map.end()) {
        return std::nullopt;
    }
    if (const int32_t* number = found->second.as<int32_t>()) {
        if (*number > -kLargestCoordinate && *number < kLargestCoordinate) {
            return *number;
        }
    }
    return std::nullopt;
}

} // namespace

void restoreWindowPlace(const TAM::gAny& saved, TAM::TC_APP_WINDOW& window) {
    const TAM::gAnyMap* map = saved.as<TAM::gAnyMap>();
    if (map == nullptr) {
        return;
    }
    std::optional<int32_t> width = integerOf(*map, "window_width");
    std::optional<int32_t> height = integerOf(*map, "window_height");
    if (width && height && *width > 0 && *height > 0) {
        window.windowedWidth = *width;
        window.windowedHeight = *height;
    }
    std::optional<int32_t> x = integerOf(*map, "window_x");
    std::optional<int32_t> y = integerOf(*map, "window_y");
    if (x && y) {
        window.windowedX = *x;
        window.windowedY = *y;
    }
    // The window already stands at its first place; a plain one moves to the saved one now
    // (a change to full screen comes with the display mode).
    if (!window.fullScreen) {
        // The windowed fields must be filled before this call, which otherwise passes the window's
        // present size and stretch.
        window.setMode(window.width, window.height, false, window.stretch);
    }
}

void storeWindowPlace(const TAM::TC_APP_WINDOW& window, TAM::gAny& settings) {
    TAM::gAnyMap* map = settings.as<TAM::gAnyMap>();
    if (map == nullptr) {
        return;
    }
    if (window.windowedWidth > 0 && window.windowedHeight > 0) {
        (*map)["window_width"] = TAM::gAny(window.windowedWidth);
        (*map)["window_height"] = TAM::gAny(window.windowedHeight);
    }
    // The centred marker is not a coordinate. While either half holds it, the entries already in
    // the dictionary stay as they are.
    if (window.windowedX != TAM::platform::IWindow::kCentred &&
        window.windowedY != TAM::platform::IWindow::kCentred) {
        (*map)["window_x"] = TAM::gAny(window.windowedX);
        (*map)["window_y"] = TAM::gAny(window.windowedY);
    }
}

// A state above zero covers both a fresh press (1) and a held key (2 and up), and leaves out a key
// released this frame (-1).
bool isDisplayToggle(int32_t code, const TAM::TC_INPUT& input) {
    return code == kF11 || (code == TAM::VK_RETURN && input.state(kAlt) > 0);
}

} // namespace game
