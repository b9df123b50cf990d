/*
 * Turns the start arguments into one gCommandLine record and finds the start folder for the data
 * folder a player names. Parsing goes left to right and returns at the first help, version or
 * faulty option, so the record may still hold choices read before that point. The parser checks
 * only that a value is there; whether a folder is usable is decided later by startFolderForData,
 * which answers an empty string and fills its error text on failure.
 */
#include "game/app/command_line.h"

#include <filesystem>
#include <system_error>

#ifndef PINFALL_VERSION
#define PINFALL_VERSION "0"
#endif

namespace game {

namespace fs = std::filesystem;

gCommandLine parseCommandLine(const std::vector<std::string>& args) {
    gCommandLine line;
    auto fail = [&line](std::string error) {
        line.action = gCommandLine::Action::Error;
        line.error = std::move(error);
        return line;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--lang=de" and "--lang de" alike.
        std::string name = arg;
        std::optional<std::string> value;
        // Only an argument that begins with two dashes is split, and at its first equals sign:
        // "--data=/a=b" gives the name "--data" and the value "/a=b".
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        // An attached value wins, even an empty one. Otherwise the next argument is taken and the
        // loop's index moves past it, so it is not parsed again as an option; call this once per
        // option.
        auto takeValue = [&]() -> std::optional<std::string> {
            if (value) {
                return value;
            }
            if (i + 1 < args.size()) {
                return args[++i];
            }
            return std::nullopt;
        };
        if (name == "--help" || name == "-h") {
            line.action = gCommandLine::Action::Help;
            return line;
        }
        if (name == "--version") {
            line.action = gCommandLine::Action::Version;
            return line;
        }
        // These two take no value: "--fullscreen=1" falls through to the unknown option error.
        if ((name == "--fullscreen" || name == "--windowed") && !value) {
            line.fullscreen = name == "--fullscreen";
        } else if (name == "--lang" || name == "--data") {
            std::optional<std::string> v = takeValue();
            // "--lang=" yields an empty value and fails just as a missing one does.
            if (!v || v->empty()) {
                return fail(name + " needs a value");
            }
            (name == "--lang" ? line.language : line.dataFolder) = *v;
        } else {
            return fail("unknown option: " + arg);
        }
    }
    return line;
}

std::string usageText() {
    return "usage: pinfall [OPTION]...\n"
           "A solitaire card game with a bowling theme.\n"
           "\n"
           "  --fullscreen     start in full screen (this start only)\n"
           "  --windowed       start in a window (this start only)\n"
           "  --lang CODE      texts in the language CODE (en, de, fr, es, ru) or auto\n"
           "  --data DIR       read the game's data from the Resources folder DIR\n"
           "  --help           print this help and exit\n"
           "  --version        print the version and exit\n"
           "\n"
           "In the game F11 or Alt+Enter switches between full screen and a window.\n";
}

std::string versionText() {
    return std::string("pinfall ") + PINFALL_VERSION + "\n";
}

std::string startFolderForData(const std::string& dir, std::string& error) {
    std::error_code ec;
    fs::path path = fs::absolute(dir, ec);
    if (ec || !fs::is_directory(path, ec)) {
        error = "--data " + dir + ": not a folder";
        return {};
    }
    // The path must be in canonical form before its last name is compared: "/games/Resources/"
    // ends in an empty name until the trailing slash is gone, then its parent "/games" is the
    // answer.
    path = fs::weakly_canonical(path, ec);
    if (fs::is_directory(path / "Resources", ec)) {
        return path.string();
    }
    if (path.filename() == "Resources") {
        return path.parent_path().string();
    }
    error = "--data " + dir + ": neither a Resources folder nor a folder that holds one";
    return {};
}

gCommandLine& startArguments() {
    static gCommandLine arguments;
    return arguments;
}

} // namespace game
