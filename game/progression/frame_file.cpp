/*
 * Turns a frame's state into bytes and back, prints it as JSON and keeps it in one file per player
 * name. The byte form has no field names, so writeFrameState and readFrameState, with their list
 * and card helpers, must handle the same fields in the same order. Reading goes into a local state
 * that is checked in full and handed over only when everything holds. saveFrameFile and
 * loadFrameFile add the disk access around these two.
 */
#include "game/progression/frame_file.h"

#include "engine/platform/durable_file.h"
#include "engine/player/byte_stream.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace game {

namespace {

constexpr uint32_t kMagic = 0x4D524650; // "PFRM"
// No level comes near these; larger counts are damage.
constexpr uint32_t kMaxCards = 4096;
// Checked after the list has been read, unlike the card count, which is checked before the cards
// get their memory.
constexpr uint32_t kMaxRolls = 64;
// Card values run from -1 to this, both ends included.
constexpr int32_t kMaxValue = 127;

// The count comes first, then one u32 per entry. Negative numbers survive the casts: -1 is written
// as 0xFFFFFFFF and readList turns it back into -1.
void writeList(TAM::gByteWriter& out, const std::vector<int32_t>& list) {
    out.u32(static_cast<uint32_t>(list.size()));
    for (int32_t value : list) {
        out.u32(static_cast<uint32_t>(value));
    }
}

void readList(TAM::gByteReader& in, std::vector<int32_t>& list, const char* what) {
    // 4 is the size in bytes of one entry.
    uint32_t count = in.count(4, what);
    list.clear();
    // Stops at the first failed read, so a damaged count cannot keep filling the list.
    for (uint32_t i = 0; i < count && in.ok(); ++i) {
        list.push_back(static_cast<int32_t>(in.u32(what)));
    }
}

int32_t readInt(TAM::gByteReader& in, const char* what) {
    return static_cast<int32_t>(in.u32(what));
}

// readCard takes these fields back in exactly this order.
void writeCard(TAM::gByteWriter& out, const sgFrameCard& card) {
    out.u32(static_cast<uint32_t>(card.id));
    out.u32(static_cast<uint32_t>(card.zLayer));
    out.u32(static_cast<uint32_t>(card.value));
    out.u32(static_cast<uint32_t>(card.layoutValue));
    // Four flags share one byte: a card that is special and removed gives 1 | 8 = 9. readCard
    // tests the same bits.
    out.u8(static_cast<uint8_t>((card.special ? 1 : 0) | (card.bonus ? 2 : 0) |
                                (card.layoutBonus ? 4 : 0) | (card.removed ? 8 : 0)));
    for (float number : card.transform) {
        out.f32(number);
    }
    writeList(out, card.under);
    writeList(out, card.over);
}

void readCard(TAM::gByteReader& in, sgFrameCard& card) {
    card.id = readInt(in, "card id");
    card.zLayer = readInt(in, "card layer");
    card.value = readInt(in, "card value");
    card.layoutValue = readInt(in, "card layout value");
    uint8_t flags = in.u8("card flags");
    card.special = (flags & 1) != 0;
    card.bonus = (flags & 2) != 0;
    card.layoutBonus = (flags & 4) != 0;
    card.removed = (flags & 8) != 0;
    for (float& number : card.transform) {
        number = in.f32("card transform");
        // The ok() test keeps a read that already failed from being reported as a bad number.
        if (in.ok() && !std::isfinite(number)) {
            in.fail("card transform: not a finite number");
        }
    }
    readList(in, card.under, "cards under");
    readList(in, card.over, "cards over");
    for (int32_t value : {card.value, card.layoutValue}) {
        if (in.ok() && (value < -1 || value > kMaxValue)) {
            in.fail("card value out of range: " + std::to_string(value));
        }
    }
}

// Every card lies in exactly one of the board, the stockpile, a slot and the abyss.
bool placesAreWhole(const sgFrameState& state, std::string& error) {
    // Counts how often each card is named. With three cards, a board of {0, 2} and a stockpile of
    // {1}, all counts are 1 and the state is whole; if the abyss named card 2 as well, its count
    // of 2 would be refused.
    std::vector<int> seen(state.cards.size(), 0);
    auto mark = [&](const std::vector<int32_t>& list) {
        for (int32_t index : list) {
            // The sign is tested before the cast, which would turn a negative index into a huge
            // one. The check also has to come before the count below, which uses the index
            // directly.
            if (index < 0 || static_cast<size_t>(index) >= seen.size()) {
                error = "a card place names card " + std::to_string(index) + " of " +
                        std::to_string(seen.size());
                return false;
            }
            ++seen[static_cast<size_t>(index)];
        }
        return true;
    };
    if (!mark(state.board) || !mark(state.stockpile) || !mark(state.abyss)) {
        return false;
    }
    for (const auto& slot : state.slots) {
        if (!mark(slot)) {
            return false;
        }
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        // 0 means the card is nowhere, 2 or more that it was placed twice; both are refused.
        if (seen[i] != 1) {
            error = "card " + std::to_string(i) + " lies in " + std::to_string(seen[i]) + " places";
            return false;
        }
    }
    return true;
}

std::string jsonList(const std::vector<int32_t>& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        out += (i ? ", " : "") + std::to_string(list[i]);
    }
    return out + "]";
}

