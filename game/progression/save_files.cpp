/*
 * Stores the game's settings as an XML property list and works out the save folder from the chosen
 * edition. selectEdition picks an entry whose texts saveFolderFor turns into a path, and
 * saveSettings and loadSavedSettings work on the settings file in a given folder. Both check the
 * file with parseSettings and move a damaged one aside, so a damaged file is not taken for a good
 * one or made the backup.
 */
#include "game/progression/save_files.h"

#include "engine/platform/durable_file.h"
#include "engine/resources/plist.h"

#include <pugixml.hpp>

#include <sstream>

namespace game {

namespace {

// Settings files are a few hundred bytes.
constexpr size_t kMaxSettingsFileSize = 1u << 20;

// An empty folder stays empty, so the file name alone is used and the path is relative to the
// working folder; adding a slash would point at the root.
std::string withSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') {
        return folder;
    }
    return folder + "/";
}

// A missing key, a value that is not a string and an edition that is not a map all give an empty
// text.
std::string editionText(const TAM::gAny& edition, const char* key) {
    const TAM::gAnyMap* entries = edition.as<TAM::gAnyMap>();
    if (entries == nullptr) {
        return {};
    }
    auto found = entries->find(key);
    if (found == entries->end() || !found->second.is<std::string>()) {
        return {};
    }
    return *found->second.as<std::string>();
}

// The saved settings in bytes: an XML document whose first element holds the property list.
bool parseSettings(const std::vector<uint8_t>& bytes, TAM::gAny& settings) {
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size())) {
        return false;
    }
    try {
        TAM::gAny value;
        if (!TAM::readPlistFromXml(value, document.document_element()) ||
            !value.is<TAM::gAnyMap>()) {
            return false;
        }
        // Assigned only once the value is known to be a map, so a failed parse leaves the caller's
        // settings as they were.
        settings = std::move(value);
        return true;
    } catch (const TAM::gPlistError&) {
        return false;
    }
}

} // namespace

// An empty part leaves its slash: "data" with only the product "cards" gives "data//cards/".
std::string saveFolderFor(const std::string& userDataFolder, const TAM::gAny& edition) {
    return userDataFolder + "/" + editionText(edition, "company") + "/" +
           editionText(edition, "product") + "/";
}

bool saveSettings(const TAM::gAny& settings, const std::string& folder, std::string& error) {
    const std::string dir = withSlash(folder);
    if (!TAM::platform::makeFolders(dir.empty() ? "." : dir)) {
        error = dir + ": cannot be created";
        return false;
    }
    // The whole document is built in memory before the settings file is touched, so a value that
    // cannot be stored leaves that file as it was.
    std::ostringstream text;
    try {
        pugi::xml_document document;
        TAM::writePlistToXml(settings, document.append_child("root"));
        document.save(text, "\t", pugi::format_default | pugi::format_write_bom,
                      pugi::encoding_utf8);
    } catch (const TAM::gPlistError& plistError) {
        error = plistError.what();
        return false;
    }
    std::string bytes = text.str();
    const std::string path = dir + kSettingsFileName;
    // Only a whole file becomes the backup; a damaged one is kept aside, never replaced.
    std::vector<uint8_t> old;
    TAM::platform::ReadResult read =
        TAM::platform::readFileBounded(path, kMaxSettingsFileSize, old);
    TAM::gAny ignored;
    // A missing or whole file goes straight on to the replacement. Otherwise the file must first
    // be moved aside, and an empty result from moveAside means it is still in place, so the save
    // stops.
    if (read != TAM::platform::ReadResult::Missing &&
        !(read == TAM::platform::ReadResult::Ok && parseSettings(old, ignored)) &&
        TAM::platform::moveAside(path, ".damaged").empty()) {
        error = path + ": damaged and cannot be kept aside, so it is not replaced";
        return false;
    }
    return TAM::platform::replaceFileDurably(path, reinterpret_cast<const uint8_t*>(bytes.data()),
                                             bytes.size(), path + ".bak", error);
}

// False covers both a missing and a damaged file, and settings then keeps the value it came with.
bool loadSavedSettings(const std::string& folder, TAM::gAny& settings) {
    const std::string path = withSlash(folder) + kSettingsFileName;
    TAM::platform::removeStaleTemporaries(path);
    TAM::platform::removeStaleTemporaries(path + ".bak");
    std::vector<uint8_t> bytes;
    TAM::platform::ReadResult read =
        TAM::platform::readFileBounded(path, kMaxSettingsFileSize, bytes);
    if (read == TAM::platform::ReadResult::Missing) {
        return false;
    }
    bool ok = read == TAM::platform::ReadResult::Ok && parseSettings(bytes, settings);
    if (!ok) {
        TAM::platform::moveAside(path, ".damaged");
    }
    return ok;
}

// An unknown name gives an empty value, which saveFolderFor accepts and treats as having no texts.
TAM::gAny selectEdition(const TAM::gAny& editions, const std::string& name) {
    const TAM::gAnyMap* entries = editions.as<TAM::gAnyMap>();
    if (entries == nullptr) {
        return {};
    }
    auto found = entries->find(name);
    if (found == entries->end() || !found->second.is<TAM::gAnyMap>()) {
        return {};
    }
    return found->second;
}

} // namespace game
