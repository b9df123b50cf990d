/*
 * Finds the problems of a level or settings text and gives each the line it is on. checkText
 * parses the text, decides which of the two it is and runs a Checker over it, which gathers the
 * problems, caps each kind and finally adds a line for those left out. For a level, the id check
 * has to run first, because the link and cycle checks look cards up in the table it fills.
 * readLevelFile and parseLevel are the shorter way for callers that only need a playable level:
 * they stop at the first problem.
 */
#include "tools/level/level_check.h"

#include "engine/platform/files.h"
#include "game/gameplay/level_file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <unordered_set>

namespace level_tool {

namespace {

// What a player sees of a card: the baked card body, without the cell's shadow margin.
constexpr float kCardWidth = 72.0f;
constexpr float kCardHeight = 104.0f;
constexpr float kPictureWidth = 1024.0f;
constexpr float kPictureHeight = 768.0f;
constexpr int32_t kPins = 10;

// Where each line starts, so the line of an offset is a binary search, not a count from the
// start of the file.
class Lines {
public:
    explicit Lines(const std::string& text) {
        starts_.push_back(0);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                starts_.push_back(i + 1);
            }
        }
    }
    int32_t lineAt(ptrdiff_t offset) const {
        if (offset < 0) {
            return 1;
        }
        // The number of starts at or before the offset is the line. For "ab" newline "cd" the
        // starts are 0 and 3: offset 2, the newline itself, gives 1 and offset 3 gives 2.
        auto after = std::upper_bound(starts_.begin(), starts_.end(), static_cast<size_t>(offset));
        return static_cast<int32_t>(after - starts_.begin());
    }

private:
    std::vector<size_t> starts_;
};

// Made for one text: the id table and the counts per kind build up over the checks and are not
// reset.
class Checker {
public:
    explicit Checker(const std::string& text) : lines_(text) {}

    int32_t lineAt(ptrdiff_t offset) const { return lines_.lineAt(offset); }
    // Each kind of problem (its first words name it) is listed kMaxProblemsPerKind times at
    // most; the rest are counted.
    void error(const char* kind, ptrdiff_t offset, const std::string& message) {
        add(kind, true, offset, message);
    }
    void warning(const char* kind, ptrdiff_t offset, const std::string& message) {
        add(kind, false, offset, message);
    }
    // The counts of the problems left out, one line each.
    // Whether a problem of that kind would still be listed (to skip building its message).
    bool listing(const char* kind) const {
        auto found = listed_.find(kind);
        return found == listed_.end() || found->second < kMaxProblemsPerKind;
    }
    // Call once, after the last check, since it turns the final counts into problems. With a limit
    // of 20, 25 duplicate ids give 20 entries and "5 more of this kind".
    void addLeftOut() {
        for (const auto& [kind, left] : leftOut_) {
            problems.push_back({left.line, left.error,
                                std::to_string(left.count) + " more of this kind: " + kind});
        }
    }

    void checkLevel(const game::sgLevelData& level);
    void checkSettings(const pugi::xml_node& root);

    std::vector<Problem> problems;

private:
    void checkIds(const game::sgLevelData& level);
    void checkRelations(const game::sgLevelData& level);
    void checkCycles(const game::sgLevelData& level);
    void checkPlaces(const game::sgLevelData& level);

    struct LeftOut {
        int32_t line = 1;
        bool error = true;
        size_t count = 0;
    };
    void add(const char* kind, bool isError, ptrdiff_t offset, const std::string& message) {
        // The kind is stored as a string, so equal texts share one count wherever the literal
        // stands. One kind should keep one spelling, or it gets two limits.
        size_t& listed = listed_[kind];
        if (listed < kMaxProblemsPerKind) {
            ++listed;
            problems.push_back({lineAt(offset), isError, message});
            return;
        }
        LeftOut& left = leftOut_[kind];
        // The first problem left out sets the line and severity of the summary; later ones only
        // add to the count.
        if (left.count++ == 0) {
            left.line = lineAt(offset);
            left.error = isError;
        }
    }