std::string jsonNumber(float value) {
    char buffer[32];
    // Nine significant digits are enough to get the same float back from the text; 0.1f prints as
    // 0.100000001.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

// Length of the UTF-8 sequence starting at text[i] (its lead and continuation bytes only), or
// 0 when the bytes there are not one.
size_t sequenceLength(const std::string& text, size_t i) {
    // Plain char may be signed, and bytes from 0x80 up would then compare as negative.
    auto lead = static_cast<unsigned char>(text[i]);
    // C0 and C1 could only start overlong forms, and F5 and above would lie past U+10FFFF, so none
    // of them counts as a lead byte.
    size_t length = lead >= 0xC2 && lead < 0xE0   ? 2
                    : lead >= 0xE0 && lead < 0xF0 ? 3
                    : lead >= 0xF0 && lead < 0xF5 ? 4
                                                  : 0;
    // Tested before the loop so that a sequence cut off by the end of the text is not read past
    // it.
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        // Continuation bytes have 10 as their top two bits. For C3 A9 the lead gives length 2, and
        // A9 & C0 is 80, so the pair is accepted.
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// A JSON string: UTF-8 as it is, any byte that is not part of it as U+FFFD.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (size_t length = sequenceLength(text, i); length > 0) {
            out += text.substr(i, length);
            i += length;
        } else {
            out += "\\ufffd";
            ++i;
        }
    }
    return out + "\"";
}

} // namespace

// Compares member by member, so a field added to the state joins in by itself, while the writer,
// the reader and the JSON have to be extended by hand.
bool sgFrameState::operator==(const sgFrameState&) const = default;

