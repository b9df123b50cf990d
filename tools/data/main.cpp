// pinfall-data: looks into the game's data the way the engine sees it.
//
//   pinfall-data res --root DIR [--password P] [--add FOLDER]... list
//   pinfall-data res --root DIR [--password P] [--add FOLDER]... cat NAME
//   pinfall-data plist print FILE
//   pinfall-data plist convert --to xml|binary IN OUT
//   pinfall-data players print|check FILE
//   pinfall-data frame print FILE
//
// Every path comes from the user and may name anything: the tool reads only regular files, at
// most kMaxInputSize bytes of each, never writes through a link, and ends every failure with
// one line on standard error and exit status 1 (2 for a wrong command line).
#include "engine/platform/files.h"
#include "engine/resources/data_folders.h"
#include "engine/resources/file_system.h"
#include "engine/resources/plist.h"
#include "engine/resources/repository.h"
#include "engine/resources/zip_archive.h"
#include "tools/data/frame_command.h"
#include "tools/data/players_command.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace TAM;
namespace fs = std::filesystem;

// As large as the biggest entry an archive may hold: no game file comes near it.
constexpr uint64_t kMaxInputSize = kMaxZipEntrySize;

using Args = std::vector<std::string>;

// Always one line: control characters a file or path brought into the message are escaped.
int fail(const std::string& message) {
    std::string line;
    for (char c : message) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            line += escaped;
        } else {
            line += c;
        }
    }
    std::cerr << "pinfall-data: " << line << "\n";
    return 1;
}

// ---- res: the repository

struct ResOptions {
    std::string root;
    std::optional<std::string> password;
    std::vector<std::string> folders;
    std::vector<std::string> command;
};

