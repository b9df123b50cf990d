/*
 * Hands out resources by name as raw bytes, textures, sounds or XML documents, and shares one
 * loaded copy among all users. Adding a folder only creates records; the first get finds the
 * record, reads its bytes, builds the wanted form and marks it loaded. Each successful get raises
 * the record's use count and needs one matching release. A release frees nothing: purge later
 * unloads the records whose count is zero. The factories must be set before textures or sounds are
 * asked for, and they must outlive what they made. The mutex is recursive because locking methods
 * call one another.
 */
#include "engine/resources/repository.h"

#include "engine/resources/data_warning.h"
#include "engine/resources/last_error.h"

#include <algorithm>

namespace TAM {

// Null until it is assigned, so it must be set before anything dereferences it.
TC_REPOSITORY* g_repository = nullptr;

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Describes a resource without reading it. An empty container name marks a record of the main
// repository.
std::unique_ptr<TS_RESOURCE> makeRecord(const std::string& name, const std::string& container,
                                        const std::string& password) {
    auto record = std::make_unique<TS_RESOURCE>();
    record->name = name;
    record->container = container;
    record->password = password;
    return record;
}

void freeBytes(TS_RESOURCE& record) {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(record.bytes);
    // A record marked KIND_BYTES has nothing but those bytes behind it, so its kind and handle go
    // with them; other kinds are left alone.
    if (record.kind == TS_RESOURCE::KIND_BYTES) {
        record.kind = TS_RESOURCE::KIND_NOTHING;
        record.handle = nullptr;
    }
}

} // namespace

// Null selects the shared file system. The pointer is kept for later loads, so the object must
// stay alive as long as the repository.
TC_REPOSITORY::TC_REPOSITORY(TC_FILE_SYSTEM* fileSystem)
    : fileSystem_(fileSystem != nullptr ? fileSystem : TC_FILE_SYSTEM::fGetFileSystem()) {}

// Unloads everything whatever the use counts say, so handles still held by callers are dead
// afterwards. The factories are called here and must still exist.
TC_REPOSITORY::~TC_REPOSITORY() {
    Guard guard(mutex_);
    for (auto& container : containers_) {
        for (auto& entry : container->records) {
            unload(*entry.second);
        }
    }
    for (auto& entry : main_) {
        unload(*entry.second);
    }
}

// Affects later calls only: textures already loaded stay, and go to whichever factory is set when
// they are unloaded. With null, getTexture returns null.
void TC_REPOSITORY::setTextureFactory(ITextureFactory* factory) {
    Guard guard(mutex_);
    textures_ = factory;
}

// Follows the same rule as the texture factory; without one, getSound returns null.
void TC_REPOSITORY::setSoundFactory(ISoundFactory* factory) {
    Guard guard(mutex_);
    sounds_ = factory;
}

// Returns 1 on success and -1 when nothing was listed. An empty folder name means the main
// repository.
int32_t TC_REPOSITORY::addFolder(const std::string& folder, const std::string& password) {
    Guard guard(mutex_);
    if (folder.empty()) {
        return scanMainRepository();
    }
    std::string path = fileSystem_->resourcesFolder() + folder;
    std::vector<std::string> names;
    // The answer chooses the listing: 1 is listed as an archive, 2 as a folder, and anything else
    // leaves the list empty.
    switch (fileSystem_->exists(path)) {
    case 1:
        names = fileSystem_->listArchive(path);
        break;
    case 2:
        names = fileSystem_->listFolder(path, false, "*");
        break;
    default:
        break;
    }
    // Leaves before a container is created, so a missing or empty folder does not become a known
    // one.
    if (names.empty()) {
        return -1;
    }
    TS_RESOURCE_CONTAINER* container = findContainer(folder);
    if (container == nullptr) {
        auto created = std::make_unique<TS_RESOURCE_CONTAINER>();
        created->folder = folder;
        created->password = password;
        // The container lives on the heap, so this pointer stays valid once ownership moves into
        // the list.
        container = created.get();
        containers_.push_back(std::move(created));
    }
    // Adding a folder again means it is wanted: a pending removal is called off.
    container->removing = false;
    if (container->records.size() == names.size()) {
        return 1;
    }
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // A name already known keeps its record: it may be loaded and in use.
        container->records.emplace(*it, makeRecord(*it, folder, password));
    }
    return 1;
}

