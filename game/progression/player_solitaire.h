#pragma once
// gPlayer_Solitaire: a player profile of the game: the engine's profile plus the counters
// (money, boosters, strike runs), the difficulty and the progress through the packs of both
// difficulties.
#include "engine/core/any.h"
#include "engine/player/player.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TAM {
struct TS_TEXTURE;
}

namespace game {

// Counter names used across the game.
inline constexpr const char* kPlayerBackId = "player_back_id";
inline constexpr const char* kPlayerFacesId = "player_faces_id";
inline constexpr const char* kPlayerMoney = "player_money";
inline constexpr const char* kPlayerSlotsAmount = "player_slots_amount";
inline constexpr const char* kPlayerShuffleAmount = "player_shuffle_amount";
inline constexpr const char* kPlayerShuffleCounter = "player_shuffle_counter";
inline constexpr const char* kPlayerJokerAmount = "player_joker_amount";
inline constexpr const char* kPlayerJokerCounter = "player_joker_counter";
inline constexpr const char* kPlayerStrikeCounter = "player_strike_counter";
inline constexpr const char* kPlayerStrikeCounterMax = "player_strike_counter_max";

// The range every stored counter with a known meaning is brought into when a profile is read,
// and that the data tool refuses to leave. Ids outside the catalogues fall back to the default
// set (0); amounts and run lengths are kept between 0 and a maximum no real play reaches.
struct gCounterRange {
    const char* name;
    int32_t minimum;
    int32_t maximum;
    bool isId; // an unknown id becomes the default set, an amount the nearest end
};
// Null for a counter without a known range.
const gCounterRange* counterRange(const std::string& name);
// Volumes are percentages; a value that is not a number becomes the default 50.
float clampVolume(float volume);

// The longest name a player can type (the title's first name and the player list's new one):
// long enough for a name, short enough for the greeting and the list's rows.
inline constexpr int32_t kPlayerNameLength = 15;

// One level of a pack record: whether it is open, and the rolls of its best frame.
class gLevelInfo {
public:
    gLevelInfo() = default;
    explicit gLevelInfo(bool open, std::vector<int32_t> rolls = {})
        : isOpen(open), progress(std::move(rolls)) {}
    gLevelInfo(const gLevelInfo&) = default;
    gLevelInfo(gLevelInfo&&) = default;
    gLevelInfo& operator=(const gLevelInfo&) = default;
    gLevelInfo& operator=(gLevelInfo&&) = default;
    virtual ~gLevelInfo() = default;

    bool isOpen = false;
    std::vector<int32_t> progress;
};

// A pack the player has reached in one difficulty.
struct gPackRecord {
    std::string name;
    int32_t lastLevel = -1;
    std::vector<gLevelInfo> levels; // only grows as levels open
};

using gPackList = std::vector<gPackRecord>;

// Which pack list an operation looks at.
enum : int32_t { kEasy = 0, kHard = 1, kCurrentDifficulty = 2 };

class gPlayer_Solitaire : public TAM::gPlayer {
public:
    // Base defaults, the counter defaults, difficulty 0, no pack records.
    gPlayer_Solitaire();
    // Copies everything but the card-faces image (new profiles start as copies of the
    // edition's default player).
    gPlayer_Solitaire(const gPlayer_Solitaire& other);
    gPlayer_Solitaire& operator=(const gPlayer_Solitaire&) = delete;
    ~gPlayer_Solitaire() override;

    void readXml(pugi::xml_node element) override;
    void writeXml(pugi::xml_node element) const override;
    // Counters and volumes outside their ranges are brought into them.
    void readBinary(TAM::gByteReader& stream) override;
    // Raises TAM::gPlistError when a counter cannot be stored in a binary property list.
    void writeBinary(TAM::gByteWriter& stream) const override;