// The 64-bit FNV-1a hash: XOR first, then multiply, wrapping at 64 bits. The bytes are taken as
// unsigned so that values from 0x80 up are not sign-extended into the upper bits. Empty input
// returns the starting value.
uint64_t frameDigest(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::vector<uint8_t> writeFrameState(const sgFrameState& state) {
    TAM::gByteWriter out;
    out.u32(kMagic);
    // Adding, removing or moving a field below changes the format; without a new version number,
    // files written before would be read with their fields shifted.
    out.u32(sgFrameState::kVersion);
    out.string(state.player);
    out.string(state.pack);
    out.u32(static_cast<uint32_t>(state.levelIndex));
    out.u32(static_cast<uint32_t>(state.difficulty));
    out.string(state.levelFile);
    // The low half goes first: 0x1122334455667788 is written as 0x55667788, then 0x11223344.
    out.u32(static_cast<uint32_t>(state.levelDigest));
    out.u32(static_cast<uint32_t>(state.levelDigest >> 32));
    out.u32(state.random);
    out.u32(static_cast<uint32_t>(state.cards.size()));
    for (const sgFrameCard& card : state.cards) {
        writeCard(out, card);
    }
    writeList(out, state.board);
    writeList(out, state.stockpile);
    out.u32(static_cast<uint32_t>(state.slots.size()));
    for (const auto& slot : state.slots) {
        writeList(out, slot);
    }
    writeList(out, state.abyss);
    writeList(out, state.shoe);
    writeList(out, state.rolls);
    out.u32(static_cast<uint32_t>(state.baseline));
    out.u8(state.allSpecials ? 1 : 0);
    out.u32(static_cast<uint32_t>(state.tryNumber));
    out.u32(static_cast<uint32_t>(state.scoreStart));
    out.u32(static_cast<uint32_t>(state.scoreEarned));
    out.u32(static_cast<uint32_t>(state.money));
    out.u32(static_cast<uint32_t>(state.multiplierValue));
    out.f32(state.multiplierPercent);
    out.f32(state.multiplierCharge);
    out.u8(state.jokerArmed ? 1 : 0);
    return std::move(out.bytes());
}

// On failure the caller's state is left untouched and error says why.
bool readFrameState(const uint8_t* data, size_t size, sgFrameState& state, std::string& error) {
    TAM::gByteReader in(data, size);
    sgFrameState read;
    if (in.u32("magic") != kMagic) {
        error = "not a frame file";
        return false;
    }
    uint32_t version = in.u32("version");
    // With the ok() test, a file that ends inside the version is reported as damaged further down,
    // not as another version.
    if (in.ok() && version != sgFrameState::kVersion) {
        error = "frame file version " + std::to_string(version) + ", this game reads " +
                std::to_string(sgFrameState::kVersion);
        return false;
    }
    read.player = in.string("player");
    read.pack = in.string("pack");
    read.levelIndex = readInt(in, "level index");
    read.difficulty = readInt(in, "difficulty");
    read.levelFile = in.string("level file");
    // Two separate statements fix the order of the reads, which a single expression would leave
    // open. Both halves are 64 bits wide because shifting a 32-bit value by 32 is undefined.
    uint64_t low = in.u32("level digest");
    uint64_t high = in.u32("level digest");
    read.levelDigest = low | (high << 32);
    read.random = in.u32("random state");
    uint32_t cards = in.count(30, "cards");
    // Has to come before the resize, so that a damaged count does not reserve memory for cards
    // that are not there.
    if (in.ok() && cards > kMaxCards) {
        in.fail("more cards than a level holds: " + std::to_string(cards));
    }
    read.cards.resize(in.ok() ? cards : 0);
    for (sgFrameCard& card : read.cards) {
        readCard(in, card);
    }
    readList(in, read.board, "board");
    readList(in, read.stockpile, "stockpile");
    uint32_t slots = in.count(4, "slots");
    // An empty slot still takes the four bytes of its own count, hence the 4 above.
    read.slots.resize(in.ok() ? slots : 0);
    for (auto& slot : read.slots) {
        readList(in, slot, "slot");
    }
    readList(in, read.abyss, "abyss");
    readList(in, read.shoe, "shoe");
    readList(in, read.rolls, "rolls");
    if (in.ok() && read.rolls.size() > kMaxRolls) {
        in.fail("more rolls than a frame has");
    }
    read.baseline = readInt(in, "baseline");
    read.allSpecials = in.flag("all specials");
    read.tryNumber = readInt(in, "try");
    read.scoreStart = readInt(in, "score start");
    read.scoreEarned = readInt(in, "score earned");
    read.money = readInt(in, "money");
    read.multiplierValue = readInt(in, "multiplier value");
    read.multiplierPercent = in.f32("multiplier percent");
    read.multiplierCharge = in.f32("multiplier charge");
    read.jokerArmed = in.flag("joker armed");
    // Left-over bytes mean the file does not match this layout, even if each single read went
    // well.
    if (in.ok() && in.left() != 0) {
        in.fail(std::to_string(in.left()) + " bytes after the end");
    }
    // The reads above are not checked one by one; a failure in any of them is caught here, before
    // the remaining checks look at the values.
    if (!in.ok()) {
        error = "damaged at byte " + std::to_string(in.errorOffset()) + ": " + in.error();
        return false;
    }
    // NaN is false in every ordering comparison, so the two floats need a finiteness test of their
    // own. Tries and the multiplier value count from 1.
    if (!std::isfinite(read.multiplierPercent) || !std::isfinite(read.multiplierCharge) ||
        read.multiplierValue < 1 || read.tryNumber < 1) {
        error = "the multiplier or the try is out of range";
        return false;
    }
    // Needs the complete card list and all places, so it comes last; it fills in error itself.
    if (!placesAreWhole(read, error)) {
        return false;
    }
    state = std::move(read);
    return true;
}

std::string frameStateJson(const sgFrameState& state) {
    std::ostringstream out;
    out << "{\"version\": " << sgFrameState::kVersion
        << ", \"player\": " << jsonString(state.player) << ", \"pack\": " << jsonString(state.pack)
        << ", \"level_index\": " << state.levelIndex << ", \"difficulty\": " << state.difficulty
        << ", \"level_file\": " << jsonString(state.levelFile);
    char digest[24];
    // Written as a string of 16 hex digits, because many JSON readers keep numbers as doubles,
    // which are exact only up to 2^53.
    std::snprintf(digest, sizeof digest, "%016llx",
                  static_cast<unsigned long long>(state.levelDigest));
    out << ", \"level_digest\": \"" << digest << "\", \"random\": " << state.random;
    out << ", \"cards\": [";
    for (size_t i = 0; i < state.cards.size(); ++i) {
        const sgFrameCard& card = state.cards[i];
        out << (i ? ", " : "") << "{\"id\": " << card.id << ", \"value\": " << card.value
            << ", \"layout_value\": " << card.layoutValue << ", \"z\": " << card.zLayer
            << ", \"special\": " << (card.special ? "true" : "false")
            << ", \"bonus\": " << (card.bonus ? "true" : "false")
            << ", \"removed\": " << (card.removed ? "true" : "false") << ", \"transform\": [";
        // The transform is a flat run of 12 numbers.
        for (int k = 0; k < 12; ++k) {
            out << (k ? ", " : "") << jsonNumber(card.transform[k]);
        }
        out << "], \"under\": " << jsonList(card.under) << ", \"over\": " << jsonList(card.over)
            << "}";
    }
    out << "], \"board\": " << jsonList(state.board)
        << ", \"stockpile\": " << jsonList(state.stockpile) << ", \"slots\": [";
    for (size_t k = 0; k < state.slots.size(); ++k) {
        out << (k ? ", " : "") << jsonList(state.slots[k]);
    }
    out << "], \"abyss\": " << jsonList(state.abyss) << ", \"shoe\": " << jsonList(state.shoe)
        << ", \"rolls\": " << jsonList(state.rolls) << ", \"baseline\": " << state.baseline
        << ", \"all_specials\": " << (state.allSpecials ? "true" : "false")
        << ", \"try\": " << state.tryNumber << ", \"score_start\": " << state.scoreStart
        << ", \"score_earned\": " << state.scoreEarned << ", \"money\": " << state.money
        << ", \"multiplier\": {\"value\": " << state.multiplierValue
        << ", \"percent\": " << jsonNumber(state.multiplierPercent)
        << ", \"charge\": " << jsonNumber(state.multiplierCharge) << "}"
        << ", \"joker_armed\": " << (state.jokerArmed ? "true" : "false") << "}";
    return out.str();
}

bool saveFrameFile(const std::string& path, const sgFrameState& state, std::string& error) {
    // The whole state is in memory before the file is touched.
    std::vector<uint8_t> bytes = writeFrameState(state);
    return TAM::platform::replaceFileDurably(path, bytes.data(), bytes.size(), {}, error);
}

FrameFileRead loadFrameFile(const std::string& path, sgFrameState& state, std::string& error) {
    TAM::platform::removeStaleTemporaries(path);
    std::vector<uint8_t> bytes;
    switch (TAM::platform::readFileBounded(path, kMaxFrameFileSize, bytes)) {
    case TAM::platform::ReadResult::Ok:
        break;
    case TAM::platform::ReadResult::Missing:
        // error is not set here: having no saved frame is a normal case, not damage.
        return FrameFileRead::Missing;
    case TAM::platform::ReadResult::TooLarge:
        error = "larger than any frame file";
        return FrameFileRead::Damaged;
    default:
        error = "unreadable";
        return FrameFileRead::Damaged;
    }
    // Whatever readFrameState refuses counts as Damaged, a file of another version included; only
    // the error text tells them apart.
    return readFrameState(bytes.data(), bytes.size(), state, error) ? FrameFileRead::Ok
                                                                    : FrameFileRead::Damaged;
}

// Two hex digits per byte: "Ann" becomes frame-416e6e.save. Slashes, spaces and non-ASCII letters
// therefore never reach the file system, and names that differ only in case stay apart even where
// file names ignore case. An empty name gives frame-.save.
std::string frameFileName(const std::string& playerUtf8) {
    static const char* digits = "0123456789abcdef";
    std::string name = "frame-";
    // Unsigned, so that c >> 4 stays between 0 and 15 and indexes the digits correctly.
    for (unsigned char c : playerUtf8) {
        name += digits[c >> 4];
        name += digits[c & 15];
    }
    return name + ".save";
}

} // namespace game
