// The binary form of property lists ("bplist00"), big-endian throughout.
//
// The reader trusts nothing: every offset and every object's extent is checked against the
// data with arithmetic that cannot overflow, a reference back into a container being decoded
// is a cycle, and every value produced (shared objects at each of their references) is charged
// against a budget of nodes and bytes that grows with the size of the data, so shared
// references cannot make the work grow faster than the input. Leaf objects are decoded once.
#include "engine/resources/plist.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace TAM {

// plist.h does not declare this function. It sits outside the unnamed namespace, so a caller in
// another source file can repeat this declaration.
void readBinaryPlistData(gAny& target, const uint8_t* bytes, size_t size);

namespace {

[[noreturn]] void outOfBounds() {
    throw gPlistError("Out of bounds getRange");
}

// Count must be at most 8, since earlier bytes would be shifted out beyond that. The bytes 01 02
// give 258.
uint64_t bigEndian(const uint8_t* bytes, size_t count) {
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// Expects a code point that is no surrogate and at most U+10FFFF; utf8FromUtf16 ensures this.
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& text, uint32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The UTF-16 code units of valid UTF-8 text; false when the text is not valid UTF-8 (overlong
// forms, surrogates and values past U+10FFFF included).
bool utf16FromUtf8(const std::string& text, std::vector<uint16_t>& units) {
    units.clear();
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<uint8_t>(text[i]);
        size_t extra = 0;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                extra = 1;
            } else if ((lead & 0xF0) == 0xE0) {
                extra = 2;
            } else if ((lead & 0xF8) == 0xF0) {
                extra = 3;
            } else {
                return false;
            }
        }
        // The remaining length includes the lead byte, so a sequence needs extra + 1 bytes. This
        // keeps the continuation loop inside the text.
        if (text.size() - i <= extra) {
            return false;
        }
        // The mask strips the length bits from the lead byte: 0x1F for one extra byte, 0x0F for
        // two, 0x07 for three.
        uint32_t c = extra == 0 ? lead : lead & (0x7Fu >> (extra + 1));
        for (size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest value that needs each sequence length. C0 80 decodes to 0, below 0x80, and
        // is refused as overlong.
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        if (c >= 0x10000) {
            // Values past U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
            // gives D83D and DE00.
            units.push_back(static_cast<uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(c));
        }
        i += extra + 1;
    }
    return true;
}

// Decodes one document, starting at the trailer and following object references down from the top
// object. It borrows the bytes, which must stay valid until readTop returns. An exception leaves
// its state half done, so a reader serves a single read.
class BinaryReader {
public:
    BinaryReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {
        // The floors of 65536 nodes and 16 MiB let small documents share objects freely. A 1 MiB
        // input may expand to 1048576 nodes and still has the 16 MiB floor, as eight times its
        // size is only 8 MiB.
        nodeBudget_ = std::max<uint64_t>(uint64_t{1} << 16, size);
        byteBudget_ = std::max<uint64_t>(uint64_t{1} << 24, uint64_t{size} * 8);
    }

    gAny readTop() {
        readTrailer();
        return object(top_, 0);
    }

private:
    // kActive marks an object whose decoding has begun and not ended; kDone means that cache_ and
    // cost_ hold its result.
    enum State : uint8_t { kFresh, kActive, kDone };
    struct Cost {
        uint64_t nodes = 0, bytes = 0;
    };

    void readTrailer() {
        // The smallest layout is the 8-byte header and the 32-byte trailer.
        if (size_ < 8 + 32) {
            outOfBounds();
        }
        const uint8_t* trailer = bytes_ + size_ - 32;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) {
            throw gPlistError("Plist: invalid offset or reference size in trailer");
        }
        // All three fields in full: reading only their low halves would take a huge count or
        // offset for a small one.
        count_ = bigEndian(trailer + 8, 8);
        top_ = bigEndian(trailer + 16, 8);
        tableOffset_ = bigEndian(trailer + 24, 8);
        // The offset table must end before the trailer. Dividing the room avoids a product that
        // could wrap: with 100 bytes of room, a table at 90 and 2-byte offsets, at most 5 objects
        // fit.
        uint64_t tableRoom = size_ - 32;
        if (tableOffset_ > tableRoom || count_ > (tableRoom - tableOffset_) / offsetSize_) {
            outOfBounds();
        }
        // Also refuses an empty object table, because no top index is below a count of 0.
        if (top_ >= count_) {
            throw gPlistError("Plist: top object outside the object table");
        }
        // The table check has already limited count_ to the size of the data, so a forged count
        // cannot ask for huge vectors here.
        state_.assign(static_cast<size_t>(count_), kFresh);
        cache_.resize(static_cast<size_t>(count_));
        cost_.resize(static_cast<size_t>(count_));
    }

