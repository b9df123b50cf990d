/*
 * Fills a repository with the main folder, the fixed data folders and any listed extras, and
 * remembers which ones it added so they can be removed again. The main repository comes first
 * because the archive password is read from its settings, and later adds use the stored password.
 * An override therefore has to be set before addMainRepository() or addGameFolders() runs.
 */
#include "engine/resources/data_folders.h"

#include "engine/resources/plist_resource.h"
#include "engine/resources/repository.h"

#include <algorithm>

namespace TAM {

const std::vector<std::string>& gameDataFolders() {
    static const std::vector<std::string> folders = {
        "data", "data/share/main/other", "data/share/image/gui", "data/share/image/title"};
    return folders;
}

const std::vector<std::string>& archivedDataFolders() {
    // Skips the first entry, the plain "data" folder, so that folder must stay at the front of the
    // list.
    static const std::vector<std::string> archived(gameDataFolders().begin() + 1,
                                                   gameDataFolders().end());
    return archived;
}

int32_t readArchivePassword(TC_REPOSITORY& repository, std::string& password, std::string& error) {
    password.clear();
    gPlistResource settings = readPlistResource(repository, kGameSettingsName);
    // Absent settings are no error: the password stays empty and the result is still 1.
    if (!settings.found) {
        return 1;
    }
    const gAnyMap* entries = settings.value.as<gAnyMap>();
    // Settings that exist but failed to load, or whose top value is no dictionary, are an error;
    // the loader's own message is preferred when it gave one.
    if (!settings || entries == nullptr) {
        error = settings.error.empty() ? std::string(kGameSettingsName) + ": no dictionary"
                                       : settings.error;
        return -112;
    }
    auto found = entries->find(kArchivePasswordKey);
    if (found != entries->end()) {
        // A password entry that is not a string is ignored, leaving the password empty.
        if (const std::string* text = found->second.as<std::string>()) {
            password = *text;
        }
    }
    return 1;
}

gDataFolders::gDataFolders(TC_REPOSITORY& repository) : repository_(repository) {}

int32_t gDataFolders::addMainRepository() {
    error_.clear();
    // Set before the folder is scanned, so an override still reaches the archives when the main
    // repository turns out to be empty.
    password_ = override_.value_or(std::string());
    if (repository_.addFolder("") != 1) {
        error_ = "Resources: the main repository is empty";
        return -1;
    }
    if (std::find(added_.begin(), added_.end(), "") == added_.end()) {
        // Goes to the front even when other folders were added earlier, so that removeAll(), which
        // walks backwards, removes it last.
        added_.insert(added_.begin(), "");
    }
    // With an override the settings are not read, so damage in them cannot give -112 here.
    return override_ ? 1 : readArchivePassword(repository_, password_, error_);
}

int32_t gDataFolders::addGameFolders() {
    // A missing main repository or damaged settings are reported, and the rest is still
    // added: the caller decides whether to go on.
    int32_t result = addMainRepository();
    for (const std::string& folder : gameDataFolders()) {
        // The result of each add is dropped; a missing folder shows only by its absence from
        // added().
        add(folder, folder != "data");
    }
    return result;
}

int32_t gDataFolders::addListed(const std::string& listName) {
    pugi::xml_document* list = repository_.getXml(listName);
    if (list == nullptr) {
        return -1;
    }
    // The locations are copied out because the list document is released before any folder is
    // added.
    std::vector<std::string> locations;
    for (pugi::xml_node location : list->document_element().children("location")) {
        std::string value = location.attribute("value").as_string();
        if (!value.empty()) {
            locations.push_back(std::move(value));
        }
    }
    repository_.releaseData(listName);
    for (const std::string& location : locations) {
        add(location);
    }
    return 1;
}

int32_t gDataFolders::add(const std::string& folder, bool withPassword) {
    if (repository_.addFolder(folder, withPassword ? password_ : std::string()) != 1) {
        return -1;
    }
    // Adding a folder twice keeps one entry in its first place, so it is removed once.
    if (std::find(added_.begin(), added_.end(), folder) == added_.end()) {
        added_.push_back(folder);
    }
    return 1;
}

void gDataFolders::removeAll() {
    repository_.purge();
    for (auto it = added_.rbegin(); it != added_.rend(); ++it) {
        repository_.removeFolder(*it);
    }
    repository_.purge();
    added_.clear();
}

} // namespace TAM
