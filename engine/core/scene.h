#pragma once
// G_GAMEPLAY: the scene in which a level is played, as the game object drives it: it loads a
// level, is advanced and drawn each frame, receives key, button and pointer input, can be
// paused, resumed and restarted, and accepts named commands.
#include <cstdint>
#include <string>

namespace TAM {

class G_GAMEPLAY {
public:
    G_GAMEPLAY() = default;
    G_GAMEPLAY(const G_GAMEPLAY&) = delete;
    G_GAMEPLAY& operator=(const G_GAMEPLAY&) = delete;
    virtual ~G_GAMEPLAY() = default;

    // Reads and builds the level from a resource key; false when it cannot be read.
    virtual bool loadLevel(const std::string& path) = 0;
    virtual bool query() { return false; }
    virtual void update() = 0;
    virtual void draw() = 0;
    virtual void release(int32_t code) = 0;
    virtual void press(int32_t code) = 0;
    virtual void pointerMoved() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void restart() = 0;
    virtual void releaseBackground() = 0;
    virtual void namedEvent(const std::string& name) = 0;
    virtual void openPauseWindow() = 0;

    bool loaded = false;
    int32_t pauseCount = 0;
};

} // namespace TAM
