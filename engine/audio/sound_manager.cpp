/*
 * Keeps a catalogue of sound groups read from XML and plays from it, either one named sound or a
 * group's sounds in turn. loadSounds only records the entries; openGroup takes the sounds from the
 * library and closeGroup gives them back, so a group must be open to be heard. Volume belongs to
 * the group and is applied again at each play. update drives the rotation of all active groups
 * from one shared timer.
 */
#include "engine/audio/sound_manager.h"

#include "engine/audio/sound.h"
#include "engine/resources/repository.h"
#include "engine/service/timer.h"

namespace TAM {

namespace {

// Catalogue booleans: true when the text begins with 1, t, T, y or Y.
bool readBool(const char* text) {
    // pugixml gives an empty text for a missing attribute; its first character is the terminator,
    // so the answer is false.
    switch (text[0]) {
    case '1':
    case 't':
    case 'T':
    case 'y':
    case 'Y':
        return true;
    default:
        return false;
    }
}

std::unique_ptr<TS_SOUND_ENTRY> readEntry(pugi::xml_node node) {
    auto entry = std::make_unique<TS_SOUND_ENTRY>();
    entry->name = node.attribute("name").value();
    entry->path = node.attribute("path").value();
    entry->streamed = readBool(node.attribute("streamed").value());
    entry->bufferCount = node.attribute("cnt_buffers").as_int(0);
    entry->looped = node.attribute("looped").value();
    return entry;
}

// The service's repository: sounds shared by resource name and counted uses.
class RepositorySounds : public ISoundLibrary {
public:
    TC_SOUND* getSound(const std::string& name, int32_t bufferCount, bool streamed) override {
        // The global is looked up at each call, so a missing repository just yields no sound, and
        // a later openGroup can try again.
        return g_repository != nullptr ? g_repository->getSound(name, bufferCount, streamed)
                                       : nullptr;
    }
    void releaseSound(TC_SOUND* sound) override {
        if (g_repository != nullptr) {
            g_repository->release(sound);
        }
    }
};

// The gain must follow play: play drops the old source and starts a new one at OpenAL's default
// gain, and setGain reaches only the source held now.
void playAt(TC_SOUND* sound, float volume) {
    sound->play();
    sound->setGain(volume);
}

} // namespace

TC_SOUND_MANAGER::TC_SOUND_MANAGER(ISoundLibrary* library) : library_(library) {}

ISoundLibrary* TC_SOUND_MANAGER::library() {
    static RepositorySounds repository;
    return library_ != nullptr ? library_ : &repository;
}

TC_SOUND_GROUP* TC_SOUND_MANAGER::group(const std::string& name) {
    auto it = groups.find(name);
    return it == groups.end() ? nullptr : it->second.get();
}

// An entry or group replaced by a later one of the same name gives back what it holds.
void TC_SOUND_MANAGER::discard(TS_SOUND_ENTRY& entry) {
    if (entry.sound != nullptr && library() != nullptr) {
        library()->releaseSound(entry.sound);
    }
    // Forgotten at once, so that a second discard cannot release the same use twice.
    entry.sound = nullptr;
}

void TC_SOUND_MANAGER::discard(TC_SOUND_GROUP& group) {
    for (auto& [name, entry] : group.sounds) {
        discard(*entry);
    }
}

int32_t TC_SOUND_MANAGER::loadSounds(pugi::xml_node element) {
    for (pugi::xml_node groupNode : element.children()) {
        if (groupNode.type() != pugi::node_element) {
            continue;
        }
        auto group = std::make_unique<TC_SOUND_GROUP>();
        for (pugi::xml_node soundNode : groupNode.children()) {
            if (soundNode.type() != pugi::node_element) {
                continue;
            }
            auto entry = readEntry(soundNode);
            // Within one group a repeated name keeps the last entry; the earlier one holds no
            // sound yet, so nothing needs releasing.
            auto& slot = group->sounds[entry->name];
            slot = std::move(entry);
        }
        auto& slot = groups[groupNode.attribute("name").value()];
        // The old group's sounds go back before the assignment below destroys it. The new group
        // holds none until openGroup is called for it.
        if (slot) {
            discard(*slot);
        }
        slot = std::move(group);
    }
    return 1;
}

void TC_SOUND_MANAGER::openGroup(const std::string& name) {
    TC_SOUND_GROUP* found = group(name);
    if (found == nullptr || library() == nullptr) {
        return;
    }
    for (auto& [key, entry] : found->sounds) {
        // Entries that already hold a sound are skipped, so opening twice still takes one use
        // each, which one closeGroup balances; entries that got null are tried again.
        if (entry->sound == nullptr) {
            entry->sound = library()->getSound(entry->path, entry->bufferCount, entry->streamed);
        }
    }
}

void TC_SOUND_MANAGER::closeGroup(const std::string& name) {
    TC_SOUND_GROUP* found = group(name);
    if (found != nullptr) {
        // The entries forget their sounds: a released sound may be destroyed by the next purge.
        discard(*found);
    }
}

// Turns a percentage into a gain, so 40 becomes 0.4. Sounds playing now change at once, later
// plays pick it up through playAt. At 0 a running sound goes on silently, but new plays are
// skipped.
int32_t TC_SOUND_MANAGER::setGroupVolume(const std::string& name, float percent) {
    TC_SOUND_GROUP* found = group(name);
    if (found == nullptr) {
        return -1;
    }
    found->volume = percent / 100.0f;
    for (auto& [key, entry] : found->sounds) {
        if (entry->sound != nullptr) {
            entry->sound->setGain(found->volume);
        }
    }
    return 1;
}

int32_t TC_SOUND_MANAGER::playGroup(const std::string& name, float interval) {
    // These three are shared by all groups: starting another group replaces the interval and
    // restarts the timer for those already rotating.
    rotationOn = true;
    rotationInterval = interval;
    rotationTimer = 0.0f;
    TC_SOUND_GROUP* found = group(name);
    if (found == nullptr || found->sounds.empty()) {
        return -1;
    }
    found->current = found->sounds.begin();
    TC_SOUND* sound = found->current->second->sound;
    if (sound != nullptr && found->volume > 0.0f) {
        playAt(sound, found->volume);
    }
    // Set only once current points at an entry, because advance dereferences it unchecked. A
    // silent group becomes active too and is heard once its volume rises.
    found->active = true;
    return 1;
}

int32_t TC_SOUND_MANAGER::playSound(const std::string& groupName, const std::string& name) {
    TC_SOUND_GROUP* found = group(groupName);
    if (found == nullptr) {
        return -1;
    }
    auto it = found->sounds.find(name);
    if (it == found->sounds.end() || it->second->sound == nullptr) {
        return -1;
    }
    if (found->volume > 0.0f) {
        playAt(it->second->sound, found->volume);
    }
    return 1;
}

void TC_SOUND_MANAGER::advance(TC_SOUND_GROUP& group) {
    TC_SOUND* sound = group.current->second->sound;
    // The playing mark is used, not the source state: the sound's own update clears it at the end,
    // even for a play that got no source, so the rotation cannot get stuck.
    if (sound != nullptr && sound->markedPlaying()) {
        return;
    }
    // Wraps at the end: entries a, b, c go on to a again, and a single entry repeats itself. An
    // entry without a sound costs one interval, then is passed over.
    if (++group.current == group.sounds.end()) {
        group.current = group.sounds.begin();
    }
    sound = group.current->second->sound;
    if (sound != nullptr && group.volume > 0.0f) {
        playAt(sound, group.volume);
    }
}

void TC_SOUND_MANAGER::update() {
    if (!rotationOn) {
        return;
    }
    rotationTimer += g_frameDelta;
    if (rotationTimer < rotationInterval) {
        return;
    }
    // The overshoot is dropped: with an interval of 1.0 and frames of 0.3 the check comes at 1.2,
    // and the next count starts from 0. A sound that ends between checks waits for the next one.
    rotationTimer = 0.0f;
    for (auto& [name, group] : groups) {
        if (group->active) {
            advance(*group);
        }
    }
}

} // namespace TAM
