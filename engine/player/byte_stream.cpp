/*
 * Stores integers, floats, strings and raw bytes in one flat buffer and reads them back from a
 * block the caller keeps alive. Every read passes the same bounds check in need(), and a failed
 * one yields zero, null or an empty string. A caller can therefore read several fields in a row
 * and test ok() once before using them.
 */
#include "engine/player/byte_stream.h"

#include <cstring>

namespace TAM {

void gByteWriter::u32(uint32_t value) {
    // Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes_.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void gByteWriter::f32(float value) {
    uint32_t bits = 0;
    // Copies the bit pattern instead of converting the number, so the reader gets back exactly the
    // same float.
    std::memcpy(&bits, &value, sizeof bits);
    u32(bits);
}

void gByteWriter::string(const std::string& value) {
    u32(static_cast<uint32_t>(value.size()));
    raw(reinterpret_cast<const uint8_t*>(value.data()), value.size());
}

void gByteReader::failAt(size_t offset, const std::string& what) {
    // Only the first failure is recorded, since later ones may just follow from it.
    if (!ok_) {
        return;
    }
    ok_ = false;
    errorOffset_ = offset;
    error_ = what;
}

void gByteReader::fail(const std::string& what) {
    failAt(offset_, what);
}

bool gByteReader::need(size_t size, const char* what) {
    if (!ok_) {
        return false;
    }
    // offset_ never passes size_, so left() cannot wrap, and no sum with a huge size is formed
    // that could overflow.
    if (size > left()) {
        fail(std::string(what) + ": " + std::to_string(size) + " bytes expected, " +
             std::to_string(left()) + " left");
        return false;
    }
    return true;
}

uint8_t gByteReader::u8(const char* what) {
    if (!need(1, what)) {
        return 0;
    }
    return data_[offset_++];
}

uint32_t gByteReader::u32(const char* what) {
    if (!need(4, what)) {
        return 0;
    }
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | data_[offset_ + static_cast<size_t>(i)];
    }
    offset_ += 4;
    return value;
}

float gByteReader::f32(const char* what) {
    uint32_t bits = u32(what);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool gByteReader::flag(const char* what) {
    return u8(what) != 0;
}

const uint8_t* gByteReader::take(size_t size, const char* what) {
    if (!need(size, what)) {
        return nullptr;
    }
    // Points into the reader's own block, not to a copy, so it must not outlive that block.
    const uint8_t* at = data_ + offset_;
    offset_ += size;
    return at;
}

std::string gByteReader::string(const char* what) {
    // Kept so that a bad length is reported at the length field itself, not at the text after it.
    size_t at = offset_;
    uint32_t length = u32(what);
    if (!ok_) {
        return {};
    }
    if (length > left()) {
        failAt(at, std::string(what) + ": a length of " + std::to_string(length) +
                       " bytes, but only " + std::to_string(left()) + " left");
        return {};
    }
    std::string value(reinterpret_cast<const char*>(data_ + offset_), length);
    offset_ += length;
    return value;
}

uint32_t gByteReader::count(size_t minItemSize, const char* what) {
    size_t at = offset_;
    uint32_t value = u32(what);
    if (!ok_) {
        return 0;
    }
    // Dividing avoids the overflow a product could have. With 20 bytes left and 8 per item the
    // limit is 2, so a count of 3 fails. A minItemSize of 0 turns the check off.
    if (minItemSize > 0 && value > left() / minItemSize) {
        failAt(at, std::string(what) + ": " + std::to_string(value) + ", of at least " +
                       std::to_string(minItemSize) + " bytes each, cannot fit in the " +
                       std::to_string(left()) + " bytes left");
        return 0;
    }
    return value;
}

} // namespace TAM
