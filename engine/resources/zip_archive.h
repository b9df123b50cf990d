#pragma once
// Reading zip archives through libzip: the entry names and whole entries, with the traditional
// PKWARE decryption of password-protected entries. A damaged or wrongly decrypted entry is a
// failed read, never bytes handed on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct zip;

namespace TAM {

// True when the bytes begin like a zip archive's first local header ("PK" and the byte 3).
bool hasZipSignature(const uint8_t* bytes, size_t size);

// No entry expands past this: the game's largest file is a small fraction of it, and a zip
// bomb must not be able to claim gigabytes.
constexpr uint64_t kMaxZipEntrySize = uint64_t{64} << 20;

class gZipArchive {
public:
    gZipArchive() = default;
    ~gZipArchive();
    gZipArchive(const gZipArchive&) = delete;
    gZipArchive& operator=(const gZipArchive&) = delete;

    // Opens the archive at path; false when it is no archive or cannot be read (error() then
    // says why).
    bool openFile(const std::string& path);
    // Opens an archive held in memory; the bytes must outlive the open archive.
    bool openMemory(const void* bytes, size_t size);
    void close();
    bool isOpen() const { return archive_ != nullptr; }
    // Why the last open failed, in libzip's words; empty after a successful open.
    const std::string& error() const { return error_; }

    // The entry names in archive order.
    std::vector<std::string> entryNames() const;

    // Reads the first entry called name into out: size bytes followed by one zero byte.
    // An encrypted entry is opened with the password (traditional PKWARE encryption only), any
    // other without it. Results: 1; -1 no such entry or it cannot be opened (no password for
    // an encrypted entry, a wrong one, an unknown encryption or compression method); -109 fewer
    // bytes than the entry's size; -112 a damaged entry (CRC or size mismatch, a failed decryption,
    // a size the compressed bytes cannot produce or one past kMaxZipEntrySize).
    int32_t readEntry(const std::string& name, const std::string& password,
                      std::vector<uint8_t>& out, uint32_t& size);

private:
    zip* archive_ = nullptr;
    std::string error_;
};

} // namespace TAM
