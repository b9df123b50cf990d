/*
 * Registers the numbered pack folders with the repository, builds a description of each pack from
 * its XML, and applies the progression rules to a player's records. Loading comes first and
 * release undoes its folder registrations; in between, packs are found by index or by name. The
 * selection is a pack name plus a level index, neither checked against the loaded packs when set,
 * so lookups through it can come back null or -1. A profile is tied to a pack only by the pack's
 * name.
 */
#include "game/progression/level_catalogue.h"

#include "engine/resources/repository.h"

#include <cstdio>
#include <string_view>

namespace game {

std::string packFolderName(int32_t index) {
    // The width 2 is a minimum, not a limit: index 8 gives "Pack09" and index 99 gives "Pack100".
    char name[32];
    std::snprintf(name, sizeof name, "Pack%0*i", 2, index + 1);
    return name;
}

const std::string* gPackDescription::levelFile(int32_t i) const {
    if (i < 0 || i >= levelCount()) {
        return nullptr;
    }
    return &levelFiles_[static_cast<size_t>(i)];
}

void gPackDescription::build(pugi::xml_node pack, int32_t index, const std::string& folder) {
    index_ = index;
    folder_ = folder;
    name_ = pack.attribute("name").as_string();
    targetScore_ = pack.attribute("score_2_win").as_int(0);
    background_ = pack.attribute("background").as_string();
    // sscanf stores only the numbers it can parse, so these zeros remain for a missing or
    // malformed size; "640" alone gives 640 by 0.
    width_ = 0;
    height_ = 0;
    std::sscanf(pack.attribute("size").as_string(), "%f %f", &width_, &height_);
    // The nodes are copied because loadPacks releases the source document right after the build. A
    // missing child copies to a null node, which leaves the level list empty.
    look_.reset();
    look_.append_copy(pack.child("GUI"));
    pugi::xml_node levels = look_.append_copy(pack.child("levels"));
    levelFiles_.clear();
    for (pugi::xml_node level = levels.first_child(); level; level = level.next_sibling()) {
        // The element is also the level pager's settings, whose "gEXAMPLE" child is the
        // tiles' shared layout and no level.
        if (level.type() == pugi::node_element && std::string_view(level.name()) != "gEXAMPLE") {
            // Document order sets the level index. An element without a "file" attribute still
            // takes a place, as an empty name.
            levelFiles_.push_back(level.attribute("file").as_string());
        }
    }
}

bool gLevelCatalogue::loadPacks(TAM::TC_REPOSITORY& repository, const std::string& password,
                                std::string* missingFile) {
    const std::string& resources = repository.fileSystem().resourcesFolder();
    for (int32_t index = 0;; ++index) {
        std::string folder = packFolderName(index);
        if (repository.fileSystem().exists(resources + folder) == 0) {
            return true;
        }
        repository.addFolder(folder, password);
        std::string description = folder + " Description.xml";
        pugi::xml_document* document = repository.getXml(description);
        if (document == nullptr) {
            if (missingFile != nullptr) {
                *missingFile = description;
            }
            return false;
        }
        pugi::xml_node root = document->document_element();
        for (pugi::xml_node location : root.child("resource_list").children()) {
            std::string value = location.attribute("value").as_string();
            if (!value.empty()) {
                repository.addFolder(value, password);
                // Remembered so that release can take these folders out again.
                extraLocations_.push_back(value);
            }
        }
        addPack(root.child("pack"), folder);
        repository.release(document);
    }
}

void gLevelCatalogue::addPack(pugi::xml_node pack, const std::string& folder) {
    // Held by pointer, so a description's address stays valid while the list grows. Its index is
    // the list size before the push.
    auto description = std::make_unique<gPackDescription>();
    description->build(pack, static_cast<int32_t>(packs_.size()), folder);
    packs_.push_back(std::move(description));
}

void gLevelCatalogue::release(TAM::TC_REPOSITORY& repository) {
    for (const std::string& location : extraLocations_) {
        repository.removeFolder(location);
    }
    for (const auto& pack : packs_) {
        repository.removeFolder(pack->folder());
    }
    // Cleared last, since the loops above read the folder names from these lists. The selected
    // name and level index survive.
    extraLocations_.clear();
    packs_.clear();
}

const gPackDescription* gLevelCatalogue::pack(int32_t index) const {
    if (index < 0 || index >= packCount()) {
        return nullptr;
    }
    return packs_[static_cast<size_t>(index)].get();
}

const gPackDescription* gLevelCatalogue::findPack(const std::string& name) const {
    for (const auto& pack : packs_) {
        if (pack->name() == name) {
            return pack.get();
        }
    }
    return nullptr;
}

void gLevelCatalogue::selectPack(int32_t index) {
    if (const gPackDescription* chosen = pack(index)) {
        currentPackName_ = chosen->name();
    }
}

const std::string* gLevelCatalogue::currentLevelFile() const {
    const gPackDescription* current = currentPack();
    return current == nullptr ? nullptr : current->levelFile(currentLevelIndex_);
}

int32_t gLevelCatalogue::currentPackIndex() const {
    const gPackDescription* current = currentPack();
    return current == nullptr ? -1 : current->index();
}

gPackRecord* gLevelCatalogue::currentPackRecord(gPlayer_Solitaire* player) const {
    return player == nullptr ? nullptr : player->findPack(currentPackName_);
}

gLevelInfo* gLevelCatalogue::currentLevelRecord(gPlayer_Solitaire* player) const {
    gPackRecord* record = currentPackRecord(player);
    // The record can hold fewer levels than the pack has, so its own size is the bound. The
    // returned pointer goes stale once restartPack clears the levels.
    if (record == nullptr || currentLevelIndex_ < 0 ||
        static_cast<size_t>(currentLevelIndex_) >= record->levels.size()) {
        return nullptr;
    }
    return &record->levels[static_cast<size_t>(currentLevelIndex_)];
}

bool gLevelCatalogue::allPacksReached(const gPlayer_Solitaire* player, int32_t difficulty) const {
    for (const auto& pack : packs_) {
        const gPackRecord* record =
            player == nullptr ? nullptr
                              : player->findPack(pack->name(), difficulty == 0 ? kEasy : kHard);
        if (record == nullptr || packScore(*record) < pack->targetScore()) {
            return false;
        }
    }
    return true;
}

void gLevelCatalogue::levelWon(gPlayer_Solitaire* player) const {
    const gPackDescription* current = currentPack();
    gPackRecord* record = currentPackRecord(player);
    if (current == nullptr || record == nullptr) {
        return;
    }
    int32_t i = currentLevelIndex_;
    // Only winning the furthest open level opens another: with three levels open, winning index 2
    // does (3 <= 3), replaying index 0 does not (3 <= 1 fails).
    if (i + 1 < current->levelCount() && record->levels.size() <= static_cast<size_t>(i + 1)) {
        player->openNextLevel(current->name());
    }
    player->setLastLevel(current->name(), i);
    const gPackDescription* next = pack(current->index() + 1);
    // Reaching the target exactly is enough, and an existing record for the next pack is left
    // untouched.
    if (next != nullptr && packScore(*currentPackRecord(player)) >= current->targetScore() &&
        player->findPack(next->name()) == nullptr) {
        player->openPack(next->name());
    }
}

void gLevelCatalogue::restartPack(gPlayer_Solitaire* player) const {
    gPackRecord* record = currentPackRecord(player);
    if (record == nullptr) {
        return;
    }
    record->levels.clear();
    // One open level remains, so currentLevelRecord answers null for an index above 0 until more
    // are opened.
    record->levels.emplace_back(true);
}

} // namespace game
