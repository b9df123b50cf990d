/*
 * Turns a recipe node into a finished stereo track. readTrack fills a Track with chord spans and
 * settings, Timeline converts beats to seconds, and a render function for each part adds its notes
 * to a buffer of its own, on its own thread. The threads share the Track and Timeline read-only,
 * and the random parts seed separate generators from the track's seed, so thread timing cannot
 * change the result. renderTrack then joins the threads, mixes the buffers, adds the ending chord
 * and applies reverb, filters and levelling in a fixed order.
 */
#include "tools/bake/sounds/music.h"

#include "tools/bake/common/recipe.h"
#include "tools/bake/sounds/chords.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <thread>

namespace bake {

using namespace dsp;

namespace {

struct Mix {
    double piano = 0.4, bass = 0.55, drums = 0.3, vibes = 0.32, pad = 0.12, reverb = 0.28;
};

struct Track {
    // The code tests for bossa and ballad by name; another string plays as swing.
    std::string style = "swing";
    double tempo = 96, swing = 0.62;
    int beatsPerBar = 4;
    uint64_t seed = 1;
    std::vector<int> melody; // per 8-bar section, cycled: 1 plays the tune, 0 rests
    std::vector<ChordSpan> spans;
    Chord ending;
    Mix mix;
    int bars = 0;
};

class Timeline {
public:
    Timeline(double tempo, double swing) : spb_(60.0 / tempo), swing_(swing) {}
    // Seconds at a beat position; off-beat eighths are delayed by the swing ratio.
    double at(double beat) const {
        // The first half of the beat is stretched to the swing share and the second squeezed into
        // the rest. At tempo 96 and swing 0.62 a beat lasts 0.625 s, so beat 1.5 falls at 1.62 *
        // 0.625 = 1.0125 s instead of 0.9375 s. A swing of 0.5 gives even eighths.
        double whole = std::floor(beat), f = beat - whole;
        double t = f < 0.5 ? f / 0.5 * swing_ : swing_ + (f - 0.5) / 0.5 * (1 - swing_);
        return (whole + t) * spb_;
    }
    double beats(double n) const { return n * spb_; }

private:
    double spb_, swing_;
};

// Finds the span whose half-open range holds the beat. A beat past the end gets the last span,
// which the bass relies on when it looks one bar beyond the final bar. The list must not be empty;
// readTrack rejects a track without spans.
const ChordSpan& chordAt(const std::vector<ChordSpan>& spans, double beat) {
    for (const auto& s : spans) {
        if (beat >= s.start && beat < s.start + s.length) {
            return s;
        }
    }
    return spans.back();
}

// The note of pitch class pc nearest to target.
int nearest(int pc, double target) {
    // Walks up the octaves of pc. The strict comparison lets the lower note win a tie, so pc 0
    // with target 66 gives 60, not 72.
    int best = pc;
    for (int n = pc; n < 128; n += 12) {
        if (std::abs(n - target) < std::abs(best - target)) {
            best = n;
        }
    }
    return best;
}

// Moves a note by octaves until it lies in lo..hi (which must span an octave).
int intoRange(int n, int lo, int hi) {
    while (n < lo) {
        n += 12;
    }
    while (n > hi) {
        n -= 12;
    }
    return n;
}

// Rootless four-note voicing, led smoothly from the previous one.
std::vector<int> voice(const Chord& c, const std::vector<int>& previous) {
    std::vector<int> pcs;
    // Prefer third, seventh, then colour tones, then fifth; the bass has the root.
    for (int iv : c.intervals) {
        if (iv == 3 || iv == 4 || iv == 5 || iv == 6 || iv == 8 || iv == 9 || iv == 10 ||
            iv == 11) {
            pcs.push_back((c.root + iv) % 12);
        }
    }
    for (int iv : c.intervals) {
        if (iv > 11 && pcs.size() < 4) {
            pcs.push_back((c.root + iv) % 12);
        }
    }
    // The fifth and then the root fill in while there are fewer than four notes, so a chord with
    // intervals 0, 4, 7, 11 does get its root.
    for (int iv : {7, 0}) {
        if (pcs.size() < 4 &&
            std::find(c.intervals.begin(), c.intervals.end(), iv) != c.intervals.end()) {
            pcs.push_back((c.root + iv) % 12);
        }
    }
    // The new chord gathers around the mean of the previous one, which keeps the movement between
    // chords small. From the starting centre of 62, root 0 with intervals 0, 4, 7, 11 becomes 59,
    // 60, 64, 67, and their mean of 62.5 is the next centre.
    double centre = 62;
    if (!previous.empty()) {
        centre = 0;
        for (int n : previous) {
            centre += n;
        }
        centre /= previous.size();
        // Without this limit the voicings could creep up or down the keyboard over a long
        // progression.
        centre = std::clamp(centre, 57.0, 66.0);
    }
    std::vector<int> notes;
    for (int pc : pcs) {
        notes.push_back(nearest(pc, centre));
    }
    std::sort(notes.begin(), notes.end());
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    return notes;
}

struct Hit {
    double beat, length, velocity;
};

// Picks the chord hits for one bar, with positions in beats from the bar line. Bossa alternates
// two fixed bars, while ballad and swing may draw from rng. The number of draws depends on style
// and busy, so changing a branch shifts the random values renderPiano gets afterwards.
std::vector<Hit> compPattern(const Track& t, int bar, Rng& rng, bool busy) {
    if (t.style == "bossa") {
        if (bar % 2 == 0) {
            return {{0, 1.0, 0.55}, {1.5, 1.0, 0.5}, {3, 0.8, 0.5}};
        }
        return {{0.5, 1.0, 0.5}, {2, 1.0, 0.55}, {3.5, 0.5, 0.45}};
    }
    if (t.style == "ballad") {
        std::vector<Hit> h{{0, 3.5, 0.5}};
        if (busy || rng.chance(0.4)) {
            h.push_back({2.5, 1.5, 0.42});
        }
        return h;
    }
    static const std::vector<std::vector<Hit>> swingBank = {
        {{0, 1.2, 0.6}, {1.5, 1.0, 0.5}},   {{0, 0.8, 0.55}, {2.5, 1.2, 0.5}},
        {{1.5, 1.0, 0.55}, {3, 0.8, 0.45}}, {{0, 1.5, 0.6}, {2, 0.6, 0.45}, {3.5, 0.8, 0.5}},
        {{0.5, 1.0, 0.5}, {2.5, 1.0, 0.5}},
    };
    auto pattern =
        swingBank[static_cast<size_t>(rng.pick(0, static_cast<int>(swingBank.size()) - 1))];
    if (busy) {
        pattern.push_back({3.5, 0.5, 0.4});
    }
    return pattern;
}

void renderPiano(const Track& t, const Timeline& tl, Stereo& out) {
    Rng rng(t.seed * 31 + 1);
    std::vector<int> previous;
    for (int bar = 0; bar < t.bars; ++bar) {
        // Busy marks an eight-bar section in which the tune rests; the piano then plays 10% louder
        // and, outside bossa, gets a fuller pattern.
        bool busy =
            !t.melody.empty() && t.melody[static_cast<size_t>(bar / 8) % t.melody.size()] == 0;
        for (const Hit& h : compPattern(t, bar, rng, busy)) {
            // A hit at 3.5 looks up the chord at 4.0, the next downbeat in four-four. An on-beat
            // hit looks just 0.01 ahead, so that rounding at a span edge cannot pick the earlier
            // chord.
            double beat = bar * t.beatsPerBar + h.beat;
            // An eighth before a change anticipates the next chord.
            const Chord& c =
                chordAt(t.spans, beat + (std::fmod(h.beat, 1.0) > 0.4 ? 0.5 : 0.01)).chord;
            std::vector<int> notes = voice(c, previous);
            previous = notes;
            double start = tl.at(beat), hold = tl.beats(h.length);
            // The notes are sorted, so the chord rolls from the bottom up, with 30 ms between
            // notes in a ballad and 8 ms otherwise.
            double roll = t.style == "ballad" ? 0.03 : 0.008;
            for (size_t i = 0; i < notes.size(); ++i) {
                double vel = h.velocity * rng.range(0.85, 1.05) * (busy ? 1.1 : 1.0);
                // The release is a quarter second; nothing is left to render after it.
                auto note = electricPiano(midiToHz(notes[i]), vel, hold, hold + 0.3);
                out.add(note, static_cast<long>(frames(start + roll * i)), 0.3, -0.25 + 0.06 * i);
            }
        }
    }
}

void renderBass(const Track& t, const Timeline& tl, Stereo& out) {
    Rng rng(t.seed * 17 + 3);
    int last = 40;
    // Places one bass note and remembers it, so the next pitch class takes a nearby octave and the
    // line avoids wide leaps. After 36, pitch class 6 ties between 30 and 42; nearest gives 30,
    // and intoRange lifts it to 42.
    auto play = [&](double beat, double length, int pc, double vel) {
        int n = intoRange(nearest(pc, last), 31, 52);
        last = n;
        auto note = bass(midiToHz(n), vel * rng.range(0.9, 1.05), tl.beats(length) * 0.92);
        out.add(note, static_cast<long>(frames(tl.at(beat))), 0.8, 0);
    };
    for (int bar = 0; bar < t.bars; ++bar) {
        double b0 = bar * t.beatsPerBar;
        const Chord& c = chordAt(t.spans, b0 + 0.01).chord;
        const Chord& next = chordAt(t.spans, b0 + t.beatsPerBar + 0.01).chord;
        int root = c.root, fifth = (c.root + (c.halfDiminished() ? 6 : 7)) % 12;
        if (t.style == "bossa") {
            play(b0, 1.5, root, 0.8);
            play(b0 + 1.5, 0.5, fifth, 0.6);
            play(b0 + 2, 1.5, fifth, 0.75);
            play(b0 + 3.5, 0.5, root, 0.6);
        } else if (t.style == "ballad") {
            play(b0, 2, root, 0.8);
            const Chord& mid = chordAt(t.spans, b0 + 2.01).chord;
            play(b0 + 2, 2, mid.root == c.root ? fifth : mid.root, 0.7);
        } else {
            // Walking: root, chord tones, then a step into the next root.
            std::vector<int> tones = c.tones();
            for (int beat = 0; beat < 4; ++beat) {
                const Chord& here = chordAt(t.spans, b0 + beat + 0.01).chord;
                int pc;
                if (beat == 0 || (beat == 2 && here.root != c.root)) {
                    pc = here.root;
                } else if (beat == 3) {
                    // Adding 1 or 11 modulo 12 gives the semitone above or below the next root:
                    // for root 0, pitch class 1 or 11.
                    pc = (next.root + (rng.chance(0.5) ? 1 : 11)) % 12;
                } else {
                    // Index 0 is left out and index 3 is the highest used, so the chord needs at
                    // least two tones here.
                    std::vector<int> ht = here.tones();
                    pc = ht[static_cast<size_t>(
                        rng.pick(1, static_cast<int>(std::min<size_t>(ht.size(), 4)) - 1))];
                }
                play(b0 + beat, 1, pc, beat == 0 ? 0.85 : 0.7);
            }
        }
    }
}

std::vector<float> brushSwish(double seconds, uint64_t seed) {
    std::vector<float> n = noise(frames(seconds), seed);
    // A soft "shh": brushes on a snare head, with no hiss above the cymbal range.
    bandpass(n, 3000, 0.7);
    lowpass(n, 6500, 0.6);
    for (size_t i = 0; i < n.size(); ++i) {
        double x = static_cast<double>(i) / n.size();
        n[i] *= static_cast<float>(std::sin(kPi * x) * 0.6);
    }
    return n;
}

std::vector<float> brushTap(uint64_t seed) {
    std::vector<float> n = noise(frames(0.18), seed);
    bandpass(n, 2200, 0.7);
    for (size_t i = 0; i < n.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        n[i] *= static_cast<float>(decay(t, 0.05) * std::min(1.0, t / 0.002));
    }
    return n;
}

// Filtered noise between about 5 and 10 kHz gives the wash, and two sine tones that are not
// multiples of each other give a metallic ping. The noise has the longest decay constant, so it
// outlasts the ping.
std::vector<float> ride(uint64_t seed, double vel) {
    std::vector<float> n = noise(frames(0.9), seed);
    highpass(n, 5000);
    lowpass(n, 10000, 0.6);
    std::vector<float> out(n.size());
    for (size_t i = 0; i < n.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double bellish =
            0.3 * sine(3150 * t) * decay(t, 0.25) + 0.2 * sine(4730 * t) * decay(t, 0.18);
        out[i] = static_cast<float>((n[i] * 0.6 * decay(t, 0.3) + bellish) * vel *
                                    std::min(1.0, t / 0.001));
    }
    return out;
}

std::vector<float> softKick(double vel) {
    std::vector<float> out(frames(0.3));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Phase counts cycles and is summed sample by sample because the pitch falls, from about
        // 115 Hz towards 55 Hz. Multiplying the current frequency by the time instead would
        // distort the sweep.
        phase += (55 + 60 * decay(t, 0.03)) / kRate;
        out[i] = static_cast<float>(sine(phase) * decay(t, 0.12) * vel);
    }
    return out;
}

std::vector<float> rimClick(uint64_t seed) {
    std::vector<float> out(frames(0.08));
    std::vector<float> n = noise(out.size(), seed);
    bandpass(n, 1800, 2.0);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        out[i] = static_cast<float>((sine(1650 * t) * 0.5 + n[i] * 1.5) * decay(t, 0.012));
    }
    return out;
}

