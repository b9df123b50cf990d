// pinfall-bake-sounds: sound effects and music synthesised from recipes, as Ogg Vorbis.
//   pinfall-bake-sounds effects --recipe sounds.xml --resources DIR --stage DIR
//       --archived LIST --stamp FILE
//   pinfall-bake-sounds music --recipe track.xml (same output options)
#include "tools/bake/common/args.h"
#include "tools/bake/common/noise.h"
#include "tools/bake/common/output_tree.h"
#include "tools/bake/common/recipe.h"
#include "tools/bake/sounds/effects.h"
#include "tools/bake/sounds/music.h"
#include "tools/bake/sounds/ogg_writer.h"

#include <cstdio>

namespace {

// Encodes one rendered buffer as stereo and stores it under folder as name.ogg. Both verbs end
// here; 1 means success and -1 means a message has been printed. An empty buffer is refused first,
// which is how a track that renderTrack gave up on becomes a failed bake.
int writeOgg(bake::OutputTree& out, const std::string& folder, const std::string& name,
             const bake::dsp::Stereo& s, float quality) {
    if (s.size() == 0) {
        std::fprintf(stderr, "%s: nothing rendered\n", name.c_str());
        return -1;
    }
    // The serial comes from the name rather than from a counter or a clock, so baking the same
    // samples again gives the same bytes.
    std::string bytes = bake::encodeVorbis(s, false, quality, bake::hashText(name.c_str()), name);
    if (bytes.empty() || out.write(folder, name + ".ogg", bytes) != 1) {
        std::fprintf(stderr, "%s: cannot encode or write\n", name.c_str());
        return -1;
    }
    return 1;
}

int bakeEffects(pugi::xml_node root, bake::OutputTree& out) {
    std::string folder = bake::text(root, "folder");
    double level = bake::number(root, "peak", -6);
    for (pugi::xml_node n : root.children("sound")) {
        bake::EffectParams p;
        p.kind = bake::text(n, "kind");
        p.pitch = bake::number(n, "pitch", 1.0);
        p.length = bake::number(n, "length", 0);
        std::string name = bake::text(n, "name");
        // Seeding from the name keeps a sound independent of its place in the recipe; renaming it
        // changes both the seed and the Ogg serial.
        p.seed = bake::hashText(name.c_str());
        bake::dsp::Stereo s = bake::renderEffect(p);
        if (s.size() == 0) {
            std::fprintf(stderr, "%s: unknown kind '%s'\n", name.c_str(), p.kind.c_str());
            return -1;
        }
        // The sound's own gain is added to the shared peak: with the default of -6, a gain of -3
        // gives a target of -9.
        bake::dsp::normalise(s, level + bake::number(n, "gain", 0));
        bake::dsp::fadeEdges(s, 0.001, 0.02);
        if (writeOgg(out, folder, name, s, 0.5f) != 1) {
            return -1;
        }
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    bake::Args args(argc, argv);
    bool known = args.verb() == "effects" || args.verb() == "music";
    if (!known || !args.missing({"recipe", "resources", "stage", "stamp"}).empty()) {
        std::fprintf(stderr, "usage: pinfall-bake-sounds <effects|music> --recipe FILE "
                             "--resources DIR --stage DIR --archived LIST --stamp FILE\n");
        return 2;
    }
    pugi::xml_document doc;
    if (!bake::loadRecipe(args.get("recipe"), doc)) {
        return 1;
    }
    bake::OutputTree out(args);
    pugi::xml_node root = doc.document_element();
    int result;
    if (args.verb() == "effects") {
        result = bakeEffects(root, out);
    } else {
        result = writeOgg(out, bake::text(root, "folder"), bake::text(root, "name"),
                          bake::renderTrack(root),
                          static_cast<float>(bake::number(root, "quality", 0.4)));
    }
    // The manifest comes last and is skipped after a failure, so a bake that stopped halfway exits
    // with 1 before reaching it.
    if (result != 1 || out.writeManifest(args.get("stamp")) != 1) {
        return 1;
    }
    return 0;
}
