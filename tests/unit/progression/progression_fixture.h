#pragma once
// Shared by the progression tests: a temporary folder, whole-file helpers and a small list of
// players with progress in both difficulties.
#include "game/progression/player_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace progression_test {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; } // ends with "/"

private:
    std::string path_;
};

std::vector<uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool exists(const std::string& path);
std::vector<std::string> filesIn(const std::string& folder);

// A level record: open, with these rolls.
game::gLevelInfo level(std::vector<int32_t> rolls, bool open = true);
game::gPackRecord pack(const std::string& name, std::vector<game::gLevelInfo> levels,
                       int32_t lastLevel = -1);

// Two players, the second current, with items, counters and packs in both difficulties; the
// second is named with non-ASCII letters.
void fillSample(game::gPlayerList& list, int32_t money = 1234);
std::unique_ptr<game::gPlayer_Solitaire> named(const std::u16string& name);

// The bytes our writer makes of the list.
std::vector<uint8_t> fileBytes(const game::gPlayerList& list);

} // namespace progression_test
