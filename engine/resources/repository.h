#pragma once
// TC_REPOSITORY: every data file known by name before it is loaded, loaded on first use from
// the resources folder, its data folders and zip archives, shared by use count and unloaded
// only by purge.
//
// Names: "file" looks in the main repository, then in the data folders in the order they were
// added; "folder file" looks in that folder only (or, when no folder has that name, the whole
// name is looked up as a bare name); names with two or more spaces are never found.
//
// One recursive lock guards every operation, so the main thread and the loading worker can
// both call it. The texture and sound factories are called under that lock: never call the
// repository while holding a lock those factories take (the audio lock included).
#include "engine/resources/file_system.h"
#include "engine/resources/resource_factories.h"
#include "engine/resources/resource_record.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TAM {

class TC_REPOSITORY {
public:
    // Over the given file system; the process's one when null.
    explicit TC_REPOSITORY(TC_FILE_SYSTEM* fileSystem = nullptr);
    // Unloads whatever is still loaded, through the factories that are still set.
    ~TC_REPOSITORY();
    TC_REPOSITORY(const TC_REPOSITORY&) = delete;
    TC_REPOSITORY& operator=(const TC_REPOSITORY&) = delete;

    // Clear a factory before destroying the object behind it; records still holding its
    // textures or sounds are then dropped without calling it.
    void setTextureFactory(ITextureFactory* factory);
    void setSoundFactory(ISoundFactory* factory);

    // Empty folder: scans the resources folder into the main repository (1; -1 and
    // "Main repository is empty" when it holds nothing). Otherwise adds the data folder or zip
    // archive below the resources folder: 1 when the folder is known afterwards, -1 when it is
    // missing or empty.
    int32_t addFolder(const std::string& folder, const std::string& password = {});

    TS_RESOURCE* find(const std::string& name);
    TS_RESOURCE* findByHandle(const void* handle);
    // The name ("folder file", or the bare name in the main repository) of the loaded XML
    // document that holds the node; empty when none does.
    std::string nameOfDocument(const pugi::xml_node& node) const;

    // Each successful get adds one use.
    // The bytes, followed by one zero byte; size (optional) is the record's size, which counts
    // that zero for folder files. None and "Cant load res " in g_lastError when unreadable.
    const uint8_t* getData(const std::string& name, uint32_t* size = nullptr);
    // The renderer's default texture (not counted) when the file is missing or undecodable.
    TS_TEXTURE* getTexture(const std::string& name);
    // A sound object decoding from the file's bytes, which stay loaded while it lives.
    TC_SOUND* getSound(const std::string& name, int32_t bufferCount, bool streamed);
    // The parsed document (default options, automatic encoding); null when missing or invalid.
    pugi::xml_document* getXml(const std::string& name);

    // One use fewer (1); -1 when unknown or without users. Nothing is unloaded here.
    int32_t releaseData(const std::string& name);
    // The default texture is never counted.
    int32_t releaseTexture(TS_TEXTURE* texture);
    int32_t release(const void* handle);
    // What the service's onReleaseResource does: releases a texture, an XML document or raw
    // data by handle and ignores every other kind (-1).
    int32_t releaseResource(const void* handle);

    // Unloads every record without users; destroys what removeFolder asked to go. Answers the
    // number of records unloaded (records that held nothing count).
    int32_t purge();
    // Empty name: asks for every main record to go (true when the main repository is empty).
    // Otherwise marks the folder for removal; true when it could be destroyed at once, false
    // when something is still loaded (a later purge finishes it) or the folder is unknown.
    bool removeFolder(const std::string& folder);

    // Every record as it can be found: bare names of the main repository, then
    // "folder name" for each data folder in order.
    std::vector<std::string> knownNames() const;
    // Grows whenever a release leaves a record without users.
    int32_t unusedCount() const;
    std::recursive_mutex& lock() const { return mutex_; }
    TC_FILE_SYSTEM& fileSystem() const { return *fileSystem_; }

private:
    using RecordMap = std::map<std::string, std::unique_ptr<TS_RESOURCE>>;

    int32_t scanMainRepository();
    TS_RESOURCE_CONTAINER* findContainer(const std::string& folder) const;
    TS_RESOURCE* findBare(const std::string& name) const;
    TS_RESOURCE* findLocked(const std::string& name) const;
    bool loadBytesFor(TS_RESOURCE& record, int32_t kind);
    int32_t releaseRecord(TS_RESOURCE& record);
    void unload(TS_RESOURCE& record);

    TC_FILE_SYSTEM* fileSystem_;
    ITextureFactory* textures_ = nullptr;
    ISoundFactory* sounds_ = nullptr;
    RecordMap main_;
    std::vector<std::unique_ptr<TS_RESOURCE_CONTAINER>> containers_;
    int32_t unusedCount_ = 0;
    mutable std::recursive_mutex mutex_;
};

extern TC_REPOSITORY* g_repository;

} // namespace TAM