// Takes no lock itself; addFolder already holds it.
int32_t TC_REPOSITORY::scanMainRepository() {
    std::vector<std::string> names = fileSystem_->listFolder(fileSystem_->resourcesFolder(), false);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // findLocked searches the added folders as well, so a file whose name one of them already
        // has gets no main record.
        if (findLocked(*it) == nullptr) {
            main_.emplace(*it, makeRecord(*it, "", ""));
        }
    }
    // Fails only when main_ is still empty after the scan; records from an earlier scan are enough
    // for success.
    if (main_.empty()) {
        reportResourceError("Main repository is empty");
        return -1;
    }
    return 1;
}

TS_RESOURCE_CONTAINER* TC_REPOSITORY::findContainer(const std::string& folder) const {
    for (const auto& container : containers_) {
        if (container->folder == folder) {
            return container.get();
        }
    }
    return nullptr;
}

// The main repository wins over the folders, and among those the one added first wins.
TS_RESOURCE* TC_REPOSITORY::findBare(const std::string& name) const {
    auto it = main_.find(name);
    if (it != main_.end()) {
        return it->second.get();
    }
    for (const auto& container : containers_) {
        auto found = container->records.find(name);
        if (found != container->records.end()) {
            return found->second.get();
        }
    }
    return nullptr;
}

// Accepts "name" or "folder name": "ui button.png" looks for button.png in the folder ui only. The
// caller must hold the mutex.
TS_RESOURCE* TC_REPOSITORY::findLocked(const std::string& name) const {
    size_t space = name.find(' ');
    if (space == std::string::npos) {
        return findBare(name);
    }
    // More than one space fits neither form, so the name is unknown.
    if (name.find(' ', space + 1) != std::string::npos) {
        return nullptr;
    }
    TS_RESOURCE_CONTAINER* container = findContainer(name.substr(0, space));
    // The first word is no known folder, so the whole text is tried as one file name containing a
    // space.
    if (container == nullptr) {
        return findBare(name);
    }
    auto found = container->records.find(name.substr(space + 1));
    // Once the folder is known, a miss is final: there is no search elsewhere under the bare name.
    return found == container->records.end() ? nullptr : found->second.get();
}

// Loads nothing and counts no use. The record belongs to the repository and can be erased by purge
// or removeFolder, so hold the repository's lock for as long as the pointer is used, as
// readPlistResource does.
TS_RESOURCE* TC_REPOSITORY::find(const std::string& name) {
    Guard guard(mutex_);
    return findLocked(name);
}

// Walks all records, so its cost grows with their number. Null is refused first, because it would
// match a loaded record that has no handle.
TS_RESOURCE* TC_REPOSITORY::findByHandle(const void* handle) {
    Guard guard(mutex_);
    if (handle == nullptr) {
        return nullptr;
    }
    for (auto& entry : main_) {
        if (entry.second->loaded && entry.second->handle == handle) {
            return entry.second.get();
        }
    }
    for (auto& container : containers_) {
        for (auto& entry : container->records) {
            if (entry.second->loaded && entry.second->handle == handle) {
                return entry.second.get();
            }
        }
    }
    return nullptr;
}

// Works from any node, since it compares document roots. The result has the form findLocked
// accepts, such as "ui layout.xml", and is empty when no loaded document matches.
std::string TC_REPOSITORY::nameOfDocument(const pugi::xml_node& node) const {
    Guard guard(mutex_);
    pugi::xml_node root = node.root();
    if (!root) {
        return {};
    }
    auto holds = [&root](const TS_RESOURCE& record) {
        return record.loaded && record.kind == TS_RESOURCE::KIND_XML && record.document &&
               record.document->root() == root;
    };
    for (const auto& entry : main_) {
        if (holds(*entry.second)) {
            return entry.first;
        }
    }
    for (const auto& container : containers_) {
        for (const auto& entry : container->records) {
            if (holds(*entry.second)) {
                return container->folder + " " + entry.first;
            }
        }
    }
    return {};
}

