#include "game/progression/player_list.h"

#include <algorithm>

#include "engine/platform/durable_file.h"
#include "engine/resources/plist.h"
#include "engine/resources/string_table.h"

namespace game {

namespace {

// No real players file comes near this; a larger file is damage and is not read into memory.
constexpr size_t kMaxPlayersFileSize = 64u << 20;
// The least a stored profile takes: name length, two volumes, two flags, item count,
// counters length, difficulty and the two pack counts.
constexpr size_t kMinProfileBytes = 4 + 8 + 2 + 4 + 4 + 4 + 8;

std::string withSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') {
        return folder;
    }
    return folder + "/";
}

std::string describe(const gPlayersFileStatus& status) {
    return "byte " + std::to_string(status.errorOffset) + ": " + status.error;
}

} // namespace

bool gPlayerList::add(std::unique_ptr<gPlayer_Solitaire> profile) {
    if (profile == nullptr || find(profile->name()) != nullptr) {
        return false;
    }
    profiles_.push_back(std::move(profile));
    if (profiles_.size() == 1) {
        current_ = profiles_.front().get();
    }
    return true;
}

namespace {

char16_t folded(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
        return static_cast<char16_t>(c + 32);
    }
    if (c >= 0x400 && c <= 0x40F) {
        return static_cast<char16_t>(c + 80);
    }
    // Latin Extended-A pairs its capitals and small letters as even and odd neighbours, apart
    // from the dotless i and the letters in 0x139-0x148 and 0x179-0x17E, which pair odd-even.
    bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
        if (oddCapitals ? (c % 2 == 1) : (c % 2 == 0)) {
            return static_cast<char16_t>(c + 1);
        }
    }
    return c;
}

} // namespace

std::u16string tidyName(const std::u16string& name) {
    std::u16string out;
    for (char16_t c : name) {
        if (c == u' ') {
            if (!out.empty() && out.back() != u' ') {
                out += c;
            }
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == u' ') {
        out.pop_back();
    }
    return out;
}

bool sameName(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return folded(x) == folded(y); });
}

gPlayer_Solitaire* gPlayerList::findSameName(const std::u16string& name) const {
    for (const auto& profile : profiles_) {
        if (sameName(profile->name(), name)) {
            return profile.get();
        }
    }
    return nullptr;
}

gPlayer_Solitaire* gPlayerList::find(const std::u16string& name) const {
    for (const auto& profile : profiles_) {
        if (profile->name() == name) {
            return profile.get();
        }
    }
    return nullptr;
}

bool gPlayerList::selectCurrent(const std::u16string& name) {
    gPlayer_Solitaire* profile = find(name);
    if (profile == nullptr) {
        return false;
    }
    current_ = profile;
    return true;
}

