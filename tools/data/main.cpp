// pinfall-data: looks into the game's data the way the engine sees it.
//
//   pinfall-data res --root DIR [--password P] [--add FOLDER]... list
//   pinfall-data res --root DIR [--password P] [--add FOLDER]... cat NAME
//   pinfall-data plist print FILE
//   pinfall-data plist convert --to xml|binary IN OUT
#include "engine/resources/data_folders.h"
#include "engine/resources/file_system.h"
#include "engine/resources/plist.h"
#include "engine/resources/repository.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace TAM;

const char kUsage[] =
    "usage: pinfall-data res --root DIR [--password P] [--add FOLDER]... list\n"
    "       pinfall-data res --root DIR [--password P] [--add FOLDER]... cat NAME\n"
    "       pinfall-data plist print FILE\n"
    "       pinfall-data plist convert --to xml|binary IN OUT\n";

int usage() {
    std::cerr << kUsage;
    return 2;
}

int fail(const std::string& message) {
    std::cerr << "pinfall-data: " << message << "\n";
    return 1;
}

struct ResOptions {
    std::string root;
    std::optional<std::string> password;
    std::vector<std::string> folders;
    std::vector<std::string> command;
};

bool parseRes(int argc, char** argv, ResOptions& options) {
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--root" && hasValue) {
            options.root = argv[++i];
        } else if (arg == "--password" && hasValue) {
            options.password = argv[++i];
        } else if (arg == "--add" && hasValue) {
            options.folders.push_back(argv[++i]);
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else {
            options.command.push_back(arg);
        }
    }
    if (options.root.empty() || options.command.empty()) {
        return false;
    }
    const std::string& verb = options.command[0];
    return (verb == "list" && options.command.size() == 1) ||
           (verb == "cat" && options.command.size() == 2);
}

int catResource(TC_REPOSITORY& repository, const std::string& name) {
    TS_RESOURCE* record = repository.find(name);
    if (record == nullptr) {
        return fail(name + ": not found");
    }
    const uint8_t* bytes = repository.getData(name);
    if (bytes == nullptr) {
        return fail(name + ": cannot be read");
    }
    // Folder files count a final zero byte that is not theirs.
    std::fwrite(bytes, 1, record->contentSize(), stdout);
    std::fflush(stdout);
    repository.releaseData(name);
    return 0;
}

int runRes(int argc, char** argv) {
    ResOptions options;
    if (!parseRes(argc, argv, options)) {
        return usage();
    }
    std::error_code ignored;
    if (!std::filesystem::is_directory(options.root, ignored)) {
        return fail(options.root + ": not a folder");
    }
    TC_FILE_SYSTEM files(options.root, options.root);
    TC_REPOSITORY repository(&files);
    // The game's own folders and password, unless the command line names others.
    gDataFolders folders(repository);
    if (options.password) {
        folders.overridePassword(*options.password);
    }
    if ((options.folders.empty() ? folders.addGameFolders() : folders.addMainRepository()) ==
        -112) {
        return fail(folders.error());
    }
    for (const std::string& folder : options.folders) {
        folders.add(folder);
    }
    if (options.command[0] == "list") {
        for (const std::string& name : repository.knownNames()) {
            std::cout << name << "\n";
        }
        return 0;
    }
    return catResource(repository, options.command[1]);
}

bool readWhole(const std::string& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    bytes = text.str();
    return !file.bad();
}

bool readPlistFile(const std::string& path, gAny& value, std::string& error) {
    std::string bytes;
    if (!readWhole(path, bytes)) {
        error = path + ": cannot be read";
        return false;
    }
    try {
        readPlist(value, bytes.data(), bytes.size());
    } catch (const gPlistError& plistError) {
        error = path + ": " + plistError.what();
        return false;
    }
    return true;
}

// Written aside and renamed over the target, so a failed write never leaves half a file.
bool writeWhole(const std::string& path, const std::string& bytes) {
    std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
            !file.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

int runPlist(int argc, char** argv) {
    std::vector<std::string> args(argv + 2, argv + argc);
    std::string error;
    gAny value;
    if (args.size() == 2 && args[0] == "print") {
        if (!readPlistFile(args[1], value, error)) {
            return fail(error);
        }
        std::cout << writeXmlPlistDocument(value);
        return 0;
    }
    if (args.size() == 5 && args[0] == "convert" && args[1] == "--to" &&
        (args[2] == "xml" || args[2] == "binary")) {
        if (!readPlistFile(args[3], value, error)) {
            return fail(error);
        }
        std::string bytes;
        try {
            if (args[2] == "xml") {
                bytes = writeXmlPlistDocument(value);
            } else {
                std::vector<uint8_t> binary = writeBinaryPlistBytes(value);
                bytes.assign(binary.begin(), binary.end());
            }
        } catch (const gPlistError& plistError) {
            return fail(args[3] + ": " + plistError.what());
        }
        return writeWhole(args[4], bytes) ? 0 : fail(args[4] + ": cannot be written");
    }
    return usage();
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "res") == 0) {
        return runRes(argc, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "plist") == 0) {
        return runPlist(argc, argv);
    }
    return usage();
}
