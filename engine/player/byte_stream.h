#pragma once
// Little-endian byte streams for saved files. The reader is bounded and checked: every length
// and count is compared with the bytes left before anything is allocated, and the first
// failure sticks (later reads give zeros and do nothing), remembering where it happened and
// what was expected there, so a damaged file can be reported by byte offset.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TAM {

class gByteWriter {
public:
    void u8(uint8_t value) { bytes_.push_back(value); }
    void u32(uint32_t value);
    void f32(float value);
    // A 32-bit byte length, then the bytes (no terminator).
    void string(const std::string& value);
    void raw(const uint8_t* data, size_t size) { bytes_.insert(bytes_.end(), data, data + size); }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

class gByteReader {
public:
    gByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t u8(const char* what);
    uint32_t u32(const char* what);
    float f32(const char* what);
    // A bool stored as one byte: written 0 or 1, read as true for any byte but 0.
    bool flag(const char* what);
    std::string string(const char* what);
    // Takes size bytes as they stand; null (and failure) when fewer are left.
    const uint8_t* take(size_t size, const char* what);
    // A count of items that each need at least minItemSize bytes: more than the bytes left
    // could hold is damage, found before anything is allocated for them.
    uint32_t count(size_t minItemSize, const char* what);

    // Marks the stream damaged at the given offset (default: where it stands).
    void fail(const std::string& what);
    void failAt(size_t offset, const std::string& what);

    bool ok() const { return ok_; }
    size_t offset() const { return offset_; }
    size_t left() const { return size_ - offset_; }
    // Where the first failure happened and what was expected there.
    size_t errorOffset() const { return errorOffset_; }
    const std::string& error() const { return error_; }

private:
    bool need(size_t size, const char* what);

    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
    bool ok_ = true;
    size_t errorOffset_ = 0;
    std::string error_;
};

} // namespace TAM