    // False when the name read by the last readBinary was not UTF-8: such a profile is
    // damage, not a player to show and save back.
    bool nameDecoded() const { return nameDecoded_; }
    // Brings every counter and volume with a known range into it.
    void clampToRanges();

    // Counters: 0 when missing or not an integer. Every set notifies the dictionary's
    // observer (the game object registers one for the current player).
    int32_t counter(const std::string& name) const;
    void setCounter(const std::string& name, int32_t value);
    void addCounter(const std::string& name, int32_t delta);
    // value - amount when amount <= value, else 0.
    void takeCounter(const std::string& name, int32_t amount);
    TAM::gAnyDict& counters() { return counters_; }
    const TAM::gAnyDict& counters() const { return counters_; }

    // Shorthands for the boosters and the money.
    int32_t money() const { return counter(kPlayerMoney); }
    int32_t jokers() const { return counter(kPlayerJokerAmount); }
    int32_t reshuffles() const { return counter(kPlayerShuffleAmount); }
    int32_t slots() const { return counter(kPlayerSlotsAmount); }

    int32_t difficulty() const { return difficulty_; }
    // 0 makes the easy list current, any other value the hard list.
    void setDifficulty(int32_t difficulty) { difficulty_ = difficulty; }

    gPackList& easyPacks() { return easyPacks_; }
    gPackList& hardPacks() { return hardPacks_; }
    const gPackList& easyPacks() const { return easyPacks_; }
    const gPackList& hardPacks() const { return hardPacks_; }
    gPackList& currentPacks() { return difficulty_ == 0 ? easyPacks_ : hardPacks_; }
    const gPackList& currentPacks() const { return difficulty_ == 0 ? easyPacks_ : hardPacks_; }
    // kEasy, kHard, or any other value for the current list.
    gPackList& packs(int32_t which);
    const gPackList& packs(int32_t which) const;

    // The first record of that exact name, or null. The pointer stays valid until a record
    // is added to the same list.
    gPackRecord* findPack(const std::string& name, int32_t which = kCurrentDifficulty);
    const gPackRecord* findPack(const std::string& name, int32_t which = kCurrentDifficulty) const;
    // Appends a record (last level -1, one open level) to the current list.
    void openPack(const std::string& name);
    // Appends an open level to the current list's record of that name, if any.
    void openNextLevel(const std::string& name);
    void setLastLevel(const std::string& name, int32_t index);

    // Records of the chosen list whose pack score is at least minimum.
    int32_t perfectPacks(int32_t minimum, int32_t which = kCurrentDifficulty) const;
    int32_t packScoreSum(int32_t which) const;
    // The easy list holds two or more records and the second has an open level.
    bool hardModeUnlocked() const;

    // The card-faces picture: null stands for the renderer's default texture. The caller
    // resolves "player_faces_id" to a file through the card-face catalogue; an empty name,
    // or a file that does not load, leaves the default.
    void loadFacesImage(const std::string& file);
    void releaseFacesImage();
    TAM::TS_TEXTURE* facesImage() const { return facesImage_; }

private:
    TAM::gAnyDict counters_;
    gPackList easyPacks_;
    gPackList hardPacks_;
    int32_t difficulty_ = 0;
    bool nameDecoded_ = true;
    TAM::TS_TEXTURE* facesImage_ = nullptr;
};

// The bowling score of a pack record over its levels 0 ... last (-1: all levels).
int32_t packScore(const gPackRecord& record, int32_t last = -1);

// Whether the running total through frame `index` is known, as a bowling sheet shows it: the
// frame is played, and it and every played frame before it has its bonus balls (a strike the
// next two rolls, a spare the next one; the last of the pack's `frames` has its own).
bool frameTotalKnown(const gPackRecord& record, int32_t index, int32_t frames);

// The stored rolls of each of a pack's frames, as many as it has (empty where a frame is not
// open or has no rolls); nothing for a missing record.
std::vector<std::vector<int32_t>> packSheet(const gPackRecord* record, int32_t frames);

} // namespace game
