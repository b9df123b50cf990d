#pragma once
// What every picture recipe needs: where files go, the fonts, and the sprite catalogue of the
// folder being baked.
#include "tools/bake/common/canvas.h"
#include "tools/bake/common/output_tree.h"
#include "tools/bake/common/sprite_catalogue.h"
#include "tools/bake/common/typefaces.h"

#include <functional>
#include <string>

namespace bake {

struct PictureKit {
    OutputTree& out;
    Typefaces& fonts;
    std::string folder;
    SpriteCatalogue catalogue;
    int failures = 0;

    // Writes name.png into the folder and describes it in the catalogue (frame size, grid).
    void save(cairo_surface_t* surface, const std::string& name, int frameWidth, int frameHeight,
              int columns = 1, int rows = 1, int frames = 1, const std::string& hotSpot = "HS_MID");
    // Writes the catalogue as file inside the folder.
    void saveCatalogue(const std::string& file);
    // Marks the catalogue's last entry as a looping frame animation at fps frames a second.
    void animate(int fps);
    cairo_font_face_t* font(const std::string& file);
};

using FramePainter = std::function<void(cairo_t*, int frame)>;
// A horizontal strip (or a grid, row by row) of equal frames; paint is called once per frame
// with the origin at the frame's top-left corner and drawing clipped to the frame.
Surface paintFrames(int frameWidth, int frameHeight, int columns, int rows, int frames,
                    const FramePainter& paint);

} // namespace bake
