#pragma once
// TAM::gPlayer: the engine's part of a player profile (options, item counts and the name),
// read from and written to the XML profile and the binary profile of the players file.
#include "engine/player/byte_stream.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace TAM {

class gPlayer {
public:
    gPlayer() = default;
    gPlayer(const gPlayer&) = default;
    gPlayer& operator=(const gPlayer&) = default;
    virtual ~gPlayer() = default;

    // Virtual slots in this order; a derived profile calls the base first.
    virtual void readXml(pugi::xml_node element);
    virtual void writeXml(pugi::xml_node element) const;
    // Reads the binary profile; a damaged stream stops the read and leaves the reader failed.
    virtual void readBinary(gByteReader& stream);
    virtual void writeBinary(gByteWriter& stream) const;

    const std::u16string& name() const { return name_; }
    void setName(const std::u16string& name) { name_ = name; }
    std::string nameUtf8() const;
    void setNameUtf8(const std::string& name);

    float soundVolume() const { return soundVolume_; }
    void setSoundVolume(float volume) { soundVolume_ = volume; }
    float musicVolume() const { return musicVolume_; }
    void setMusicVolume(float volume) { musicVolume_ = volume; }
    bool passedTutorial() const { return passedTutorial_; }
    void setPassedTutorial(bool passed) { passedTutorial_ = passed; }
    bool gameCursor() const { return gameCursor_; }
    void setGameCursor(bool on) { gameCursor_ = on; }

    // Item counts by name, in name order.
    const std::map<std::string, int32_t>& items() const { return items_; }
    int32_t item(const std::string& name) const;
    void setItem(const std::string& name, int32_t count) { items_[name] = count; }

private:
    std::map<std::string, int32_t> items_;
    bool passedTutorial_ = false;
    float soundVolume_ = 50.0f;
    float musicVolume_ = 50.0f;
    bool gameCursor_ = true;
    std::u16string name_;
};

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const std::u16string& text);

// True when the text starts with 1, t, T, y or Y: the data files' form of a bool.
bool xmlFlag(const char* text);

} // namespace TAM