std::vector<float> shaker(uint64_t seed, double vel) {
    std::vector<float> n = noise(frames(0.09), seed);
    highpass(n, 7000);
    for (size_t i = 0; i < n.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        n[i] *= static_cast<float>(std::min(1.0, t / 0.015) * decay(t, 0.025) * vel);
    }
    return n;
}

void renderDrums(const Track& t, const Timeline& tl, Stereo& out) {
    Rng rng(t.seed * 7 + 5);
    // Goes up by one before each hit that uses noise, so repeated strokes do not sound like
    // copies. Adding or removing a hit changes the noise of those after it.
    uint64_t s = t.seed * 1000;
    for (int bar = 0; bar < t.bars; ++bar) {
        double b0 = bar * t.beatsPerBar;
        if (t.style == "bossa") {
            // A two-bar figure with hits at 0, 1.5 and 3, then at 1 and 2.5; -1 marks the unused
            // slot in the second row.
            const double clave[2][3] = {{0, 1.5, 3}, {1, 2.5, -1}};
            for (double p : clave[bar % 2]) {
                if (p >= 0) {
                    out.add(rimClick(++s), static_cast<long>(frames(tl.at(b0 + p))), 0.35, -0.15);
                }
            }
            for (int e = 0; e < 8; ++e) {
                double vel = e % 2 == 0 ? 0.5 : 0.8;
                out.add(shaker(++s, vel), static_cast<long>(frames(tl.at(b0 + e * 0.5))), 0.3,
                        0.35);
            }
            out.add(softKick(0.7), static_cast<long>(frames(tl.at(b0))), 0.6, 0);
            out.add(softKick(0.5), static_cast<long>(frames(tl.at(b0 + 2))), 0.6, 0);
            continue;
        }
        // Brushes: a swish across each half bar, taps on two and four.
        for (int half = 0; half < 2; ++half) {
            out.add(brushSwish(tl.beats(2), ++s), static_cast<long>(frames(tl.at(b0 + half * 2))),
                    t.style == "ballad" ? 0.28 : 0.22, -0.3);
        }
        if (t.style == "ballad") {
            out.add(softKick(0.45), static_cast<long>(frames(tl.at(b0))), 0.5, 0);
            out.add(brushTap(++s), static_cast<long>(frames(tl.at(b0 + 2))), 0.25, -0.2);
            out.add(ride(++s, 0.35), static_cast<long>(frames(tl.at(b0))), 0.3, 0.4);
            continue;
        }
        out.add(brushTap(++s), static_cast<long>(frames(tl.at(b0 + 1))), 0.35, -0.2);
        out.add(brushTap(++s), static_cast<long>(frames(tl.at(b0 + 3))), 0.35, -0.2);
        // Ride: ding, ding-a ding, ding-a.
        for (double p : {0.0, 1.0, 1.5, 2.0, 3.0, 3.5}) {
            double vel = (p == 1.0 || p == 3.0) ? 0.55 : 0.4;
            out.add(ride(++s, vel * rng.range(0.85, 1.0)), static_cast<long>(frames(tl.at(b0 + p))),
                    0.3, 0.4);
        }
        out.add(softKick(0.35), static_cast<long>(frames(tl.at(b0))), 0.45, 0);
        out.add(softKick(0.3), static_cast<long>(frames(tl.at(b0 + 2))), 0.45, 0);
    }
}

