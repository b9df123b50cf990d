#pragma once
// TC_FILE_SYSTEM: the program's folders and the file work of the repository.
#include "engine/resources/resource_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TAM {

// No data file is read past this size, in a folder or an archive alike.
constexpr uint64_t kMaxResourceFileSize = uint64_t{64} << 20;

class TC_FILE_SYSTEM {
public:
    // The process's file system, created on first use (the service's constructor): the current
    // folder is the start folder; "Resources" below it is made when missing and becomes the
    // current folder.
    static TC_FILE_SYSTEM* fGetFileSystem();

    // A file system over the given start folder that touches nothing on disk and leaves the
    // current folder alone (tests, tools). The resources folder is the start folder's
    // "Resources", or resourcesFolder when given.
    explicit TC_FILE_SYSTEM(const std::string& startFolder,
                            const std::string& resourcesFolder = {});

    // Makes the resources folder when missing (storing "Cant create \"Resources\"directory"
    // and invoking onError on failure) and, when asked, makes it the current folder.
    bool prepare(bool makeCurrent);

    // Both end with "/".
    const std::string& startFolder() const { return startFolder_; }
    const std::string& resourcesFolder() const { return resourcesFolder_; }
    // The platform's per-user application-data folder.
    std::string userDataFolder() const;

    // 0 nothing, 1 a file, 2 a folder.
    int32_t exists(const std::string& path) const;
    // Names of the files (or sub-folders) directly inside path matching pattern ('*' and '?'),
    // in byte-wise order.
    std::vector<std::string> listFolder(const std::string& path, bool folders,
                                        const std::string& pattern = "*") const;
    // Entry names of the zip archive at path, in archive order; empty when it is no archive.
    std::vector<std::string> listArchive(const std::string& path) const;
    // Creates every missing folder along path; true when it exists as a folder afterwards.
    bool makeFolders(const std::string& path) const;
    // Reads the record's bytes (kind 1). Results: 1; -1 no container, no such archive entry or
    // it cannot be opened; -108 the file cannot be examined or opened, is no regular file or
    // is larger than kMaxResourceFileSize; -109 short read; -112 a damaged archive entry.
    int32_t loadRecord(TS_RESOURCE& record) const;

private:
    int32_t loadFromArchive(const std::string& archivePath, TS_RESOURCE& record) const;
    int32_t loadFromFolder(const std::string& filePath, TS_RESOURCE& record) const;

    std::string startFolder_;
    std::string resourcesFolder_;
};

extern TC_FILE_SYSTEM* g_fileSystem;

} // namespace TAM
