// pinfall-data frame: a saved frame in progress, for players and support.
//
//   pinfall-data frame print FILE   the frame as JSON on standard output; a file that is not a
//                                   whole frame file of this version says where it is damaged
#include "tools/data/frame_command.h"

#include "engine/platform/durable_file.h"
#include "game/progression/frame_file.h"

#include <iostream>

int runFrame(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "print") {
        return 2;
    }
    const std::string& path = args[1];
    auto fail = [&path](const std::string& why) {
        std::cerr << "pinfall-data: " << path << ": " << why << "\n";
        return 1;
    };
    std::vector<uint8_t> bytes;
    switch (TAM::platform::readFileBounded(path, game::kMaxFrameFileSize, bytes)) {
    case TAM::platform::ReadResult::Ok:
        break;
    case TAM::platform::ReadResult::Missing:
        return fail("no such file");
    case TAM::platform::ReadResult::TooLarge:
        return fail("damaged: larger than any frame file");
    default:
        return fail("cannot be read");
    }
    game::sgFrameState state;
    std::string error;
    if (!game::readFrameState(bytes.data(), bytes.size(), state, error)) {
        return fail(error);
    }
    std::cout << game::frameStateJson(state) << "\n";
    std::cout.flush();
    return std::cout ? 0 : 1;
}
