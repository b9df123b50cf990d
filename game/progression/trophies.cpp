/*
 * Reads trophy definitions and decides when a player has earned one. A value passes from the
 * manager, through the trophy found by name, to evaluate, whose result counts as met from 1 up.
 * awardTrophy is the path with effects: it queues the trophy, records it in a player counter and
 * pays the bonus, while checkAllTrophies only sets flags. Both work on the same flags, but for a
 * player the counter decides whether the award was already made. The queue holds plain pointers to
 * trophies the manager owns.
 */
#include "game/progression/trophies.h"

#include "game/progression/level_catalogue.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace game {

namespace {

int32_t typeFromText(const char* text) {
    if (std::strcmp(text, "float") == 0) {
        return gTrophyCondition::Float;
    }
    if (std::strcmp(text, "int") == 0) {
        return gTrophyCondition::Int;
    }
    if (std::strcmp(text, "uint") == 0) {
        return gTrophyCondition::Uint;
    }
    // Any other text, including the same words in capitals, is taken as a bool.
    return gTrophyCondition::Bool;
}

int32_t operatorFromText(const char* text) {
    static const struct {
        const char* text;
        int32_t op;
    } kOperators[] = {{">", gTrophyCondition::Greater},  {"<", gTrophyCondition::Less},
                      {"==", gTrophyCondition::Equal},   {"!=", gTrophyCondition::NotEqual},
                      {">=", gTrophyCondition::AtLeast}, {"<=", gTrophyCondition::AtMost}};
    for (const auto& entry : kOperators) {
        if (std::strcmp(text, entry.text) == 0) {
            return entry.op;
        }
    }
    return gTrophyCondition::AtLeast;
}

// "V op K" for the comparisons that give 0 or 1.
template <typename T> double compare(int32_t op, T v, T k) {
    switch (op) {
    case gTrophyCondition::Greater:
        return v > k;
    case gTrophyCondition::Less:
        return v < k;
    case gTrophyCondition::NotEqual:
        return v != k;
    case gTrophyCondition::AtMost:
        return v <= k;
    // Equal and AtLeast do not get here: evaluate sends them to ratio, or compares the bools
    // directly.
    default:
        return 0;
    }
}

// "==" and ">=" on numbers are V / K, met once V has reached K. A target of 0 would divide by
// zero: it is met once the value has reached it, that is for any value not below 0.
template <typename T> double ratio(T v, T k) {
    // An unsigned value is never below 0, so a uint target of 0 is met at the first check.
    if (k == 0) {
        return v >= 0 ? 1.0 : 0.0;
    }
    if constexpr (std::is_same_v<T, float>) {
        // Floats keep the fraction: 2.5 of 5 gives 0.5, short of the 1 that gTrophy::check asks
        // for.
        return static_cast<double>(v) / static_cast<double>(k);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        // Widened: INT32_MIN / -1 does not fit.
        return static_cast<double>(int64_t{v} / int64_t{k});
    } else {
        // Integer division drops the fraction: 2 of 3 gives 0, 3 to 5 of 3 give 1, and 7 of 3
        // gives 2, which is met as well.
        return static_cast<double>(v / k);
    }
}

double evaluate(const gTrophyCondition& k, const gTrophyCondition& v) {
    // The names must be identical. Values from ofInt and ofBool have an empty name, so they can
    // only meet conditions that have none.
    if (k.name != v.name) {
        return 0;
    }
    bool divides = k.op == gTrophyCondition::Equal || k.op == gTrophyCondition::AtLeast;
    // The condition's type picks the field to read; the value's own type is not consulted.
    // ofInt(5) tested against a float condition is read as 0, because ofInt fills intValue alone.
    switch (k.valueType) {
    case gTrophyCondition::Float:
        return divides ? ratio(v.floatValue, k.floatValue)
                       : compare(k.op, v.floatValue, k.floatValue);
    case gTrophyCondition::Int:
        return divides ? ratio(v.intValue, k.intValue) : compare(k.op, v.intValue, k.intValue);
    case gTrophyCondition::Uint:
        return divides ? ratio(v.uintValue, k.uintValue) : compare(k.op, v.uintValue, k.uintValue);
    default:
        if (divides) {
            // For bools both operators mean equality, so a target of false is met by false.
            return v.boolValue == k.boolValue ? 1 : 0;
        }
        return compare(k.op, static_cast<int>(v.boolValue), static_cast<int>(k.boolValue));
    }
}

} // namespace

