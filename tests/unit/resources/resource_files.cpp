/*
 * Puts test data on disk and takes it away again: a TempFolder owns one freshly created directory,
 * and the free functions write or read files and build archives at whatever path they are given.
 * Both writers create the parent folders first, so a nested path below TempFolder::path() works at
 * once. The folder lives exactly as long as its object, so that object must outlive every use of
 * the files.
 */
#include "tests/unit/resources/resource_files.h"

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace resource_files {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    // create_directory returns false when the name already exists, so a collision draws another
    // number and two running tests never share a folder.
    for (;;) {
        fs::path candidate =
            fs::temp_directory_path() / ("pinfall-res-" + std::to_string(random() % 1000000000));
        if (fs::create_directory(candidate)) {
            path_ = candidate.string() + "/";
            return;
        }
    }
}

TempFolder::~TempFolder() {
    // The error_code overload keeps remove_all from throwing, because an exception leaving a
    // destructor would end the program.
    std::error_code error;
    fs::remove_all(path_, error);
}

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    fs::create_directories(fs::path(path).parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        return false;
    }
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        // The last argument 0 leaves the bytes owned by the entry. libzip reads them only in
        // zip_close, so the entries must stay unchanged until then.
        zip_source_t* source =
            zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        zip_int64_t index =
            source == nullptr ? -1
                              : zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds, so a refused one is freed
            // here. A null source is accepted.
            zip_source_free(source);
            ok = false;
            break;
        }
        auto at = static_cast<zip_uint64_t>(index);
        if (entry.stored) {
            ok = ok && zip_set_file_compression(archive, at, ZIP_CM_STORE, 0) == 0;
        }
        if (!entry.password.empty()) {
            ok = ok && zip_file_set_encryption(archive, at, ZIP_EM_TRAD_PKWARE,
                                               entry.password.c_str()) == 0;
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded to release
        // it.
        zip_discard(archive);
        return false;
    }
    return ok;
}

std::string fixture(const std::string& name) {
    const char* source = std::getenv("PINFALL_SOURCE_DIR");
    std::string root = source != nullptr ? source : ".";
    return root + "/tests/unit/resources/fixtures/" + name;
}

} // namespace resource_files