    // Bytes of the object table only: [0, offset-table offset).
    const uint8_t* range(uint64_t offset, uint64_t length) const {
        // The first test makes the subtraction in the second one safe from wrapping.
        if (offset > tableOffset_ || length > tableOffset_ - offset) {
            outOfBounds();
        }
        return bytes_ + offset;
    }

    void charge(const Cost& cost) {
        spent_.nodes += cost.nodes;
        spent_.bytes += cost.bytes;
        if (spent_.nodes > nodeBudget_ || spent_.bytes > byteBudget_) {
            throw gPlistError("Plist: shared objects expand beyond the size of the data");
        }
    }

    // Every value passes through here, from the top object down to dictionary keys. It resolves
    // the reference, charges the budget and keeps the state that finds cycles, while decode does
    // the type-specific work.
    gAny object(uint64_t ref, int depth) {
        if (ref >= count_) {
            outOfBounds();
        }
        auto index = static_cast<size_t>(ref);
        if (state_[index] == kDone) {
            // A repeated leaf costs as much as its first decoding, because the result is copied
            // again. A 1000-byte string referenced three times is charged 3 nodes and 3000 bytes.
            charge(cost_[index]);
            return cache_[index];
        }
        if (state_[index] == kActive) {
            throw gPlistError("Plist: reference cycle");
        }
        if (depth > kPlistMaxDepth) {
            throw gPlistError("Plist: nesting too deep");
        }
        // Saved before the node itself is charged, so the difference taken below covers the node
        // and its bytes.
        Cost before = spent_;
        charge(Cost{1, 0});
        // The read stays inside the offset table, since ref is below count_ and readTrailer
        // checked the whole table.
        uint64_t offset = bigEndian(bytes_ + tableOffset_ + ref * offsetSize_, offsetSize_);
        uint8_t kind = *range(offset, 1) >> 4;
        // Must be set before decode, so that a reference back to this object from its own contents
        // is seen as a cycle.
        state_[index] = kActive;
        gAny value = decode(offset, depth);
        // Containers are decoded again at every reference (charged each time): caching them
        // would hold a copy of every subtree at every level.
        if (kind == 0xA || kind == 0xD) {
            // Back to kFresh, because the container is no longer open. Left at kActive, a second
            // reference from a sibling would be taken for a cycle.
            state_[index] = kFresh;
            return value;
        }
        cost_[index] = Cost{spent_.nodes - before.nodes, spent_.bytes - before.bytes};
        cache_[index] = value;
        state_[index] = kDone;
        return value;
    }

    gAny decode(uint64_t offset, int depth) {
        // The high four bits of the marker choose the type. The low four hold a size exponent, a
        // count or a fixed value, depending on that type.
        uint8_t marker = *range(offset, 1);
        uint8_t low = marker & 0x0F;
        switch (marker >> 4) {
        case 0x0:
            return simple(marker);
        case 0x1:
            // The low bits are a power of two: marker 0x12 is followed by 4 bytes, 0x13 by 8.
            return gAny(lowInt32(range(offset + 1, uint64_t{1} << low), size_t{1} << low));
        case 0x2:
            return real(offset, low);
        case 0x3:
            return date(offset);
        case 0x4: {
            // range comes before the charge and the copy, so a length beyond the object table is
            // refused before memory is taken for it.
            auto [at, length] = counted(offset, low);
            const uint8_t* start = range(at, length);
            charge(Cost{0, length});
            return gAny(gAnyData(start, start + length));
        }
        case 0x5: {
            // Meant for ASCII; earlier files of ours hold UTF-8 here, which is kept as it is.
            auto [at, length] = counted(offset, low);
            const char* start = reinterpret_cast<const char*>(range(at, length));
            charge(Cost{0, length});
            return gAny(std::string(start, static_cast<size_t>(length)));
        }
        case 0x6: {
            auto [at, units] = counted(offset, low);
            // Tested before units * 2 is formed, so that product cannot wrap.
            if (units > tableOffset_ / 2) {
                outOfBounds();
            }
            const uint8_t* start = range(at, units * 2);
            // One unit yields at most 3 bytes of UTF-8. A surrogate pair yields 4 for its two
            // units, below the 6 charged.
            charge(Cost{0, units * 3});
            return gAny(utf8FromUtf16(start, units));
        }
        case 0xA:
            return array(offset, low, depth);
        case 0xD:
            return dictionary(offset, low, depth);
        default:
            throw gPlistError("This type is not supported");
        }
    }

