/*
 * Plays a sprite sheet by showing one grid cell of its texture at a time. The grid, speed and play
 * modes come from XML, and the sprite's size follows from the grid once the texture is loaded. A
 * call to play picks the starting end and the direction; update then gathers time, shows the
 * current cell and moves the index on, turning, wrapping or stopping at the ends.
 */
#include "engine/graphics/animation.h"

#include "engine/service/timer.h"

#include <cmath>
#include <cstdio>

namespace TAM {

G_ANIMATION::G_ANIMATION(const pugi::xml_node& node) {
    readXml(node);
}

void G_ANIMATION::readXml(const pugi::xml_node& node) {
    G_SPRITE::readXml(node);
    pugi::xml_node settings = node.child("ANIMATION");
    if (settings) {
        if (pugi::xml_attribute a = settings.attribute("loop")) {
            loop = readXmlBool(a.value());
        }
        if (pugi::xml_attribute a = settings.attribute("flip")) {
            flip = readXmlBool(a.value());
        }
        if (pugi::xml_attribute a = settings.attribute("ping_pong")) {
            pingPong = readXmlBool(a.value());
        }
        // The data files name the direction flag this way.
        if (pugi::xml_attribute a = settings.attribute("reverese")) {
            forward = readXmlBool(a.value());
        }
        if (pugi::xml_attribute a = settings.attribute("frames")) {
            frameCount = a.as_int(frameCount);
        }
        if (pugi::xml_attribute a = settings.attribute("fps")) {
            // Read as a whole number, so "12.5" gives 12; at 0 the accumulator never grows and the
            // animation stands still.
            fps = static_cast<float>(a.as_int(0));
        }
        if (pugi::xml_attribute a = settings.attribute("grid")) {
            int c = columns;
            int r = rows;
            // Both numbers must be read and positive, otherwise the previous grid stays.
            if (std::sscanf(a.value(), "%d %d", &c, &r) == 2 && c > 0 && r > 0) {
                columns = c;
                rows = r;
            }
            fitCells();
        }
    }
    showFrame(current);
}

void G_ANIMATION::load() {
    G_SPRITE::load();
    // The grid may have been read before the texture was there, so the size is worked out again
    // after the base load.
    fitCells();
}

void G_ANIMATION::fitCells() {
    if (columns < 1) {
        columns = 1;
    }
    if (rows < 1) {
        rows = 1;
    }
    cellWidth = 1.0f / static_cast<float>(columns);
    cellHeight = 1.0f / static_cast<float>(rows);
    // The default texture says nothing about the sheet: the size waits for the real one.
    if (loaded()) {
        // Truncated to whole pixels: a texture 256 wide with 3 columns gives cells 85 wide.
        setSize(std::trunc(static_cast<float>(texture->width) / static_cast<float>(columns)),
                std::trunc(static_cast<float>(texture->height) / static_cast<float>(rows)));
    }
}

void G_ANIMATION::play(float startDelay) {
    playing = true;
    delay = startDelay;
    current = forward ? 0 : frameCount - 1;
    // Playing backwards steps backwards; a forward step from the last frame would never meet
    // the ends the update looks for.
    step = forward ? 1 : -1;
    showFrame(current);
}

void G_ANIMATION::showFrame(int32_t i) {
    int32_t count = frameCount > 0 ? frameCount : 1;
    // Wraps any index into range, negative ones too: with 4 frames, -1 becomes 3 and 4 becomes 0.
    i = ((i % count) + count) % count;
    accumulator = 0.0f;
    int32_t c = columns > 0 ? columns : 1;
    int32_t r = rows > 0 ? rows : 1;
    int32_t column = i % c;
    // Cells run left to right, then down. In a grid of 4 columns and 2 rows, frame 5 is column 1,
    // row 1, covering u 0.25 to 0.5 and v 0.5 to 1.
    int32_t row = i / c;
    float u0 = static_cast<float>(column) / static_cast<float>(c);
    float u1 = static_cast<float>(column + 1) / static_cast<float>(c);
    float v0 = static_cast<float>(row) / static_cast<float>(r);
    float v1 = static_cast<float>(row + 1) / static_cast<float>(r);
    if (flip) {
        std::swap(u0, u1);
    }
    setRegion(u0, v0, u1, v1);
}

bool G_ANIMATION::update() {
    const float dt = g_frameDelta;
    if (!playing || dt == 0.0f) {
        return false;
    }
    if (delay > 0.0f) {
        delay -= dt;
        return false;
    }
    accumulator += fps * dt;
    // At 10 fps and 0.016 s per update, 0.16 is added each time and the seventh update steps.
    // showFrame then resets the accumulator, so the surplus 0.12 is dropped and one update moves
    // at most one frame.
    if (!(accumulator > 1.0f)) {
        return false;
    }
    showFrame(current);
    current += step;
    const int32_t last = frameCount - 1;
    // Squares compare distance from zero, in 64 bits so the products cannot overflow. With 4
    // frames, 4 passes the end (16 > 9), while -1 does not and is left to the check below.
    if (static_cast<int64_t>(current) * current > static_cast<int64_t>(last) * last) {
        if (loop) {
            if (pingPong) {
                step = -step;
                // The end frame has just been shown, so turning goes to its neighbour: 4 frames
                // run 0, 1, 2, 3, 2, 1, 0, 1.
                current = last - 1;
            } else if (forward) {
                current = 0;
            }
        } else if (pingPong && forward) {
            step = -step;
            current = last - 1;
        } else if (pingPong || forward) {
            // Also ends a single ping-pong that began at the last frame, once it is back there.
            playing = false;
        }
    }
    if (current < 0) {
        if (loop) {
            if (pingPong) {
                current = 1;
                step = -step;
            } else if (!forward) {
                current = last;
            }
        } else if (pingPong && forward) {
            if (step == -1) {
                playing = false;
            }
        } else if (pingPong) {
            step = -step;
            // Steps from -1 to 1, as frame 0 was just shown; the return trip then stops in the
            // upper check.
            current += 2 * step;
        } else if (!forward) {
            playing = false;
        }
    }
    return true;
}

} // namespace TAM