    Lines lines_;
    // From an id to the index of the first card that has it. Filled by checkIds; cards without an
    // id are not in it.
    std::map<int32_t, size_t> firstById_;
    std::map<std::string, size_t> listed_;
    std::map<std::string, LeftOut> leftOut_;
};

std::string cardName(const game::sgLevelCard& card) {
    return card.id == -1 ? std::string("a card without id") : "card " + std::to_string(card.id);
}

void Checker::checkIds(const game::sgLevelData& level) {
    for (size_t i = 0; i < level.cards.size(); ++i) {
        const game::sgLevelCard& card = level.cards[i];
        // An id of -1 stands for no id, so several such cards are not duplicates of each other.
        if (card.id == -1) {
            continue;
        }
        // emplace leaves an existing entry alone, so with duplicates every link resolves to the
        // first card of that id.
        auto [it, fresh] = firstById_.emplace(card.id, i);
        if (!fresh) {
            error("a duplicate id", card.offset,
                  "duplicate id " + std::to_string(card.id) + " (first on line " +
                      std::to_string(lineAt(level.cards[it->second].offset)) + ")");
        }
    }
}

void Checker::checkRelations(const game::sgLevelData& level) {
    // Describes one link list and its counterpart, so a single loop checks both directions.
    struct Side {
        const char* name;
        const char* mirror;
        const std::vector<int32_t>& (*ids)(const game::sgLevelCard&);
        const std::vector<ptrdiff_t>& (*offsets)(const game::sgLevelCard&);
    };
    const Side sides[] = {
        {"under", "over",
         [](const game::sgLevelCard& c) -> const std::vector<int32_t>& { return c.under; },
         [](const game::sgLevelCard& c) -> const std::vector<ptrdiff_t>& {
             return c.underOffsets;
         }},
        {"over", "under",
         [](const game::sgLevelCard& c) -> const std::vector<int32_t>& { return c.over; },
         [](const game::sgLevelCard& c) -> const std::vector<ptrdiff_t>& { return c.overOffsets; }},
    };
    // Every link as (card index, id), so a mirror is found in constant time however long the
    // lists are.
    auto key = [](size_t index, int32_t id) {
        // The cast to uint32_t keeps a negative id in the low half; widened directly, its sign
        // bits would overwrite the index.
        return (static_cast<uint64_t>(index) << 32) | static_cast<uint32_t>(id);
    };
    std::unordered_set<uint64_t> overLinks, underLinks;
    for (size_t i = 0; i < level.cards.size(); ++i) {
        for (int32_t id : level.cards[i].over) {
            overLinks.insert(key(i, id));
        }
        for (int32_t id : level.cards[i].under) {
            underLinks.insert(key(i, id));
        }
    }
    for (const game::sgLevelCard& card : level.cards) {
        for (const Side& side : sides) {
            const std::vector<int32_t>& ids = side.ids(card);
            for (size_t k = 0; k < ids.size(); ++k) {
                // The offsets run parallel to the ids, entry k of one belonging to entry k of the
                // other, so the problem gets the line of the link and not of the card.
                ptrdiff_t at = side.offsets(card)[k];
                auto other = firstById_.find(ids[k]);
                if (other == firstById_.end()) {
                    error("a link to an id no card has", at,
                          "<" + std::string(side.name) + "> of " + cardName(card) + " names id " +
                              std::to_string(ids[k]) + ", which no card has");
                    continue;
                }
                // If card 5 has <under>7, the mirror is <over>5 in card 7, so the pair of card 7's
                // index and id 5 is looked up in overLinks.
                const std::unordered_set<uint64_t>& mirrors =
                    std::string(side.mirror) == "over" ? overLinks : underLinks;
                bool mirrored = mirrors.count(key(other->second, card.id)) != 0;
                if (!mirrored) {
                    error("a link without its mirror", at,
                          cardName(card) + " has <" + side.name + ">" + std::to_string(ids[k]) +
                              "</" + side.name + ">, but card " + std::to_string(ids[k]) +
                              " has no <" + side.mirror + ">" +
                              (card.id == -1 ? std::string("?") : std::to_string(card.id)) + "</" +
                              side.mirror + ">");
                }
            }
        }
    }
}

