/*
 * Keeps what a player has earned: named counters, a difficulty, and one list of pack records per
 * difficulty, where each level holds the rolls of a bowling frame. A profile is read and written
 * either as XML or as a byte stream; the base profile's part comes first, and a read that gets
 * through ends in clampToRanges. The binary writer and reader must keep the same field order,
 * since the stream carries no names for its fields. Play appends records and levels to the current
 * list, and the score functions work from the stored rolls on each call.
 */
#include "game/progression/player_solitaire.h"

#include "engine/resources/plist.h"
#include "engine/resources/repository.h"
#include "engine/resources/string_table.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <optional>

namespace game {

namespace {

// The least bytes a stored pack record, level record and roll take: used to refuse counts
// that the bytes left could not hold before anything is allocated.
constexpr size_t kMinPackBytes = 12; // name length, last level, level count
constexpr size_t kMinLevelBytes = 5; // is open, value count
constexpr size_t kRollBytes = 4;

int32_t sum(const std::vector<int32_t>& values) {
    // Rolls are small; the sum is taken wide so a damaged record cannot overflow it.
    int64_t total = std::accumulate(values.begin(), values.end(), int64_t{0});
    // A total of 3000000000 becomes 2147483647, so callers still see a large number rather than a
    // negative one.
    if (total > INT32_MAX) {
        return INT32_MAX;
    }
    if (total < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(total);
}

// A missing list arrives as a null node, and pugixml gives a null node no children, so nothing is
// added. Any element counts as a pack or a level whatever its tag, while comments and text are
// skipped. Records are appended to what packs already holds.
void readPackListXml(pugi::xml_node list, gPackList& packs) {
    for (pugi::xml_node pack = list.first_child(); pack; pack = pack.next_sibling()) {
        if (pack.type() != pugi::node_element) {
            continue;
        }
        gPackRecord record;
        record.name = pack.attribute("name").as_string();
        record.lastLevel = pack.attribute("last_level").as_int(0);
        for (pugi::xml_node level = pack.first_child(); level; level = level.next_sibling()) {
            if (level.type() != pugi::node_element) {
                continue;
            }
            gLevelInfo info(TAM::xmlFlag(level.attribute("is_open").value()));
            // Rolls keep their order in the document: packScore takes the first one alone as the
            // bonus of a spare.
            for (pugi::xml_node value = level.child("progress"); value;
                 value = value.next_sibling()) {
                info.progress.push_back(value.attribute("val").as_int(0));
            }
            record.levels.push_back(std::move(info));
        }
        packs.push_back(std::move(record));
    }
}

// Closed levels are written too, because a level's position in the record is its frame number;
// leaving one out would shift every later frame.
void writePackListXml(pugi::xml_node list, const gPackList& packs) {
    for (const gPackRecord& record : packs) {
        pugi::xml_node pack = list.append_child("pack");
        pack.append_attribute("name") = record.name.c_str();
        pack.append_attribute("last_level") = record.lastLevel;
        for (const gLevelInfo& info : record.levels) {
            pugi::xml_node level = pack.append_child("level");
            level.append_attribute("is_open") = info.isOpen ? "true" : "false";
            for (int32_t value : info.progress) {
                level.append_child("progress").append_attribute("val") = value;
            }
        }
    }
}

void readPackListBinary(TAM::gByteReader& stream, gPackList& packs) {
    // With 30 bytes left, at most two packs of 12 bytes could follow, so a count of 3 is already
    // damage.
    uint32_t count = stream.count(kMinPackBytes, "pack count");
    for (uint32_t p = 0; p < count && stream.ok(); ++p) {
        gPackRecord record;
        record.name = stream.string("pack name");
        // A last level of -1 is stored as 4294967295, and the cast brings it back as -1.
        record.lastLevel = static_cast<int32_t>(stream.u32("last level"));
        uint32_t levels = stream.count(kMinLevelBytes, "level count");
        for (uint32_t l = 0; l < levels && stream.ok(); ++l) {
            gLevelInfo info(stream.flag("level is open"));
            uint32_t values = stream.count(kRollBytes, "roll count");
            info.progress.reserve(values);
            for (uint32_t v = 0; v < values && stream.ok(); ++v) {
                info.progress.push_back(static_cast<int32_t>(stream.u32("roll")));
            }
            record.levels.push_back(std::move(info));
        }
        // The loops above stop early when the stream fails, so the record may be cut short; only
        // one read to its end joins the list.
        if (stream.ok()) {
            packs.push_back(std::move(record));
        }
    }
}

// Each count goes before its items, with the field order and widths readPackListBinary expects:
// four bytes for a number, one for the open flag. A change here must be made there too, and in the
// minimum record sizes above.
void writePackListBinary(TAM::gByteWriter& stream, const gPackList& packs) {
    stream.u32(static_cast<uint32_t>(packs.size()));
    for (const gPackRecord& record : packs) {
        stream.string(record.name);
        stream.u32(static_cast<uint32_t>(record.lastLevel));
        stream.u32(static_cast<uint32_t>(record.levels.size()));
        for (const gLevelInfo& info : record.levels) {
            stream.u8(info.isOpen ? 1 : 0);
            stream.u32(static_cast<uint32_t>(info.progress.size()));
            for (int32_t value : info.progress) {
                stream.u32(static_cast<uint32_t>(value));
            }
        }
    }
}

// Far beyond what any play earns, and small enough that adding a prize cannot overflow.
constexpr int32_t kMaxAmount = 999999999;
// Thirteen backs; the shipped card-face sets are 0 to 2.
constexpr int32_t kLastBackId = 12;
constexpr int32_t kLastFacesId = 2;
// Boosters and slots bought or won. Bonus slots are kept for good and rare, so a long career
// stays far below this; a damaged count of millions would build a slot panel for each.
constexpr int32_t kMaxBoosters = 9999;
constexpr int32_t kMaxSlots = 99;

// Both clampToRanges and counterRange work from this table. A counter not listed here keeps
// whatever value the file gave it.
const gCounterRange kCounterRanges[] = {
    {kPlayerBackId, 0, kLastBackId, true},          {kPlayerFacesId, 0, kLastFacesId, true},
    {kPlayerMoney, 0, kMaxAmount, false},           {kPlayerSlotsAmount, 0, kMaxSlots, false},
    {kPlayerShuffleAmount, 0, kMaxBoosters, false}, {kPlayerShuffleCounter, 0, kMaxAmount, false},
    {kPlayerJokerAmount, 0, kMaxBoosters, false},   {kPlayerJokerCounter, 0, kMaxAmount, false},
    {kPlayerStrikeCounter, 0, kMaxAmount, false},   {kPlayerStrikeCounterMax, 0, kMaxAmount, false},
};

// Money of -5 becomes 0 and 12000 reshuffles become 9999, but a back id of 13 becomes 0, not 12.
int32_t clampCounter(const gCounterRange& range, int32_t value) {
    if (value >= range.minimum && value <= range.maximum) {
        return value;
    }
    // An unknown id is not the nearest known one: it is the default set.
    if (range.isId) {
        return 0;
    }
    return value < range.minimum ? range.minimum : range.maximum;
}

TAM::gAnyMap defaultCounters() {
    TAM::gAnyMap counters;
    for (const char* name :
         {kPlayerBackId, kPlayerFacesId, kPlayerMoney, kPlayerShuffleAmount, kPlayerShuffleCounter,
          kPlayerJokerAmount, kPlayerJokerCounter, kPlayerStrikeCounter, kPlayerStrikeCounterMax}) {
        counters[name] = TAM::gAny(int32_t{0});
    }
    // The one counter that does not start at 0.
    counters[kPlayerSlotsAmount] = TAM::gAny(int32_t{2});
    return counters;
}

} // namespace

// The pointer leads into a constant table, so it stays valid for the whole run and the caller
// frees nothing.
const gCounterRange* counterRange(const std::string& name) {
    for (const gCounterRange& range : kCounterRanges) {
        if (name == range.name) {
            return &range;
        }
    }
    return nullptr;
}

// The test for NaN has to come first: comparisons with NaN are false, so std::clamp would hand it
// back unchanged.
float clampVolume(float volume) {
    if (std::isnan(volume)) {
        return 50.0f;
    }
    return std::clamp(volume, 0.0f, 100.0f);
}

// A missing or non-integer counter is left as it is, not created. Values already in range are not
// set again, because each set notifies the dictionary's observer.
void gPlayer_Solitaire::clampToRanges() {
    for (const gCounterRange& range : kCounterRanges) {
        std::optional<int32_t> value = counters_.getInt(range.name);
        if (value.has_value()) {
            int32_t clamped = clampCounter(range, *value);
            if (clamped != *value) {
                counters_.setInt(range.name, clamped);
            }
        }
    }
    setSoundVolume(clampVolume(soundVolume()));
    setMusicVolume(clampVolume(musicVolume()));
}

gPlayer_Solitaire::gPlayer_Solitaire() : counters_(defaultCounters()) {}

// The image pointer is left null in the copy: the destructor releases it, so a shared pointer
// would be released twice for one getTexture. nameDecoded_ also starts at its default, true.
gPlayer_Solitaire::gPlayer_Solitaire(const gPlayer_Solitaire& other)
    : TAM::gPlayer(other), counters_(other.counters_), easyPacks_(other.easyPacks_),
      hardPacks_(other.hardPacks_), difficulty_(other.difficulty_) {}

gPlayer_Solitaire::~gPlayer_Solitaire() {
    releaseFacesImage();
}

// The difficulty and packs are read even when the counters cannot be, so a bad property list costs
// only the counters.
void gPlayer_Solitaire::readXml(pugi::xml_node element) {
    TAM::gPlayer::readXml(element);
    if (!element) {
        return;
    }
    if (pugi::xml_node plist = element.child("plist")) {
        try {
            TAM::gAny value;
            // The stored map replaces the defaults as a whole, it is not merged with them; a value
            // that is not a map leaves them in place.
            if (TAM::readPlistFromXml(value, plist) && value.is<TAM::gAnyMap>()) {
                counters_.entries() = *value.as<TAM::gAnyMap>();
            }
        } catch (const TAM::gPlistError&) {
            // Counters that cannot be read keep their defaults.
        }
    }
    difficulty_ = element.attribute("difficulty").as_int(0);
    pugi::xml_node packs = element.child("packs");
    readPackListXml(packs.child("packs_easy"), easyPacks_);
    readPackListXml(packs.child("packs_hard"), hardPacks_);
    clampToRanges();
}

void gPlayer_Solitaire::writeXml(pugi::xml_node element) const {
    TAM::gPlayer::writeXml(element);
    TAM::writePlistToXml(TAM::gAny(counters_.entries()), element.append_child("plist"));
    element.append_attribute("difficulty") = difficulty_;
    pugi::xml_node packs = element.append_child("packs");
    writePackListXml(packs.append_child("packs_easy"), easyPacks_);
    writePackListXml(packs.append_child("packs_hard"), hardPacks_);
}

// Failure is reported only through the stream, so the caller must check stream.ok() afterwards.
// Fields read before the failure keep their new values, and the ranges are applied only when the
// counters could be read.
void gPlayer_Solitaire::readBinary(TAM::gByteReader& stream) {
    // The name as stored: a name that does not survive decoding would be saved back changed.
    TAM::gByteReader peek = stream;
    std::string storedName = peek.string("player name");
    TAM::gPlayer::readBinary(stream);
    // Decoding and encoding again gives the same bytes only for well-formed UTF-8. The name was
    // read from a copy of the reader, so the base class still finds it at the stream's own
    // position.
    nameDecoded_ = TAM::utf16ToUtf8(TAM::utf8ToUtf16(storedName)) == storedName;
    size_t countersAt = stream.offset();
    uint32_t length = stream.u32("counters length");
    // Checked before take so that the error points at the length field and gives both sizes: a
    // length of 500 with 80 bytes left fails at countersAt.
    if (stream.ok() && length > stream.left()) {
        stream.failAt(countersAt, "counters: a length of " + std::to_string(length) +
                                      " bytes, but only " + std::to_string(stream.left()) +
                                      " left");
    }
    const uint8_t* bytes = stream.take(length, "counters");
    if (!stream.ok()) {
        return;
    }
    try {
        TAM::gAny value;
        TAM::readPlist(value, bytes, length);
        counters_.entries() = *value.as<TAM::gAnyMap>();
    } catch (const TAM::gPlistError& error) {
        // The property list begins after its four-byte length, hence the 4.
        stream.failAt(countersAt + 4, std::string("counters: ") + error.what());
        return;
    }
    difficulty_ = static_cast<int32_t>(stream.u32("difficulty"));
    readPackListBinary(stream, easyPacks_);
    readPackListBinary(stream, hardPacks_);
    clampToRanges();
}

// The counters are turned into bytes before anything goes to the stream, so when that raises
// gPlistError, no part of this profile has been written.
void gPlayer_Solitaire::writeBinary(TAM::gByteWriter& stream) const {
    std::vector<uint8_t> counters = TAM::writeBinaryPlistBytes(TAM::gAny(counters_.entries()));
    TAM::gPlayer::writeBinary(stream);
    stream.u32(static_cast<uint32_t>(counters.size()));
    stream.raw(counters.data(), counters.size());
    stream.u32(static_cast<uint32_t>(difficulty_));
    writePackListBinary(stream, easyPacks_);
    writePackListBinary(stream, hardPacks_);
}

int32_t gPlayer_Solitaire::counter(const std::string& name) const {
    return counters_.getInt(name).value_or(0);
}

void gPlayer_Solitaire::setCounter(const std::string& name, int32_t value) {
    counters_.setInt(name, value);
}

// Adding 1 to 2147483647 stores -2147483648. No range is applied here; clampToRanges does that
// when a profile is read.
void gPlayer_Solitaire::addCounter(const std::string& name, int32_t delta) {
    // Wraps like the stored 32-bit value rather than overflowing.
    setCounter(name, static_cast<int32_t>(static_cast<uint32_t>(counter(name)) +
                                          static_cast<uint32_t>(delta)));
}

// Comparing before subtracting keeps the result from going below zero: taking 5 from 3 leaves 0.
void gPlayer_Solitaire::takeCounter(const std::string& name, int32_t amount) {
    int32_t value = counter(name);
    setCounter(name, amount <= value ? value - amount : 0);
}

gPackList& gPlayer_Solitaire::packs(int32_t which) {
    return which == kEasy ? easyPacks_ : which == kHard ? hardPacks_ : currentPacks();
}

const gPackList& gPlayer_Solitaire::packs(int32_t which) const {
    return which == kEasy ? easyPacks_ : which == kHard ? hardPacks_ : currentPacks();
}

gPackRecord* gPlayer_Solitaire::findPack(const std::string& name, int32_t which) {
    for (gPackRecord& record : packs(which)) {
        if (record.name == name) {
            return &record;
        }
    }
    return nullptr;
}

const gPackRecord* gPlayer_Solitaire::findPack(const std::string& name, int32_t which) const {
    for (const gPackRecord& record : packs(which)) {
        if (record.name == name) {
            return &record;
        }
    }
    return nullptr;
}

// The name is not looked up first. A second record of the same name would never be found by
// findPack, which returns the earliest, so open a pack once per list.
void gPlayer_Solitaire::openPack(const std::string& name) {
    gPackRecord record;
    record.name = name;
    record.levels.emplace_back(true);
    currentPacks().push_back(std::move(record));
}

// Growing the vector can move its levels, so references to this record's levels must not be kept
// across the call.
void gPlayer_Solitaire::openNextLevel(const std::string& name) {
    if (gPackRecord* record = findPack(name)) {
        record->levels.emplace_back(true);
    }
}

void gPlayer_Solitaire::setLastLevel(const std::string& name, int32_t index) {
    if (gPackRecord* record = findPack(name)) {
        record->lastLevel = index;
    }
}

int32_t gPlayer_Solitaire::perfectPacks(int32_t minimum, int32_t which) const {
    int32_t count = 0;
    for (const gPackRecord& record : packs(which)) {
        if (packScore(record) >= minimum) {
            ++count;
        }
    }
    return count;
}

// Unlike packs(), every value but kEasy means the hard list here, kCurrentDifficulty included.
int32_t gPlayer_Solitaire::packScoreSum(int32_t which) const {
    int32_t total = 0;
    for (const gPackRecord& record : packs(which == kEasy ? kEasy : kHard)) {
        total += packScore(record);
    }
    return total;
}

// openPack appends, so index 1 is the second pack reached on easy. The current difficulty plays no
// part.
bool gPlayer_Solitaire::hardModeUnlocked() const {
    if (easyPacks_.size() < 2) {
        return false;
    }
    for (const gLevelInfo& level : easyPacks_[1].levels) {
        if (level.isOpen) {
            return true;
        }
    }
    return false;
}

// The old texture is given back first, even if the same file is asked for again, so each
// getTexture is matched by one release.
void gPlayer_Solitaire::loadFacesImage(const std::string& file) {
    releaseFacesImage();
    if (file.empty() || TAM::g_repository == nullptr) {
        return;
    }
    facesImage_ = TAM::g_repository->getTexture(file);
}

// Clearing the pointer makes a repeated call harmless, such as the destructor's after an explicit
// release. Without a repository the pointer is simply dropped.
void gPlayer_Solitaire::releaseFacesImage() {
    if (facesImage_ != nullptr && TAM::g_repository != nullptr) {
        TAM::g_repository->releaseTexture(facesImage_);
    }
    facesImage_ = nullptr;
}

bool frameTotalKnown(const gPackRecord& record, int32_t index, int32_t frames) {
    // The sheet reaches at least to index, so a frame beyond the pack's count can still be looked
    // up.
    std::vector<std::vector<int32_t>> sheet = packSheet(&record, std::max(frames, index + 1));
    auto played = [&](int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < sheet.size() &&
               !sheet[static_cast<size_t>(i)].empty();
    };
    if (!played(index)) {
        return false;
    }
    for (int32_t i = 0; i <= index; ++i) {
        // Gaps before index do not make the total unknown; they are passed over. The pack's last
        // frame never waits for later ones.
        if (!played(i) || i == frames - 1) {
            continue;
        }
        const std::vector<int32_t>& rolls = sheet[static_cast<size_t>(i)];
        // Three rolls already include the bonus balls, and fewer than ten pins earn none.
        if (rolls.size() >= 3 || sum(rolls) < 10) {
            continue;
        }
        // The balls after a strike (two) or a spare (one), from the frames that follow.
        size_t wanted = rolls.size() == 1 ? 2 : 1;
        size_t found = 0;
        // After a strike followed by {10}, one ball is found and the search goes on to the next
        // frame; followed by {3, 4}, both are found at once. An unplayed frame ends the search,
        // since bonus balls cannot skip it.
        for (int32_t j = i + 1; found < wanted && played(j); ++j) {
            found += sheet[static_cast<size_t>(j)].size();
        }
        if (found < wanted) {
            return false;
        }
    }
    return true;
}

// The result has exactly frames entries, or none for a negative count. Levels past that number are
// dropped, and frames without a level stay empty.
std::vector<std::vector<int32_t>> packSheet(const gPackRecord* record, int32_t frames) {
    if (record == nullptr) {
        return {};
    }
    std::vector<std::vector<int32_t>> sheet(static_cast<size_t>(std::max(frames, 0)));
    for (size_t i = 0; i < sheet.size() && i < record->levels.size(); ++i) {
        if (record->levels[i].isOpen) {
            sheet[i] = record->levels[i].progress;
        }
    }
    return sheet;
}

// Bonus balls may come from levels after last: with rolls {10} and {3, 4}, the score to level 0 is
// 10 + 7 = 17, and to level 1 it is 24.
int32_t packScore(const gPackRecord& record, int32_t last) {
    const std::vector<gLevelInfo>& levels = record.levels;
    auto n = static_cast<int32_t>(levels.size());
    if (n == 0) {
        return 0;
    }
    if (last == -1 || last >= n - 1) {
        last = n - 1;
    }
    // Negative values other than -1 end here with a score of 0.
    if (last < 0) {
        return 0;
    }
    auto first = [](const gLevelInfo& level) {
        return level.progress.empty() ? 0 : level.progress[0];
    };
    int64_t score = 0;
    for (int32_t i = 0; i <= last; ++i) {
        const gLevelInfo& level = levels[static_cast<size_t>(i)];
        int32_t pins = sum(level.progress);
        if (!level.isOpen || pins == 0) {
            continue;
        }
        score += pins;
        // Bonuses go to a strike or a spare of one or two rolls that has a level after it. A frame
        // with three rolls has its own bonus balls in its sum.
        if (level.progress.size() >= 3 || pins != 10 || i >= n - 1) {
            continue;
        }
        const gLevelInfo& next = levels[static_cast<size_t>(i) + 1];
        // Two rolls making ten are a spare, which adds the next level's first roll: {6, 4} then
        // {5, 2} gives 15.
        if (level.progress.size() == 2) {
            score += first(next);
        } else if (next.progress.size() < 2) {
            // The next level has fewer than two rolls, so the strike's second ball comes from the
            // level after it: {10}, {10}, {4, 3} gives the first frame 10 + 10 + 4 = 24.
            score += sum(next.progress);
            if (i + 2 < n) {
                score += first(levels[static_cast<size_t>(i) + 2]);
            }
        } else {
            score += int64_t{next.progress[0]} + next.progress[1];
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX));
}

} // namespace game