// Reads the record's bytes for a get of the given kind. A record holds one form at a time:
// another form is taken only when nobody uses the loaded one, since overwriting it would leak it
// and leave its users with a dangling handle.
bool TC_REPOSITORY::loadBytesFor(TS_RESOURCE& record, int32_t kind) {
    // The get methods return earlier when the wanted form is already loaded. While somebody holds
    // the XML form, for example, getData fails; after the last release it replaces the document.
    if (record.loaded && record.kind != kind) {
        if (record.useCount > 0) {
            return false;
        }
        unload(record);
    }
    // On success the bytes are in the record but it is not yet marked loaded: the caller does that
    // once its form exists. On failure any partly read bytes are dropped.
    freeBytes(record);
    if (fileSystem_->loadRecord(record) != 1) {
        freeBytes(record);
        return false;
    }
    return true;
}

// The pointer leads into the record's own bytes and is good while the use is held. Release it with
// releaseData under the same name; size is written only on success.
const uint8_t* TC_REPOSITORY::getData(const std::string& name, uint32_t* size) {
    Guard guard(mutex_);
    TS_RESOURCE* record = findLocked(name);
    if (record != nullptr && record->loaded && record->kind == TS_RESOURCE::KIND_DATA) {
        ++record->useCount;
    } else if (record == nullptr || !loadBytesFor(*record, TS_RESOURCE::KIND_DATA)) {
        reportResourceError("Cant load res ");
        return nullptr;
    } else {
        record->kind = TS_RESOURCE::KIND_DATA;
        record->loaded = true;
        ++record->useCount;
    }
    if (size != nullptr) {
        *size = record->size;
    }
    return record->bytes.data();
}

// Returns null without a factory and otherwise falls back to the factory's default texture. The
// fallback is not counted, and releaseTexture refuses it.
TS_TEXTURE* TC_REPOSITORY::getTexture(const std::string& name) {
    Guard guard(mutex_);
    if (textures_ == nullptr) {
        return nullptr;
    }
    TS_RESOURCE* record = findLocked(name);
    if (record == nullptr) {
        return textures_->defaultTexture();
    }
    if (record->loaded && record->kind == TS_RESOURCE::KIND_TEXTURE) {
        ++record->useCount;
        return static_cast<TS_TEXTURE*>(record->handle);
    }
    if (!loadBytesFor(*record, TS_RESOURCE::KIND_TEXTURE)) {
        return textures_->defaultTexture();
    }
    TS_TEXTURE* texture =
        textures_->createTexture(record->bytes.data(), record->contentSize(), "unnamed");
    // The bytes go whether or not the texture was made, so the factory must not keep a pointer to
    // them.
    freeBytes(*record);
    // The record stays unloaded, so the next get tries again.
    if (texture == nullptr) {
        return textures_->defaultTexture();
    }
    record->handle = texture;
    record->kind = TS_RESOURCE::KIND_TEXTURE;
    record->loaded = true;
    ++record->useCount;
    return texture;
}

// bufferCount and streamed matter only when the sound is created; later gets share that sound
// whatever they pass.
TC_SOUND* TC_REPOSITORY::getSound(const std::string& name, int32_t bufferCount, bool streamed) {
    Guard guard(mutex_);
    TS_RESOURCE* record = findLocked(name);
    if (sounds_ == nullptr || record == nullptr) {
        return nullptr;
    }
    if (record->loaded && record->kind == TS_RESOURCE::KIND_SOUND) {
        ++record->useCount;
        return static_cast<TC_SOUND*>(record->handle);
    }
    if (!loadBytesFor(*record, TS_RESOURCE::KIND_SOUND)) {
        return nullptr;
    }
    // The sound decodes from the bytes for as long as it lives: they stay with the record.
    TC_SOUND* sound =
        sounds_->createSound(record->bytes.data(), record->contentSize(), bufferCount, streamed);
    if (sound == nullptr) {
        // No sound needs the bytes now, and the record is left unloaded for another try.
        freeBytes(*record);
        return nullptr;
    }
    record->handle = sound;
    record->kind = TS_RESOURCE::KIND_SOUND;
    record->loaded = true;
    ++record->useCount;
    return sound;
}