void Checker::checkCycles(const game::sgLevelData& level) {
    // A card lies on the cards of its under list and under the cards of its over list; both
    // lists give the relation "lies on". A cycle can never be cleared.
    size_t n = level.cards.size();
    // below[i] holds the indices of the cards that card i lies on. Indices are used because ids
    // may be missing or repeated.
    std::vector<std::vector<size_t>> below(n);
    for (size_t i = 0; i < n; ++i) {
        const game::sgLevelCard& card = level.cards[i];
        for (int32_t id : card.under) {
            auto it = firstById_.find(id);
            if (it != firstById_.end()) {
                below[i].push_back(it->second);
            }
        }
        for (int32_t id : card.over) {
            auto it = firstById_.find(id);
            // A card without an id gets no edge leading to it here, and no under list can resolve
            // to it either, so it can't be part of a cycle.
            if (it != firstById_.end() && card.id != -1) {
                below[it->second].push_back(i);
            }
        }
    }
    for (auto& edges : below) {
        // A properly mirrored link adds the same edge from both of its cards. Without removing the
        // repeats, a cycle through it could be reported twice.
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    }
    // Depth-first, without recursion: 0 unseen, 1 on the path, 2 done.
    std::vector<int> mark(n, 0);
    // The cards marked 1, in the order they were entered; it grows and shrinks together with the
    // stack below.
    std::vector<size_t> path;
    for (size_t start = 0; start < n; ++start) {
        if (mark[start] != 0) {
            continue;
        }
        std::vector<std::pair<size_t, size_t>> stack{{start, 0}};
        mark[start] = 1;
        path.assign(1, start);
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            // All edges of this card are followed, so it leaves the path. Reaching it again later
            // (mark 2) can't close a cycle and is ignored.
            if (next == below[node].size()) {
                mark[node] = 2;
                stack.pop_back();
                path.pop_back();
                continue;
            }
            // Takes the edge and advances before anything is pushed: emplace_back may move the
            // stack's storage, after which node and next must not be used.
            size_t to = below[node][next++];
            // Past the limit the cycle still has to be counted for the summary, but the search
            // through the path and the chain text are saved.
            if (mark[to] == 1 && !listing("a cycle")) {
                error("a cycle", level.cards[to].offset, ""); // counted only
            } else if (mark[to] == 1) {
                // The cycle is the part of the path from the repeated card on. With the path 3, 5,
                // 9 and an edge from 9 to 5 the chain reads "5 -> 9 -> 5".
                auto from = std::find(path.begin(), path.end(), to);
                std::string chain;
                for (auto it = from; it != path.end(); ++it) {
                    chain += std::to_string(level.cards[*it].id) + " -> ";
                }
                chain += std::to_string(level.cards[to].id);
                error("a cycle", level.cards[to].offset,
                      "cards lie on each other in a cycle: " + chain);
            } else if (mark[to] == 0) {
                mark[to] = 1;
                path.push_back(to);
                stack.emplace_back(to, 0);
            }
        }
    }
}