bool parseRes(const Args& args, ResOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool hasValue = i + 1 < args.size();
        if (arg == "--root" && hasValue) {
            options.root = args[++i];
        } else if (arg == "--password" && hasValue) {
            options.password = args[++i];
        } else if (arg == "--add" && hasValue) {
            options.folders.push_back(args[++i]);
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

// ---- Where the game's data is: the folders and the password the game itself uses.

struct DataFolder {
    std::string folder, password;
    bool required; // named by the user: it must be there
};

bool findDataFolders(TC_REPOSITORY& repository, const ResOptions& options,
                     std::vector<DataFolder>& folders, std::string& error) {
    std::string password;
    if (options.password) {
        password = *options.password;
    } else if (readArchivePassword(repository, password, error) != 1) {
        return false;
    }
    if (options.folders.empty()) {
        for (const std::string& folder : gameDataFolders()) {
            folders.push_back({folder, folder == "data" ? std::string() : password, false});
        }
    }
    for (const std::string& folder : options.folders) {
        folders.push_back({folder, password, true});
    }
    return true;
}

// ----

// A data folder is a folder or a zip archive. One the user named must exist; one that exists
// must be readable: a damaged, cut-off or foreign file where an archive belongs is an error,
// never an empty listing.
bool addDataFolder(TC_REPOSITORY& repository, const std::string& resources, const DataFolder& data,
                   std::string& error) {
    std::string path = resources + data.folder;
    std::error_code failure;
    fs::file_status status = fs::status(path, failure);
    if (!fs::exists(status)) {
        if (data.required) {
            error = data.folder + ": not found";
            return false;
        }
        return true;
    }
    if (fs::is_directory(status)) {
        fs::directory_iterator listing(path, failure);
        if (failure) {
            error = data.folder + ": cannot be read: " + failure.message();
            return false;
        }
        repository.addFolder(data.folder, data.password);
        return true;
    }
    if (!fs::is_regular_file(status)) {
        error = data.folder + ": neither a folder nor a zip archive";
        return false;
    }
    gZipArchive archive;
    if (!archive.openFile(path)) {
        error = data.folder + ": not a readable zip archive: " + archive.error();
        return false;
    }
    if (repository.addFolder(data.folder, data.password) != 1 && !archive.entryNames().empty()) {
        error = data.folder + ": not a readable zip archive";
        return false;
    }
    return true;
}

int catResource(TC_REPOSITORY& repository, const std::string& name) {
    TS_RESOURCE* record = repository.find(name);
    if (record == nullptr) {
        return fail(name + ": not found");
    }
    const uint8_t* bytes = repository.getData(name);
    if (bytes == nullptr) {
        return fail(name + ": cannot be read (damaged, too large or a wrong password)");
    }
    // Folder files count a final zero byte that is not theirs.
    std::fwrite(bytes, 1, record->contentSize(), stdout);
    std::fflush(stdout);
    repository.releaseData(name);
    return std::ferror(stdout) ? fail("standard output: cannot be written") : 0;
}

int runRes(const Args& args) {
    ResOptions options;
    if (!parseRes(args, options)) {
        return 2;
    }
    std::error_code failure;
    if (!fs::is_directory(options.root, failure)) {
        return fail(options.root + ": not a folder");
    }
    if (fs::directory_iterator listing(options.root, failure); failure) {
        return fail(options.root + ": cannot be read: " + failure.message());
    }
    TC_FILE_SYSTEM files(options.root, options.root);
    TC_REPOSITORY repository(&files);
    repository.addFolder("");
    std::vector<DataFolder> folders;
    std::string error;
    if (!findDataFolders(repository, options, folders, error)) {
        return fail(error);
    }
    for (const DataFolder& folder : folders) {
        if (!addDataFolder(repository, files.resourcesFolder(), folder, error)) {
            return fail(error);
        }
    }
    if (options.command[0] == "list") {
        for (const std::string& name : repository.knownNames()) {
            std::cout << name << "\n";
        }
        std::cout.flush();
        return std::cout ? 0 : fail("standard output: cannot be written");
    }
    return catResource(repository, options.command[1]);
}

// ---- plist: property-list files

bool readPlistFile(const std::string& path, gAny& value, std::string& error) {
    std::string bytes;
    if (!platform::readRegularFile(path, kMaxInputSize, bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    try {
        if (bytes.compare(0, 8, "bplist00") == 0) {
            readPlist(value, bytes.data(), bytes.size());
            return true;
        }
        // XML under any root element: "plist" in the shipped files, "root" in the settings
        // the game saves.
        pugi::xml_document document;
        pugi::xml_parse_result parsed = document.load_buffer(
            bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
        if (!parsed) {
            error = path + ": XML parsed with error " + parsed.description();
            return false;
        }
        if (!readPlistFromXml(value, document.document_element())) {
            error = path + ": no property list";
            return false;
        }
    } catch (const gPlistError& plistError) {
        error = path + ": " + plistError.what();
        return false;
    }
    return true;
}

int runPlist(const Args& args) {
    std::string error;
    gAny value;
    if (args.size() == 2 && args[0] == "print") {
        if (!readPlistFile(args[1], value, error)) {
            return fail(error);
        }
        std::string text;
        try {
            text = writeXmlPlistDocument(value);
        } catch (const gPlistError& plistError) {
            return fail(args[1] + ": " + plistError.what());
        }
        std::cout << text;
        std::cout.flush();
        return std::cout ? 0 : fail("standard output: cannot be written");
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
        if (!platform::replaceFile(args[4], bytes, error)) {
            return fail(args[4] + ": " + error);
        }
        return 0;
    }
    return 2;
}

// ---- The commands: one row each. A command answers 2 for a wrong command line.

struct Command {
    const char* name;
    int (*run)(const Args& args);
    const char* usage;
};

const Command kCommands[] = {
    {"res", runRes,
     "res --root DIR [--password P] [--add FOLDER]... list\n"
     "res --root DIR [--password P] [--add FOLDER]... cat NAME\n"},
    {"plist", runPlist,
     "plist print FILE\n"
     "plist convert --to xml|binary IN OUT\n"},
    {"players", runPlayers, "players print|check FILE | set FILE NAME COUNTER VALUE\n"},
    {"frame", runFrame, "frame print FILE\n"},
};

void printUsage(std::ostream& out) {
    const char* lead = "usage: ";
    for (const Command& command : kCommands) {
        for (const char* line = command.usage; *line != '\0';) {
            const char* end = std::strchr(line, '\n');
            out << lead << "pinfall-data " << std::string(line, end) << "\n";
            lead = "       ";
            line = end + 1;
        }
    }
    out << lead << "pinfall-data --help | --version\n";
}

int usage() {
    printUsage(std::cerr);
    return 2;
}

int run(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        printUsage(std::cout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "pinfall-data " << PINFALL_VERSION << "\n";
        return 0;
    }
    if (argc < 2) {
        return usage();
    }
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0) {
            int status = command.run(Args(argv + 2, argv + argc));
            return status == 2 ? usage() : status;
        }
    }
    return usage();
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    } catch (const std::exception& error) {
        return fail(error.what());
    } catch (...) {
        return fail("unexpected error");
    }
}