// Two-bar rhythm templates of the tune, as (beat, length) pairs over eight beats.
const std::vector<std::vector<std::pair<double, double>>>& rhythms() {
    // Positions count from the start of the phrase, so 4 is the downbeat of its second bar in
    // four-four.
    static const std::vector<std::vector<std::pair<double, double>>> bank = {
        {{0, 1}, {1, 0.5}, {1.5, 1.5}, {4, 1}, {5, 1}, {6, 2}},
        {{0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 1.5}, {4.5, 0.5}, {5, 1}, {6, 1.5}},
        {{0, 1.5}, {1.5, 0.5}, {2, 1}, {3, 1}, {4, 3}},
        {{4, 0.5}, {4.5, 0.5}, {5, 0.5}, {5.5, 1.5}, {7, 1}},
        {{1, 1}, {2, 0.5}, {2.5, 0.5}, {3, 1}, {4, 2}, {6.5, 0.5}, {7, 1}},
        {{0, 2}, {2.5, 0.5}, {3, 0.5}, {3.5, 2.5}},
    };
    return bank;
}

// The tune: phrases of two bars, chord tones on strong beats, scale steps between, a rising
// and falling line that ends each phrase on a long chord tone. Sections that repeat use the
// same seed, so the tune comes back.
void renderMelody(const Track& t, const Timeline& tl, Stereo& out) {
    if (t.melody.empty()) {
        return;
    }
    // Rounds up so that a short last section still gets its turn: 20 bars make 3 sections.
    int sections = (t.bars + 7) / 8;
    for (int sec = 0; sec < sections; ++sec) {
        if (t.melody[static_cast<size_t>(sec) % t.melody.size()] == 0) {
            continue;
        }
        // Sections two apart share a seed and start again from note 74, so they draw the same
        // rhythms and directions; the pitches match too where the chords do.
        Rng rng(t.seed * 101 + static_cast<uint64_t>(sec % 2));
        int note = 74;
        for (int phrase = 0; phrase < 4; ++phrase) {
            int bar = sec * 8 + phrase * 2;
            if (bar >= t.bars) {
                break;
            }
            const auto& rhythm =
                rhythms()[static_cast<size_t>(rng.pick(0, static_cast<int>(rhythms().size()) - 1))];
            int direction = rng.chance(0.5) ? 1 : -1;
            for (size_t k = 0; k < rhythm.size(); ++k) {
                double beat = bar * t.beatsPerBar + rhythm[k].first;
                const Chord& c = chordAt(t.spans, beat + 0.01).chord;
                bool strong = std::fmod(rhythm[k].first, 1.0) < 0.01 || k + 1 == rhythm.size();
                std::vector<int> pool = strong ? c.tones() : c.scale();
                if (k == rhythm.size() / 2) {
                    direction = -direction;
                }
                // Step in the current direction to the nearest note of the pool.
                int best = note, bestCost = 1000;
                for (int cand = 65; cand <= 86; ++cand) {
                    if (std::find(pool.begin(), pool.end(), cand % 12) == pool.end()) {
                        continue;
                    }
                    int move = cand - note;
                    int cost = std::abs(move - direction * 2) + (std::abs(move) > 5 ? 6 : 0) +
                               (move == 0 ? 3 : 0);
                    if (cost < bestCost) {
                        bestCost = cost;
                        best = cand;
                    }
                }
                note = best;
                double length = tl.beats(rhythm[k].second) + 0.6;
                auto v = vibraphone(midiToHz(note), rng.range(0.55, 0.75), length + 0.8);
                out.add(v, static_cast<long>(frames(tl.at(beat))), 0.35, 0.3);
            }
        }
    }
}