    static gAny simple(uint8_t marker) {
        switch (marker) {
        case 0x08:
            return gAny(false);
        case 0x09:
            return gAny(true);
        case 0x00:
            throw gPlistError("Plist: null byte encountered, unsure how to parse");
        case 0x0F:
            throw gPlistError("Plist: fill byte encountered, unsure how to parse");
        default:
            throw gPlistError("Plist: unknown header " + std::to_string(marker));
        }
    }

    // Big-endian UTF-16 code units to UTF-8; a surrogate without its partner is an error.
    static std::string utf8FromUtf16(const uint8_t* bytes, uint64_t units) {
        std::string text;
        text.reserve(static_cast<size_t>(units));
        for (uint64_t i = 0; i < units; ++i) {
            uint32_t c = bigEndian(bytes + 2 * i, 2);
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
                auto low = static_cast<uint32_t>(bigEndian(bytes + 2 * (i + 1), 2));
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // Joins a pair into one code point: D83D and DE00 give 0x10000 + 0xF400 +
                    // 0x200, which is U+1F600. The extra ++i then skips the low half.
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            // Reached by a low surrogate on its own and by a high one whose partner is missing,
            // since c was left unchanged for both.
            if (c >= 0xD800 && c <= 0xDFFF) {
                throw gPlistError("Plist: UTF-16 string with an unpaired surrogate");
            }
            appendUtf8(text, c);
        }
        return text;
    }

    // Integers of any width keep their low 32 bits, as a signed value.
    static int32_t lowInt32(const uint8_t* bytes, size_t count) {
        // The last bytes are the low ones in big-endian order. Shorter integers are not
        // sign-extended: a single FF reads as 255, while eight FF bytes read as -1.
        size_t keep = std::min<size_t>(count, 4);
        return static_cast<int32_t>(static_cast<uint32_t>(bigEndian(bytes + count - keep, keep)));
    }

    gAny real(uint64_t offset, uint8_t low) const {
        if (low == 2) {
            auto bits = static_cast<uint32_t>(bigEndian(range(offset + 1, 4), 4));
            return gAny(static_cast<double>(std::bit_cast<float>(bits)));
        }
        if (low == 3) {
            return gAny(std::bit_cast<double>(bigEndian(range(offset + 1, 8), 8)));
        }
        throw gPlistError("Plist: real of unsupported size");
    }

    gAny date(uint64_t offset) const {
        double seconds = std::bit_cast<double>(bigEndian(range(offset + 1, 8), 8));
        // Beyond about 2.9e11 years either way the count would not fit 64 bits.
        if (!std::isfinite(seconds) || std::fabs(seconds) > 9.0e18) {
            throw gPlistError("PlistDate::set() date invalid");
        }
        // floor rounds towards the past, so -0.5 becomes -1 and gives 978307199. The limit above
        // also leaves room for adding the epoch within 64 bits.
        return gAny(gDate{static_cast<int64_t>(std::floor(seconds)) + plist_detail::kBinaryEpoch});
    }

