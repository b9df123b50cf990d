/*
 * Holds one handler and one set of start choices for the process, both in function-local statics.
 */
#include "engine/service/command_line.h"

namespace TAM {

namespace {
// Built on first use, so a static initializer in another source file can register before this
// file's own statics would be ready.
CommandLineHandler& storedHandler() {
    static CommandLineHandler handler = nullptr;
    return handler;
}
} // namespace

bool registerCommandLine(CommandLineHandler handler) {
    storedHandler() = handler;
    return true;
}

int handleCommandLine(int argc, char** argv) {
    if (storedHandler() == nullptr) {
        return -1;
    }
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return storedHandler()(args);
}

StartChoices& startChoices() {
    static StartChoices choices;
    return choices;
}

} // namespace TAM
