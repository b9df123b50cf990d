#pragma once
// The player list: every profile in order of addition, one of them current, saved as
// "players.save" in the save folder.
//
// The file is never lost: it is written whole to a temporary file beside it and renamed over
// it, the previous good file is kept as "players.save.bak", and a damaged file is moved aside
// as "players.save.damaged" (numbered when that name is taken) before the backup is tried.
// The player is then told once, through pendingNotice(), which file was kept.
#include "game/progression/player_solitaire.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

inline constexpr const char* kPlayersFileName = "players.save";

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

    // Reads "players.save" from the folder (ending with "/" or not). False when the file does
    // not exist (nothing changes). A damaged file is moved aside and the backup is tried; the
    // list then holds what could be read, and pendingNotice() says what happened.
    bool load(const std::string& folder);
    // Writes "players.save" into the folder, creating it first. False, with lastError() set,
    // when the file could not be written; the file on disk is then the one it was.
    bool save(const std::string& folder);

    // A message for the player about a damaged save, in plain words and naming the kept
    // file; empty when none. The title screen shows it once and clears it. The same message
    // is the string-table text of pendingNoticeKey() followed by pendingNoticeFile().
    const std::string& pendingNotice() const { return notice_; }
    const std::string& pendingNoticeKey() const { return noticeKey_; }
    const std::string& pendingNoticeFile() const { return noticeFile_; }
    void clearPendingNotice() {
        notice_.clear();
        noticeKey_.clear();
        noticeFile_.clear();
    }
    const std::string& lastError() const { return lastError_; }

private:
    std::vector<std::unique_ptr<gPlayer_Solitaire>> profiles_;
    gPlayer_Solitaire* current_ = nullptr;
    std::string notice_;
    std::string noticeKey_;
    std::string noticeFile_;
    std::string lastError_;
};

// Where reading a players file stopped, when it was damaged.
struct gPlayersFileStatus {
    bool whole = true;
    size_t errorOffset = 0;
    std::string error; // what was expected at errorOffset
};

// The bytes of "players.save". False, with the reason in error, when a counter cannot be
// stored in the file's binary property list.
bool writePlayersFile(const gPlayerList& list, std::vector<uint8_t>& bytes, std::string& error);
// Reads the file's bytes into the list as load does (profiles of a name already present are
// dropped, the stored current name is made current). A damaged file keeps the profiles read
// whole before the damage. Bytes after the described sequence are ignored.
gPlayersFileStatus readPlayersFile(const uint8_t* bytes, size_t size, gPlayerList& list);

} // namespace game
