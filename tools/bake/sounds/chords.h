#pragma once
// Chord symbols of the music recipes ("Fmaj9", "D7b9", "Bbm6", "Bm7b5") and the scales
// melodies are drawn from over them.
#include <optional>
#include <string>
#include <vector>

namespace bake {

struct Chord {
    int root = 0;               // pitch class, 0 = C
    std::vector<int> intervals; // semitones above the root, ascending, starting with 0
    std::string symbol;
    bool minor() const;
    bool dominant() const;
    bool halfDiminished() const;
    // Pitch classes of a scale that fits the chord (mode chosen from its quality).
    std::vector<int> scale() const;
    // Pitch classes of the chord's tones.
    std::vector<int> tones() const;
};

std::optional<Chord> parseChord(const std::string& symbol);

// A chord placed in time, in beats from the start of the piece.
struct ChordSpan {
    double start = 0, length = 0;
    Chord chord;
};

// Parses "Fmaj9 | D7b9 | Gm7 C7 | ..." (bars split by '|', a bar's chords share its beats);
// an empty list on any unknown symbol, which is reported on stderr.
std::vector<ChordSpan> parseProgression(const std::string& text, int beatsPerBar, int repeats);

} // namespace bake