    // The count of a data, string, array or dictionary object and where its content starts.
    std::pair<uint64_t, uint64_t> counted(uint64_t offset, uint8_t low) const {
        if (low != 0x0F) {
            return {offset + 1, low};
        }
        // A low nibble of 15 means that an integer object with the real count follows. For 5F 10
        // 14 the width is one byte, the count is 20 and the content starts at offset + 3.
        uint8_t marker = *range(offset + 1, 1);
        uint8_t width = marker & 0x0F;
        if ((marker >> 4) != 0x1 || width > 3) {
            throw gPlistError("Plist: invalid count");
        }
        size_t bytes = size_t{1} << width;
        return {offset + 2 + bytes, bigEndian(range(offset + 2, bytes), bytes)};
    }

    // References of an array or dictionary: count × groups of refSize bytes must be there.
    const uint8_t* references(uint64_t at, uint64_t count, uint64_t groups) const {
        // Groups is 1 for an array and 2 for a dictionary's keys and values. Dividing in turn
        // avoids multiplying an unchecked count; refSize_ is at least 1 after readTrailer.
        if (at > tableOffset_ || count > (tableOffset_ - at) / refSize_ / groups) {
            outOfBounds();
        }
        return bytes_ + at;
    }

    uint64_t reference(const uint8_t* refs, uint64_t i) const {
        return bigEndian(refs + i * refSize_, refSize_);
    }

    gAny array(uint64_t offset, uint8_t low, int depth) {
        auto [at, count] = counted(offset, low);
        const uint8_t* refs = references(at, count, 1);
        gAnyArray items;
        // references has bounded count by the bytes present, as each reference takes at least one,
        // so the reserve is bounded too.
        items.reserve(static_cast<size_t>(count));
        for (uint64_t i = 0; i < count; ++i) {
            items.push_back(object(reference(refs, i), depth + 1));
        }
        return gAny(std::move(items));
    }

    gAny dictionary(uint64_t offset, uint8_t low, int depth) {
        auto [at, count] = counted(offset, low);
        const uint8_t* refs = references(at, count, 2);
        gAnyMap map;
        for (uint64_t i = 0; i < count; ++i) {
            gAny key = object(reference(refs, i), depth + 1);
            // name points into key, so key must live until the map entry has been assigned.
            const std::string* name = key.as<std::string>();
            if (name == nullptr) {
                throw gPlistError("Error parsing dictionary.  Key can't be parsed as a string");
            }
            // All key references come first, then all values: with two entries the order is k0 k1
            // v0 v1, so value i sits at count + i. A repeated key keeps its last value.
            map[*name] = object(reference(refs, count + i), depth + 1);
        }
        return gAny(std::move(map));
    }

    const uint8_t* bytes_;
    uint64_t size_;
    uint8_t offsetSize_ = 0, refSize_ = 0;
    uint64_t count_ = 0, top_ = 0, tableOffset_ = 0;
    // state_, cache_ and cost_ run in parallel, indexed by object number and sized in readTrailer.
    std::vector<uint8_t> state_;
    std::vector<gAny> cache_;
    std::vector<Cost> cost_;
    // The running total for the whole read. It only grows, also for containers that are decoded
    // again.
    Cost spent_;
    uint64_t nodeBudget_ = 0, byteBudget_ = 0;
};

// ---- writing

size_t bytesFor(uint64_t value) {
    // Zero still takes one byte; 255 takes one and 256 takes two. The limit of 8 keeps the shift
    // below 64 bits, where it would be undefined.
    size_t bytes = 1;
    while (bytes < 8 && (value >> (8 * bytes)) != 0) {
        ++bytes;
    }
    return bytes;
}

