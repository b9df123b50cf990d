// pinfall-data players: the players file, for players and support.
//
//   pinfall-data players print FILE   the file as JSON on standard output
//   pinfall-data players check FILE   exit 0 when whole, else 1 and where and what is damaged
//   pinfall-data players set FILE NAME COUNTER VALUE
//                                     sets one counter of a player (support, and the tests that
//                                     need a player with coins); the old file is kept as .bak
#include "tools/data/players_command.h"

#include "engine/platform/durable_file.h"
#include "game/progression/player_list.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::gPlayer_Solitaire;

// Large enough for any real players file; the game refuses larger ones too.
constexpr size_t kMaxFileSize = 64u << 20;

// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t utf8Length(const std::string& text, size_t i) {
    // Widened through unsigned char because a plain char may be signed, and a lead such as 0xE2
    // would then compare as negative.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    // The lead byte alone gives the length. 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1
    // could only start overlong forms, and 0xF5 upwards would pass U+10FFFF, so all of these give
    // 0.
    size_t length = lead < 0x80                   ? 1
                    : lead >= 0xC2 && lead < 0xE0 ? 2
                    : lead >= 0xE0 && lead < 0xF0 ? 3
                    : lead >= 0xF0 && lead < 0xF5 ? 4
                                                  : 0;
    // Checked before the loop below reads ahead: a 0xC3 as the last byte wants two bytes where one
    // is left, and is refused here.
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    unsigned char second = length > 1 ? byte(i + 1) : 0;
    // Some sequences are well formed but still not UTF-8: after 0xE0 or 0xF0 a low second byte is
    // an overlong form, after 0xED a high one is a surrogate (ED A0 80 would be U+D800), and after
    // 0xF4 a high one lies beyond U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
        return 0;
    }
    return length;
}

// A JSON string; bytes that are not UTF-8 become U+FFFD.
std::string quote(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = utf8Length(text, i);
        if (length == 0) {
            // Only one byte is skipped, so reading picks up again at the next valid character: E2
            // 82 41 gives two replacement marks and then "A".
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out.append(text, i, length);
        }
        i += length;
    }
    return out + "\"";
}

// Nine significant digits are enough to tell any two floats apart. Infinity and NaN print as words
// containing an "n", which no finite number does, so the letter search turns them into null.
std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    std::string out = text;
    // JSON has no words for these.
    return out.find_first_of("ni") != std::string::npos ? "null" : out;
}

// Tries the stored types one after another and calls itself for the items of maps and arrays. A
// value of any other type, an empty one included, ends as null, so the output stays valid JSON.
std::string value(const TAM::gAny& any) {
    if (const int32_t* i = any.as<int32_t>()) {
        return std::to_string(*i);
    }
    if (const bool* b = any.as<bool>()) {
        return *b ? "true" : "false";
    }
    if (const double* d = any.as<double>()) {
        return number(*d);
    }
    if (const std::string* s = any.as<std::string>()) {
        return quote(*s);
    }
    if (const TAM::gAnyMap* map = any.as<TAM::gAnyMap>()) {
        std::string out = "{";
        for (const auto& [key, item] : *map) {
            // The string holds just the opening bracket until the first item is in, so a size
            // above 1 means that a comma is due.
            out += (out.size() > 1 ? ", " : "") + quote(key) + ": " + value(item);
        }
        return out + "}";
    }
    if (const TAM::gAnyArray* array = any.as<TAM::gAnyArray>()) {
        std::string out = "[";
        for (const TAM::gAny& item : *array) {
            out += (out.size() > 1 ? ", " : "") + value(item);
        }
        return out + "]";
    }
    return "null";
}

// One object per pack, in list order. The score is not a field of the record: packScore() works it
// out from the record on each call.
std::string packs(const game::gPackList& list) {
    std::string out = "[";
    for (const game::gPackRecord& record : list) {
        if (out.size() > 1) {
            out += ", ";
        }
        out += "{\"name\": " + quote(record.name) +
               ", \"last_level\": " + std::to_string(record.lastLevel) + ", \"levels\": [";
        for (size_t i = 0; i < record.levels.size(); ++i) {
            const game::gLevelInfo& level = record.levels[i];
            // The std::string is needed here, as two character pointers cannot be added.
            out += std::string(i > 0 ? ", " : "") +
                   "{\"open\": " + (level.isOpen ? "true" : "false") + ", \"rolls\": [";
            for (size_t r = 0; r < level.progress.size(); ++r) {
                out += (r > 0 ? ", " : "") + std::to_string(level.progress[r]);
            }
            out += "]}";
        }
        out += "], \"score\": " + std::to_string(game::packScore(record)) + "}";
    }
    return out + "]";
}