// All callers share one document owned by the record, so a change made through one pointer shows
// for everybody. Give it back with release or releaseResource.
pugi::xml_document* TC_REPOSITORY::getXml(const std::string& name) {
    Guard guard(mutex_);
    TS_RESOURCE* record = findLocked(name);
    if (record == nullptr) {
        return nullptr;
    }
    if (record->loaded && record->kind == TS_RESOURCE::KIND_XML) {
        ++record->useCount;
        return record->document.get();
    }
    if (!loadBytesFor(*record, TS_RESOURCE::KIND_XML)) {
        return nullptr;
    }
    // Parsed into a local first, so a damaged file leaves no half-built document in the record.
    auto document = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result parsed = document->load_buffer(
        record->bytes.data(), record->contentSize(), pugi::parse_default, pugi::encoding_auto);
    // load_buffer works on its own copy, so the document does not depend on these bytes.
    freeBytes(*record);
    if (!parsed) {
        // A bare name may have been found in a folder; the warning then gives the folder too.
        warnData(record->container.empty() ? name : record->container + " " + record->name,
                 std::string("XML parse error at byte ") + std::to_string(parsed.offset) + ": " +
                     parsed.description());
        return nullptr;
    }
    record->document = std::move(document);
    // The document's address serves as the handle, which lets findByHandle find the record again.
    record->handle = record->document.get();
    record->kind = TS_RESOURCE::KIND_XML;
    record->loaded = true;
    ++record->useCount;
    return record->document.get();
}

// Never below zero: a count driven negative would let purge unload a resource that a later
// get handed out.
int32_t TC_REPOSITORY::releaseRecord(TS_RESOURCE& record) {
    if (record.useCount <= 0) {
        return -1;
    }
    // Reaching zero only marks the record as unused. It stays loaded, and a get before the next
    // purge reuses it.
    if (--record.useCount < 1) {
        ++unusedCount_;
    }
    return 1;
}

// Counts down whatever form the record holds. The name must still lead to the record that the get
// used.
int32_t TC_REPOSITORY::releaseData(const std::string& name) {
    Guard guard(mutex_);
    TS_RESOURCE* record = findLocked(name);
    return record == nullptr ? -1 : releaseRecord(*record);
}

int32_t TC_REPOSITORY::releaseTexture(TS_TEXTURE* texture) {
    Guard guard(mutex_);
    // The default texture was handed out without a count, so there is none to take back.
    if (texture == nullptr || (textures_ != nullptr && texture == textures_->defaultTexture())) {
        return -1;
    }
    return release(texture);
}

// Works for any loaded kind, sounds included. Returns -1 when the handle is unknown or its count
// is already zero.
int32_t TC_REPOSITORY::release(const void* handle) {
    Guard guard(mutex_);
    TS_RESOURCE* record = findByHandle(handle);
    return record == nullptr ? -1 : releaseRecord(*record);
}

// Like release, but limited to three kinds: a sound gets -1 and keeps its count.
int32_t TC_REPOSITORY::releaseResource(const void* handle) {
    Guard guard(mutex_);
    TS_RESOURCE* record = findByHandle(handle);
    if (record == nullptr) {
        return -1;
    }
    switch (record->kind) {
    case TS_RESOURCE::KIND_TEXTURE:
    case TS_RESOURCE::KIND_XML:
    case TS_RESOURCE::KIND_DATA:
        return releaseRecord(*record);
    default:
        return -1;
    }
}

