// pinfall-bake-pictures: draws the game's pictures from their recipes with cairo.
//   pinfall-bake-pictures <gui|cards|game|backgrounds|title> --recipe FILE --resources DIR
//       --stage DIR --archived "folder;folder" --fonts DIR [--fonts DIR] --stamp FILE
#include "tools/bake/common/args.h"
#include "tools/bake/common/recipe.h"
#include "tools/bake/pictures/backgrounds.h"
#include "tools/bake/pictures/cards.h"
#include "tools/bake/pictures/game_pictures.h"
#include "tools/bake/pictures/gui.h"
#include "tools/bake/pictures/picture_kit.h"

#include <cstdio>
#include <functional>
#include <map>

namespace {

using Baker = std::function<int(bake::PictureKit&, pugi::xml_node)>;

// Maps the first command-line word to the function that bakes that group; the table is built on
// the first call.
const std::map<std::string, Baker>& bakers() {
    static const std::map<std::string, Baker> table = {
        {"gui", bake::bakeGui},           {"cards", bake::bakeCards},
        {"game", bake::bakeGamePictures}, {"backgrounds", bake::bakeBackgrounds},
        {"title", bake::bakeTitle},
    };
    return table;
}

int usage() {
    std::fprintf(stderr, "usage: pinfall-bake-pictures <gui|cards|game|backgrounds|title> "
                         "--recipe FILE --resources DIR --stage DIR --archived LIST "
                         "--fonts DIR --stamp FILE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bake::Args args(argc, argv);
    auto it = bakers().find(args.verb());
    // The lookup comes first, so an unknown verb gets the usage text too. The archived and fonts
    // options are not demanded here.
    if (it == bakers().end() || !args.missing({"recipe", "resources", "stage", "stamp"}).empty()) {
        return usage();
    }
    pugi::xml_document doc;
    if (!bake::loadRecipe(args.get("recipe"), doc)) {
        return 1;
    }
    std::vector<std::filesystem::path> fontFolders;
    for (const auto& f : args.all("fonts")) {
        fontFolders.emplace_back(f);
    }
    bake::OutputTree out(args);
    bake::Typefaces fonts(fontFolders);
    pugi::xml_node root = doc.document_element();
    // The kit keeps references to out and fonts, so both are declared before it and outlive it.
    bake::PictureKit kit{out, fonts, bake::text(root, "folder"), {}, 0};
    // Bakers report success as 1, while the process reports it as 0. A failed bake ends here,
    // before a catalogue is written.
    if (it->second(kit, root) != 1) {
        return 1;
    }
    std::string catalogue = bake::text(root, "catalogue");
    if (!catalogue.empty() && !kit.catalogue.empty()) {
        kit.saveCatalogue(catalogue);
    }
    // saveCatalogue reports trouble only through kit.failures, so that count is tested after it.
    // The test also short-circuits: with a failure counted, writeManifest is not called.
    if (kit.failures != 0 || out.writeManifest(args.get("stamp")) != 1) {
        return 1;
    }
    return 0;
}
