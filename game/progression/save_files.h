#pragma once
// The save folder and the saved settings. Every file there is replaced atomically (written
// whole beside it, synced, renamed over it, the folder synced) with the previous one kept as
// "<name>.bak"; a damaged file is moved aside, never overwritten.
#include "engine/core/any.h"

#include <string>

namespace game {

inline constexpr const char* kSettingsFileName = "game.plist";

// userDataFolder + "/" + the edition's "company" + "/" + "product" + "/".
std::string saveFolderFor(const std::string& userDataFolder, const TAM::gAny& edition);

// Writes the settings as "game.plist" in the folder (created first): an element "root" with
// version="1.0" holding the property list, indented by tabs, with a byte-order mark. False
// with the reason in error when it could not be written (the old file is then untouched).
bool saveSettings(const TAM::gAny& settings, const std::string& folder, std::string& error);
// Reads the saved "game.plist" into settings (a dictionary). False when it is missing or
// damaged; a damaged one is moved aside as "game.plist.damaged".
bool loadSavedSettings(const std::string& folder, TAM::gAny& settings);

// Selects an edition of "editions.plist": the dictionary under that name, or empty.
TAM::gAny selectEdition(const TAM::gAny& editions, const std::string& name);

} // namespace game