void Checker::checkPlaces(const game::sgLevelData& level) {
    for (const game::sgLevelCard& card : level.cards) {
        // This adds to the error below rather than replacing it: a card centred on 0, 0 always has
        // a corner outside the picture.
        if (card.hasX != card.hasY) {
            warning("a card with x or y alone", card.offset,
                    cardName(card) + " has " + (card.hasX ? "x" : "y") + " without " +
                        (card.hasX ? "y" : "x") + ": it lies at 0, 0");
        }
        float x = card.hasX && card.hasY ? card.x : 0.0f;
        float y = card.hasX && card.hasY ? card.y : 0.0f;
        float turn = card.angle * 3.14159265f / 180.0f;
        float c = std::cos(turn), s = std::sin(turn);
        bool inside = std::isfinite(x) && std::isfinite(y) && std::isfinite(turn);
        for (float dx : {-kCardWidth / 2, kCardWidth / 2}) {
            for (float dy : {-kCardHeight / 2, kCardHeight / 2}) {
                // Turns each corner about the card's centre. The picture is a rectangle, so four
                // corners inside mean the whole card is inside. Its edges count as inside: an
                // unturned card at 36, 52 just fits.
                float px = x + dx * c - dy * s, py = y + dx * s + dy * c;
                inside = inside && px >= 0.0f && px <= kPictureWidth && py >= 0.0f &&
                         py <= kPictureHeight;
            }
        }
        if (!inside) {
            std::ostringstream text;
            text << cardName(card) << " at " << x << ", " << y
                 << " reaches outside the 1024 x 768 picture";
            error("a card outside the picture", card.offset, text.str());
        }
        // -1 means that no value is assigned and is accepted.
        if (card.assignedValue != -1 && (card.assignedValue < 0 || card.assignedValue > 51)) {
            error("an assignedValue outside 0 to 51", card.offset,
                  cardName(card) + " has assignedValue " + std::to_string(card.assignedValue) +
                      ", outside 0 to 51");
        }
    }
}

void Checker::checkLevel(const game::sgLevelData& level) {
    // Must come first: the next two checks resolve ids through firstById_.
    checkIds(level);
    checkRelations(level);
    checkCycles(level);
    checkPlaces(level);
    int32_t specials = 0;
    for (const game::sgLevelCard& card : level.cards) {
        specials += card.special ? 1 : 0;
    }
    // The special cards are among those counted, so this is never negative. With 30 cards, 10 of
    // them special, 20 bonus cards pass and 21 are an error.
    int64_t ordinary = static_cast<int64_t>(level.cards.size()) - specials;
    if (static_cast<int64_t>(level.numberOfBonusCards) > ordinary) {
        error("bonus cards", level.offset,
              "numberOfBonusCards " + std::to_string(level.numberOfBonusCards) +
                  " is more than the " + std::to_string(ordinary) + " ordinary cards");
    }
    if (level.numberOfCardsInStockPile < 0) {
        error("stockpile", level.offset, "numberOfCardsInStockPile is negative");
    }
    if (level.levelNumber < 0 || level.levelNumber > 9) {
        warning("levelNumber", level.offset,
                "levelNumber " + std::to_string(level.levelNumber) +
                    " is outside 0 to 9: the level is a pack's first to tenth");
    }
    if (specials != kPins) {
        warning("pins", level.offset,
                std::to_string(specials) + " special cards (the pins), not " +
                    std::to_string(kPins));
    }
}