gTrophyCondition gTrophyCondition::ofInt(int32_t value) {
    gTrophyCondition condition;
    condition.intValue = value;
    condition.valueType = Int;
    return condition;
}

gTrophyCondition gTrophyCondition::ofBool(bool value) {
    gTrophyCondition condition;
    condition.boolValue = value;
    condition.valueType = Bool;
    return condition;
}

void gTrophy::read(pugi::xml_node element) {
    name_ = element.attribute("name").as_string();
    platformId_ = element.attribute("gc_id").as_string();
    description_ = element.attribute("desc").as_string();
    imageOpen_ = element.attribute("image_open").as_string();
    imageClosed_ = element.attribute("image_close").as_string();
    bonus_ = element.attribute("bonus").as_int(0);
    for (pugi::xml_node node = element.child("condition"); node; node = node.next_sibling()) {
        pugi::xml_attribute type = node.attribute("value_type");
        pugi::xml_attribute value = node.attribute("value");
        pugi::xml_attribute op = node.attribute("operator");
        // A condition lacking one of the three is dropped. If that leaves the trophy with none,
        // check refuses it every time.
        if (!type || !value || !op) {
            continue;
        }
        gTrophyCondition condition;
        condition.name = node.attribute("name").as_string();
        condition.valueType = typeFromText(type.value());
        condition.op = operatorFromText(op.value());
        switch (condition.valueType) {
        case gTrophyCondition::Float:
            condition.floatValue = value.as_float();
            break;
        case gTrophyCondition::Int:
            condition.intValue = value.as_int();
            break;
        case gTrophyCondition::Uint:
            condition.uintValue = value.as_uint();
            break;
        default:
            condition.boolValue = TAM::xmlFlag(value.value());
        }
        conditions_.push_back(condition);
    }
}

bool gTrophy::check(const gTrophyCondition& value) {
    // An already earned trophy answers false, which lets callers tell a new award from an old one.
    // Exactly one condition is required: with none or several, nothing is earned here.
    if (earned_ || conditions_.size() != 1) {
        return false;
    }
    if (evaluate(conditions_.front(), value) >= 1.0) {
        earned_ = true;
    }
    return earned_;
}

bool gTrophyManager::load(pugi::xml_node root) {
    if (!root) {
        return false;
    }
    for (pugi::xml_node element : root.children()) {
        // Text or comments between the elements can be nodes too and would otherwise become
        // nameless trophies.
        if (element.type() != pugi::node_element) {
            continue;
        }
        auto trophy = std::make_unique<gTrophy>();
        trophy->read(element);
        // Each trophy has its own allocation, so pointers in the earned queue survive the vector's
        // growth in a later load.
        trophies_.push_back(std::move(trophy));
    }
    return true;
}

gTrophy* gTrophyManager::find(const std::string& name) const {
    for (const auto& trophy : trophies_) {
        if (trophy->name() == name) {
            return trophy.get();
        }
    }
    return nullptr;
}

bool gTrophyManager::check(const std::string& name, const gTrophyCondition& value) {
    gTrophy* trophy = find(name);
    return trophy != nullptr && trophy->check(value);
}

void gTrophyManager::resetAll() {
    // Only the flags are cleared; the queue and the player's earned counters stay.
    for (const auto& trophy : trophies_) {
        trophy->setEarned(false);
    }
}

std::string earnedCounterName(const std::string& trophyName) {
    return "earned_" + trophyName;
}