// Does not look at the use count, so callers must check it first. The record itself survives and
// can be loaded again.
void TC_REPOSITORY::unload(TS_RESOURCE& record) {
    if (record.loaded) {
        switch (record.kind) {
        case TS_RESOURCE::KIND_TEXTURE:
            if (textures_ != nullptr) {
                textures_->releaseTexture(static_cast<TS_TEXTURE*>(record.handle));
            }
            break;
        case TS_RESOURCE::KIND_SOUND:
            if (sounds_ != nullptr) {
                sounds_->destroySound(static_cast<TC_SOUND*>(record.handle));
            }
            break;
        case TS_RESOURCE::KIND_XML:
            record.document.reset();
            break;
        default:
            break;
        }
    }
    // Must come after the switch: a sound decodes from these bytes until it is destroyed.
    std::vector<uint8_t>().swap(record.bytes);
    record.kind = TS_RESOURCE::KIND_NOTHING;
    record.size = 0;
    record.handle = nullptr;
    record.loaded = false;
}

// Unloads each record without users. The total also includes such records that were not loaded to
// begin with.
int32_t TC_REPOSITORY::purge() {
    Guard guard(mutex_);
    int32_t total = 0;
    for (auto it = containers_.begin(); it != containers_.end();) {
        RecordMap& records = (*it)->records;
        for (auto entry = records.begin(); entry != records.end();) {
            TS_RESOURCE& record = *entry->second;
            if (record.useCount <= 0) {
                unload(record);
                ++total;
            }
            // A folder on its way out lets go of every record nobody holds any more;
            // otherwise it could never empty and would stay findable for ever.
            if ((*it)->removing && !record.loaded) {
                // A record still in use stays loaded and so keeps its folder until a purge after
                // its last release.
                entry = records.erase(entry);
            } else {
                ++entry;
            }
        }
        if ((*it)->removing && records.empty()) {
            // erase returns the next position, so the iterator advances only in the other branch.
            it = containers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto entry = main_.begin(); entry != main_.end();) {
        TS_RESOURCE& record = *entry->second;
        if (record.useCount <= 0) {
            unload(record);
            ++total;
            // Main records leave one by one, as there is no container to remove. After the erase
            // the record reference is dead, so the loop moves on at once.
            if (record.unloadRequested) {
                entry = main_.erase(entry);
                continue;
            }
        }
        ++entry;
    }
    return total;
}

// True means the folder is gone already. False covers both an unknown folder and one that must
// wait for purge.
bool TC_REPOSITORY::removeFolder(const std::string& folder) {
    Guard guard(mutex_);
    if (folder.empty()) {
        // Main records are only marked here, and purge erases them once unused.
        for (auto& entry : main_) {
            entry.second->unloadRequested = true;
        }
        return main_.empty();
    }
    auto it = std::find_if(containers_.begin(), containers_.end(),
                           [&](const auto& container) { return container->folder == folder; });
    if (it == containers_.end()) {
        return false;
    }
    (*it)->removing = true;
    for (auto& entry : (*it)->records) {
        entry.second->unloadRequested = true;
        // One loaded record is enough to postpone the removal, even with no users left. Stopping
        // early is fine, because purge goes by the container's removing flag and not by the marks
        // on its records.
        if (entry.second->loaded) {
            return false;
        }
    }
    // Nothing in the container is loaded at this point, so it can go without calling unload.
    containers_.erase(it);
    return true;
}

// Folder entries come as "folder name", ready to be passed to find; main entries come bare.
std::vector<std::string> TC_REPOSITORY::knownNames() const {
    Guard guard(mutex_);
    std::vector<std::string> names;
    for (const auto& entry : main_) {
        names.push_back(entry.first);
    }
    for (const auto& container : containers_) {
        for (const auto& entry : container->records) {
            names.push_back(container->folder + " " + entry.first);
        }
    }
    return names;
}

// Grows each time a count falls to zero, and purge does not lower it: one record got and released
// three times adds three.
int32_t TC_REPOSITORY::unusedCount() const {
    Guard guard(mutex_);
    return unusedCount_;
}

} // namespace TAM
