/*
 * Shared helpers for the progression tests: temporary folders that remove themselves, whole-file
 * reading and writing, and short builders for levels, packs, profiles and a filled player list.
 * The builders nest: a level goes into a pack, a pack into a profile, and the list takes over the
 * finished profile. fillSample and fileBytes serve the tests that compare saved data, one giving
 * the same two profiles each time, the other the file's bytes without touching the disk.
 */
#include "tests/unit/progression/progression_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace progression_test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pinfall-progress-XXXXXX");
    // mkdtemp writes the chosen name over the X characters in this buffer, so pattern holds the
    // real path afterwards.
    char* made = ::mkdtemp(pattern.data());
    if (made == nullptr) {
        // The ASSERT macros cannot be used in a constructor.
        ADD_FAILURE() << "cannot make a temporary folder";
    }
    // The slash at the end lets tests append a file name directly.
    path_ = pattern + "/";
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // With an error code remove_all reports a failure instead of throwing, which would end the
    // program in a destructor.
    std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

game::gLevelInfo level(std::vector<int32_t> rolls, bool open) {
    return game::gLevelInfo(open, std::move(rolls));
}

game::gPackRecord pack(const std::string& name, std::vector<game::gLevelInfo> levels,
                       int32_t lastLevel) {
    game::gPackRecord record;
    record.name = name;
    record.levels = std::move(levels);
    record.lastLevel = lastLevel;
    return record;
}

std::unique_ptr<game::gPlayer_Solitaire> named(const std::u16string& name) {
    auto profile = std::make_unique<game::gPlayer_Solitaire>();
    profile->setName(name);
    return profile;
}

void fillSample(game::gPlayerList& list, int32_t money) {
    auto first = named(u"Ann");
    first->setItem("lucky_ball", 2);
    // Two played levels and a third open but unplayed; the last level played is index 1.
    first->easyPacks().push_back(pack("Pack01", {level({10}), level({6, 4}), level({})}, 1));
    list.add(std::move(first));

    auto second = named(u"Zo\u00EB \u0141\u00F3d\u017A \u65E5\u672C");
    second->setSoundVolume(12.5f);
    second->setMusicVolume(80.0f);
    second->setPassedTutorial(true);
    second->setGameCursor(false);
    second->setCounter(game::kPlayerMoney, money);
    second->setCounter(game::kPlayerJokerAmount, 4);
    second->setCounter("pr\u00E4mie \u65E5", 3); // a non-ASCII key: UTF-16 in the file
    second->setDifficulty(1);
    second->easyPacks().push_back(pack("Pack01", {level({10}), level({3, 4})}, 1));
    second->easyPacks().push_back(pack("Pack02", {level({})}));
    second->hardPacks().push_back(pack("Pack01", {level({5, 5}), level({2}, false)}, 0));
    list.add(std::move(second));
    // Without this the first profile added would stay current, and a loader that ignored the
    // stored name would go unnoticed.
    list.selectCurrent(list.at(1)->name());
}

std::vector<uint8_t> fileBytes(const game::gPlayerList& list) {
    std::vector<uint8_t> bytes;
    std::string error;
    // An ASSERT cannot be used in a function that returns a value, so a failed write is recorded
    // and the bytes are returned anyway.
    EXPECT_TRUE(game::writePlayersFile(list, bytes, error)) << error;
    return bytes;
}

} // namespace progression_test