void renderPad(const Track& t, const Timeline& tl, Stereo& out) {
    for (const auto& span : t.spans) {
        std::vector<int> tones = span.chord.tones();
        double start = tl.at(span.start), hold = tl.beats(span.length);
        for (size_t i = 0; i < tones.size() && i < 4; ++i) {
            // The targets climb in steps of three, 60, 63, 66, 69, which spreads the chord upward:
            // tones 0, 4, 7, 11 become 60, 64, 67, 71.
            int n = nearest(tones[i], 60 + static_cast<int>(i) * 3);
            out.add(pad(midiToHz(n), hold, hold + 1.5), static_cast<long>(frames(start)), 0.18,
                    -0.5 + 0.33 * i);
        }
    }
}

// Plays the closing chord straight into the final mix, after the parts have been combined, so it
// has to apply the recipe's levels itself. The vibraphone joins in if the track has a melody list.
void renderEnding(const Track& t, const Timeline& tl, Stereo& out, double beat) {
    double start = tl.at(beat);
    std::vector<int> notes = voice(t.ending, {60, 64, 67, 71});
    for (size_t i = 0; i < notes.size(); ++i) {
        out.add(electricPiano(midiToHz(notes[i]), 0.5, 3.0, 4.5),
                static_cast<long>(frames(start + 0.04 * i)), 0.3 * t.mix.piano / 0.4,
                -0.25 + 0.06 * i);
    }
    out.add(bass(midiToHz(nearest(t.ending.root, 38)), 0.8, 2.5), static_cast<long>(frames(start)),
            0.8 * t.mix.bass / 0.55, 0);
    if (!t.melody.empty()) {
        int top = nearest(t.ending.tones()[t.ending.tones().size() > 4 ? 4 : 1], 79);
        out.add(vibraphone(midiToHz(top), 0.6, 3.5), static_cast<long>(frames(start + 0.1)),
                0.35 * t.mix.vibes / 0.32, 0.3);
    }
    out.add(ride(t.seed + 999, 0.5), static_cast<long>(frames(start)), 0.3 * t.mix.drums / 0.3,
            0.4);
}

