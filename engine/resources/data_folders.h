#pragma once
// gDataFolders: the one place that knows which data folders a program over the game's
// Resources adds to its repository, in which order, and with which archive password. The game,
// the showcase, the data tool and the tests all start their repository through it.
//
//   TAM::gDataFolders folders(*TAM::g_repository);
//   if (folders.addGameFolders() != 1) {
//       std::fprintf(stderr, "%s\n", folders.error().c_str());
//   }
//   folders.addListed();          // the extra locations of resource_list.xml
//   ...
//   folders.removeAll();          // at shutdown: purge, remove in reverse order, purge
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TAM {

class TC_REPOSITORY;

// The game settings in the main repository; their "archive_password" encrypts the archives.
inline constexpr const char* kGameSettingsName = "game.plist";
inline constexpr const char* kArchivePasswordKey = "archive_password";
// The list of further locations, one "location" element with a "value" each.
inline constexpr const char* kResourceListName = "data/share/main/other resource_list.xml";

// The data folders added at start, in order, after the main repository: "data" without a
// password, then the archived folders with the archive password.
const std::vector<std::string>& gameDataFolders();
// The archived ones among them.
const std::vector<std::string>& archivedDataFolders();

// The archive password named by the main repository's game.plist: 1 with the password (empty
// when game.plist is absent or names none); -112 when game.plist is there but cannot be read,
// with error saying why. For tools that check each folder before adding it themselves.
int32_t readArchivePassword(TC_REPOSITORY& repository, std::string& password, std::string& error);

class gDataFolders {
public:
    explicit gDataFolders(TC_REPOSITORY& repository);
    gDataFolders(const gDataFolders&) = delete;
    gDataFolders& operator=(const gDataFolders&) = delete;

    // Uses this password for the archives instead of the one game.plist names.
    void overridePassword(std::string password) { override_ = std::move(password); }

    // Scans the main repository, reads the archive password from game.plist (none when it is
    // absent or names none) and adds every folder of gameDataFolders(). 1; -1 when the main
    // repository is empty; -112 when game.plist is there but cannot be read (the archives are
    // then added without a password). error() says what went wrong; the folders that can be
    // added are added in every case.
    int32_t addGameFolders();
    // Scans the main repository and reads the password only: what addGameFolders starts with,
    // for tools that add folders of their own choosing. Same results.
    int32_t addMainRepository();
    // Adds every location the resource list names, with the archive password. 1; -1 when the
    // list cannot be read.
    int32_t addListed(const std::string& listName = kResourceListName);
    // Adds one data folder, with the archive password or without; 1 when the repository knows
    // it afterwards, -1 when it is missing or empty.
    int32_t add(const std::string& folder, bool withPassword = true);
    // Removes what was added, in reverse order, between two purges (shutdown). Folders still in
    // use go at a later purge.
    void removeAll();

    const std::string& password() const { return password_; }
    // The folders known to the repository through this object, in the order they were added
    // ("" stands for the main repository).
    const std::vector<std::string>& added() const { return added_; }
    const std::string& error() const { return error_; }

private:
    TC_REPOSITORY& repository_;
    std::optional<std::string> override_;
    std::string password_;
    std::vector<std::string> added_;
    std::string error_;
};

} // namespace TAM