std::string player(const gPlayer_Solitaire& profile) {
    std::ostringstream out;
    out << "{\"name\": " << quote(profile.nameUtf8())
        << ", \"sound_volume\": " << number(profile.soundVolume())
        << ", \"music_volume\": " << number(profile.musicVolume())
        << ", \"passed_tutorial\": " << (profile.passedTutorial() ? "true" : "false")
        << ", \"game_cursor\": " << (profile.gameCursor() ? "true" : "false") << ", \"items\": {";
    // The stream cannot be asked for its length as the strings above are, so a flag decides about
    // the comma.
    bool first = true;
    for (const auto& [name, count] : profile.items()) {
        out << (first ? "" : ", ") << quote(name) << ": " << count;
        first = false;
    }
    // Wrapped in a gAny so that value() can print the counters whatever types they hold.
    out << "}, \"counters\": " << value(TAM::gAny(profile.counters().entries()))
        << ", \"difficulty\": " << profile.difficulty()
        << ", \"packs\": {\"easy\": " << packs(profile.easyPacks())
        << ", \"hard\": " << packs(profile.hardPacks()) << "}}";
    return out.str();
}

// Returns the exit status 1, so that a caller can report and leave in one statement.
int fail(const std::string& message) {
    std::cerr << "pinfall-data: " << message << "\n";
    return 1;
}

} // namespace

// The three verbs share one path: check the words, read the file, parse it, then act. A damaged
// file stops every verb before it acts, so "print" never shows half a list and "set" never writes
// one back.
int runPlayers(const std::vector<std::string>& args) {
    // "set" takes five words, the other two verbs take two. Any other form returns 2 before a file
    // is touched.
    bool setting = args.size() == 5 && args[0] == "set";
    if (!setting && (args.size() != 2 || (args[0] != "print" && args[0] != "check"))) {
        return 2;
    }
    const std::string& verb = args[0];
    const std::string& path = args[1];
    std::vector<uint8_t> bytes;
    switch (TAM::platform::readFileBounded(path, kMaxFileSize, bytes)) {
    case TAM::platform::ReadResult::Ok:
        break;
    case TAM::platform::ReadResult::Missing:
        return fail(path + ": no such file");
    case TAM::platform::ReadResult::TooLarge:
        return fail(path + ": damaged: larger than any players file");
    default:
        return fail(path + ": cannot be read");
    }
    game::gPlayerList list;
    game::gPlayersFileStatus status = game::readPlayersFile(bytes.data(), bytes.size(), list);
    if (!status.whole) {
        return fail(path + ": damaged at byte " + std::to_string(status.errorOffset) + ": " +
                    status.error);
    }
    // Reading and parsing have already passed, and that is all "check" asks.
    if (verb == "check") {
        return 0;
    }
    if (setting) {
        game::gPlayer_Solitaire* target = nullptr;
        // Names are compared byte for byte as UTF-8. The search runs to the end, so of several
        // players with the same name the last one is changed.
        for (size_t i = 0; i < list.size(); ++i) {
            if (list.at(i)->nameUtf8() == args[2]) {
                target = list.at(i);
            }
        }
        if (target == nullptr) {
            return fail(path + ": no player " + args[2]);
        }
        char* end = nullptr;
        long value = std::strtol(args[4].c_str(), &end, 10);
        // The whole word must be a number: for "12x" end stops at the "x" and the word is refused.
        // An empty word needs its own test, because strtol leaves end on the terminator and
        // returns 0, which would pass as a count.
        if (args[4].empty() || *end != '\0' || value < 0 || value > INT32_MAX) {
            return fail(args[3] + " " + args[4] + ": not a count");
        }
        // The game would bring such a value back into its range on reading; refuse it here.
        if (const game::gCounterRange* range = game::counterRange(args[3]);
            range != nullptr && (value < range->minimum || value > range->maximum)) {
            return fail(args[3] + " " + args[4] + ": outside its range " +
                        std::to_string(range->minimum) + " to " + std::to_string(range->maximum));
        }
        // The cast loses nothing, since the value was held to 0 to INT32_MAX above. A counter
        // without a known range takes any value in those bounds. So far only the list in memory
        // has changed.
        target->setCounter(args[3], static_cast<int32_t>(value));
        std::vector<uint8_t> written;
        std::string error;
        // The list is turned into bytes first, and the file is replaced only if that worked.
        // Whichever step fails leaves its reason in error.
        if (!game::writePlayersFile(list, written, error) ||
            !TAM::platform::replaceFileDurably(path, written.data(), written.size(), path + ".bak",
                                               error)) {
            return fail(path + ": " + error);
        }
        return 0;
    }
    std::string out = "{\"current\": ";
    // The current player is given by name, or as null when the list has none.
    out += list.current() != nullptr ? quote(list.current()->nameUtf8()) : "null";
    out += ", \"players\": [";
    for (size_t i = 0; i < list.size(); ++i) {
        out += (i > 0 ? ", " : "") + player(*list.at(i));
    }
    out += "]}\n";
    std::cout << out;
    return 0;
}
