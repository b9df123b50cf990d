#pragma once
// Reading what the build baked into Resources, the way the game will: files of plain data
// folders, entries of the password-protected archives, by repository names "folder file".
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bake_test {

std::filesystem::path buildDir();
std::filesystem::path resourcesDir();
std::filesystem::path stageDir();

// The top-level string or boolean values of Resources/game.plist, as text ("true"/"false"
// for booleans); empty when absent.
std::string settingsValue(const std::string& key);
// The password the engine's start-up routine reads from game.plist.
std::string archivePassword();

bool isArchive(const std::string& folder);
// Bytes of a repository name "folder file"; nothing when it does not resolve.
std::optional<std::string> readResource(const std::string& name);
// Names of every file in a data folder (archive entries or plain files).
std::vector<std::string> listFolder(const std::string& folder);
// Every data folder below Resources: archives and plain folders holding files.
std::vector<std::string> dataFolders();

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool ok = false;
};
Picture decodePng(const std::string& bytes);

struct Audio {
    bool ok = false;
    double seconds = 0;
    double peak = 0; // largest sample magnitude, 1.0 = full scale
    int channels = 0;
};
Audio decodeOgg(const std::string& bytes);

// Runs a program with arguments (no shell); its exit status, -1 when it could not start.
int run(const std::vector<std::string>& argv);

} // namespace bake_test
