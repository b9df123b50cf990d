#pragma once
// Trophies: definitions read from the edition's trophies file, each with one condition on a
// value the game hands over, a money bonus and two pictures; the earned flags are worked out
// again from the current player's values whenever a player becomes current, and a trophy the
// player has earned stays earned through a counter of its own.
#include "game/progression/player_solitaire.h"

#include <pugixml.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace game {

class gLevelCatalogue;

// The player's counter that remembers a trophy once earned ("earned_" and its name).
std::string earnedCounterName(const std::string& trophyName);

// A condition of a trophy, and the shape of the value a caller checks against it.
struct gTrophyCondition {
    enum Type : int32_t { Bool = 0, Float = 1, Int = 2, Uint = 3 };
    enum Operator : int32_t {
        Greater = 0,
        Less = 1,
        Equal = 2,
        NotEqual = 3,
        AtLeast = 4,
        AtMost = 5
    };

    std::string name;
    bool boolValue = false;
    float floatValue = 0;
    int32_t intValue = 0;
    uint32_t uintValue = 0;
    int32_t valueType = Bool;
    int32_t op = AtLeast;

    // The values the game checks carry no name.
    static gTrophyCondition ofInt(int32_t value);
    static gTrophyCondition ofBool(bool value);
};

class gTrophy {
public:
    const std::string& name() const { return name_; }
    const std::string& platformId() const { return platformId_; }
    const std::string& description() const { return description_; }
    const std::string& imageOpen() const { return imageOpen_; }
    const std::string& imageClosed() const { return imageClosed_; }
    int32_t bonus() const { return bonus_; }
    bool earned() const { return earned_; }
    void setEarned(bool earned) { earned_ = earned; }
    const std::vector<gTrophyCondition>& conditions() const { return conditions_; }

    // True when this check newly earns the trophy.
    bool check(const gTrophyCondition& value);
    void read(pugi::xml_node element);

private:
    std::string name_;
    std::string platformId_;
    std::string description_;
    std::string imageOpen_;
    std::string imageClosed_;
    int32_t bonus_ = 0;
    bool earned_ = false;
    std::vector<gTrophyCondition> conditions_;
};

class gTrophyManager {
public:
    // False for a null element; otherwise appends one trophy per child element.
    bool load(pugi::xml_node root);
    gTrophy* find(const std::string& name) const;
    // False for an unknown name.
    bool check(const std::string& name, const gTrophyCondition& value);
    void resetAll();
    size_t size() const { return trophies_.size(); }
    gTrophy* at(size_t index) const { return trophies_[index].get(); }

    // When the check newly earns the trophy: puts it at the front of the earned queue and
    // pays its bonus into the player's "player_money" (when there is a player). Answers the
    // trophy newly earned, or null. With a player, the earned counter alone says whether the
    // trophy was already awarded; a flag set silently by checkAllTrophies does not.
    gTrophy* awardTrophy(const std::string& name, const gTrophyCondition& value,
                         gPlayer_Solitaire* player);
    // Works every earned flag out again from the player's values, silently: nothing is
    // queued and nothing is paid. Nothing happens without a player.
    void checkAllTrophies(const gPlayer_Solitaire* player, const gLevelCatalogue& catalogue);

    // Earned trophies waiting to be shown: the newest at the front, the next to show at the
    // back (so they are shown in the order they were earned).
    std::deque<gTrophy*>& earnedQueue() { return earned_; }
    // Removes and answers the next trophy to show, or null.
    gTrophy* takeNextEarned();

private:
    std::vector<std::unique_ptr<gTrophy>> trophies_;
    std::deque<gTrophy*> earned_;
};

} // namespace game