void putBigEndian(std::vector<uint8_t>& out, uint64_t value, size_t bytes) {
    for (size_t i = bytes; i-- > 0;) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Encodes a value tree in two passes: the first counts the objects, the second encodes each into
// its own buffer in objects_. assemble then joins the buffers and appends the offset table and
// trailer. objects_ is not cleared, so each document needs a new writer.
class BinaryWriter {
public:
    std::vector<uint8_t> write(const gAny& top) {
        uint64_t count = countObjects(top, 0);
        // The width must be known before any container is encoded. It has to hold the highest
        // index, count - 1: 256 objects fit one-byte references, 257 need two.
        refSize_ = count <= 1 ? 1 : bytesFor(count - 1);
        objects_.reserve(static_cast<size_t>(count));
        add(top, 0);
        return assemble();
    }

private:
    // Must count exactly the objects that add creates, or refSize_ could be too narrow for the
    // later indexes. The depth limit is enforced here, before add recurses over the same tree.
    uint64_t countObjects(const gAny& value, int depth) const {
        if (depth > kPlistMaxDepth) {
            throw gPlistError("Plist: nesting too deep");
        }
        uint64_t count = 1;
        if (const auto* array = value.as<gAnyArray>()) {
            for (const gAny& item : *array) {
                count += countObjects(item, depth + 1);
            }
        } else if (const auto* map = value.as<gAnyMap>()) {
            for (const auto& entry : *map) {
                // The extra 1 is the key, which addString stores as an object of its own.
                count += 1 + countObjects(entry.second, depth + 1);
            }
        }
        return count;
    }

    static void marker(std::vector<uint8_t>& out, uint8_t high, uint64_t count) {
        // Counts up to 14 fit in the marker, because 15 announces a separate integer. Twenty
        // characters under 0x50 give 5F 10 14, the form counted reads.
        if (count < 15) {
            out.push_back(static_cast<uint8_t>(high | count));
            return;
        }
        out.push_back(static_cast<uint8_t>(high | 0x0F));
        integer(out, count);
    }

    // Negative values take 8 bytes; others the smallest of 1, 2, 4 or 8.
    static void integer(std::vector<uint8_t>& out, int64_t value) {
        size_t bytes = 8;
        if (value >= 0) {
            size_t needed = bytesFor(static_cast<uint64_t>(value));
            // Only power-of-two widths can be written, so 3 bytes round up to 4 and 5 to 7 round
            // up to 8.
            bytes = needed == 1 ? 1 : needed == 2 ? 2 : needed <= 4 ? 4 : 8;
        }
        // countr_zero turns the width into its exponent. 70000 needs 3 bytes, is written in 4 and
        // becomes 12 00 01 11 70.
        out.push_back(static_cast<uint8_t>(0x10 | std::countr_zero(bytes)));
        putBigEndian(out, static_cast<uint64_t>(value), bytes);
    }

    static void integer(std::vector<uint8_t>& out, uint64_t value) {
        integer(out, static_cast<int64_t>(value));
    }

    // Serves numbers (marker 0x23) and dates (0x33), both stored as 8-byte doubles.
    static void real(std::vector<uint8_t>& out, uint8_t markerByte, double value) {
        out.push_back(markerByte);
        putBigEndian(out, std::bit_cast<uint64_t>(value), 8);
    }

    static void bytes(std::vector<uint8_t>& out, uint8_t high, const uint8_t* data, size_t size) {
        marker(out, high, size);
        out.insert(out.end(), data, data + size);
    }

    // Answers false for a value of any other type, so that add goes on to its next candidate.
    static bool integerValue(const gAny& value, int64_t& out) {
        if (const auto* v = value.as<int32_t>()) {
            out = *v;
        } else if (const auto* v16 = value.as<int16_t>()) {
            out = *v16;
        } else if (const auto* vl = value.as<long>()) {
            out = *vl;
        } else if (const auto* vll = value.as<long long>()) {
            out = *vll;
        } else {
            return false;
        }
        return true;
    }

    uint64_t addString(const std::string& text) {
        uint64_t index = objects_.size();
        // Filling the new element through back() works because string adds no objects. Equal keys
        // in different maps each get their own object.
        objects_.emplace_back();
        string(objects_.back(), text);
        return index;
    }

    // ASCII as an ASCII string; other valid UTF-8 as UTF-16, the form other readers expect for
    // it. Bytes that are no UTF-8 at all keep the ASCII marker, unchanged, as they always had.
    static void string(std::vector<uint8_t>& out, const std::string& text) {
        bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        std::vector<uint16_t> units;
        // The conversion runs only for text that is not ASCII, and its failure selects the
        // unchanged-bytes form.
        if (ascii || !utf16FromUtf8(text, units)) {
            bytes(out, 0x50, reinterpret_cast<const uint8_t*>(text.data()), text.size());
            return;
        }
        marker(out, 0x60, units.size());
        for (uint16_t unit : units) {
            putBigEndian(out, unit, 2);
        }
    }

    uint64_t add(const gAny& value, int depth) {
        // The index is claimed before the children are added, so a parent comes before its
        // contents and the top value is object 0, as assemble writes in the trailer.
        uint64_t index = objects_.size();
        objects_.emplace_back();
        // Built in a local buffer, so no reference into objects_ is held while the recursive calls
        // append to it.
        std::vector<uint8_t> out;
        int64_t number = 0;
        if (integerValue(value, number)) {
            integer(out, number);
        } else if (const auto* d = value.as<double>()) {
            real(out, 0x23, *d);
        } else if (const auto* f = value.as<float>()) {
            real(out, 0x23, static_cast<double>(*f));
        } else if (const auto* b = value.as<bool>()) {
            out.push_back(*b ? 0x09 : 0x08);
        } else if (const auto* date = value.as<gDate>()) {
            // Moves the date to the 2001 epoch; second 0 of 1970 is stored as -978307200.0, and
            // the reader adds the same constant back.
            real(out, 0x33, static_cast<double>(date->seconds - plist_detail::kBinaryEpoch));
        } else if (const auto* s = value.as<std::string>()) {
            string(out, *s);
        } else if (const auto* data = value.as<gAnyData>()) {
            bytes(out, 0x40, data->data(), data->size());
        } else if (const auto* array = value.as<gAnyArray>()) {
            std::vector<uint64_t> refs;
            for (const gAny& item : *array) {
                refs.push_back(add(item, depth + 1));
            }
            container(out, 0xA0, refs, array->size());
        } else if (const auto* map = value.as<gAnyMap>()) {
            std::vector<uint64_t> refs;
            // Both loops walk the same unchanged map, so they visit entries in the same order and
            // key i lines up with value i.
            for (const auto& entry : *map) {
                refs.push_back(addString(entry.first));
            }
            for (const auto& entry : *map) {
                refs.push_back(add(entry.second, depth + 1));
            }
            // The count is the number of entries, although refs holds twice as many references.
            container(out, 0xD0, refs, map->size());
        } else {
            throw gPlistError("Plist Error: Can't serialize type " + plist_detail::kindName(value));
        }
        objects_[static_cast<size_t>(index)] = std::move(out);
        return index;
    }

    void container(std::vector<uint8_t>& out, uint8_t high, const std::vector<uint64_t>& refs,
                   size_t count) const {
        marker(out, high, count);
        for (uint64_t ref : refs) {
            putBigEndian(out, ref, refSize_);
        }
    }

    std::vector<uint8_t> assemble() const {
        std::vector<uint8_t> out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
        std::vector<uint64_t> offsets;
        for (const auto& object : objects_) {
            // Offsets count from the start of the output, so the first object lies at 8, just past
            // the header.
            offsets.push_back(out.size());
            out.insert(out.end(), object.begin(), object.end());
        }
        uint64_t tableOffset = out.size();
        // Offsets rise from object to object, so the last one decides the width for the whole
        // table.
        size_t offsetSize = bytesFor(offsets.empty() ? 0 : offsets.back());
        for (uint64_t offset : offsets) {
            putBigEndian(out, offset, offsetSize);
        }
        // The trailer is 32 bytes and mirrors readTrailer: six zero bytes, the two widths at 6 and
        // 7, then the object count, top index and table offset as 8-byte fields.
        out.insert(out.end(), 6, 0);
        out.push_back(static_cast<uint8_t>(offsetSize));
        out.push_back(static_cast<uint8_t>(refSize_));
        putBigEndian(out, objects_.size(), 8);
        putBigEndian(out, 0, 8);
        putBigEndian(out, tableOffset, 8);
        return out;
    }

    size_t refSize_ = 1;
    std::vector<std::vector<uint8_t>> objects_;
};

} // namespace

void readBinaryPlistData(gAny& target, const uint8_t* bytes, size_t size) {
    // Decoded into a local value, so a thrown error or a top level of another type leaves target
    // unchanged.
    gAny value = BinaryReader(bytes, size).readTop();
    if (!value.is<gAnyMap>()) {
        throw gPlistError("Plist: top level is not a dictionary");
    }
    target = std::move(value);
}

std::vector<uint8_t> writeBinaryPlistBytes(const gAny& value) {
    return BinaryWriter().write(value);
}

} // namespace TAM