// Reads the recipe over the defaults in Track. It returns false if the progression gives no spans,
// because the code that follows uses the first and last span without checking.
bool readTrack(pugi::xml_node n, Track& t) {
    t.style = text(n, "style", t.style);
    t.tempo = number(n, "tempo", t.tempo);
    t.swing = t.style == "bossa" ? 0.5 : number(n, "swing", t.swing);
    t.beatsPerBar = integer(n, "beats", 4);
    t.seed = static_cast<uint64_t>(integer(n, "seed", 1));
    for (double v : numbers(n, "melody")) {
        t.melody.push_back(static_cast<int>(v));
    }
    t.spans = parseProgression(n.child("progression").text().get(), t.beatsPerBar,
                               integer(n, "repeats", 1));
    if (t.spans.empty()) {
        return false;
    }
    auto ending = parseChord(text(n, "ending"));
    t.ending = ending ? *ending : t.spans.front().chord;
    pugi::xml_node m = n.child("mix");
    t.mix.piano = number(m, "piano", t.mix.piano);
    t.mix.bass = number(m, "bass", t.mix.bass);
    t.mix.drums = number(m, "drums", t.mix.drums);
    t.mix.vibes = number(m, "vibes", t.mix.vibes);
    t.mix.pad = number(m, "pad", t.mix.pad);
    t.mix.reverb = number(m, "reverb", t.mix.reverb);
    // The track's length comes from the end of the last span, rounded to whole bars: 62 beats in
    // four-four are 15.5 bars and become 16.
    double beats = t.spans.back().start + t.spans.back().length;
    t.bars = static_cast<int>(std::lround(beats / t.beatsPerBar));
    return true;
}

} // namespace

