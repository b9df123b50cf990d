// pinfall-level: the level designer's tool. It runs the real gameplay code without a window or
// sound (except where a verb says otherwise).
//
//   pinfall-level check FILE...
#include "tools/level/verbs.h"

#include <cstring>
#include <iostream>

namespace {

// One row of the table that both the dispatch and the usage text are made from, so a new verb
// needs only a new row. What run returns becomes the exit code.
struct Verb {
    const char* name;
    int (*run)(const level_tool::Arguments&);
    const char* usage;
};

// One line per verb.
const Verb kVerbs[] = {
    {"check", level_tool::runCheck, "check FILE..."},
    {"script", level_tool::runScript,
     "script FILE [--seed N] [--player PLAYER.xml] [--settings settings_game.xml]"},
    {"simulate", level_tool::runSimulate,
     "simulate FILE --deals N [--seed S] [--strategy greedy|random] [--level-index I] "
     "[--rolls ROLLS.txt] [--player PLAYER.xml] [--settings settings_game.xml]"},
    {"play", level_tool::runPlay, "play FILE [--seed MS] [--tutorial] [--player PLAYER.xml]"},
};

void printUsage(std::ostream& out) {
    out << "usage:\n";
    for (const Verb& verb : kVerbs) {
        out << "  pinfall-level " << verb.usage << "\n";
    }
    out << "  pinfall-level --help | --version\n";
}

// For wrong calls: the text goes to the error stream and the exit code is 2, while --help prints
// to standard output and gives 0.
int usage() {
    printUsage(std::cerr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Recognised only as the sole argument; after a verb it is passed on to that verb.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        printUsage(std::cout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "pinfall-level " << PINFALL_VERSION << "\n";
        return 0;
    }
    // From here on argv[1] exists.
    if (argc < 2) {
        return usage();
    }
    for (const Verb& verb : kVerbs) {
        if (std::strcmp(argv[1], verb.name) == 0) {
            // The verb gets only what follows its name, an empty list if nothing does.
            return verb.run(level_tool::Arguments(argv + 2, argv + argc));
        }
    }
    std::cerr << "pinfall-level: unknown verb '" << argv[1] << "'\n";
    return usage();
}
