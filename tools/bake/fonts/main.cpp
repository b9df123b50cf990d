// pinfall-bake-fonts: bitmap fonts from TrueType faces, in the BMFont XML layout, and the
// font list "fonts.xml" that names them.
//   pinfall-bake-fonts fonts --recipe FILE --resources DIR --stage DIR --archived LIST
//       --fonts DIR [--fonts DIR] --docs DIR --stamp FILE
#include "tools/bake/common/args.h"
#include "tools/bake/common/canvas.h"
#include "tools/bake/common/output_tree.h"
#include "tools/bake/common/recipe.h"
#include "tools/bake/common/typefaces.h"
#include "tools/bake/fonts/glyph_atlas.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

using bake::GlyphImage;

// Expands words such as "0x20-0x7E 65" into code points, both ends included. Base 0 lets strtoul
// accept decimal, 0x hexadecimal and, with a leading 0, octal. The order is kept, and overlapping
// ranges list a code more than once.
std::vector<uint32_t> readRanges(pugi::xml_node root) {
    std::vector<uint32_t> codes;
    std::istringstream in(root.child("ranges").text().get());
    std::string range;
    while (in >> range) {
        size_t dash = range.find('-');
        uint32_t lo =
            static_cast<uint32_t>(std::strtoul(range.substr(0, dash).c_str(), nullptr, 0));
        uint32_t hi =
            dash == std::string::npos
                ? lo
                : static_cast<uint32_t>(std::strtoul(range.substr(dash + 1).c_str(), nullptr, 0));
        // A range whose end lies below its start adds nothing.
        for (uint32_t c = lo; c <= hi; ++c) {
            codes.push_back(c);
        }
    }
    return codes;
}

