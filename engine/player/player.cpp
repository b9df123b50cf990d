/*
 * Moves a player profile between memory and its two stored forms, an XML element and a binary
 * stream. The name is held as UTF-16 and converted to UTF-8 whenever it is stored. The binary form
 * has no field tags, so reader and writer must keep the same field order and widths. Both readers
 * add items to those already in the map, replacing the count of a name that is already there.
 */
#include "engine/player/player.h"

#include "engine/resources/string_table.h"

#include <string>

namespace TAM {

namespace {

void readItems(gByteReader& stream, std::map<std::string, int32_t>& items) {
    // Each item takes at least a name length and a count.
    uint32_t count = stream.count(8, "item count");
    // A failed stream ends the loop early, so a damaged item does not cost a pass for each one
    // still counted.
    for (uint32_t i = 0; i < count && stream.ok(); ++i) {
        std::string name = stream.string("item name");
        auto value = static_cast<int32_t>(stream.u32("item count value"));
        // Name and count are stored only when both were read; otherwise a cut-off item would enter
        // the map with a zero count.
        if (stream.ok()) {
            items[name] = value;
        }
    }
}

} // namespace

bool xmlFlag(const char* text) {
    if (text == nullptr) {
        return false;
    }
    char c = text[0];
    // Only the first character counts: "true" and "1" are true, while "on" and an empty text are
    // false.
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t unit = text[i];
        // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. The bound on i + 1 keeps a high surrogate at the very end from being
        // paired.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            uint32_t low = text[++i];
            wide.push_back(
                static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            wide.push_back(static_cast<wchar_t>(0xFFFD));
        } else {
            wide.push_back(static_cast<wchar_t>(unit));
        }
    }
    return pugi::as_utf8(wide);
}

std::string gPlayer::nameUtf8() const {
    return utf16ToUtf8(name_);
}

void gPlayer::setNameUtf8(const std::string& name) {
    name_ = utf8ToUtf16(name);
}

int32_t gPlayer::item(const std::string& name) const {
    // Looks up without inserting, so asking for an unknown item gives 0 and adds no entry that
    // would later be saved.
    auto found = items_.find(name);
    return found == items_.end() ? 0 : found->second;
}

void gPlayer::readXml(pugi::xml_node element) {
    if (!element) {
        return;
    }
    setNameUtf8(element.attribute("name").as_string());
    // A missing volume attribute reads as 0, not as the 50 a new player starts with; a missing
    // flag likewise reads as false.
    soundVolume_ = element.attribute("sound_volume").as_float(0.0f);
    musicVolume_ = element.attribute("music_volume").as_float(0.0f);
    passedTutorial_ = xmlFlag(element.attribute("passed_tutorial").value());
    gameCursor_ = xmlFlag(element.attribute("game_cursor").value());
    pugi::xml_node items = element.child("playeritems");
    for (pugi::xml_node item = items.child("item"); item; item = item.next_sibling()) {
        items_[item.attribute("name").as_string()] = item.attribute("count").as_int(0);
    }
}

void gPlayer::writeXml(pugi::xml_node element) const {
    // Attributes are appended, not replaced, so the element should arrive without them.
    element.append_attribute("name") = nameUtf8().c_str();
    element.append_attribute("sound_volume") = soundVolume_;
    element.append_attribute("music_volume") = musicVolume_;
    element.append_attribute("passed_tutorial") = passedTutorial_ ? "true" : "false";
    element.append_attribute("game_cursor") = gameCursor_ ? "true" : "false";
    pugi::xml_node items = element.append_child("playeritems");
    for (const auto& [name, count] : items_) {
        pugi::xml_node item = items.append_child("item");
        item.append_attribute("name") = name.c_str();
        item.append_attribute("count") = count;
    }
}

void gPlayer::readBinary(gByteReader& stream) {
    // The fixed fields go into locals first, so a stream damaged here leaves the player unchanged.
    // Damage further on, among the items, keeps these fields and the items read before it.
    std::string name = stream.string("player name");
    float sound = stream.f32("sound volume");
    float music = stream.f32("music volume");
    bool tutorial = stream.flag("passed tutorial");
    bool cursor = stream.flag("game cursor");
    if (!stream.ok()) {
        return;
    }
    setNameUtf8(name);
    soundVolume_ = sound;
    musicVolume_ = music;
    passedTutorial_ = tutorial;
    gameCursor_ = cursor;
    readItems(stream, items_);
}

void gPlayer::writeBinary(gByteWriter& stream) const {
    stream.string(nameUtf8());
    stream.f32(soundVolume_);
    stream.f32(musicVolume_);
    stream.u8(passedTutorial_ ? 1 : 0);
    stream.u8(gameCursor_ ? 1 : 0);
    stream.u32(static_cast<uint32_t>(items_.size()));
    for (const auto& [name, count] : items_) {
        stream.string(name);
        // A negative count survives the trip: -1 is written as 0xFFFFFFFF and cast back to -1 on
        // reading.
        stream.u32(static_cast<uint32_t>(count));
    }
}

} // namespace TAM
