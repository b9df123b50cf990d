#pragma once
// TC_SOUND_MANAGER: the sound catalogue in named groups ("music" and "sounds" in the game), the
// groups' volumes, playing a sound by name and rotating the tracks of a music group. Used on the
// main thread only.
#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace TAM {

class TC_SOUND;

struct TS_SOUND_ENTRY {
    std::string name;
    // The resource name of the Ogg Vorbis file.
    std::string path;
    // Read from the catalogue; has no effect.
    std::string looped;
    // True decodes the whole file at load, false streams it in chunks while it plays.
    bool streamed = false;
    // Passed through to the sound object; has no effect.
    int32_t bufferCount = 0;
    // Null until the group is opened, and when the file is missing or undecodable.
    TC_SOUND* sound = nullptr;
};

struct TC_SOUND_GROUP {
    using Entries = std::map<std::string, std::unique_ptr<TS_SOUND_ENTRY>>;

    Entries sounds;
    // The last volume set, as a gain (percent / 100).
    float volume = 1.0f;
    // Set by playGroup; never cleared.
    bool active = false;
    // The current track; valid once the group has been played.
    Entries::iterator current;
};

// Where the manager gets its sound objects and gives them back: the service's repository.
class ISoundLibrary {
public:
    virtual ~ISoundLibrary() = default;
    // The shared sound for the resource name, one use added; null when it cannot be made.
    virtual TC_SOUND* getSound(const std::string& name, int32_t bufferCount, bool streamed) = 0;
    // One use fewer.
    virtual void releaseSound(TC_SOUND* sound) = 0;
};

class TC_SOUND_MANAGER {
public:
    // With no library the manager uses the service's repository (g_repository).
    explicit TC_SOUND_MANAGER(ISoundLibrary* library = nullptr);
    TC_SOUND_MANAGER(const TC_SOUND_MANAGER&) = delete;
    TC_SOUND_MANAGER& operator=(const TC_SOUND_MANAGER&) = delete;

    // Builds the groups and entries from the catalogue's "sound" element; loads no audio. 1.
    int32_t loadSounds(pugi::xml_node element);
    // Gets the sound of every entry of the group that has none yet.
    void openGroup(const std::string& name);
    // Gives every entry's sound back (one release each); the entries are then without sound.
    void closeGroup(const std::string& name);
    // -1 without such a group; else the group's gain becomes percent / 100, on the sounds
    // playing now too; 1.
    int32_t setGroupVolume(const std::string& name, float percent);
    // Turns the rotation on with the interval (seconds), even for a missing group; -1 when the
    // group is missing or empty; otherwise plays its first track and activates it; 1.
    int32_t playGroup(const std::string& name, float interval);
    // -1 when the group, the entry or its sound is missing; 1 otherwise (silently at volume 0).
    int32_t playSound(const std::string& group, const std::string& name);
    // The rotation step; once per frame.
    void update();

    TC_SOUND_GROUP* group(const std::string& name);

    std::map<std::string, std::unique_ptr<TC_SOUND_GROUP>> groups;
    bool rotationOn = false;
    float rotationInterval = 1.0f;
    float rotationTimer = 0.0f;

private:
    ISoundLibrary* library();
    void discard(TC_SOUND_GROUP& group);
    void discard(TS_SOUND_ENTRY& entry);
    void advance(TC_SOUND_GROUP& group);

    ISoundLibrary* library_ = nullptr;
};

} // namespace TAM
