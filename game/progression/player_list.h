#pragma once
// The player list: every profile in order of addition, one of them current, saved as
// "players.save" in the save folder.
//
// The file is never lost: it is written whole to a temporary file beside it and renamed over
// it, the previous good file is kept as "players.save.bak", and a damaged file is moved aside
// as "players.save.damaged" (numbered when that name is taken) before the backup is tried; a
// damaged backup is kept aside the same way. The player is then told once, through the
// pending notices, which file was used and which were kept. A save that fails is told once
// per list (one session) too.
#include "game/progression/player_solitaire.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

inline constexpr const char* kPlayersFileName = "players.save";

// Something the player should know about the save folder: the string-table key of the text
// and the files it names: each one that exists, or for a failed save the folder it was tried in.
struct gSaveNotice {
    std::string key;
    std::vector<std::string> files;
};
// A name as it is kept: without spaces at its ends, and one space between words.
std::u16string tidyName(const std::u16string& name);
// Whether two names differ only in the case of their letters (Latin, Greek and Cyrillic).
bool sameName(const std::u16string& a, const std::u16string& b);

class gPlayerList {
public:
    gPlayerList() = default;
    gPlayerList(const gPlayerList&) = delete;
    gPlayerList& operator=(const gPlayerList&) = delete;

    // False (the profile is destroyed) when a profile of that name exists. The first profile
    // added becomes current.
    bool add(std::unique_ptr<gPlayer_Solitaire> profile);
    gPlayer_Solitaire* find(const std::u16string& name) const;
    // A profile whose name is the same but for case; what a new name must not be.
    gPlayer_Solitaire* findSameName(const std::u16string& name) const;
    bool selectCurrent(const std::u16string& name);
    // Clears the current pointer when it was the current profile; the others keep their order.
    bool remove(const std::u16string& name);
    std::vector<std::u16string> names() const;

    gPlayer_Solitaire* current() const { return current_; }
    // Null or a profile of this list.
    void setCurrent(gPlayer_Solitaire* profile) { current_ = profile; }
    size_t size() const { return profiles_.size(); }
    gPlayer_Solitaire* at(size_t index) const { return profiles_[index].get(); }
    void clear();

    // Reads "players.save" from the folder (ending with "/" or not). False when neither it nor
    // its backup exists (nothing changes). A missing, unreadable or damaged file is kept aside
    // and the backup is tried; a damaged backup is kept aside too. The list then holds every
    // profile that could be read whole from either, and the pending notices say what happened.
    bool load(const std::string& folder);
    // Writes "players.save" into the folder, creating it first. False, with lastError() set,
    // when the file could not be written; the file on disk is then the one it was. The first
    // failure adds a notice.
    bool save(const std::string& folder);
    // Adds the notice of a failed save in that folder, once per list.
    void noteSaveFailed(const std::string& folder);

    // What the player should be told, in order; the title screen shows them once and clears
    // them. pendingNotice() is the same in English, each naming its files in quotes.
    const std::vector<gSaveNotice>& pendingNotices() const { return notices_; }
    const std::string& pendingNotice() const { return notice_; }
    // The first notice's key and files (one per line); empty when none.
    std::string pendingNoticeKey() const;
    std::string pendingNoticeFile() const;
    void clearPendingNotice() {
        notice_.clear();
        notices_.clear();
    }
    const std::string& lastError() const { return lastError_; }

private:
    std::vector<std::unique_ptr<gPlayer_Solitaire>> profiles_;
    gPlayer_Solitaire* current_ = nullptr;
    void addNotice(const std::string& key, const std::string& text,
                   const std::vector<std::string>& files);

    std::vector<gSaveNotice> notices_;
    std::string notice_;
    std::string lastError_;
    bool toldSaveFailed_ = false;
};

// Where reading a players file stopped, when it was damaged.
struct gPlayersFileStatus {
    bool whole = true;
    size_t errorOffset = 0;
    std::string error; // what was expected at errorOffset
    // The profiles skipped although their bytes were whole (a name that is not UTF-8).
    size_t skipped = 0;
};

// The bytes of "players.save". False, with the reason in error, when a counter cannot be
// stored in the file's binary property list.
bool writePlayersFile(const gPlayerList& list, std::vector<uint8_t>& bytes, std::string& error);
// Reads the file's bytes into the list as load does (profiles of a name already present are
// dropped, the stored current name is made current). A damaged file keeps the profiles read
// whole before the damage; a profile whose name is not UTF-8 is skipped and makes the file
// damaged. Bytes after the described sequence are ignored.
gPlayersFileStatus readPlayersFile(const uint8_t* bytes, size_t size, gPlayerList& list);

} // namespace game
