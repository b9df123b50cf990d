// The card sheets: 13 x 6 cells. Frames 0-51 are the card values (column = rank, row =
// suit), 52-64 the thirteen backs, 65 the face, 66 the special face, 67 the special back
// overlay, 68 the highlight, 70 the joker and 71 the bonus overlay; 69 and 72-77 stay empty.
#include "tools/bake/pictures/cards.h"

#include "tools/bake/common/noise.h"
#include "tools/bake/common/recipe.h"
#include "tools/bake/pictures/card_art.h"

#include <cstdio>
#include <vector>

namespace bake {

namespace {

// Also the number of ranks per suit, so four full rows of values end at frame 51, just before the
// backs.
constexpr int kColumns = 13;
constexpr int kRows = 6;
constexpr int kBackBase = 52;
constexpr int kFace = 65;
constexpr int kSpecialFace = 66;
constexpr int kSpecialBack = 67;
constexpr int kHighlight = 68;
constexpr int kJoker = 70;
constexpr int kBonus = 71;

std::vector<BackDesign> readBacks(pugi::xml_node root) {
    std::vector<BackDesign> backs;
    for (pugi::xml_node n : root.children("back")) {
        BackDesign d;
        d.pattern = text(n, "pattern");
        d.base = color(n, "base");
        d.accent = color(n, "accent");
        d.frame = color(n, "frame");
        // Adding the position gives two backs with the same pattern different seeds. It is read
        // before the back is stored, so the first back adds 0.
        d.seed = hashText(d.pattern.c_str()) + static_cast<uint32_t>(backs.size());
        backs.push_back(d);
    }
    return backs;
}

void paintCell(cairo_t* cr, int frame, const CardGeometry& g, const CardStyle& style,
               const std::vector<BackDesign>& backs, Rgba glow) {
    if (frame < 52) {
        // Column and row turn into rank and suit: frame 27 has remainder 1 and quotient 2, which
        // is the two of suit 2.
        drawValue(cr, g, style, frame % kColumns, static_cast<Suit>(frame / kColumns));
    } else if (frame < kFace) {
        // The remainder needs at least one back. bakeCards insists on 13, so frames 52 to 64 map
        // straight to 0 to 12 in recipe order.
        drawBack(cr, g, backs[static_cast<size_t>(frame - kBackBase) % backs.size()]);
    } else if (frame == kFace || frame == kSpecialFace) {
        drawFaceBackground(cr, g, style, frame == kSpecialFace);
    } else if (frame == kSpecialBack) {
        drawSpecialBackOverlay(cr, g, style);
    } else if (frame == kHighlight) {
        drawHighlight(cr, g, glow);
    } else if (frame == kJoker) {
        drawJoker(cr, g, style);
    } else if (frame == kBonus) {
        // Frames without a branch draw nothing, which is how the unused cells stay empty.
        drawBonus(cr, g, style);
    }
}

} // namespace

int bakeCards(PictureKit& kit, pugi::xml_node root) {
    int cw = integer(root, "cell_width", 80), ch = integer(root, "cell_height", 112);
    double margin = number(root, "margin", 4);
    // The margin is taken off both sides: a cell of 80 by 112 with margin 4 leaves a body of 72 by
    // 104.
    CardGeometry g{margin, margin, cw - 2 * margin, ch - 2 * margin, number(root, "radius", 7)};
    Rgba glow = color(root, "glow", {1, 0.83, 0.29, 0.9});
    std::vector<BackDesign> backs = readBacks(root);
    // Checked before any sheet is painted, so a wrong count leaves no output behind.
    if (backs.size() != 13) {
        std::fprintf(stderr, "cards recipe: 13 backs wanted, %zu given\n", backs.size());
        return -1;
    }
    pugi::xml_document faces;
    pugi::xml_node facesRoot = faces.append_child("cards_faces");
    for (pugi::xml_node set : root.children("set")) {
        CardStyle style;
        style.layout = text(set, "layout", "classic");
        // The qualifier is needed because the local variable hides the function of the same name
        // from its own declaration onwards.
        std::vector<Rgba> colors = bake::colors(set, "colors");
        for (int i = 0; i < 4; ++i) {
            // With fewer than four colours the rest fall back to a default Rgba, and extra ones
            // are ignored.
            style.suitColors[i] = i < static_cast<int>(colors.size()) ? colors[i] : Rgba{};
        }
        style.rankFont = kit.font(text(set, "rank_font", "Lato-Black.ttf"));
        style.letterFont = style.rankFont;
        std::string name = text(set, "file");
        Surface sheet =
            paintFrames(cw, ch, kColumns, kRows, kColumns * kRows, [&](cairo_t* cr, int frame) {
                paintCell(cr, frame, g, style, backs, glow);
            });
        kit.save(sheet.get(), name, cw, ch, kColumns, kRows, kColumns * kRows);
        pugi::xml_node face = facesRoot.append_child("face");
        face.append_attribute("id") = integer(set, "id");
        std::string resource = kit.folder + " " + name + ".png";
        // The entry joins the kit's folder and the file name with a space, so it must agree with
        // the name the sheet was saved under.
        face.append_attribute("file") = resource.c_str();
    }
    std::string folder = text(root, "catalogue_folder", kit.folder);
    std::string file = text(root, "catalogue_file", "cards_faces.xml");
    if (kit.out.write(folder, file, xmlText(faces)) != 1) {
        std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), file.c_str());
        return -1;
    }
    // The catalogue is already written by now. Failures counted in the kit still turn the result
    // into -1.
    return kit.failures == 0 ? 1 : -1;
}

} // namespace bake
