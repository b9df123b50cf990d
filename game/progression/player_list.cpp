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
    size_t skipped = 0;
    size_t firstSkipped = 0;
    for (uint32_t i = 0; i < count && stream.ok(); ++i) {
        size_t profileAt = stream.offset();
        auto profile = std::make_unique<gPlayer_Solitaire>();
        profile->readBinary(stream);
        if (stream.ok() && !profile->nameDecoded()) {
            // Its bytes are whole, so the profiles after it still read; it is damage all the
            // same, since saving it back would change its name.
            firstSkipped = skipped++ == 0 ? profileAt : firstSkipped;
        } else if (stream.ok()) {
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
    status.whole = stream.ok() && skipped == 0;
    status.errorOffset = stream.errorOffset();
    status.error = stream.error();
    status.skipped = skipped;
    if (skipped > 0 && (stream.ok() || firstSkipped < stream.errorOffset())) {
        status.errorOffset = firstSkipped;
        status.error = "a player name that is not UTF-8";
    }
    return status;
}

namespace {

// One copy of the players file as it was found.
struct FoundFile {
    TAM::platform::ReadResult read = TAM::platform::ReadResult::Missing;
    std::vector<uint8_t> bytes;
    gPlayersFileStatus status;

    bool missing() const { return read == TAM::platform::ReadResult::Missing; }
    bool whole() const { return read == TAM::platform::ReadResult::Ok && status.whole; }
};

FoundFile findFile(const std::string& path) {
    FoundFile found;
    found.read = TAM::platform::readFileBounded(path, kMaxPlayersFileSize, found.bytes);
    if (found.read == TAM::platform::ReadResult::Ok) {
        gPlayerList probe;
        found.status = readPlayersFile(found.bytes.data(), found.bytes.size(), probe);
    } else if (!found.missing()) {
        found.status.whole = false;
        found.status.error = found.read == TAM::platform::ReadResult::TooLarge
                                 ? "larger than any players file"
                                 : "cannot be read";
    }
    return found;
}

bool pathExists(const std::string& path) {
    std::vector<uint8_t> ignored;
    return TAM::platform::readFileBounded(path, 0, ignored) != TAM::platform::ReadResult::Missing;
}

// Keeps a damaged copy aside; answers the name it is kept under, which exists: the new name,
// or the old one when it could not be moved (it is then never replaced), or none.
std::string keepAside(const std::string& path) {
    std::string kept = TAM::platform::moveAside(path, ".damaged");
    if (kept.empty() && pathExists(path)) {
        kept = path;
    }
    return kept;
}

} // namespace

void gPlayerList::addNotice(const std::string& key, const std::string& text,
                            const std::vector<std::string>& files) {
    gSaveNotice notice{key, {}};
    std::string english = text;
    for (const std::string& file : files) {
        if (!file.empty()) {
            notice.files.push_back(file);
            english += " \"" + file + "\"";
        }
    }
    notice_ += (notice_.empty() ? "" : "\n\n") + english;
    notices_.push_back(std::move(notice));
}

std::string gPlayerList::pendingNoticeKey() const {
    return notices_.empty() ? std::string() : notices_.front().key;
}

std::string gPlayerList::pendingNoticeFile() const {
    std::string files;
    if (!notices_.empty()) {
        for (const std::string& file : notices_.front().files) {
            files += (files.empty() ? "" : "\n") + file;
        }
    }
    return files;
}

void gPlayerList::noteSaveFailed(const std::string& folder) {
    if (toldSaveFailed_) {
        return;
    }
    toldSaveFailed_ = true;
    // The folder is where the game tried, whether or not it exists; no kept file is named.
    notices_.push_back({"save_failed", {folder}});
    notice_ += std::string(notice_.empty() ? "" : "\n\n") +
               "Your progress could not be saved, so what you do now will be lost when the game "
               "closes. The game goes on. It tried to save in: \"" +
               folder + "\"";
}

bool gPlayerList::load(const std::string& folder) {
    const std::string path = withSlash(folder) + kPlayersFileName;
    const std::string backup = path + ".bak";
    TAM::platform::removeStaleTemporaries(path);
    TAM::platform::removeStaleTemporaries(backup);
    FoundFile primary = findFile(path);
    // Read into the list as it stands (profiles of a name it holds already are dropped) once
    // the file is known to be whole, so a damaged file changes nothing before it is decided.
    if (primary.whole()) {
        readPlayersFile(primary.bytes.data(), primary.bytes.size(), *this);
        return true;
    }
    FoundFile copy = findFile(backup);
    if (primary.missing() && copy.missing()) {
        return false;
    }
    // Neither copy is replaced while it may hold a profile the other lacks: a damaged one is
    // kept aside first, and the profiles either holds whole are all offered.
    std::string keptMain = primary.missing() ? std::string() : keepAside(path);
    std::string keptCopy = copy.missing() || copy.whole() ? std::string() : keepAside(backup);
    if (!primary.missing()) {
        lastError_ = path + ": " + describe(primary.status);
    }
    const FoundFile& first = copy.whole() ? copy : primary;
    const FoundFile& second = copy.whole() ? primary : copy;
    if (first.read == TAM::platform::ReadResult::Ok) {
        readPlayersFile(first.bytes.data(), first.bytes.size(), *this);
    }
    if (second.read == TAM::platform::ReadResult::Ok) {
        // The first copy's current player stays current.
        gPlayer_Solitaire* current = current_;
        readPlayersFile(second.bytes.data(), second.bytes.size(), *this);
        current_ = current != nullptr ? current : current_;
    }

    if (copy.whole() && primary.missing()) {
        addNotice("save_missing_restored",
                  "Your saved players file was missing, so your players were restored from the "
                  "backup copy:",
                  {backup});
    } else if (copy.whole()) {
        addNotice("save_damaged_restored",
                  "Your saved players file was damaged, so your players were restored from the "
                  "backup copy. The damaged file was kept as:",
                  {keptMain});
    } else if (!copy.missing() && size() > 0) {
        addNotice("save_backup_damaged",
                  "Your saved players file could not be used and its backup copy was damaged, so "
                  "only the players that could be read were kept. The damaged files were kept as:",
                  {keptMain, keptCopy});
    } else if (!copy.missing()) {
        addNotice("save_backup_damaged_empty",
                  "Your saved players file could not be used and its backup copy was damaged and "
                  "could not be read, so the game starts without players. The damaged files were "
                  "kept as:",
                  {keptMain, keptCopy});
    } else if (size() > 0) {
        addNotice("save_damaged_partial",
                  "Your saved players file was damaged and there was no good backup copy, so "
                  "only the players that could be read were kept. The damaged file was kept as:",
                  {keptMain});
    } else {
        addNotice("save_damaged_empty",
                  "Your saved players file was damaged and could not be read, so the game "
                  "starts without players. The damaged file was kept as:",
                  {keptMain});
    }
    return true;
}

bool gPlayerList::save(const std::string& folder) {
    const std::string dir = withSlash(folder);
    if (!TAM::platform::makeFolders(dir.empty() ? "." : dir)) {
        lastError_ = dir + ": cannot be created";
        noteSaveFailed(dir);
        return false;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!writePlayersFile(*this, bytes, error)) {
        lastError_ = error;
        noteSaveFailed(dir);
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
            noteSaveFailed(dir);
            return false;
        }
    }
    if (!TAM::platform::replaceFileDurably(path, bytes.data(), bytes.size(), path + ".bak",
                                           error)) {
        lastError_ = error;
        noteSaveFailed(dir);
        return false;
    }
    lastError_.clear();
    return true;
}

} // namespace game
