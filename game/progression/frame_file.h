#pragma once
// A frame in progress, whole: the deal, where every card lies, the tries and rolls, the score,
// the multiplier and the generator. The gameplay takes one after every move that changes the
// frame and puts one back for undo; the same description is what the frame file holds, so a
// frame continued after the game closed is exactly the one left.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One card of the level, in the deck's order (board cards first, then the stockpile's).
struct sgFrameCard {
    int32_t id = -1;
    int32_t zLayer = 0;
    int32_t value = -1;
    int32_t layoutValue = -1;
    bool special = false;
    bool bonus = false;
    bool layoutBonus = false;
    bool removed = false;
    // hot spot, rotation, scale and position, three numbers each
    float transform[12] = {};
    std::vector<int32_t> under;
    std::vector<int32_t> over;
};

struct sgFrameState {
    static constexpr uint32_t kVersion = 1;

    // Which frame it is: the player's name (UTF-8), the pack, the level's index in it and the
    // difficulty it was played in; the level's resource name and a digest of its contents.
    std::string player;
    std::string pack;
    int32_t levelIndex = 0;
    int32_t difficulty = 0;
    std::string levelFile;
    uint64_t levelDigest = 0;

    uint32_t random = 0;
    std::vector<sgFrameCard> cards;
    // Indices into cards: the board's drawing order, the stockpile (last on top), each slot
    // (last on top) and the abyss.
    std::vector<int32_t> board;
    std::vector<int32_t> stockpile;
    std::vector<std::vector<int32_t>> slots;
    std::vector<int32_t> abyss;
    std::vector<int32_t> shoe;

    std::vector<int32_t> rolls;
    int32_t baseline = 0;
    bool allSpecials = false;
    int32_t tryNumber = 1;
    int32_t scoreStart = 0;
    int32_t scoreEarned = 0;
    int32_t money = 0;
    int32_t multiplierValue = 1;
    float multiplierPercent = 0.0f;
    float multiplierCharge = 0.0f;
    bool jokerArmed = false;

    bool operator==(const sgFrameState&) const;
};

inline bool operator==(const sgFrameCard& a, const sgFrameCard& b) {
    for (int i = 0; i < 12; ++i) {
        if (a.transform[i] != b.transform[i]) {
            return false;
        }
    }
    return a.id == b.id && a.zLayer == b.zLayer && a.value == b.value &&
           a.layoutValue == b.layoutValue && a.special == b.special && a.bonus == b.bonus &&
           a.layoutBonus == b.layoutBonus && a.removed == b.removed && a.under == b.under &&
           a.over == b.over;
}

// A frame file is never larger: a level holds a few hundred cards at most.
inline constexpr size_t kMaxFrameFileSize = 1u << 20;

// The digest a level's contents are known by (64-bit FNV-1a).
uint64_t frameDigest(const std::string& bytes);

std::vector<uint8_t> writeFrameState(const sgFrameState& state);
// False, with where and what in error, for anything that is not a whole frame file of this
// version whose card lists name every card exactly once.
bool readFrameState(const uint8_t* data, size_t size, sgFrameState& state, std::string& error);
// The state as one JSON object (for pinfall-data).
std::string frameStateJson(const sgFrameState& state);

// Replaces the file with the frame: a fresh file beside it, synced, renamed over it, the
// folder synced (no backup is kept: a frame in progress is a moment, not a record). False with
// the reason when it could not be written; the old file then stays as it was.
bool saveFrameFile(const std::string& path, const sgFrameState& state, std::string& error);
enum class FrameFileRead { Ok, Missing, Damaged };
// Reads at most kMaxFrameFileSize bytes, after clearing what a killed save left behind.
FrameFileRead loadFrameFile(const std::string& path, sgFrameState& state, std::string& error);

// The frame file of a player in the save folder: "frame-" and the name's UTF-8 bytes in hex.
std::string frameFileName(const std::string& playerUtf8);

} // namespace game
