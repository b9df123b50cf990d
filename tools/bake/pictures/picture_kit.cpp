/*
 * Stores finished surfaces as PNG files, records them in the folder's catalogue and lays out
 * sprite sheets. Errors are printed and counted in failures instead of stopping the run, so the
 * caller must test that count at the end.
 */
#include "tools/bake/pictures/picture_kit.h"

#include <cstdio>

namespace bake {

void PictureKit::save(cairo_surface_t* surface, const std::string& name, int frameWidth,
                      int frameHeight, int columns, int rows, int frames,
                      const std::string& hotSpot) {
    std::string file = name + ".png";
    if (writePng(surface, out.path(folder, file)) != 1) {
        std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), file.c_str());
        ++failures;
        return;
    }
    // Reached only after a successful write, so the catalogue lists no picture that could not be
    // written.
    catalogue.add(
        {name, folder + " " + file, frameWidth, frameHeight, columns, rows, frames, hotSpot});
}

// Acts on the newest entry, so call it right after the save it belongs to.
void PictureKit::animate(int fps) {
    catalogue.setLastFps(fps);
}

void PictureKit::saveCatalogue(const std::string& file) {
    if (out.write(folder, file, catalogue.xml()) != 1) {
        std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), file.c_str());
        ++failures;
    }
}

// Returns null for a missing font, after counting the failure.
cairo_font_face_t* PictureKit::font(const std::string& file) {
    cairo_font_face_t* face = fonts.cairoFace(file);
    if (!face) {
        std::fprintf(stderr, "font %s not found\n", file.c_str());
        ++failures;
    }
    return face;
}

Surface paintFrames(int frameWidth, int frameHeight, int columns, int rows, int frames,
                    const FramePainter& paint) {
    Surface surface = makeSurface(frameWidth * columns, frameHeight * rows);
    Context cr = makeContext(surface.get());
    for (int i = 0; i < frames && i < columns * rows; ++i) {
        cairo_save(cr.get());
        // With 4 columns, frame 5 lands in column 1, row 1. The restore below drops both this
        // offset and the clip.
        cairo_translate(cr.get(), (i % columns) * frameWidth, (i / columns) * frameHeight);
        cairo_rectangle(cr.get(), 0, 0, frameWidth, frameHeight);
        cairo_clip(cr.get());
        paint(cr.get(), i);
        cairo_restore(cr.get());
    }
    return surface;
}

} // namespace bake
