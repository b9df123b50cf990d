#include "engine/resources/zip_archive.h"

#include <zip.h>

#include <cstring>

namespace TAM {

namespace {

// Deflate cannot expand by more than about 1032 to 1, stored entries not at all. An entry that
// claims more is damaged, and believing it would allocate what the input cannot hold; the same
// bound holds for every other method (the game's data never comes near it). Past that, no
// entry may claim more than the fixed cap.
bool plausibleSize(const zip_stat_t& st) {
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxZipEntrySize) {
        return false;
    }
    if (!(st.valid & ZIP_STAT_COMP_SIZE)) {
        return false;
    }
    if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE) {
        return st.size <= st.comp_size;
    }
    return st.size / 1032 <= st.comp_size + 1;
}

// libzip 1.7 keeps hold of the archive's source (and leaks what it built) when opening an
// entry fails on its encryption or compression method, so what it cannot open is never asked
// of it: an unknown method or a password-protected entry without a password.
zip_file_t* openEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& st,
                      const std::string& password) {
    bool encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    if (encrypted && (st.encryption_method != ZIP_EM_TRAD_PKWARE || password.empty())) {
        return nullptr;
    }
    if (!(st.valid & ZIP_STAT_COMP_METHOD) ||
        !zip_compression_method_supported(static_cast<zip_int32_t>(st.comp_method), 0)) {
        return nullptr;
    }
    if (encrypted) {
        return zip_fopen_index_encrypted(archive, index, 0, password.c_str());
    }
    return zip_fopen_index(archive, index, 0);
}

// Reads until libzip reports the end, which is where it checks the CRC and the size, into one
// buffer sized from the checked size: room for the entry, its final zero and no more, so an
// entry that yields more than it claims is caught without growing anything.
int32_t readAll(zip_file_t* file, uint64_t want, std::vector<uint8_t>& out) {
    std::vector<uint8_t> buffer(static_cast<size_t>(want) + 1);
    uint64_t got = 0;
    for (;;) {
        if (got == buffer.size()) {
            return -112; // more bytes than the entry's size
        }
        zip_int64_t n = zip_fread(file, buffer.data() + got, buffer.size() - got);
        if (n < 0) {
            return -112;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<uint64_t>(n);
    }
    if (got < want) {
        return -109;
    }
    buffer[static_cast<size_t>(want)] = 0;
    out = std::move(buffer);
    return 1;
}

std::string describe(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

bool hasZipSignature(const uint8_t* bytes, size_t size) {
    return size >= 3 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3;
}

gZipArchive::~gZipArchive() {
    close();
}

bool gZipArchive::openFile(const std::string& path) {
    close();
    int error = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive_ == nullptr) {
        error_ = describe(error);
    }
    return archive_ != nullptr;
}

bool gZipArchive::openMemory(const void* bytes, size_t size) {
    close();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes, size, 0, &error);
    if (source != nullptr) {
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (archive_ == nullptr) {
            zip_source_free(source);
        }
    }
    if (archive_ == nullptr) {
        error_ = zip_error_strerror(&error);
    }
    zip_error_fini(&error);
    return archive_ != nullptr;
}

void gZipArchive::close() {
    error_.clear();
    if (archive_ != nullptr) {
        zip_discard(archive_);
        archive_ = nullptr;
    }
}

std::vector<std::string> gZipArchive::entryNames() const {
    std::vector<std::string> names;
    if (archive_ == nullptr) {
        return names;
    }
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
        if (name != nullptr) {
            names.emplace_back(name);
        }
    }
    return names;
}

int32_t gZipArchive::readEntry(const std::string& name, const std::string& password,
                               std::vector<uint8_t>& out, uint32_t& size) {
    if (archive_ == nullptr) {
        return -1;
    }
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        auto index = static_cast<zip_uint64_t>(i);
        const char* entryName = zip_get_name(archive_, index, 0);
        if (entryName == nullptr || name != entryName) {
            continue;
        }
        zip_stat_t st;
        if (zip_stat_index(archive_, index, 0, &st) != 0) {
            return -1;
        }
        if (!plausibleSize(st)) {
            return -112;
        }
        zip_file_t* file = openEntry(archive_, index, st, password);
        if (file == nullptr) {
            return -1;
        }
        int32_t result = readAll(file, st.size, out);
        if (zip_fclose(file) != 0 && result == 1) {
            result = -112;
        }
        if (result == 1) {
            size = static_cast<uint32_t>(st.size);
        }
        return result;
    }
    return -1;
}

} // namespace TAM