// The page as an ARGB32 surface (cairo writes it as straight-alpha RGBA).
bake::Surface pagePicture(const std::vector<GlyphImage>& glyphs, int w, int h) {
    bake::Surface s = bake::makeSurface(w, h);
    // Cairo has to be flushed before its pixels are changed directly and told afterwards that they
    // changed, or it may work from stale data.
    cairo_surface_flush(s.get());
    uint8_t* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    for (const GlyphImage& g : glyphs) {
        for (int y = 0; y < g.height; ++y) {
            // The stride counts bytes, so the row is found on the byte pointer before it is
            // treated as 32-bit pixels.
            auto* row = reinterpret_cast<uint32_t*>(data + (g.y + y) * stride);
            for (int x = 0; x < g.width; ++x) {
                const uint8_t* p = &g.rgba[(static_cast<size_t>(y) * g.width + x) * 4];
                uint32_t a = p[3];
                // Cairo's ARGB32 holds premultiplied colour while the glyphs are straight alpha.
                // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
                auto pre = [a](uint32_t v) { return (v * a + 127) / 255; };
                row[g.x + x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
            }
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

// Writes the description of one font whose glyphs have already been packed, since it records their
// page positions as they are. The page is named by file name alone, without its folder.
std::string describe(const std::string& faceName, const bake::FontLook& look,
                     const bake::FontMetrics& m, int w, int h, const std::string& page,
                     const std::vector<GlyphImage>& glyphs) {
    pugi::xml_document doc;
    pugi::xml_node font = doc.append_child("font");
    pugi::xml_node info = font.append_child("info");
    info.append_attribute("face") = faceName.c_str();
    info.append_attribute("size") = look.size;
    info.append_attribute("unicode") = 1;
    info.append_attribute("smooth") = 1;
    info.append_attribute("aa") = 1;
    // The cast drops the fraction, so an outline of 1.5 is recorded as 1.
    info.append_attribute("outline") = static_cast<int>(look.outline);
    pugi::xml_node common = font.append_child("common");
    common.append_attribute("lineHeight") = m.lineHeight;
    common.append_attribute("base") = m.base;
    common.append_attribute("scaleW") = w;
    common.append_attribute("scaleH") = h;
    common.append_attribute("pages") = 1;
    common.append_attribute("packed") = 0;
    pugi::xml_node pageNode = font.append_child("pages").append_child("page");
    pageNode.append_attribute("id") = 0;
    pageNode.append_attribute("file") = page.c_str();
    pugi::xml_node chars = font.append_child("chars");
    // Counts the glyphs that were rendered, which can be fewer than the code points the recipe
    // asked for.
    chars.append_attribute("count") = static_cast<unsigned>(glyphs.size());
    // Glyphs without ink are listed too, with width and height 0, because text layout still needs
    // their advance.
    for (const GlyphImage& g : glyphs) {
        pugi::xml_node c = chars.append_child("char");
        c.append_attribute("id") = g.code;
        c.append_attribute("x") = g.x;
        c.append_attribute("y") = g.y;
        c.append_attribute("width") = g.width;
        c.append_attribute("height") = g.height;
        c.append_attribute("xoffset") = g.xoffset;
        c.append_attribute("yoffset") = g.yoffset;
        c.append_attribute("xadvance") = g.xadvance;
        c.append_attribute("page") = 0;
        c.append_attribute("chnl") = 15;
    }
    return bake::xmlText(doc);
}

// Takes one font element through to its files: opens the faces, renders and packs the glyphs,
// writes picture and description, then adds the entry to the list. Any failure returns -1 before
// the entry is added, so the list names only fonts whose two files were reported written.
int bakeFont(pugi::xml_node n, const std::vector<uint32_t>& codes, bake::Typefaces& faces,
             bake::OutputTree& out, const std::string& folder, pugi::xml_node list) {
    std::string name = bake::text(n, "name");
    std::vector<FT_Face> chain;
    // The main face goes first and so wins for characters both have. Either attribute may be left
    // out, but a file that is named and cannot be opened stops the font.
    for (const char* attr : {"face", "fallback"}) {
        std::string file = bake::text(n, attr);
        if (file.empty()) {
            continue;
        }
        FT_Face f = faces.face(file);
        if (!f) {
            std::fprintf(stderr, "font %s: face %s not found\n", name.c_str(), file.c_str());
            return -1;
        }
        chain.push_back(f);
    }
    if (chain.empty()) {
        std::fprintf(stderr, "font %s: no face\n", name.c_str());
        return -1;
    }
    bake::FontLook look;
    look.size = bake::integer(n, "size", 18);
    look.outline = bake::number(n, "outline", 0);
    look.shadow = bake::number(n, "shadow", 0);
    look.outlineColor = bake::color(n, "outline_color", look.outlineColor);
    // Repeated for every font because Typefaces hands out the same FT_Face each time, and an
    // earlier font may have left another size on it.
    bake::FontMetrics metrics = bake::prepareFaces(chain, look.size);
    // Leaves room for the outline above and below and for the shadow: outline 1 and shadow 1.5 add
    // ceil(3.5) = 4. The base stays as it was, and the glyph offsets are measured from it.
    metrics.lineHeight += static_cast<int>(std::ceil(2 * look.outline + look.shadow));
    std::vector<GlyphImage> glyphs;
    for (uint32_t code : codes) {
        GlyphImage g;
        // Code points that no face has, or that fail to render, are left out without a message.
        if (bake::renderGlyph(faces.library(), chain, code, look, metrics, g)) {
            glyphs.push_back(std::move(g));
        }
    }
    int w = 0, h = 0;
    // The 2 pixels of padding keep neighbouring glyphs apart, so filtered sampling at an edge does
    // not pick up the next glyph.
    if (!bake::packGlyphs(glyphs, 2, w, h)) {
        std::fprintf(stderr, "font %s: glyphs do not fit one page\n", name.c_str());
        return -1;
    }
    std::string base = "font_" + name;
    bake::Surface page = pagePicture(glyphs, w, h);
    // path both creates the folder and records the picture in the manifest, which write does by
    // itself for the other files.
    if (bake::writePng(page.get(), out.path(folder, base + ".png")) != 1) {
        return -1;
    }
    // FreeType may give no family name, in which case the recipe's name is used.
    std::string faceName = chain[0]->family_name ? chain[0]->family_name : name;
    if (out.write(folder, base + ".xml",
                  describe(faceName, look, metrics, w, h, base + ".png", glyphs)) != 1) {
        return -1;
    }
    pugi::xml_node entry = list.append_child("font");
    entry.append_attribute("name") = name.c_str();
    // Folder and file are joined by a space, not a slash, to form a repository name.
    entry.append_attribute("texture") = (folder + " " + base + ".png").c_str();
    entry.append_attribute("xml") = (folder + " " + base + ".xml").c_str();
    return 1;
}

} // namespace

// Bakes every font of the recipe, then the list, then the licences, and writes the manifest last.
// It returns 2 for wrong arguments, 1 when a step fails and 0 on success. A failure in any earlier
// step leaves the old stamp untouched and removes no old files.
int main(int argc, char** argv) {
    bake::Args args(argc, argv);
    // Only these four options are checked; fonts, archived and docs may be absent.
    if (args.verb() != "fonts" ||
        !args.missing({"recipe", "resources", "stage", "stamp"}).empty()) {
        std::fprintf(stderr, "usage: pinfall-bake-fonts fonts --recipe FILE --resources DIR "
                             "--stage DIR --archived LIST --fonts DIR --docs DIR --stamp FILE\n");
        return 2;
    }
    pugi::xml_document doc;
    if (!bake::loadRecipe(args.get("recipe"), doc)) {
        return 1;
    }
    std::vector<std::filesystem::path> folders;
    for (const auto& f : args.all("fonts")) {
        folders.emplace_back(f);
    }
    // Has to outlive the loop over the fonts, as the faces used there belong to it.
    bake::Typefaces faces(folders);
    bake::OutputTree out(args);
    pugi::xml_node root = doc.document_element();
    std::string folder = bake::text(root, "folder");
    // All fonts of a recipe share this one set of code points.
    std::vector<uint32_t> codes = readRanges(root);
    pugi::xml_document listDoc;
    pugi::xml_node list = listDoc.append_child("fonts");
    for (pugi::xml_node n : root.children("font")) {
        if (bakeFont(n, codes, faces, out, folder, list) != 1) {
            return 1;
        }
    }
    // Written after the loop, when the list holds an entry for each font.
    if (out.write(folder, bake::text(root, "list", "fonts.xml"), bake::xmlText(listDoc)) != 1) {
        return 1;
    }
    // The licences of the faces travel with the fonts made from them.
    std::filesystem::path docs = args.get("docs", "/usr/share/doc");
    for (pugi::xml_node n : root.children("licence")) {
        std::string text = bake::readFile(docs / bake::text(n, "package") / "copyright");
        // readFile returns an empty text both for a missing and for an empty file, and either one
        // stops the run.
        if (text.empty() || out.write(folder, bake::text(n, "file"), text) != 1) {
            std::fprintf(stderr, "licence of %s not found\n", bake::text(n, "package").c_str());
            return 1;
        }
    }
    return out.writeManifest(args.get("stamp")) == 1 ? 0 : 1;
}
