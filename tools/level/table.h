#pragma once
// The game's table on one level, over the real service (an SDL window, the OpenGL renderer, the
// sound device and the repository over the baked Resources): the game's data folders, fonts,
// sounds, settings, the default player's card sheet, the scene with its match effect, and the
// level. `pinfall-level play` shows it; bench/gameplay measures it.
#include "engine/core/events.h"
#include "game/gameplay/clock.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {
class sgGameplay;
class TC_TUTORIAL;
} // namespace game

namespace level_tool {

class ToolHost;

class WindowTable {
public:
    WindowTable();
    ~WindowTable();
    WindowTable(const WindowTable&) = delete;
    WindowTable& operator=(const WindowTable&) = delete;

    // Call after the service's init has made the renderer and the repository. The level file
    // is read from disk; the deck is seeded with `seed`. False, with a message, when the data
    // or the level cannot be read. With `tutorial` the player is new and the edition's
    // tutorial runs from its first level step, drawn over the table and given input first.
    // A `playerFile` on disk (a player element, as `pinfall-level script --player` reads it)
    // takes the place of the game's default player, for its boosters and slots.
    bool open(const std::string& levelFile, uint32_t seed, std::string& error,
              bool tutorial = false, const std::string& playerFile = {});
    // One frame of the scene: the clock and the frame time move on by `seconds`.
    void advance(float seconds);
    void draw();
    void press(int32_t key);
    void release(int32_t key);
    void pointerMoved();
    // Gives everything back to the repository; call before the service releases.
    void close();

    game::sgGameplay& gameplay();
    ToolHost& host();
    // The score notice or the finish panel is on the screen or waiting.
    bool windowsOpen() const;
    // Null without the tutorial.
    game::TC_TUTORIAL* tutorial();

private:
    struct Parts;
    bool openTutorial(std::string& error);
    std::unique_ptr<Parts> parts_;
};

} // namespace level_tool