Stereo renderTrack(pugi::xml_node n) {
    Track t;
    if (!readTrack(n, t)) {
        std::fprintf(stderr, "track %s: unusable progression\n", text(n, "name").c_str());
        return Stereo();
    }
    Timeline tl(t.tempo, t.swing);
    double endBeat = t.bars * t.beatsPerBar;
    size_t total = frames(tl.at(endBeat) + 5.0);
    Stereo piano(total), bassLine(total), drums(total), vibes(total), pads(total);
    // The parts are independent, so they render side by side; each writes only its own buffer.
    std::vector<std::thread> parts;
    parts.emplace_back([&] { renderPiano(t, tl, piano); });
    parts.emplace_back([&] { renderBass(t, tl, bassLine); });
    parts.emplace_back([&] { renderDrums(t, tl, drums); });
    parts.emplace_back([&] { renderMelody(t, tl, vibes); });
    if (t.mix.pad > 0) {
        parts.emplace_back([&] { renderPad(t, tl, pads); });
    }
    // The join must come before the buffers are read, and before the locals that the lambdas
    // capture by reference go away.
    for (auto& p : parts) {
        p.join();
    }
    Stereo mix(total);
    mix.mix(piano, 0, t.mix.piano / 0.4);
    mix.mix(bassLine, 0, t.mix.bass / 0.55);
    mix.mix(drums, 0, t.mix.drums / 0.3);
    mix.mix(vibes, 0, t.mix.vibes / 0.32);
    mix.mix(pads, 0, t.mix.pad / 0.12);
    // Added before the reverb so that the last chord gets the same room as the rest.
    renderEnding(t, tl, mix, endBeat);
    addReverb(mix, t.mix.reverb * 3, 0.62, 0.45);
    // A warm, slightly vintage top end: nothing sharp above 12 kHz, no rumble below 32 Hz.
    for (auto* ch : {&mix.left, &mix.right}) {
        highpass(*ch, 32);
        lowpass(*ch, 12000, 0.6);
    }
    // The level is set after the reverb and filters because both change the peaks. The fade comes
    // last: its 3 s begin about 2 s into the ending chord, since the buffer runs 5 s past the
    // final beat.
    normalise(mix, -7);
    softLimit(mix, 0.6);
    fadeEdges(mix, 0.01, 3.0);
    return mix;
}

} // namespace bake
