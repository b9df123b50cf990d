// pinfall-bake-archive: the last step of a bake.
//   pinfall-bake-archive zip --out FILE --password TEXT --dir DIR [--dir DIR]
//   pinfall-bake-archive settings --template FILE --out FILE --password TEXT
#include "tools/bake/archive/settings.h"
#include "tools/bake/archive/zip_writer.h"
#include "tools/bake/common/args.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    // Zip entry times are stored as local time; bake in UTC so every machine writes the same.
    setenv("TZ", "UTC0", 1);
    tzset();
    bake::Args args(argc, argv);
    if (args.verb() == "zip" && args.missing({"out", "password"}).empty()) {
        std::vector<std::filesystem::path> dirs;
        for (const auto& d : args.all("dir")) {
            dirs.emplace_back(d);
        }
        return bake::writeArchive(args.get("out"), dirs, args.get("password")) == 1 ? 0 : 1;
    }
    if (args.verb() == "settings" && args.missing({"template", "out", "password"}).empty()) {
        return bake::writeSettings(args.get("template"), args.get("out"), args.get("password")) == 1
                   ? 0
                   : 1;
    }
    std::fprintf(stderr, "usage: pinfall-bake-archive zip --out FILE --password TEXT --dir DIR...\n"
                         "       pinfall-bake-archive settings --template FILE --out FILE "
                         "--password TEXT\n");
    return 2;
}
