/*
 * Ties the engine's folders to the disk and fills resource records from a folder or a zip archive.
 * Paths are joined as plain text, so both stored folders are normalised to end in a slash.
 * loadRecord looks for the record's container below the resources folder and lets exists decide
 * between the archive path and the folder path. Failures come back as result codes or empty lists;
 * only prepare reports an error text. The shared instance is built on the first fGetFileSystem
 * call, which also moves the process's current folder.
 */
#include "engine/resources/file_system.h"

#include "engine/platform/folders.h"
#include "engine/platform/platform.h"
#include "engine/resources/last_error.h"
#include "engine/resources/zip_archive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace TAM {

TC_FILE_SYSTEM* g_fileSystem = nullptr;

namespace fs = std::filesystem;

namespace {

// Turns "a\b" into "a/b/" and leaves "a/b/" as it is. An empty name becomes "/", which is why the
// constructor tests resourcesFolder for empty before calling this.
std::string withSlash(std::string folder) {
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// Win32-style wildcards: '*' any run of characters, '?' one character.
bool matches(const char* text, const char* pattern) {
    // Only the latest '*' is remembered: its place in the pattern and the text position where its
    // run currently ends.
    const char* starPattern = nullptr;
    const char* starText = nullptr;
    while (*text != '\0') {
        if (*pattern == '?' || *pattern == *text) {
            ++text;
            ++pattern;
        } else if (*pattern == '*') {
            starPattern = pattern++;
            starText = text;
        } else if (starPattern != nullptr) {
            // Lets the last '*' swallow one more character and retries. With "aab" and "*ab", 'b'
            // fails against the second 'a', so the star takes the first 'a' and "ab" then matches.
            pattern = starPattern + 1;
            text = ++starText;
        } else {
            return false;
        }
    }
    while (*pattern == '*') {
        ++pattern;
    }
    return *pattern == '\0';
}

} // namespace

TC_FILE_SYSTEM* TC_FILE_SYSTEM::fGetFileSystem() {
    if (g_fileSystem == nullptr) {
        // The pointer is set before prepare runs, so an onError callback that asks for the file
        // system gets this same object.
        g_fileSystem = new TC_FILE_SYSTEM(platform::currentFolder());
        g_fileSystem->prepare(true);
    }
    return g_fileSystem;
}

// The default resources folder is built from startFolder_, which must therefore stay declared
// before resourcesFolder_.
TC_FILE_SYSTEM::TC_FILE_SYSTEM(const std::string& startFolder, const std::string& resourcesFolder)
    : startFolder_(withSlash(startFolder)),
      resourcesFolder_(resourcesFolder.empty() ? startFolder_ + "Resources/"
                                               : withSlash(resourcesFolder)) {}

bool TC_FILE_SYSTEM::prepare(bool makeCurrent) {
    // A plain file with this name (result 1) also reaches makeFolders, which then fails its final
    // folder check.
    if (exists(resourcesFolder_) != 2 && !makeFolders(resourcesFolder_)) {
        reportResourceError("Cant create \"Resources\"directory");
        return false;
    }
    if (makeCurrent) {
        std::error_code error;
        fs::current_path(resourcesFolder_, error);
        return !error;
    }
    return true;
}

std::string TC_FILE_SYSTEM::userDataFolder() const {
    return platform::current().userDataFolder();
}

int32_t TC_FILE_SYSTEM::exists(const std::string& path) const {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) {
        return 0;
    }
    // 1 means anything that exists and is no folder, devices and pipes included, so the archive
    // methods test for a regular file themselves.
    return fs::is_directory(status) ? 2 : 1;
}

std::vector<std::string> TC_FILE_SYSTEM::listFolder(const std::string& path, bool folders,
                                                    const std::string& pattern) const {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(path, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        // Kept apart from error, so an entry that cannot be examined is skipped and does not end
        // the listing.
        std::error_code kindError;
        bool isFolder = it->is_directory(kindError);
        bool isFile = it->is_regular_file(kindError);
        std::string name = it->path().filename().string();
        if ((folders ? isFolder : isFile) && matches(name.c_str(), pattern.c_str())) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> TC_FILE_SYSTEM::listArchive(const std::string& path) const {
    // Opening a FIFO would wait for a writer, and a device never ends.
    std::error_code kindError;
    if (!fs::is_regular_file(path, kindError)) {
        return {};
    }
    uint8_t head[3] = {};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(head), sizeof head) || !hasZipSignature(head, 3)) {
        return {};
    }
    gZipArchive archive;
    if (!archive.openFile(path)) {
        return {};
    }
    return archive.entryNames();
}

bool TC_FILE_SYSTEM::makeFolders(const std::string& path) const {
    std::error_code error;
    fs::create_directories(path, error);
    // create_directories answers false for a folder that was already there, so success is judged
    // by the state afterwards.
    return exists(path) == 2;
}

int32_t TC_FILE_SYSTEM::loadRecord(TS_RESOURCE& record) const {
    std::string containerPath = resourcesFolder_ + record.container;
    switch (exists(containerPath)) {
    case 1:
        return loadFromArchive(containerPath, record);
    case 2:
        return loadFromFolder(withSlash(containerPath) + record.name, record);
    default:
        return -1;
    }
}

int32_t TC_FILE_SYSTEM::loadFromArchive(const std::string& archivePath, TS_RESOURCE& record) const {
    std::error_code kindError;
    gZipArchive archive;
    if (!fs::is_regular_file(archivePath, kindError) || !archive.openFile(archivePath)) {
        return -1;
    }
    std::vector<uint8_t> bytes;
    uint32_t size = 0;
    int32_t result = archive.readEntry(record.name, record.password, bytes, size);
    if (result != 1) {
        return result;
    }
    record.bytes = std::move(bytes);
    record.size = size;
    record.zeroCounted = false;
    // Taken after the move, because it must point into the record's own vector. Replacing or
    // growing record.bytes leaves it dangling.
    record.handle = record.bytes.data();
    record.kind = TS_RESOURCE::KIND_BYTES;
    return 1;
}

int32_t TC_FILE_SYSTEM::loadFromFolder(const std::string& filePath, TS_RESOURCE& record) const {
    std::error_code error;
    uintmax_t fileSize = fs::file_size(filePath, error);
    if (error || fileSize > kMaxResourceFileSize) {
        return -108;
    }
    std::ifstream file(filePath, std::ios::binary);
    if (!file) {
        return -108;
    }
    // One extra zero byte ends the content and is counted in size: a 10-byte file gives size 11,
    // an empty file gives size 1.
    std::vector<uint8_t> bytes(static_cast<size_t>(fileSize) + 1, 0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(fileSize));
    // Catches a file that became shorter after its size was taken.
    if (static_cast<uintmax_t>(file.gcount()) < fileSize) {
        return -109;
    }
    record.bytes = std::move(bytes);
    record.size = static_cast<uint32_t>(fileSize) + 1;
    record.zeroCounted = true;
    record.handle = record.bytes.data();
    record.kind = TS_RESOURCE::KIND_BYTES;
    return 1;
}

} // namespace TAM
