/*
 * Turns chord symbols into pitch-class data and lays a progression out in beats. parseProgression
 * splits the text into bars and hands each word to parseChord, which reads a root letter, an
 * optional accidental and a quality looked up in a fixed interval table. The resulting Chord keeps
 * the raw intervals; scale() and tones() add the root and fold into 0..11 on request. The mode is
 * picked by testing which intervals are present, so the table steers melody notes as well as chord
 * tones.
 */
#include "tools/bake/sounds/chords.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace bake {

namespace {

const std::map<std::string, std::vector<int>>& qualities() {
    // Intervals past the octave stay unreduced: a ninth is 14, not 2. The quality tests look for
    // exact numbers, so the 15 in 7#9 isn't taken for a minor third (3) and the chord stays
    // dominant.
    static const std::map<std::string, std::vector<int>> table = {
        {"", {0, 4, 7}},
        {"6", {0, 4, 7, 9}},
        {"69", {0, 4, 7, 9, 14}},
        {"maj7", {0, 4, 7, 11}},
        {"maj9", {0, 4, 7, 11, 14}},
        {"maj7#11", {0, 4, 7, 11, 18}},
        {"m", {0, 3, 7}},
        {"m6", {0, 3, 7, 9}},
        {"m7", {0, 3, 7, 10}},
        {"m9", {0, 3, 7, 10, 14}},
        {"m11", {0, 3, 7, 10, 14, 17}},
        {"m7b5", {0, 3, 6, 10}},
        {"dim7", {0, 3, 6, 9}},
        {"7", {0, 4, 7, 10}},
        {"9", {0, 4, 7, 10, 14}},
        {"13", {0, 4, 7, 10, 14, 21}},
        {"7b9", {0, 4, 7, 10, 13}},
        {"7#9", {0, 4, 7, 10, 15}},
        {"7#5", {0, 4, 8, 10}},
        {"7sus4", {0, 5, 7, 10}},
    };
    return table;
}

int mod12(int v) {
    // % keeps the sign of its left operand, so adding 12 and reducing again lifts negatives: -1
    // becomes 11.
    return ((v % 12) + 12) % 12;
}

} // namespace

bool Chord::minor() const {
    return std::find(intervals.begin(), intervals.end(), 3) != intervals.end() &&
           std::find(intervals.begin(), intervals.end(), 7) != intervals.end();
}

bool Chord::halfDiminished() const {
    return std::find(intervals.begin(), intervals.end(), 6) != intervals.end() &&
           std::find(intervals.begin(), intervals.end(), 3) != intervals.end();
}

bool Chord::dominant() const {
    return std::find(intervals.begin(), intervals.end(), 4) != intervals.end() &&
           std::find(intervals.begin(), intervals.end(), 10) != intervals.end();
}

std::vector<int> Chord::scale() const {
    std::vector<int> steps;
    if (halfDiminished()) {
        steps = {0, 1, 3, 5, 6, 8, 10}; // locrian
    } else if (minor()) {
        steps = {0, 2, 3, 5, 7, 9, 10}; // dorian
    } else if (dominant()) {
        // 13 is the flat ninth, an octave up. It selects a scale with 1 and 8 in place of 2 and 9,
        // so D7b9 (root 2) yields 2, 3, 6, 7, 9, 10, 0.
        bool flat9 = std::find(intervals.begin(), intervals.end(), 13) != intervals.end();
        steps =
            flat9 ? std::vector<int>{0, 1, 4, 5, 7, 8, 10} : std::vector<int>{0, 2, 4, 5, 7, 9, 10};
    } else {
        steps = {0, 2, 4, 5, 7, 9, 11}; // major
    }
    std::vector<int> out;
    for (int s : steps) {
        out.push_back(mod12(root + s));
    }
    return out;
}

std::vector<int> Chord::tones() const {
    std::vector<int> out;
    for (int i : intervals) {
        out.push_back(mod12(root + i));
    }
    return out;
}

std::optional<Chord> parseChord(const std::string& symbol) {
    static const int letters[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (symbol.empty() || symbol[0] < 'A' || symbol[0] > 'G') {
        return std::nullopt;
    }
    Chord c;
    c.symbol = symbol;
    c.root = letters[symbol[0] - 'A'];
    size_t pos = 1;
    if (pos < symbol.size() && (symbol[pos] == 'b' || symbol[pos] == '#')) {
        // Folding matters at the edges: Cb goes from 0 to -1 and lands on 11, B# from 11 to 12 and
        // lands on 0.
        c.root = mod12(c.root + (symbol[pos] == 'b' ? -1 : 1));
        ++pos;
    }
    // The rest must match a table key exactly, case included: Bbm6 has root 10 and looks up "m6".
    auto it = qualities().find(symbol.substr(pos));
    if (it == qualities().end()) {
        return std::nullopt;
    }
    c.intervals = it->second;
    return c;
}

std::vector<ChordSpan> parseProgression(const std::string& text, int beatsPerBar, int repeats) {
    std::vector<std::vector<Chord>> bars;
    std::stringstream in(text);
    std::string bar;
    while (std::getline(in, bar, '|')) {
        std::istringstream words(bar);
        std::string w;
        std::vector<Chord> chords;
        while (words >> w) {
            auto c = parseChord(w);
            if (!c) {
                std::fprintf(stderr, "unknown chord '%s'\n", w.c_str());
                return {};
            }
            chords.push_back(*c);
        }
        // A bar without words is dropped and takes no time, so doubled bar lines add no silence.
        if (!chords.empty()) {
            bars.push_back(chords);
        }
    }
    std::vector<ChordSpan> spans;
    double beat = 0;
    for (int r = 0; r < repeats; ++r) {
        for (const auto& chords : bars) {
            // With four beats, "Gm7 C7" gives each chord 2. Empty bars were dropped above, so the
            // divisor is at least 1.
            double each = double(beatsPerBar) / chords.size();
            for (const auto& c : chords) {
                spans.push_back({beat, each, c});
                beat += each;
            }
        }
    }
    return spans;
}

} // namespace bake
