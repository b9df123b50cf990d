#pragma once
// G_ANIMATION: a sprite whose texture is a sheet of equal cells shown one after another at a
// fixed rate, read from the sprite's XML with an ANIMATION child (loop, flip, ping_pong,
// reverese, grid, frames, fps).
#include "engine/graphics/sprite.h"

namespace TAM {

class G_ANIMATION : public G_SPRITE {
public:
    G_ANIMATION() = default;
    explicit G_ANIMATION(const pugi::xml_node& node);

    void readXml(const pugi::xml_node& node) override;
    void load() override;

    // Starts after delay seconds at the first frame (the last when not forward).
    void play(float delay = 0.0f);
    void stop() { playing = false; }
    // Advances by g_frameDelta; true when it did anything.
    bool update();
    // Shows frame i (mod the frame count) and resets the accumulator.
    void showFrame(int32_t i);

    bool forward = true;
    bool pingPong = false;
    bool loop = true;
    bool flip = false;
    bool playing = false;
    int32_t columns = 1;
    int32_t rows = 1;
    int32_t current = 0;
    int32_t frameCount = 1;
    int32_t step = 1;
    float fps = 1.0f;
    float accumulator = 0.0f;
    float delay = 0.0f;
    float cellWidth = 1.0f;
    float cellHeight = 1.0f;

private:
    void fitCells();
};

} // namespace TAM
