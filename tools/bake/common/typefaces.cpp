/*
 * Opens font files on demand, keeps them for the life of the object and sets text as cairo paths.
 * cairoFace builds on face, which builds on find, and the two maps hand out the same pointer for
 * repeated requests. Callers borrow these pointers and must not free them or use them after the
 * object is gone.
 */
#include "tools/bake/common/typefaces.h"

namespace bake {

Typefaces::Typefaces(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {
    FT_Init_FreeType(&library_);
}

Typefaces::~Typefaces() {
    // Order matters: cairo faces refer to the FreeType faces, which in turn belong to the library.
    for (auto& [name, face] : cairoFaces_) {
        cairo_font_face_destroy(face);
    }
    for (auto& [name, face] : faces_) {
        FT_Done_Face(face);
    }
    if (library_) {
        FT_Done_FreeType(library_);
    }
}

std::filesystem::path Typefaces::find(const std::string& file) const {
    // The first folder holding the file wins, so the order of folders is a priority.
    for (const auto& folder : folders_) {
        std::filesystem::path p = folder / file;
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) {
            return p;
        }
    }
    return {};
}

FT_Face Typefaces::face(const std::string& file) {
    auto it = faces_.find(file);
    if (it != faces_.end()) {
        return it->second;
    }
    std::filesystem::path p = find(file);
    FT_Face f = nullptr;
    if (p.empty() || !library_ || FT_New_Face(library_, p.c_str(), 0, &f) != 0) {
        // Failures are not remembered; a later request searches the folders again.
        return nullptr;
    }
    faces_[file] = f;
    return f;
}

cairo_font_face_t* Typefaces::cairoFace(const std::string& file) {
    auto it = cairoFaces_.find(file);
    if (it != cairoFaces_.end()) {
        return it->second;
    }
    FT_Face f = face(file);
    if (!f) {
        return nullptr;
    }
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(f, 0);
    cairoFaces_[file] = cf;
    return cf;
}

void useFont(cairo_t* cr, cairo_font_face_t* face, double size) {
    // A null face leaves the context's current one in place and only changes size and options.
    if (face) {
        cairo_set_font_face(cr, face);
    }
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void centredTextPath(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The bearings lead from the pen to the ink box. With cx 50, width 20 and x_bearing 2 the pen
    // goes to 38, so the ink runs from 40 to 60. The font must already be selected, since the
    // extents depend on it.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
}

void baselineTextPath(cairo_t* cr, const std::string& text, double cx, double baseline) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, baseline);
    cairo_text_path(cr, text.c_str());
}

} // namespace bake