gTrophy* gTrophyManager::awardTrophy(const std::string& name, const gTrophyCondition& value,
                                     gPlayer_Solitaire* player) {
    gTrophy* trophy = find(name);
    if (trophy == nullptr) {
        return nullptr;
    }
    // Earned once, earned for good: coins spent below a money trophy's mark must neither take
    // it away nor pay its bonus again when the mark is reached once more.
    if (player != nullptr && player->counter(earnedCounterName(name)) != 0) {
        trophy->setEarned(true);
        return nullptr;
    }
    // A flag the last selection worked out silently is not an award: a player who reached the
    // mark without being told and paid (the cups, once missed in play) is told and paid now.
    // A value below the mark leaves the flag as it was.
    bool flagged = trophy->earned();
    // check refuses a trophy whose flag is set, so the flag is lowered for the test. Without a
    // player there is no counter to consult, so the flag stays up and blocks a second award.
    if (player != nullptr) {
        trophy->setEarned(false);
    }
    if (!trophy->check(value)) {
        trophy->setEarned(flagged);
        return nullptr;
    }
    earned_.push_front(trophy);
    // Say a trophy with a bonus of 50 was flagged silently and its counter is 0: it is queued, the
    // counter becomes 1 and 50 is paid. The next call with this player stops at the counter.
    if (player != nullptr) {
        player->setCounter(earnedCounterName(name), 1);
        player->addCounter(kPlayerMoney, trophy->bonus());
    }
    return trophy;
}

void gTrophyManager::checkAllTrophies(const gPlayer_Solitaire* player,
                                      const gLevelCatalogue& catalogue) {
    if (player == nullptr) {
        return;
    }
    // Flags left by the previous player must go first: the checks below can raise a flag but not
    // lower one.
    resetAll();
    static const struct {
        const char* prefix;
        const char* counter;
    } kCounted[] = {{"tr_shuffle_", kPlayerShuffleCounter},
                    {"tr_joker_", kPlayerJokerCounter},
                    {"tr_slots", kPlayerSlotsAmount},
                    {"tr_strike_", kPlayerStrikeCounterMax},
                    {"tr_money_", kPlayerMoney}};
    for (const auto& entry : kCounted) {
        gTrophyCondition value = gTrophyCondition::ofInt(player->counter(entry.counter));
        // This name is used whole; the other prefixes get 1 to 3 appended, as in "tr_money_2".
        if (std::strcmp(entry.prefix, "tr_slots") == 0) {
            check("tr_slots", value);
            continue;
        }
        for (int tier = 1; tier <= 3; ++tier) {
            // A tier that was not loaded is no error, since check answers false for an unknown
            // name.
            check(entry.prefix + std::to_string(tier), value);
        }
    }
    check("tr_junior_cup", gTrophyCondition::ofBool(catalogue.allPacksReached(player, 0)));
    check("tr_pro_cup", gTrophyCondition::ofBool(catalogue.allPacksReached(player, 1)));
    for (int tier = 1; tier <= 3; ++tier) {
        check("tr_junior_300_" + std::to_string(tier),
              gTrophyCondition::ofInt(player->perfectPacks(300, kEasy)));
    }
    for (int tier = 1; tier <= 3; ++tier) {
        check("tr_pro_300_" + std::to_string(tier),
              gTrophyCondition::ofInt(player->perfectPacks(300, kHard)));
    }
    // Runs after the checks so that the counters have the last word. With a money mark of 1000, a
    // player who earned the trophy and now has 400 fails the check above but gets the flag here.
    for (const auto& trophy : trophies_) {
        if (player->counter(earnedCounterName(trophy->name())) != 0) {
            trophy->setEarned(true);
        }
    }
}

gTrophy* gTrophyManager::takeNextEarned() {
    if (earned_.empty()) {
        return nullptr;
    }
    // Awards go in at the front: after A, B and C the queue is C, B, A, and the back gives A. The
    // trophy's flag stays set.
    gTrophy* next = earned_.back();
    earned_.pop_back();
    return next;
}

} // namespace game
