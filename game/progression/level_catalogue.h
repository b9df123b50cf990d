#pragma once
// The level catalogue: the packs "Pack01", "Pack02", ... below the resources folder, each
// described by "<folder> Description.xml", and the progression rules applied after a level's
// frame is finished.
//
// The catalogue does not know the current player: the operations that act on progress take
// the profile, which the game object passes (its current player).
#include "game/progression/player_solitaire.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TAM {
class TC_REPOSITORY;
}

namespace game {

class gPackDescription {
public:
    const std::string& name() const { return name_; }
    const std::string& folder() const { return folder_; }
    const std::string& background() const { return background_; }
    float width() const { return width_; }
    float height() const { return height_; }
    int32_t index() const { return index_; }
    int32_t targetScore() const { return targetScore_; }
    int32_t levelCount() const { return static_cast<int32_t>(levelFiles_.size()); }
    // The level file's resource name, or null outside 0 ... levelCount() - 1.
    const std::string* levelFile(int32_t i) const;
    const std::vector<std::string>& levelFiles() const { return levelFiles_; }
    // Copies of the pack's "GUI" layout (its tile in the pack list) and of its "levels"
    // element (the level pager's settings), kept for the pack screens to fill their widgets.
    pugi::xml_node guiLayout() const { return look_.child("GUI"); }
    pugi::xml_node levelsSettings() const { return look_.child("levels"); }

    // Reads the "pack" element.
    void build(pugi::xml_node pack, int32_t index, const std::string& folder);

private:
    pugi::xml_document look_;
    std::vector<std::string> levelFiles_;
    std::string name_;
    std::string folder_;
    std::string background_;
    float width_ = 0;
    float height_ = 0;
    int32_t index_ = 0;
    int32_t targetScore_ = 0;
};

class gLevelCatalogue {
public:
    gLevelCatalogue() = default;
    gLevelCatalogue(const gLevelCatalogue&) = delete;
    gLevelCatalogue& operator=(const gLevelCatalogue&) = delete;

    // Adds "Pack01", "Pack02", ... (stopping at the first folder missing below the resources
    // folder) and their extra locations to the repository with the archive password. False
    // when a description file cannot be opened: missingFile names it, for the game's
    // data-file check (the packs before it stay).
    bool loadPacks(TAM::TC_REPOSITORY& repository, const std::string& password,
                   std::string* missingFile = nullptr);
    // Removes the extra locations and the pack folders from the repository.
    void release(TAM::TC_REPOSITORY& repository);

    int32_t packCount() const { return static_cast<int32_t>(packs_.size()); }
    const gPackDescription* pack(int32_t index) const;
    const gPackDescription* findPack(const std::string& name) const;
    const gPackDescription* currentPack() const { return findPack(currentPackName_); }

    const std::string& currentPackName() const { return currentPackName_; }
    void setCurrentPackName(const std::string& name) { currentPackName_ = name; }
    void selectPack(int32_t index);
    int32_t currentLevelIndex() const { return currentLevelIndex_; }
    void setCurrentLevelIndex(int32_t index) { currentLevelIndex_ = index; }
    const std::string* currentLevelFile() const;
    int32_t currentPackIndex() const;

    // The player's record of the current pack in the current difficulty, and its level record
    // at the current index; null when there is none.
    gPackRecord* currentPackRecord(gPlayer_Solitaire* player) const;
    gLevelInfo* currentLevelRecord(gPlayer_Solitaire* player) const;

    // Every pack has a record of the player in that difficulty (0 easy, 1 hard) scoring at
    // least its target; true when there are no packs.
    bool allPacksReached(const gPlayer_Solitaire* player, int32_t difficulty) const;

    // Opens the next level, records the last level played and, once the pack score reaches
    // the pack's target, opens the next pack (once).
    void levelWon(gPlayer_Solitaire* player) const;
    // Clears the current pack record's levels and opens its first one again.
    void restartPack(gPlayer_Solitaire* player) const;

    // For tests and tools: adds a pack built from a "pack" element.
    void addPack(pugi::xml_node pack, const std::string& folder);

private:
    std::vector<std::unique_ptr<gPackDescription>> packs_;
    std::vector<std::string> extraLocations_;
    std::string currentPackName_;
    int32_t currentLevelIndex_ = -1;
};

// "Pack01" for index 0, "Pack02" for 1, ...
std::string packFolderName(int32_t index);

} // namespace game