// Missing elements need no test of their own: pugixml gives empty nodes, whose attributes read as
// the defaults. Without a multiplier element, actions and decrease are both 0 and both problems
// are reported.
void Checker::checkSettings(const pugi::xml_node& root) {
    pugi::xml_node process = root.child("gameprocess");
    pugi::xml_node multiplier = process.child("multipler");
    double reduction = multiplier.attribute("time_reduction").as_double(0.0);
    double decrease = multiplier.attribute("time_decrease").as_double(0.0);
    uint32_t actions = multiplier.attribute("action_to_multipler").as_uint(0);
    ptrdiff_t at = multiplier ? multiplier.offset_debug() : process.offset_debug();
    if (actions == 0) {
        error("multiplier", at,
              "action_to_multipler is 0: the multiplier's percent is not defined");
    }
    if (decrease <= 0.0) {
        warning("multiplier", at, "time_decrease is not positive: the multiplier never grows");
    } else if (reduction > 0.0) {
        // gain(k) = decrease - (k - 1) * reduction is 0 or below from k = decrease / reduction + 1.
        double k = std::ceil(decrease / reduction - 1e-9) + 1.0;
        // With decrease 0.5 and reduction 0.2, k is 3 + 1 = 4: gain(3) is 0.1 and gain(4) is -0.1,
        // so the multiplier stops at 3. The 1e-9 keeps a whole quotient that rounding left
        // slightly too large from going up one more.
        std::ostringstream text;
        text << "the charge an action adds falls to 0 or below at multiplier " << k
             << " (time_decrease " << decrease << ", time_reduction " << reduction
             << "): the multiplier stops at " << (k - 1.0);
        warning("multiplier", at, text.str());
    }
    pugi::xml_node bonuses = process.child("bonuses");
    double sum = 0.0;
    bool player = false;
    for (pugi::xml_node bonus = bonuses.first_child(); bonus; bonus = bonus.next_sibling()) {
        // Only elements count, whatever their name; text between them has no probability.
        if (bonus.type() != pugi::node_element) {
            continue;
        }
        sum += bonus.attribute("probability").as_double(0.0);
        // rfind with position 0 tests the prefix alone, so "player_" further inside a type doesn't
        // match.
        player =
            player || std::string(bonus.attribute("type").as_string()).rfind("player_", 0) == 0;
    }
    // The tolerance allows for rounding in the sum. Chances that add up to 0.99 are reported, and
    // so is a missing table, whose sum is 0.
    if (std::fabs(sum - 1.0) > 1e-4) {
        warning("bonus chances", bonuses ? bonuses.offset_debug() : at,
                "the bonus chances add up to " + std::to_string(sum) + ", not 1");
    }
    if (!player) {
        error("bonus table", bonuses ? bonuses.offset_debug() : at,
              "the bonus table has no \"player_\" type");
    }
}

} // namespace

std::vector<Problem> checkText(const std::string& text) {
    Checker checker(text);
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        checker.error("XML", parsed.offset, std::string("XML: ") + parsed.description());
        return checker.problems;
    }
    pugi::xml_node level = game::levelElement(document);
    // Taken as settings only if there is no level element, so a level is never checked as
    // settings.
    if (!level && document.document_element().child("gameprocess")) {
        checker.checkSettings(document.document_element());
        checker.addLeftOut();
        return checker.problems;
    }
    game::sgLevelData data;
    std::string reason;
    // The checks need the filled data, so a level that can't be read gives this one problem alone.
    if (!game::readLevel(level, data, reason)) {
        checker.error("level", level ? level.offset_debug() : 0, reason);
        return checker.problems;
    }
    checker.checkLevel(data);
    checker.addLeftOut();
    // The checks run one after another, so their problems come out of line order. The stable sort
    // keeps that order within a line, and the summaries, added before it, move to the line of
    // their first omitted problem.
    std::stable_sort(checker.problems.begin(), checker.problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return checker.problems;
}

bool readLevelFile(const std::string& path, std::string& text, Problem& problem) {
    std::string reason;
    if (!TAM::platform::readRegularFile(path, kMaxLevelFileSize, text, reason)) {
        problem = {1, true, "not a level file: " + reason};
        return false;
    }
    return true;
}

// On success the document stays loaded for the caller; the level data read here only serves the
// test and is dropped. The problem is written only on failure.
bool parseLevel(const std::string& text, pugi::xml_document& document, Problem& problem) {
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        problem = {Lines(text).lineAt(parsed.offset), true,
                   std::string("XML: ") + parsed.description()};
        return false;
    }
    pugi::xml_node level = game::levelElement(document);
    game::sgLevelData data;
    std::string reason;
    if (!game::readLevel(level, data, reason)) {
        problem = {Lines(text).lineAt(level ? level.offset_debug() : 0), true, reason};
        return false;
    }
    return true;
}

std::string formatProblem(const std::string& file, const Problem& problem) {
    return file + ":" + std::to_string(problem.line) + ": " +
           (problem.error ? "error: " : "warning: ") + problem.message;
}

} // namespace level_tool
