#pragma once
// Font files for the baker, found by file name in the given folders (Debian's font packages)
// and opened once with FreeType. Cairo draws with them through cairo-ft, never through
// fontconfig, so the same file always gives the same picture.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bake {

class Typefaces {
public:
    explicit Typefaces(std::vector<std::filesystem::path> folders);
    ~Typefaces();
    Typefaces(const Typefaces&) = delete;
    Typefaces& operator=(const Typefaces&) = delete;

    // Full path of a font file, empty when no folder has it.
    std::filesystem::path find(const std::string& file) const;
    // The FreeType face of a font file (kept open), or null.
    FT_Face face(const std::string& file);
    // The cairo face over it, or null.
    cairo_font_face_t* cairoFace(const std::string& file);
    FT_Library library() const { return library_; }

private:
    std::vector<std::filesystem::path> folders_;
    FT_Library library_ = nullptr;
    std::map<std::string, FT_Face> faces_;
    std::map<std::string, cairo_font_face_t*> cairoFaces_;
};

// Selects face and size with fixed options (grey anti-aliasing, no hinting), so text looks
// the same wherever the baker runs.
void useFont(cairo_t* cr, cairo_font_face_t* face, double size);
// Adds the outline of text to the path with its ink box centred on (cx, cy); when
// baselineY is set, only x is centred and the text sits on that baseline.
void centredTextPath(cairo_t* cr, const std::string& text, double cx, double cy);
void baselineTextPath(cairo_t* cr, const std::string& text, double cx, double baseline);

} // namespace bake