bool gPlayerList::remove(const std::u16string& name) {
    for (auto it = profiles_.begin(); it != profiles_.end(); ++it) {
        if ((*it)->name() == name) {
            if (current_ == it->get()) {
                current_ = nullptr;
            }
            profiles_.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<std::u16string> gPlayerList::names() const {
    std::vector<std::u16string> result;
    result.reserve(profiles_.size());
    for (const auto& profile : profiles_) {
        result.push_back(profile->name());
    }
    return result;
}

void gPlayerList::clear() {
    current_ = nullptr;
    profiles_.clear();
}

bool writePlayersFile(const gPlayerList& list, std::vector<uint8_t>& bytes, std::string& error) {
    TAM::gByteWriter stream;
    gPlayer_Solitaire* current = list.current();
    stream.u8(current != nullptr ? 1 : 0);
    if (current != nullptr) {
        stream.string(current->nameUtf8());
    }
    stream.u32(static_cast<uint32_t>(list.size()));
    try {
        for (size_t i = 0; i < list.size(); ++i) {
            list.at(i)->writeBinary(stream);
        }
    } catch (const TAM::gPlistError& plistError) {
        error = std::string("counters: ") + plistError.what();
        return false;
    }
    bytes = std::move(stream.bytes());
    return true;
}

gPlayersFileStatus readPlayersFile(const uint8_t* bytes, size_t size, gPlayerList& list) {
    TAM::gByteReader stream(bytes, size);
    bool hasCurrent = stream.flag("has current");
    std::string currentName;
    if (hasCurrent) {
        currentName = stream.string("current name");
    }
    uint32_t count = stream.count(kMinProfileBytes, "profile count");
    for (uint32_t i = 0; i < count && stream.ok(); ++i) {
        auto profile = std::make_unique<gPlayer_Solitaire>();
        profile->readBinary(stream);
        if (stream.ok()) {
            list.add(std::move(profile)); // a name already present keeps the first
        }
    }
    // Bytes after the sequence are ignored (a writer may overwrite a longer file in place),
    // but not zeros after an empty one: that is a file overwritten with zeros, as a crash can
    // leave it, which would otherwise pass for an empty list and replace the good backup.
    if (stream.ok() && !hasCurrent && count == 0 && stream.left() != 0) {
        const uint8_t* rest = bytes + stream.offset();
        if (std::all_of(rest, rest + stream.left(), [](uint8_t b) { return b == 0; })) {
            stream.fail("zeros where the players should be");
        }
    }
    if (hasCurrent) {
        list.selectCurrent(TAM::utf8ToUtf16(currentName));
    }
    gPlayersFileStatus status;
    status.whole = stream.ok();
    status.errorOffset = stream.errorOffset();
    status.error = stream.error();
    return status;
}

bool gPlayerList::load(const std::string& folder) {
    const std::string path = withSlash(folder) + kPlayersFileName;
    const std::string backup = path + ".bak";
    TAM::platform::removeStaleTemporaries(path);
    TAM::platform::removeStaleTemporaries(backup);
    std::vector<uint8_t> bytes;
    TAM::platform::ReadResult read =
        TAM::platform::readFileBounded(path, kMaxPlayersFileSize, bytes);
    if (read == TAM::platform::ReadResult::Missing) {
        return false;
    }
    gPlayersFileStatus status;
    gPlayerList fromFile;
    if (read == TAM::platform::ReadResult::Ok) {
        status = readPlayersFile(bytes.data(), bytes.size(), fromFile);
    } else {
        status.whole = false;
        status.error = read == TAM::platform::ReadResult::TooLarge ? "larger than any players file"
                                                                   : "cannot be read";
    }
    // Read into the list as it stands (profiles of a name it holds already are dropped) once
    // the file is known to be whole, so a damaged file changes nothing before it is decided.
    if (status.whole) {
        readPlayersFile(bytes.data(), bytes.size(), *this);
        return true;
    }

    // Damaged: keep it aside untouched, then try the backup.
    std::string kept = TAM::platform::moveAside(path, ".damaged");
    std::string keptText = kept.empty() ? path : kept;
    lastError_ = path + ": " + describe(status);
    gPlayerList fromBackup;
    std::vector<uint8_t> backupBytes;
    bool backupWhole = TAM::platform::readFileBounded(backup, kMaxPlayersFileSize, backupBytes) ==
                           TAM::platform::ReadResult::Ok &&
                       readPlayersFile(backupBytes.data(), backupBytes.size(), fromBackup).whole;
    const std::vector<uint8_t>& chosen = backupWhole ? backupBytes : bytes;
    readPlayersFile(chosen.data(), chosen.size(), *this);
    if (backupWhole) {
        noticeKey_ = "save_damaged_restored";
        notice_ = "Your saved players file was damaged, so your players were restored from the "
                  "backup copy. The damaged file was kept as:";
    } else if (fromFile.size() > 0) {
        noticeKey_ = "save_damaged_partial";
        notice_ = "Your saved players file was damaged and there was no good backup copy, so "
                  "only the players that could be read were kept. The damaged file was kept as:";
    } else {
        noticeKey_ = "save_damaged_empty";
        notice_ = "Your saved players file was damaged and could not be read, so the game "
                  "starts without players. The damaged file was kept as:";
    }
    noticeFile_ = keptText;
    notice_ += " \"" + keptText + "\"";
    return true;
}

bool gPlayerList::save(const std::string& folder) {
    const std::string dir = withSlash(folder);
    if (!TAM::platform::makeFolders(dir.empty() ? "." : dir)) {
        lastError_ = dir + ": cannot be created";
        return false;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!writePlayersFile(*this, bytes, error)) {
        lastError_ = error;
        return false;
    }
    const std::string path = dir + kPlayersFileName;
    // Only a whole file becomes the backup. One that was damaged since it was read (or that
    // could not be moved aside when it was) is kept aside now; when even that fails it is
    // left as it is and not replaced.
    std::vector<uint8_t> old;
    TAM::platform::ReadResult read = TAM::platform::readFileBounded(path, kMaxPlayersFileSize, old);
    if (read != TAM::platform::ReadResult::Missing) {
        gPlayerList probe;
        bool whole = read == TAM::platform::ReadResult::Ok &&
                     readPlayersFile(old.data(), old.size(), probe).whole;
        if (!whole && TAM::platform::moveAside(path, ".damaged").empty()) {
            lastError_ = path + ": damaged and cannot be kept aside, so it is not replaced";
            return false;
        }
    }
    if (!TAM::platform::replaceFileDurably(path, bytes.data(), bytes.size(), path + ".bak",
                                           error)) {
        lastError_ = error;
        return false;
    }
    lastError_.clear();
    return true;
}

} // namespace game
